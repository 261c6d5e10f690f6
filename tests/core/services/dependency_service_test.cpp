// SPDX-License-Identifier: MIT
#include "core/services/dependency_service.h"

#include <gtest/gtest.h>

#include "host/base/log.h"

using vornix::DependencyService;

namespace {

// Exercises a process-wide registry of shared objects keyed by type: which registration holds a
// key, how long an entry lasts and what cleanup does to it. The registry is static, so entries
// would leak from one test into the next if the fixture did not empty it on both sides. ILevels
// knows nothing of disposal while Levels adds it and counts the calls, so one object can be
// registered under a key that shows it is disposable and one that does not.
class ILevels {
 public:
  virtual ~ILevels() = default;
};
class Levels : public ILevels, public vornix::IDisposable {
 public:
  int disposed = 0;
  void Dispose() override { disposed++; }
};
struct Pack {
  int n = 0;
};

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    host::LogCapture quiet;
    DependencyService::Cleanup();
  }
  void TearDown() override {
    host::LogCapture quiet;
    DependencyService::Cleanup();
  }
};

}  // namespace

TEST_F(Registry, FirstRegistrationWinsAndMissingKeysYieldNothing) {
  EXPECT_EQ(DependencyService::GetInstance<Pack>(), nullptr);
  auto first = std::make_shared<Pack>(Pack{1});
  DependencyService::Register(first);
  // The second registration is dropped, not swapped in. The check below compares pointers, so an
  // equal copy would not pass.
  DependencyService::Register(std::make_shared<Pack>(Pack{2}));
  EXPECT_EQ(DependencyService::GetInstance<Pack>(), first);
}

TEST_F(Registry, TheKeyIsTheTypeArgumentNotTheRunTimeType) {
  auto levels = std::make_shared<Levels>();
  // Without the explicit argument the key would be deduced from the pointer as Levels.
  DependencyService::Register<ILevels>(levels);
  EXPECT_EQ(DependencyService::GetInstance<ILevels>(), levels);
  EXPECT_EQ(DependencyService::GetInstance<Levels>(), nullptr);
  DependencyService::Register<Levels>(levels);
  EXPECT_EQ(DependencyService::GetInstance<Levels>(), levels);
}

TEST_F(Registry, LiveRegistrationEndsWithItsObject) {
  auto component = std::make_shared<Pack>(Pack{1});
  DependencyService::RegisterLive(component);
  EXPECT_EQ(DependencyService::GetInstance<Pack>(), component);
  // This drops the test's only strong reference. The lookup below finds nothing, so a live
  // registration does not keep its object alive.
  component.reset();
  EXPECT_EQ(DependencyService::GetInstance<Pack>(), nullptr);
  auto next = std::make_shared<Pack>(Pack{2});
  DependencyService::RegisterLive(next);  // no live instance left: the new one takes the key
  EXPECT_EQ(DependencyService::GetInstance<Pack>(), next);
}

TEST_F(Registry, CleanupDisposesOnceAndEmpties) {
  auto levels = std::make_shared<Levels>();
  DependencyService::Register<ILevels>(levels);
  DependencyService::Register<Levels>(levels);
  host::LogCapture log;
  DependencyService::Cleanup();
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "DependencyService::cleanup"));
  EXPECT_EQ(levels->disposed, 1);  // registered under two keys, but only Levels knows it is disposable
  EXPECT_EQ(DependencyService::GetInstance<ILevels>(), nullptr);
}
