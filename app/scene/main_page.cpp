// SPDX-License-Identifier: MIT
#include "app/components/close_frames_on_back.h"
#include "app/components/pack_picture.h"
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/ui/back_pressed_twice.h"

namespace brainory::screens {

using namespace ui;

namespace {

// A round window on a category picture from the image pack.
void Medallion(GameObject* parent, const char* name, const char* key, Vector2 offset, float size) {
  GameObject* disc = At(Node(name, parent), {0.5f, 0.5f}, offset, {size, size});
  auto* ring = disc->AddComponent<host::Image>();
  ring->sprite = art::Disc(static_cast<int>(size));
  ring->color = theme::kCard;
  GameObject* picture = Fill(Node("Picture", disc), {size * 0.16f, size * 0.16f, size * 0.16f, size * 0.16f});
  picture->AddComponent<host::Image>()->preserveAspect = true;
  picture->GetComponent<host::Image>()->color = host::Color{1, 1, 1, 1};
  picture->AddComponent<PackPicture>()->key = key;
}

}  // namespace

MainScreenParts BuildMainPage() {
  GameObject* root = ScreenRoot(names::kMainPage, theme::kBackground);
  auto* screen = root->AddComponent<vornix::Screen>();
  screen->scaleAspectRatioWidth = true;

  GameObject* top = TopBand(Node("Top", root), 0, 700);
  Panel(top, theme::kPrimary);
  Label(TopBand(Node("Title", top), 100, 150, theme::kSideMargin), "Brainory", 120, theme::kOnPrimary,
        host::TextAnchor::MiddleCenter, true);
  Label(TopBand(Node("Subtitle", top), 255, 70, theme::kSideMargin), Key("main.subtitle"), theme::kBodySize,
        host::Color{1, 1, 1, 0.85f});
  GameObject* pictures = TopBand(Node("Pictures", top), 350, 300);
  Medallion(pictures, "Left", "cat_geo.png", {-250, -10}, 210);
  Medallion(pictures, "Right", "cat_animals.png", {250, -10}, 210);
  Medallion(pictures, "Middle", "cat_space.png", {0, 10}, 260);

  // Six buttons between the blue top and the band kept for toasts.
  constexpr float kMenuButton = 122, kMenuSpacing = 20;
  GameObject* menu = TopBand(Node("Menu", root), 728, 6 * kMenuButton + 5 * kMenuSpacing);
  Column(menu, kMenuSpacing, host::TextAnchor::UpperCenter);
  MainScreenParts s;
  s.screen = screen;
  s.play = MakeButton(menu, "Play", Key("main.play"), ButtonStyle::Primary);
  s.quickGame = MakeButton(menu, "QuickGame", Key("main.quick_game"), ButtonStyle::Secondary);
  s.race = MakeButton(menu, "Race", Key("main.race"), ButtonStyle::Secondary);
  s.stats = MakeButton(menu, "Stats", Key("main.stats"), ButtonStyle::Secondary);
  s.settings = MakeButton(menu, "Settings", Key("main.settings"), ButtonStyle::Secondary);
  s.exit = MakeButton(menu, "Exit", Key("main.exit"), ButtonStyle::Quiet);
  for (host::Button* b : {s.play, s.quickGame, s.race, s.stats, s.settings, s.exit})
    b->Owner()->Transform().sizeDelta = {720, kMenuButton};

  // Small buttons below the band kept for toasts; only the shown ones take a place in the row.
  GameObject* social = BottomBand(Node("Social", root), 72, 110, theme::kSideMargin);
  Row(social, 16, host::TextAnchor::MiddleCenter);
  s.leaderboards = MakeButton(social, "Leaderboards", Key("main.leaderboards"), ButtonStyle::Quiet);
  s.achievements = MakeButton(social, "Achievements", Key("main.achievements"), ButtonStyle::Quiet);
  s.shareApp = MakeButton(social, "Share", Key("main.share"), ButtonStyle::Quiet);
  s.about = MakeButton(social, "About", Key("main.about"), ButtonStyle::Quiet);
  for (host::Button* b : {s.leaderboards, s.achievements, s.shareApp, s.about}) {
    b->Owner()->Transform().sizeDelta = {238, 110};
    Fill(b->Owner()->FindChild("Caption"), {8, 8, 6, 6});
    Caption(b)->fontSize = 30;
  }
  // Play Games and a link to share come later, if at all.
  for (host::Button* b : {s.leaderboards, s.achievements, s.shareApp}) b->Owner()->SetActive(false);

  Label(BottomBand(Node(names::kVersionNumber, root), 14, 50, theme::kSideMargin), "", theme::kSmallSize - 4, theme::kMuted);

  s.findGame = BuildFindGameModal(root);
  // The back key cancels a search before it asks whether to leave the game.
  auto* closeOnBack = root->AddComponent<CloseFramesOnBack>();
  closeOnBack->frames = {s.findGame};
  host::Ref<vornix::screens::FindGameModal> search(s.findGame);
  closeOnBack->close = [search](vornix::Frame&) {
    if (auto* button = search ? search->cancelBtn.get() : nullptr) button->Click();
  };

  // Two presses of the back key within a second leave the game.
  root->AddComponent<vornix::BackPressedTwice>()->action = vornix::BackTwiceAction::EXIT;
  return s;
}

}  // namespace brainory::screens
