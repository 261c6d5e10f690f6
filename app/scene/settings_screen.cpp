#include "app/feedback/feedback_frame.h"
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/ui/q_toastr_item.h"
#include "host/scene/animator.h"

namespace brainory::screens {

using namespace ui;

namespace {

constexpr float kRowHeight = 130;
constexpr float kRowSpacing = 20;
constexpr int kOptionRows = 4;
constexpr float kOptionsTop = theme::kHeaderHeight + 40;
constexpr float kOptionsHeight = kOptionRows * kRowHeight + (kOptionRows - 1) * kRowSpacing;
constexpr float kActionsTop = kOptionsTop + kOptionsHeight + 60;

// A row that is one button: the option's name on the left, its switch on the right.
QC_Switch* SwitchRow(GameObject* options, const char* name, const char* caption) {
  host::Button* row = MakeButton(options, name, caption, ButtonStyle::Secondary);
  row->Owner()->Transform().sizeDelta = {0, kRowHeight};
  if (host::Text* text = Caption(row)) {
    Fill(text->Owner(), {44, 200, 8, 8});
    text->alignment = host::TextAnchor::MiddleLeft;
    text->color = theme::kInk;
    text->fontSize = theme::kBodySize + 2;  // the longest name stays on one line on the narrowest phones
  }
  GameObject* o = At(Node(names::kSwitch, row->Owner()), {1, 0.5f}, {-44 - 64, 0}, {128, 68});
  auto* toggle = o->AddComponent<QC_Switch>();
  toggle->track = Panel(o, theme::kStarOff, 34);
  toggle->track->raycastTarget = false;
  toggle->onColor = theme::kSuccess;
  toggle->offColor = theme::kLocked;
  GameObject* knob = At(Node("Knob", o), {0, 0.5f}, {0, 0}, {54, 54});
  auto* disc = knob->AddComponent<host::Image>();
  disc->sprite = art::Disc(54);
  disc->color = theme::kCard;
  disc->raycastTarget = false;
  toggle->knob = knob;
  toggle->inset = 7;
  toggle->SetOn(false);
  return toggle;
}

// "Reset progress?" over the dimmed settings, with the two answers.
vornix::QModal* ResetModal(GameObject* root, SettingsScreen& s) {
  GameObject* o = Stretch(Node("Modal_ResetProgress", root));
  o->AddComponent<host::Canvas>();
  Panel(o, theme::kDim);
  auto* modal = o->AddComponent<vornix::QModal>();
  GameObject* panel = TopBand(Node("Panel", o), 560, 700, theme::kSideMargin + 20);
  Card(panel);
  Label(TopBand(Node("Title", panel), 50, 100, 40), "Сбросить прогресс?", theme::kHeadingSize, theme::kInk,
        host::TextAnchor::MiddleCenter, true);
  Label(TopBand(Node("Text", panel), 170, 250, 50),
        "Все уровни, кроме первого в каждой категории, снова закроются. Очки и история игр останутся.", theme::kBodySize,
        theme::kMuted);
  GameObject* buttons = TopBand(Node("Buttons", panel), 480, theme::kButtonHeight, 40);
  auto* row = buttons->AddComponent<host::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childControlWidth = true;
  row->childControlHeight = true;
  s.resetConfirm = MakeButton(buttons, "Confirm", "Сбросить", ButtonStyle::Primary);
  s.resetConfirm->Owner()->GetComponent<host::Image>()->color = theme::kDanger;
  s.resetCancel = MakeButton(buttons, "Cancel", "Отмена", ButtonStyle::Quiet);
  // No width of their own: the row shares its width between them, whatever the screen's shape.
  for (host::Button* b : {s.resetConfirm, s.resetCancel}) b->Owner()->AddComponent<host::LayoutElement>()->preferredWidth = 0;
  return modal;
}

}  // namespace

SettingsScreen BuildSettingsScreen() {
  GameObject* root = ScreenRoot(names::kSettings, theme::kBackground);
  auto* screen = root->AddComponent<QS_Settings>();
  screen->scaleAspectRatioWidth = true;
  SettingsScreen s{};
  s.screen = screen;
  Header(root, "Настройки", &s.back);

  GameObject* options = TopBand(Node("Options", root), kOptionsTop, kOptionsHeight, theme::kSideMargin);
  Column(options, kRowSpacing, host::TextAnchor::UpperCenter, true);
  s.music = SwitchRow(options, "Music", "Музыка");
  s.sounds = SwitchRow(options, "Sounds", "Звуки");
  s.explanationCard = SwitchRow(options, "ExplanationCard", "Пояснения к ответам");
  s.fullScreen = SwitchRow(options, "FullScreen", "Полный экран");
  // The interface language joins these rows (one more row) once the game has a language service.

  GameObject* actions = TopBand(Node("Actions", root), kActionsTop, 2 * theme::kButtonHeight + 26, theme::kSideMargin);
  Column(actions, 26, host::TextAnchor::UpperCenter);
  s.feedback = MakeButton(actions, "Feedback", "Написать нам", ButtonStyle::Secondary);
  s.resetProgress = MakeButton(actions, "ResetProgress", "Сбросить прогресс", ButtonStyle::Quiet);
  if (host::Text* text = Caption(s.resetProgress)) text->color = theme::kDanger;

  s.resetModal = ResetModal(root, s);
  s.feedbackFrame = BuildFeedbackFrame(root).get();
  screen->feedback = s.feedbackFrame;
  return s;
}

host::Prefab ToastTemplate() {
  return {"Toast", [](GameObject& root) {
            // Its own canvas keeps the toast above the screens and the modals.
            auto* canvas = root.AddComponent<host::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 100;
            Stretch(&root);
            root.AddComponent<host::Animator>();
            root.AddComponent<vornix::QToastrItem>();
            GameObject* panel = BottomBand(Node("Panel", &root), theme::kToastBottom, theme::kToastHeight, 90);
            Panel(panel, theme::kToast, 40)->raycastTarget = false;
            Label(Fill(Node("Text", panel), {40, 40, 10, 10}), "", theme::kBodySize, theme::kOnPrimary);
          }};
}

}  // namespace brainory::screens
