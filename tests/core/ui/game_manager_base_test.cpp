// SPDX-License-Identifier: MIT
// The game manager: initialisation, the loaded broadcast, screen lookups, the offline profile.
#include "core/ui/game_manager_base.h"

#include <gtest/gtest.h>

#include "host/scene/social.h"
#include "tests/core/ui/ui_fixture.h"

using ui_test::UiScene;
using vornix::Screen;

namespace {

// Follows a game manager from before Initialize to its destruction. Initialize collects the
// screens of active objects, links them to the manager, broadcasts to listeners and then draws the
// instance number, from which the offline profile is built. The empty screen classes exist to tell
// an exact class match from a match by inheritance. The tests also cover the shared registry,
// through which the static go-back call finds its manager.
struct MenuScreen : Screen {};
struct PlayScreen : Screen {};
struct PlayVariantScreen : PlayScreen {};

struct Listener : host::Component, vornix::ManagerLoadedListener {
  vornix::GameManager* got = nullptr;
  int calls = 0;
  int numberSeen = 0;
  void ManagerLoaded(vornix::GameManager* m) override {
    got = m;
    calls++;
    // Copied during the call, because the number changes once the broadcast is over.
    numberSeen = m->randomInstanceNumber();
  }
};

// The fixture shares its name with the interface, which is why the interface is written with its
// namespace in the tests.
class GameManager : public UiScene {
 protected:
  MenuScreen* menu = nullptr;
  PlayScreen* game = nullptr;
  PlayVariantScreen* variant = nullptr;
  PlayScreen* game2 = nullptr;
  Screen* closed = nullptr;
  Listener* onActive = nullptr;
  Listener* onInactive = nullptr;

  void BuildScreens() override {
    menu = ui_test::MakeScreen<MenuScreen>("Screen_Menu");
    // Derives from PlayScreen and is built before the other two, so a lookup that accepted
    // subclasses would return it instead of game.
    variant = ui_test::MakeScreen<PlayVariantScreen>("Screen_Variant");
    game = ui_test::MakeScreen<PlayScreen>("Screen_Game");
    game2 = ui_test::MakeScreen<PlayScreen>("Screen_Game");
    closed = ui_test::MakeScreen("Screen_Closed");
    closed->Owner()->SetActive(false);
    // Placed on a child object, so the broadcast has to search below the screens themselves.
    onActive = host::GameObject::Create("Deep", game->Owner())->AddComponent<Listener>();
    onInactive = host::GameObject::Create("Asleep", closed->Owner())->AddComponent<Listener>();
    a = menu;
  }
};

}  // namespace

TEST_F(GameManager, InitializeCollectsActiveScreensAndTellsComponentsOfActiveObjects) {
  // -1 means that no number has been drawn yet.
  EXPECT_EQ(manager->randomInstanceNumber(), -1);
  EXPECT_FALSE(manager->isInitialized);
  host.Frame();
  manager->Initialize();

  ASSERT_NE(manager->Navigator(), nullptr);
  // Five screens are built, and the closed one is not counted.
  EXPECT_EQ(manager->Screens().size(), 4u);  // the inactive one is left out
  EXPECT_EQ(onActive->calls, 1);
  EXPECT_EQ(onActive->got, static_cast<vornix::GameManager*>(manager));
  EXPECT_EQ(onActive->numberSeen, -1);  // drawn only after the broadcast
  EXPECT_EQ(onInactive->calls, 0);
  EXPECT_EQ(menu->gameManager.get(), manager);
  EXPECT_EQ(closed->gameManager.get(), nullptr);
  EXPECT_GE(manager->randomInstanceNumber(), 1);
  EXPECT_LE(manager->randomInstanceNumber(), 99998);
  EXPECT_TRUE(manager->isInitialized);
}

TEST_F(GameManager, ScreensAreFoundByExactNameAndExactClass) {
  host.Frame();
  manager->Initialize();
  EXPECT_EQ(manager->GetScreen("Screen_Game"), game);  // the first of two with that name
  EXPECT_EQ(manager->GetScreen("screen_game"), nullptr);
  EXPECT_EQ(manager->GetScreen("Screen_Closed"), nullptr);
  EXPECT_EQ(manager->GetScreen<PlayScreen>(), game);
  EXPECT_EQ(manager->GetScreen<PlayVariantScreen>(), variant);
  EXPECT_EQ(manager->GetScreen<Screen>(), nullptr);  // a base class matches no screen
  // The whole list is compared: creation order is kept and the variant is absent.
  EXPECT_EQ(manager->GetAllScreens<PlayScreen>(), (std::vector<PlayScreen*>{game, game2}));
  EXPECT_TRUE(manager->GetAllScreens<Screen>().empty());

  manager->Navigator()->PushScreen<PlayVariantScreen>(true);
  EXPECT_EQ(manager->Navigator()->ActiveScreen(), variant);
  // This returns the screen's object, not the screen component.
  EXPECT_EQ(manager->GetCurrentScreen(), variant->Owner());
}

TEST_F(GameManager, TheBaseProfileIsTheOfflineOneAndAsksToBeOverridden) {
  host.Frame();
  manager->deviceUniqueIdentifier = "abc";
  manager->Initialize();
  auto profile = manager->GetMyUserProfile();
  // The number ends both the name and the id: with 57 they would be "user-57" and "abc57".
  std::string n = std::to_string(manager->randomInstanceNumber());
  EXPECT_EQ(profile->userName(), "user-" + n);
  EXPECT_EQ(profile->id(), "abc" + n);
  EXPECT_FALSE(profile->isFriend());
  EXPECT_EQ(profile->state(), host::UserState::Offline);
  EXPECT_EQ(profile->image(), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "REQUIRE override this method!"));
}

TEST_F(GameManager, TheFirstRegisteredManagerServesStaticGoBack) {
  auto* second = host::GameObject::Create("Manager 2")->AddComponent<vornix::GameManagerBase>();
  // The fixture's manager already holds the key, so this registration has no effect.
  second->RegisterAsGameManager();
  EXPECT_EQ(vornix::DependencyService::GetInstance<vornix::GameManager>().get(),
            static_cast<vornix::GameManager*>(manager));

  vornix::GameManagerBase::GoBackOnRegistered();  // before Initialize: no navigator, nothing happens
  Start();
  game->Show();
  vornix::GameManagerBase::GoBackOnRegistered();
  EXPECT_EQ(manager->Navigator()->ActiveScreen(), menu);

  host::Destroy(manager->Owner());
  // The registry entry is checked after a frame has completed the destruction. The second manager
  // still exists but does not inherit the key, so the lookup gives null and the static call below
  // does nothing.
  host.Frame();
  EXPECT_EQ(vornix::DependencyService::GetInstance<vornix::GameManager>(), nullptr);
  vornix::GameManagerBase::GoBackOnRegistered();
}
