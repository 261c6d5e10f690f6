// SPDX-License-Identifier: MIT
#pragma once
// The backend server on a free loopback port for one test, over a fresh database of the kind,
// drawing from the shipped question pack. Its clock can be moved.
#include <atomic>
#include <thread>

#include "servers/backend/backend_server.h"
#include "tests/servers/backend/storage_backends.h"
#include "tests/support/paths.h"

namespace fixtures {

inline std::shared_ptr<const brainory::backend::QuestionBank> ShippedQuestions() {
  static auto bank = brainory::backend::QuestionBank::Load(AssetsDir() / "z1.compiled");
  return bank;
}

class RunningBackend {
 public:
  explicit RunningBackend(StorageKind kind, brainory::backend::BackendOptions options = Quick())
      : db_(kind) {
    if (!db_.Problem().empty()) return;
    storage_ = db_.Open();
    options.port = 0;
    options.now = [this] { return now_.load(); };
    server_ = std::make_unique<brainory::backend::BackendServer>(options, storage_, ShippedQuestions());
    port_ = server_->Bind();
    thread_ = std::thread([this] { server_->Run(); });
  }
  ~RunningBackend() {
    if (!server_) return;
    server_->Stop();
    thread_.join();
  }

  // Short time-outs so that tests wait little for idle and half-sent connections.
  static brainory::backend::BackendOptions Quick() {
    using namespace std::chrono_literals;
    brainory::backend::BackendOptions o;
    o.databaseThreads = 4;
    o.limits.headerTime = o.limits.bodyTime = o.limits.keepAliveTime = 1s;
    return o;
  }

  std::string Problem() const { return db_.Problem(); }
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  brainory::backend::Storage& Storage() { return *storage_; }
  brainory::backend::BackendServer& Server() { return *server_; }
  const TestDatabase& Database() const { return db_; }
  void AdvanceMinutes(int minutes) { now_ += std::int64_t{minutes} * 60'000; }

 private:
  TestDatabase db_;
  std::shared_ptr<brainory::backend::Storage> storage_;
  std::unique_ptr<brainory::backend::BackendServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<std::int64_t> now_{1'700'000'000'000};
};

}  // namespace fixtures
