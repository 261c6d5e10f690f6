// SPDX-License-Identifier: MIT
#include "app/feedback/feedback_frame.h"

#include "app/feedback/feedback_form.h"
#include "app/scene/builder.h"
#include "app/scene/theme.h"
#include "core/services/language.h"

namespace brainory {

namespace {

using host::Color;
using host::GameObject;
using namespace ui;

const Color kBackdrop{0, 0, 0, 0.55f};
const Color kField = Color::FromBytes(232, 236, 244);

// The card hangs from below the top edge and ends above the band where toasts show; its column
// of rows follows the screen's width.
constexpr float kCardTop = 120;
constexpr float kCardHeight = 1400;
constexpr float kInset = 24;  // text inside a field

// A child of the card's column, this tall.
GameObject* Row(const char* name, GameObject* column, float height) {
  GameObject* o = Node(name, column);
  o->AddComponent<host::LayoutElement>()->preferredHeight = height;
  return o;
}

// Inside a field: inset all round. A line of its own (title, label): inset at the sides only.
GameObject* TextBox(const char* name, GameObject* parent, bool field) {
  float v = field ? kInset : 0;
  return Fill(Node(name, parent), {kInset, kInset, v, v});
}
host::Text* TextIn(const char* name, GameObject* parent, const std::string& text, int size, Color color,
                   host::TextAnchor alignment, bool field = true) {
  return Label(TextBox(name, parent, field), text, size, color, alignment);
}
host::Text* TextIn(const char* name, GameObject* parent, Key text, int size, Color color, host::TextAnchor alignment,
                   bool field = true) {
  return Label(TextBox(name, parent, field), text, size, color, alignment);
}

host::InputField* Field(const char* name, GameObject* column, float height, Key placeholder,
                        host::InputField::LineType lineType) {
  GameObject* o = Row(name, column, height);
  Panel(o, kField, 20);
  auto* field = o->AddComponent<host::InputField>();
  field->lineType = lineType;
  auto anchor = lineType == host::InputField::LineType::MultiLine ? host::TextAnchor::UpperLeft
                                                                  : host::TextAnchor::MiddleLeft;
  field->textComponent = TextIn("Text", o, "", theme::kBodySize, theme::kInk, anchor);
  field->placeholder = TextIn("Placeholder", o, placeholder, theme::kSmallSize, theme::kMuted, anchor);
  return field;
}

}  // namespace

const std::vector<std::string>& FeedbackFrameTexts::TopicKeys() {
  static const std::vector<std::string> topics = {"feedback.topic.suggestion", kQuestionTopic, "feedback.topic.game",
                                                  "feedback.topic.other"};
  return topics;
}

std::vector<std::string> FeedbackFrameTexts::Topics() {
  std::vector<std::string> texts;
  for (const auto& key : TopicKeys()) texts.push_back(vornix::Tr(key));
  return texts;
}

host::Ref<vornix::feedback::FeedbackFrame> BuildFeedbackFrame(GameObject* parent) {
  GameObject* root = Node(FeedbackFrameNames::kFrame, parent);
  // Over its screen; alone, the reference canvas.
  if (parent)
    Stretch(root);
  else
    root->Transform().sizeDelta = {1080, 1920};
  // Above the screens it is shown on, below toasts.
  auto* canvas = root->AddComponent<host::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 50;
  Panel(root, kBackdrop);  // also takes the taps beside the card
  auto* frame = root->AddComponent<vornix::feedback::FeedbackFrame>();

  GameObject* panel = TopBand(Node("Panel", root), kCardTop, kCardHeight, theme::kSideMargin);
  Card(panel);
  auto* column = panel->AddComponent<host::VerticalLayoutGroup>();
  column->padding = {40, 40, 44, 40};
  column->spacing = 24;
  column->childControlWidth = true;
  column->childControlHeight = true;
  column->childForceExpandHeight = false;

  host::Text* title = TextIn("Title", Row("Title", panel, 110), Key(FeedbackFrameTexts::kTitle), theme::kHeadingSize,
                             theme::kInk, host::TextAnchor::MiddleCenter, false);
  title->fontStyle = host::FontStyle::Bold;
  TextIn("Label", Row("TopicLabel", panel, 70), Key(FeedbackFrameTexts::kTopicLabel), theme::kSmallSize, theme::kMuted,
         host::TextAnchor::LowerLeft, false);

  GameObject* topic = Row("Topic", panel, 120);
  Panel(topic, kField, 20);
  auto* dropdown = topic->AddComponent<host::Dropdown>();
  dropdown->captionText = TextIn("Caption", topic, "", theme::kBodySize, theme::kInk, host::TextAnchor::MiddleLeft);
  TextIn("Arrow", topic, "▼", theme::kSmallSize, theme::kMuted, host::TextAnchor::MiddleRight);
  dropdown->AddOptions(FeedbackFrameTexts::Topics());
  dropdown->SetValueWithoutNotify(0);

  auto* message = Field("Message", panel, 470, Key(FeedbackFrameTexts::kMessagePlaceholder),
                        host::InputField::LineType::MultiLine);
  auto* email = Field("Email", panel, 120, Key(FeedbackFrameTexts::kEmailPlaceholder),
                      host::InputField::LineType::SingleLine);
  // Two lines: a failure's reason follows the words that say so.
  auto* status = TextIn("Text", Row("Status", panel, 130), "", theme::kSmallSize, theme::kInk, host::TextAnchor::MiddleCenter,
                        false);

  GameObject* buttons = Row("Buttons", panel, theme::kButtonHeight);
  auto* row = buttons->AddComponent<host::HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childControlWidth = true;
  row->childControlHeight = true;
  auto* send = MakeButton(buttons, "Send", Key(FeedbackFrameTexts::kSend), ButtonStyle::Primary);
  auto* close = MakeButton(buttons, "Close", Key(FeedbackFrameTexts::kClose), ButtonStyle::Quiet);
  // No width of their own: the row shares its width between them, whatever the screen's shape.
  for (host::Button* b : {send, close}) b->Owner()->AddComponent<host::LayoutElement>()->preferredWidth = 0;

  frame->dropdown = dropdown;
  frame->message = message;
  frame->inputEmail = email;
  frame->submit = send;

  // A letter, or a report of the question it was opened for.
  auto* form = root->AddComponent<FeedbackForm>();
  form->frame = frame;
  form->status = status;
  form->title = title->GetComponent<vornix::LocalizedText>();

  host::Ref<vornix::feedback::FeedbackFrame> self(frame);
  host::Ref<host::Text> statusRef(status);
  host::Ref<FeedbackForm> formRef(form);
  send->onClick += [formRef, statusRef] {
    if (statusRef) statusRef->text.clear();
    if (formRef) formRef->Send();
  };
  close->onClick += [self] {
    if (self) self->FrameHideAni();
  };
  // A note from an earlier send does not greet the next opening.
  frame->OnShow += [statusRef] {
    if (statusRef) statusRef->text.clear();
  };
  frame->OnSent += [statusRef] {
    if (!statusRef) return;
    statusRef->text = vornix::Tr(FeedbackFrameTexts::kSent);
    statusRef->color = theme::kSuccess;
  };
  frame->OnSendFailed += [statusRef](const std::string& what) {
    if (!statusRef) return;
    statusRef->text = vornix::Tr(FeedbackFrameTexts::kFailed, what);
    statusRef->color = theme::kDanger;
  };
  return self;
}

}  // namespace brainory
