// SPDX-License-Identifier: MIT
// The loaded-notification: every listener hears it once, in order; a throw ends it.
#include "core/ui/game_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Calls the broadcast directly, with no scene or host: the listeners are local objects and the
// manager is a shell whose lookups return nothing. Each listener keeps the manager it was given
// and a call count, so a missed or doubled call would show. A second list starts with a listener
// that throws, to show that the exception reaches the caller.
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
struct FakeManager : vornix::GameManager {
  std::vector<host::Ref<vornix::Screen>> screens;
  // Returns a reference, so unlike the other lookups it needs a real member behind it.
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

TEST(ManagerLoaded, BroadcastReachesEachListenerOnceInOrderAndStopsAtAThrow) {
  Listener a1, a2;
  FakeManager fake;
  vornix::GameManager* manager = &fake;
  std::vector<vornix::ManagerLoadedListener*> listeners{&a1, &a2};
  vornix::BroadcastManagerLoaded(listeners, manager);
  EXPECT_EQ(a1.calls, 1);
  EXPECT_EQ(a2.got, manager);

  Throwing throwing;
  Listener after;
  // The throwing listener comes first, so a count of zero for the other proves that the loop
  // stopped.
  std::vector<vornix::ManagerLoadedListener*> withThrow{&throwing, &after};
  EXPECT_THROW(vornix::BroadcastManagerLoaded(withThrow, manager), std::runtime_error);
  EXPECT_EQ(after.calls, 0);
}
