// SPDX-License-Identifier: MIT
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/ui/localized_text.h"

namespace brainory::screens {

using namespace ui;

AboutScreenParts BuildAboutScreen(const std::string& version) {
  GameObject* root = ScreenRoot(names::kAbout, theme::kBackground);
  auto* screen = root->AddComponent<vornix::Screen>();
  screen->scaleAspectRatioWidth = true;
  AboutScreenParts s{screen, nullptr, nullptr};
  Header(root, Key("about.title"), &s.back);

  // One card of texts, from the game to the credits its pictures and font ask for.
  GameObject* card = TopBand(Node("Card", root), theme::kHeaderHeight + 30, 1310, theme::kSideMargin);
  Card(card);
  Label(TopBand(Node("Name", card), 30, 100, 40), "Brainory", 76, theme::kPrimary, host::TextAnchor::MiddleCenter, true);
  auto* versionText = Label(TopBand(Node("Version", card), 130, 56, 40), "", theme::kSmallSize, theme::kMuted);
  vornix::LocalizedText::Attach(versionText, "about.version", {version});
  Label(TopBand(Node("Text", card), 195, 200, 40), Key("about.text"), theme::kSmallSize, theme::kInk)->lineSpacing = 1.1f;
  Label(TopBand(Node("PicturesTitle", card), 410, 64, 40), Key("about.pictures.title"), theme::kHeadingSize - 8, theme::kInk,
        host::TextAnchor::MiddleLeft, true);
  // The short lines first: the long credit's length differs most between languages.
  Label(TopBand(Node("Flags", card), 485, 90, 40), Key("about.flags"), 28, theme::kInk, host::TextAnchor::UpperLeft);
  Label(TopBand(Node("Fonts", card), 580, 50, 40), Key("about.fonts"), 28, theme::kInk, host::TextAnchor::UpperLeft);
  Label(TopBand(Node("OpenMoji", card), 650, 470, 40), Key("about.openmoji"), 28, theme::kInk, host::TextAnchor::UpperLeft)
      ->lineSpacing = 1.1f;
  s.store = MakeButton(card, "Store", Key("about.store"), ButtonStyle::Secondary);
  TopBand(s.store->Owner(), 1140, 130, 170);
  // Shown when there is a store page to open.
  s.store->Owner()->SetActive(false);
  return s;
}

}  // namespace brainory::screens
