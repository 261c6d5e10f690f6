#include "app/feedback/feedback_frame.h"

#include "host/scene/layout.h"

namespace brainory {

namespace {

using host::Color;
using host::GameObject;

const Color kBackdrop{0, 0, 0, 0.55f};
const Color kCard = Color::FromBytes(250, 251, 254);
const Color kInk = Color::FromBytes(33, 43, 61);
const Color kHint = Color::FromBytes(140, 148, 162);
const Color kField = Color::FromBytes(232, 236, 244);
const Color kSendColour = Color::FromBytes(46, 104, 214);
const Color kCloseColour = Color::FromBytes(150, 158, 172);
const Color kSentColour = Color::FromBytes(30, 140, 70);
const Color kFailedColour = Color::FromBytes(200, 40, 40);

constexpr float kCardWidth = 960;
constexpr float kCardHeight = 1440;  // the column's rows, spacing and padding
constexpr float kInset = 24;  // text inside a field

// A child of the card's column, this tall.
GameObject* Row(const char* name, GameObject* column, float height) {
  GameObject* o = GameObject::Create(name, column);
  o->AddComponent<host::LayoutElement>()->preferredHeight = height;
  return o;
}

host::Text* TextIn(const char* name, GameObject* parent, const std::string& text, int size, Color color,
                   host::TextAnchor alignment) {
  GameObject* o = GameObject::Create(name, parent);
  o->Transform().Stretch();
  o->Transform().sizeDelta = {-2 * kInset, -2 * kInset};
  auto* t = o->AddComponent<host::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  return t;
}

host::InputField* Field(const char* name, GameObject* column, float height, const char* placeholder,
                        host::InputField::LineType lineType) {
  GameObject* o = Row(name, column, height);
  o->AddComponent<host::Image>()->color = kField;
  auto* field = o->AddComponent<host::InputField>();
  field->lineType = lineType;
  auto anchor = lineType == host::InputField::LineType::MultiLine ? host::TextAnchor::UpperLeft
                                                                  : host::TextAnchor::MiddleLeft;
  field->textComponent = TextIn("Text", o, "", 44, kInk, anchor);
  field->placeholder = TextIn("Placeholder", o, placeholder, 40, kHint, anchor);
  return field;
}

host::Button* ButtonIn(const char* name, GameObject* row, const char* caption, Color colour) {
  GameObject* o = GameObject::Create(name, row);
  o->AddComponent<host::Image>()->color = colour;
  auto* button = o->AddComponent<host::Button>();
  TextIn("Label", o, caption, 48, Color::White(), host::TextAnchor::MiddleCenter);
  return button;
}

}  // namespace

const std::vector<std::string>& FeedbackFrameTexts::Topics() {
  static const std::vector<std::string> topics = {"Предложение", "Ошибка в вопросе", "Ошибка в игре", "Другое"};
  return topics;
}

host::Ref<vornix::feedback::QFeedbackFrame> BuildFeedbackFrame(GameObject* parent) {
  GameObject* root = GameObject::Create(FeedbackFrameNames::kFrame, parent);
  root->Transform().Stretch();
  // Above the screens it is shown on, below toasts.
  auto* canvas = root->AddComponent<host::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 50;
  root->AddComponent<host::Image>()->color = kBackdrop;  // also takes the taps beside the card
  auto* frame = root->AddComponent<vornix::feedback::QFeedbackFrame>();

  GameObject* panel = GameObject::Create("Panel", root);
  panel->Transform().sizeDelta = {kCardWidth, kCardHeight};
  panel->AddComponent<host::Image>()->color = kCard;
  auto* column = panel->AddComponent<host::VerticalLayoutGroup>();
  column->padding = {48, 48, 56, 48};
  column->spacing = 28;
  column->childControlWidth = true;
  column->childControlHeight = true;
  column->childForceExpandHeight = false;

  auto* title = TextIn("Title", Row("Title", panel, 110), FeedbackFrameTexts::kTitle, 68, kInk,
                       host::TextAnchor::MiddleCenter);
  title->fontStyle = host::FontStyle::Bold;
  TextIn("Label", Row("TopicLabel", panel, 60), FeedbackFrameTexts::kTopicLabel, 40, kHint,
         host::TextAnchor::LowerLeft);

  GameObject* topic = Row("Topic", panel, 120);
  topic->AddComponent<host::Image>()->color = kField;
  auto* dropdown = topic->AddComponent<host::Dropdown>();
  dropdown->captionText = TextIn("Caption", topic, "", 44, kInk, host::TextAnchor::MiddleLeft);
  TextIn("Arrow", topic, "▼", 36, kHint, host::TextAnchor::MiddleRight);
  dropdown->AddOptions(FeedbackFrameTexts::Topics());
  dropdown->SetValueWithoutNotify(0);

  auto* message = Field("Message", panel, 500, FeedbackFrameTexts::kMessagePlaceholder,
                        host::InputField::LineType::MultiLine);
  auto* email = Field("Email", panel, 120, FeedbackFrameTexts::kEmailPlaceholder, host::InputField::LineType::SingleLine);
  auto* status = TextIn("Text", Row("Status", panel, 90), "", 40, kInk, host::TextAnchor::MiddleCenter);

  GameObject* buttons = Row("Buttons", panel, 140);
  auto* row = buttons->AddComponent<host::HorizontalLayoutGroup>();
  row->spacing = 32;
  row->childControlWidth = true;
  row->childControlHeight = true;
  auto* send = ButtonIn("Send", buttons, FeedbackFrameTexts::kSend, kSendColour);
  auto* close = ButtonIn("Close", buttons, FeedbackFrameTexts::kClose, kCloseColour);

  frame->dropdown = dropdown;
  frame->message = message;
  frame->inputEmail = email;
  frame->submit = send;

  host::Ref<vornix::feedback::QFeedbackFrame> self(frame);
  host::Ref<host::Text> statusRef(status);
  send->onClick += [self, statusRef] {
    if (statusRef) statusRef->text.clear();
    if (self) self->Submit();
  };
  close->onClick += [self] {
    if (self) self->FrameHideAni();
  };
  frame->OnSend_Success += [statusRef] {
    if (!statusRef) return;
    statusRef->text = FeedbackFrameTexts::kSent;
    statusRef->color = kSentColour;
  };
  frame->OnSend_Error += [statusRef](const std::string& what) {
    if (!statusRef) return;
    statusRef->text = FeedbackFrameTexts::kFailed + what;
    statusRef->color = kFailedColour;
  };
  return self;
}

}  // namespace brainory
