// SPDX-License-Identifier: MIT
#include "app/feedback/feedback_frame.h"
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/ui/toast.h"
#include "host/scene/animator.h"

namespace brainory::screens {

using namespace ui;

namespace {

// Distances are counted from the top of the reference canvas, each block starting where the one
// above ends. With a 200 header the options start at 240 and take 5 * 130 + 4 * 20 = 730, so the
// actions start at 240 + 730 + 60 = 1030.
constexpr float kRowHeight = 130;
constexpr float kRowSpacing = 20;
// Has to match the rows added in BuildSettingsScreen, four switches and the language; another row
// needs this raised, or it would run into the actions below.
constexpr int kOptionRows = 5;
constexpr float kOptionsTop = theme::kHeaderHeight + 40;
constexpr float kOptionsHeight = kOptionRows * kRowHeight + (kOptionRows - 1) * kRowSpacing;
constexpr float kActionsTop = kOptionsTop + kOptionsHeight + 60;

// A row that is one button: the option's name on the left; what it shows on the right takes
// `right` of its width.
host::Button* OptionRow(GameObject* options, const char* name, const char* caption, float right) {
  host::Button* row = MakeButton(options, name, Key(caption), ButtonStyle::Secondary);
  // Only the height is fixed here; the column the row stands in is left to settle the width.
  row->Owner()->Transform().sizeDelta = {0, kRowHeight};
  if (host::Text* text = Caption(row)) {
    Fill(text->Owner(), {44, right, 8, 8});
    text->alignment = host::TextAnchor::MiddleLeft;
    text->color = theme::kInk;
    text->fontSize = theme::kBodySize + 2;  // the longest name stays on one line on the narrowest phones
  }
  return row;
}

// The row with its switch on the right.
Switch* SwitchRow(GameObject* options, const char* name, const char* caption) {
  host::Button* row = OptionRow(options, name, caption, 200);
  // The offset is the 44 margin plus half of the switch's 128 width, which puts its right edge 44
  // from the row's edge. The switch ends 172 in, so the 200 kept free by the caption leaves a gap
  // of 28.
  GameObject* o = At(Node(names::kSwitch, row->Owner()), {1, 0.5f}, {-44 - 64, 0}, {128, 68});
  auto* toggle = o->AddComponent<Switch>();
  toggle->track = Panel(o, theme::kStarOff, 34);
  // Neither the track nor the knob takes raycasts, so a tap on the switch lands on the row's
  // button and the whole row acts as one control.
  toggle->track->raycastTarget = false;
  toggle->onColor = theme::kSuccess;
  toggle->offColor = theme::kLocked;
  GameObject* knob = At(Node("Knob", o), {0, 0.5f}, {0, 0}, {54, 54});
  auto* disc = knob->AddComponent<host::Image>();
  disc->sprite = art::Disc(54);
  disc->color = theme::kCard;
  disc->raycastTarget = false;
  toggle->knob = knob;
  // The knob's 54 plus an inset of 7 on both sides fills the track's height of 68. Changing one of
  // the three means changing the others.
  toggle->inset = 7;
  // Comes last, when the track, colours, knob and inset are in place for it to apply. A new row
  // starts as off.
  toggle->SetOn(false);
  return toggle;
}

// "Reset progress?" over the dimmed settings, with the two answers.
vornix::Modal* ResetModal(GameObject* root, SettingsScreenParts& s) {
  // The modal is a child of the settings root with a canvas of its own, stretched over the whole
  // screen so that the dimming covers everything behind the panel.
  GameObject* o = Stretch(Node("Modal_ResetProgress", root));
  o->AddComponent<host::Canvas>();
  Panel(o, theme::kDim);
  auto* modal = o->AddComponent<vornix::Modal>();
  GameObject* panel = TopBand(Node("Panel", o), 560, 700, theme::kSideMargin + 20);
  Card(panel);
  Label(TopBand(Node("Title", panel), 50, 100, 40), Key("reset.title"), theme::kHeadingSize, theme::kInk,
        host::TextAnchor::MiddleCenter, true);
  Label(TopBand(Node("Text", panel), 170, 250, 50), Key("reset.text"), theme::kBodySize, theme::kMuted);
  GameObject* buttons = TopBand(Node("Buttons", panel), 480, theme::kButtonHeight, 40);
  auto* row = buttons->AddComponent<host::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childControlWidth = true;
  row->childControlHeight = true;
  // The two answers are handed back through the parts struct, while the modal itself is the return
  // value. No click is bound here.
  s.resetConfirm = MakeButton(buttons, "Confirm", Key("reset.confirm"), ButtonStyle::Primary);
  s.resetConfirm->Owner()->GetComponent<host::Image>()->color = theme::kDanger;
  s.resetCancel = MakeButton(buttons, "Cancel", Key("reset.cancel"), ButtonStyle::Quiet);
  // No width of their own: the row shares its width between them, whatever the screen's shape.
  for (host::Button* b : {s.resetConfirm, s.resetCancel}) b->Owner()->AddComponent<host::LayoutElement>()->preferredWidth = 0;
  return modal;
}

}  // namespace

SettingsScreenParts BuildSettingsScreen() {
  GameObject* root = ScreenRoot(names::kSettings, theme::kBackground);
  auto* screen = root->AddComponent<SettingsScreen>();
  screen->scaleAspectRatioWidth = true;
  SettingsScreenParts s{};
  s.screen = screen;
  // Header creates the back button and writes it through the pointer.
  Header(root, Key("settings.title"), &s.back);

  GameObject* options = TopBand(Node("Options", root), kOptionsTop, kOptionsHeight, theme::kSideMargin);
  Column(options, kRowSpacing, host::TextAnchor::UpperCenter, true);
  s.music = SwitchRow(options, "Music", "settings.music");
  s.sounds = SwitchRow(options, "Sounds", "settings.sounds");
  s.explanationCard = SwitchRow(options, "ExplanationCard", "settings.explanation");
  s.fullScreen = SwitchRow(options, "FullScreen", "settings.full_screen");
  // The language shown now, in its own name; a tap goes on to the next.
  s.language = OptionRow(options, "Language", "settings.language", 360);
  // The value ends 84 from the right edge, where the arrow's 40 and the 44 margin begin, and
  // reaches 344 in. That is why this row keeps 360 free where a switch row keeps 200.
  s.languageName = Label(At(Node("Value", s.language->Owner()), {1, 0.5f}, {-84 - 130, 0}, {260, 90}), "",
                         theme::kBodySize, theme::kPrimary, host::TextAnchor::MiddleRight, true);
  Label(At(Node("Arrow", s.language->Owner()), {1, 0.5f}, {-44 - 20, 0}, {40, 90}), "›", theme::kHeadingSize,
        theme::kPrimary, host::TextAnchor::MiddleCenter, true);

  GameObject* actions = TopBand(Node("Actions", root), kActionsTop, 2 * theme::kButtonHeight + 26, theme::kSideMargin);
  Column(actions, 26, host::TextAnchor::UpperCenter);
  s.feedback = MakeButton(actions, "Feedback", Key("settings.feedback"), ButtonStyle::Secondary);
  s.resetProgress = MakeButton(actions, "ResetProgress", Key("settings.reset"), ButtonStyle::Quiet);
  if (host::Text* text = Caption(s.resetProgress)) text->color = theme::kDanger;

  // Also fills in the confirm and cancel buttons of s, so s must already exist here.
  s.resetModal = ResetModal(root, s);
  s.feedbackFrame = BuildFeedbackFrame(root).get();
  // The screen component gets the same frame that the parts struct reports, so both refer to one
  // object.
  screen->feedback = s.feedbackFrame;
  return s;
}

// Returns a recipe, not an object: the function builds a toast on the root it is given. It
// captures nothing, so it can run at any later time and more than once.
host::Prefab ToastTemplate() {
  return {"Toast", [](GameObject& root) {
            // Its own canvas keeps the toast above the screens and the modals.
            auto* canvas = root.AddComponent<host::Canvas>();
            // A nested canvas takes its order from its parent unless this is set, and the
            // sortingOrder below would then have no effect.
            canvas->overrideSorting = true;
            canvas->sortingOrder = 100;
            Stretch(&root);
            root.AddComponent<host::Animator>();
            root.AddComponent<vornix::Toast>();
            GameObject* panel = BottomBand(Node("Panel", &root), theme::kToastBottom, theme::kToastHeight, 90);
            // Without raycasts the panel does not block taps on what lies beneath it while a toast
            // is showing.
            Panel(panel, theme::kToast, 40)->raycastTarget = false;
            Label(Fill(Node("Text", panel), {40, 40, 10, 10}), "", theme::kBodySize, theme::kOnPrimary);
          }};
}

}  // namespace brainory::screens
