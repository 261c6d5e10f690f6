// SPDX-License-Identifier: MIT
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"

namespace brainory::screens {

using namespace ui;

namespace {

// A big option: what the player does, in a word and in a line (the keys of both texts).
host::Button* Option(GameObject* parent, const char* name, const char* title, const char* line) {
  // The line goes on a new node below the button's own caption, and the caller gets the button
  // back to store.
  host::Button* b = MakeButton(parent, name, Key(title), ButtonStyle::Secondary);
  b->Owner()->Transform().sizeDelta = {880, 220};
  GameObject* caption = b->Owner()->FindChild("Caption");
  Fill(caption, {50, 50, 30, 100});
  Label(Fill(Node("Line", b->Owner()), {50, 50, 124, 26}), Key(line), theme::kSmallSize, theme::kMuted);
  return b;
}

}  // namespace

InputScreenParts BuildInputScreen() {
  GameObject* root = ScreenRoot(names::kInputChoice, theme::kBackground);
  auto* screen = root->AddComponent<vornix::Screen>();
  screen->scaleAspectRatioWidth = true;
  InputScreenParts s{screen, nullptr, nullptr};
  s.choice = root->AddComponent<InputChoice>();
  s.choice->title = Header(root, "", &s.back);
  Label(TopBand(Node("Question", root), theme::kHeaderHeight + 50, 90, theme::kSideMargin), Key("input.question"),
        theme::kHeadingSize, theme::kInk, host::TextAnchor::MiddleCenter, true);

  // The height is 732: three options of the 220 set in Option and two gaps of 36. A change to
  // either number has to be made in both places.
  GameObject* options = TopBand(Node("Options", root), theme::kHeaderHeight + 190, 3 * 220 + 2 * 36, theme::kSideMargin);
  Column(options, 36, host::TextAnchor::UpperCenter, true);
  // The index is not the order of adding: Text is added second but stored at 2, Letters third but
  // stored at 1. Moving a row must leave its index alone.
  s.choice->options[0] = Option(options, "Pictures", "input.pictures", "input.pictures.line");
  s.choice->options[2] = Option(options, "Text", "input.text", "input.text.line");
  s.choice->options[1] = Option(options, "Letters", "input.letters", "input.letters.line");
  return s;
}

}  // namespace brainory::screens
