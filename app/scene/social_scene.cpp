// SPDX-License-Identifier: MIT
#include "app/play_games/google_play_services.h"
#include "app/scene/builder.h"
#include "app/scene/game_scene.h"
#include "app/scene/names.h"
#include "core/ui/screen_navigator.h"
#include "host/scene/scene.h"

namespace brainory {

namespace screens {

// The logo region is a child of the card, but the button belongs to the frame, so the button stays
// outside the card that gets shared. On the 1080 wide canvas, margins of 260 leave it 560 wide,
// from 1460 to 1560 down.
host::Button* AddShareButton(vornix::screens::GameOverFrame* frame, host::GameObject* card) {
  using namespace ui;
  // Covers the card; it has nothing of its own to draw.
  Fill(Node(SocialButtons::kLogo, card));
  host::Button* share = MakeButton(frame->Owner(), "Share", Key("gameover.share"), ButtonStyle::Secondary);
  // Wide enough for its caption on the narrowest phones.
  TopBand(share->Owner(), 1460, 100, 260);
  Caption(share)->fontSize = theme::kSmallSize + 4;
  frame->shareResult = share;
  return share;
}

}  // namespace screens

// Expects the screens to be built already: their buttons are bound here, and the share button is
// looked up in the active scene by name. If it is not found, its click is left unbound and the
// rest still works.
void AddSocial(GameScene& g, const screens::MainScreenParts& main, const screens::AboutScreenParts& about) {
  host::GameObject* managerObject = g.manager->Owner();
  managerObject->AddComponent<GooglePlayServices>();
  auto* social = managerObject->AddComponent<SocialButtons>();
  social->manager = g.manager.get();
  g.social = social;
  g.about = about.screen;

  // The handlers capture Refs and test them before use, because a button or an event may still
  // fire after its target is gone.
  host::Ref<SocialButtons> s(social);
  host::Ref<Manager> m(g.manager.get());
  host::Ref<vornix::Screen> aboutScreen(about.screen);
  main.leaderboards->onClick += [s] { if (s) s->ShowLeaderboards(); };
  main.achievements->onClick += [s] { if (s) s->ShowAchievements(); };
  main.shareApp->onClick += [s] { if (s) s->ShareAppToFriend(); };
  main.about->onClick += [m, aboutScreen] {
    if (m && m->Navigator()) m->Navigator()->PushScreen(aboutScreen.get(), true);
  };
  about.back->onClick += [m] { if (m) m->GoBack(); };
  about.store->onClick += [s] { if (s) s->OpenStorePage(); };
  if (auto* share = host::Scene::Active()->Find(names::kGameOverShare, true))
    if (auto* button = share->GetComponent<host::Button>()) button->onClick += [s] { if (s) s->ShareResult(); };

  // What can be shown is known once loading is over, and Play Games once signed in.
  host::Ref<host::GameObject> shareApp(main.shareApp->Owner()), store(about.store->Owner());
  g.manager->OnLoadComplete += [s, shareApp, store] {
    // A missing SocialButtons counts as having no link, so both buttons are then hidden.
    bool link = s && s->HasStoreLink();
    if (shareApp) shareApp->SetActive(link);
    if (store) store->SetActive(link);
  };
  host::Ref<host::GameObject> leaderboards(main.leaderboards->Owner()), achievements(main.achievements->Owner());
  // Sign-in only switches these two on; nothing here hides them again.
  g.manager->OnSignedIn += [leaderboards, achievements] {
    if (leaderboards) leaderboards->SetActive(true);
    if (achievements) achievements->SetActive(true);
  };
}

}  // namespace brainory
