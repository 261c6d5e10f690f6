// The loaded-notification: every component that listens hears it once, in order; a throw ends it.
#include "core/ui/game_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Listener : vornix::ManagerLoadedListener {
  vornix::GameManager* got = nullptr;
  int calls = 0;
  void ManagerLoaded(vornix::GameManager* manager) override {
    got = manager;
    calls++;
  }
};
struct Throwing : vornix::ManagerLoadedListener {
  void ManagerLoaded(vornix::GameManager*) override { throw std::runtime_error("broken"); }
};
struct Plain : host::Component {};
struct ComponentA : Plain, Listener {};
struct ComponentB : Plain {};
struct ComponentC : Plain, Throwing {};
struct FakeManager : vornix::GameManager {
  std::vector<host::Ref<vornix::Screen>> screens;
  std::vector<host::Ref<vornix::Screen>>& Screens() override { return screens; }
  vornix::ScreenNavigator* Navigator() override { return nullptr; }
  std::shared_ptr<host::IUserProfile> GetMyUserProfile() override { return nullptr; }
  vornix::Screen* GetScreen(std::string_view) const override { return nullptr; }
  host::GameObject* GetCurrentScreen() const override { return nullptr; }
  void GoBack() override {}
  void ExitApp() override {}
  vornix::ToastManager* Toasts() const override { return nullptr; }
  host::Component* ManagerComponent() override { return nullptr; }
  int randomInstanceNumber() const override { return -1; }
};

}  // namespace

TEST(ManagerLoaded, BroadcastReachesImplementersOnceAndStopsAtAThrow) {
  ComponentA a1, a2;
  ComponentB b;
  ComponentC c;
  FakeManager fake;
  vornix::GameManager* manager = &fake;
  std::vector<Plain*> components{&a1, &b, &a2};
  vornix::BroadcastManagerLoaded(components, manager);
  EXPECT_EQ(a1.calls, 1);
  EXPECT_EQ(a2.got, manager);

  ComponentA after;
  std::vector<Plain*> withThrow{&c, &after};
  EXPECT_THROW(vornix::BroadcastManagerLoaded(withThrow, manager), std::runtime_error);
  EXPECT_EQ(after.calls, 0);
}
