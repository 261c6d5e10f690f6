// SPDX-License-Identifier: MIT
// UI components on the headless host: clicks and their hit order, the back key, layout,
// rectangles, rich text, typing, drop-downs, animator effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/animator.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/scene/layout.h"
#include "host/scene/time.h"

using namespace host;
using host::headless::HeadlessHost;

namespace {

// Makes a canvas of 1080 by 1920 centred on the origin, so positions in the tests run from -540 to
// 540 across and from -960 to 960 up. A canvas with a parent also overrides sorting, to use its
// own order and not its parent's.
GameObject* MakeCanvas(const char* name, int order, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = order;
  c->overrideSorting = parent != nullptr;
  o->Transform().sizeDelta = {1080, 1920};
  return o;
}

// The Image gives the pointer something to hit. The click list is held by pointer and must outlive
// the button; null means that clicks are not recorded.
Button* MakeButton(const char* name, GameObject* parent, Vector2 pos, Vector2 size, std::vector<std::string>* clicks) {
  GameObject* o = GameObject::Create(name, parent);
  o->Transform().localPosition = pos;
  o->Transform().sizeDelta = size;
  o->AddComponent<Image>();
  auto* b = o->AddComponent<Button>();
  // Copied into the handler, which may run long after the caller's pointer has gone.
  std::string n = name;
  if (clicks) b->onClick += [clicks, n] { clicks->push_back(n); };
  return b;
}

}  // namespace

TEST(Clicks, HitTheTopButtonBySortingOrderThenDepthThenHierarchy) {
  HeadlessHost host;
  std::vector<std::string> clicks;
  GameObject* low = MakeCanvas("Low", 0);
  GameObject* high = MakeCanvas("High", 5);
  // Made second but sorted first: the high canvas covers the low one.
  MakeButton("Under", low, {0, 0}, {400, 200}, &clicks);
  MakeButton("Over", high, {0, 0}, {400, 200}, &clicks);
  host.Frame();
  // Click presses at the place of the named object and returns what was really hit, which here is
  // the button covering it.
  EXPECT_EQ(host.Click("Low/Under"), host.Find("High/Over"));
  EXPECT_EQ(clicks, std::vector<std::string>{"Over"});

  // Same order: the nearer canvas (smaller depth) is on top.
  high->GetComponent<Canvas>()->sortingOrder = 0;
  // A larger z is farther away, so with equal orders the low canvas at depth 0 now lies in front.
  high->Transform().localPosition.z = 1;
  host.Click("High/Over");
  EXPECT_EQ(clicks.back(), "Under");

  // A non-interactable button on top swallows the click without firing.
  low->GetComponent<Canvas>()->sortingOrder = 9;
  // With order 9 this button is on top again, at the same spot as "Over". The click stops at it
  // and does not fall through to the one behind.
  host.Find("Low/Under")->GetComponent<Button>()->interactable = false;
  clicks.clear();
  host.Click("High/Over");
  EXPECT_TRUE(clicks.empty());

  // Outside every button nothing happens; a canvas group that does not block lets clicks through.
  EXPECT_EQ(host.ClickAt({500, 900}), nullptr);
  // "Under" still lies on top, but its group no longer blocks the pointer, so the click reaches
  // "Over" behind it.
  host.Find("Low/Under")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  host.Click("High/Over");
  EXPECT_EQ(clicks, std::vector<std::string>{"Over"});
}

TEST(Clicks, LabelChildBubblesToItsButtonAndPressAndReleaseMustMatch) {
  HeadlessHost host;
  std::vector<std::string> clicks;
  GameObject* canvas = MakeCanvas("Canvas", 0);
  // A covers x from -400 to -200 and B from 200 to 400, so the press and release points used below
  // each lie inside one button only.
  Button* a = MakeButton("A", canvas, {-300, 0}, {200, 200}, &clicks);
  MakeButton("B", canvas, {300, 0}, {200, 200}, &clicks);
  GameObject* label = GameObject::Create("Label", a->Owner());
  // Makes the label itself the thing that is hit, so the click has to climb to the button above
  // it.
  label->AddComponent<Text>()->raycastTarget = true;
  host.Frame();
  host.Click("Canvas/A/Label");
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  // The selection goes to the button that took the click, not to the label under the pointer.
  EXPECT_EQ(EventSystem::CurrentSelected(), a->Owner());

  // Pressed on A, released on B: no click.
  host.PointerDown({-300, 0});
  host.PointerUp({300, 0});
  host.Frame();
  EXPECT_EQ(clicks.size(), 1u);

  // Hidden buttons are not hit; a worldspace canvas moves with the camera.
  a->Owner()->SetActive(false);
  EXPECT_EQ(host.Click("Canvas/A"), nullptr);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>();
  // Moving the camera 300 to the right brings B, which sits at x = 300, to the middle of the
  // screen, so a click at the origin now hits it.
  cam->Transform().localPosition = {300, 0, -10};
  host.Frame();
  host.ClickAt({0, 0});
  EXPECT_EQ(clicks.back(), "B");
}

TEST(Clicks, EventTriggerHearsPressReleaseAndClick) {
  HeadlessHost host;
  GameObject* canvas = MakeCanvas("C", 0);
  GameObject* o = GameObject::Create("Pad", canvas);
  // There is no Button here: the Image is hit, and the trigger on the same object hears the
  // events.
  o->AddComponent<Image>();
  auto* trigger = o->AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->AddTrigger(EventTrigger::EventType::PointerDown, [&] { seen.push_back("down"); });
  trigger->AddTrigger(EventTrigger::EventType::PointerUp, [&] { seen.push_back("up"); });
  trigger->AddTrigger(EventTrigger::EventType::PointerClick, [&] { seen.push_back("click"); });
  host.Click("C/Pad");
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(BackKey, PressAndReleaseShowInTheirOwnFrames) {
  HeadlessHost host;
  struct Watch : Component {
    std::vector<std::string> seen;
    // Adds one entry per frame, even when no key is involved, so a state that lasts a frame too
    // long shows up. The parts are joined in a fixed order: down, held, up.
    void Update() override {
      std::string s = std::to_string(Time::FrameCount()) + ":";
      if (Input::GetKeyDown(KeyCode::Escape)) s += "down";
      if (Input::GetKey(KeyCode::Escape)) s += "held";
      if (Input::GetKeyUp(KeyCode::Escape)) s += "up";
      seen.push_back(s);
    }
  };
  auto* w = GameObject::Create("W")->AddComponent<Watch>();
  host.Frame();         // 1
  host.PressBack();
  host.Frame();         // 2
  host.Frame();         // 3
  host.ReleaseBack();
  host.Frame();         // 4
  host.Frame();         // 5
  // The press shows as down and held in frame 2, then only as held. In the release frame the key
  // is up and no longer held, and frame 5 is empty again.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"1:", "2:downheld", "3:held", "4:up", "5:"}));
}

// The cases fill these fields by position, so their order matters. The last two are the expected
// results, the others are the input.
struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, localPos;
  Vector2 size, anchored;
};
// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectTransforms : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransforms, SizeAndAnchoredPositionFollowTheAnchors) {
  HeadlessHost host;
  const auto& c = GetParam();
  GameObject* parent = GameObject::Create("Parent");
  parent->Transform().sizeDelta = {1000, 2000};
  GameObject* child = GameObject::Create("Child", parent);
  auto& t = child->Transform();
  t.anchorMin = c.anchorMin;
  t.anchorMax = c.anchorMax;
  t.pivot = c.pivot;
  t.sizeDelta = c.sizeDelta;
  t.localPosition = c.localPos;
  // The size is the parent's size times the span of the anchors, plus sizeDelta. For "Stretched"
  // that is 1000 - 20 = 980 by 2000 - 40 = 1960; with equal anchors the span is zero and sizeDelta
  // is the size.
  EXPECT_EQ(t.Size(), c.size);
  // The anchored position is measured from the anchor point. For "TopLeft" that point is (-500,
  // 1000) from the parent's centre, equal to the local position, so the result is (0, 0).
  EXPECT_EQ(t.AnchoredPosition(), c.anchored);
}

// In "StretchWidthPivotLeft" the anchors span the full width, and the pivot picks the point
// between them: pivot 0 gives the left edge at -500, so a local x of -500 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransforms,
    ::testing::Values(
        RectCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}, {100, 50}, {10, 20}},
        RectCase{"Stretched", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {980, 1960}, {0, 0}},
        RectCase{"TopLeft", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {-500, 1000}, {200, 100}, {0, 0}},
        RectCase{"StretchWidthPivotLeft", {0, .5f}, {1, .5f}, {0, .5f}, {0, 80}, {-500, 0}, {1000, 80}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransforms, WorldPositionGoesThroughScaleAndRotation) {
  HeadlessHost host;
  GameObject* parent = GameObject::Create("P");
  parent->Transform().localPosition = {100, 0, 5};
  parent->Transform().localRotation = 90;
  parent->Transform().localScale = {2, 2, 1};
  GameObject* child = GameObject::Create("C", parent);
  child->Transform().localPosition = {10, 0, 1};
  // Scale comes first, then rotation, then the offset: (10, 0) grows to (20, 0), turns by 90
  // degrees to (0, 20) and moves to (100, 20). The depth is 5 + 1 = 6.
  Vector3 w = child->Transform().WorldPosition();
  EXPECT_NEAR(w.x, 100, 1e-4);
  EXPECT_NEAR(w.y, 20, 1e-4);
  EXPECT_EQ(w.z, 6);
  // Takes the same path backwards, through the parent's rotation and scale, so reading the
  // position again must give the origin.
  child->Transform().SetWorldPosition({0, 0, 0});
  EXPECT_NEAR(child->Transform().WorldPosition().x, 0, 1e-4);
  EXPECT_NEAR(child->Transform().WorldPosition().y, 0, 1e-4);
}

TEST(Layout, VerticalAndGridGroupsPlaceActiveChildren) {
  HeadlessHost host;
  GameObject* canvas = MakeCanvas("C", 0);
  GameObject* list = GameObject::Create("List", canvas);
  list->Transform().sizeDelta = {400, 1000};
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->padding.top = 20;
  // The group sets the width, so each 50-wide child grows to the list's 400, but it leaves the
  // height at 100.
  v->childControlWidth = true;
  v->childControlHeight = false;
  // The child to be hidden stands between the other two, so a gap left for it would move B.
  for (const char* n : {"A", "Gone", "B"}) {
    GameObject* c = GameObject::Create(n, list);
    c->Transform().sizeDelta = {50, 100};
  }
  host.Find("C/List/Gone")->SetActive(false);
  host.Frame();
  auto& a = host.Find("C/List/A")->Transform();
  auto& b = host.Find("C/List/B")->Transform();
  EXPECT_EQ(a.Size(), (Vector2{400, 100}));
  // Positions are measured from the list's centre to the child's centre: the top edge is at 1000 /
  // 2 = 500, less 20 of padding and half the child's height, which gives 430.
  EXPECT_EQ(a.localPosition.y, 500 - 20 - 50);
  // One child height and one spacing below A, which gives 320. The inactive child takes up neither
  // height nor spacing.
  EXPECT_EQ(b.localPosition.y, 500 - 20 - 100 - 10 - 50);

  GameObject* grid = GameObject::Create("Grid", canvas);
  grid->Transform().sizeDelta = {300, 300};
  auto* g = grid->AddComponent<GridLayoutGroup>();
  // Three columns of 100 fill the 300 width, with centres at -100, 0 and 100. The first row's
  // centre is 150 - 25 = 125, and the fourth cell wraps to the next row at 75.
  g->cellSize = {100, 50};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  for (int i = 0; i < 4; ++i) GameObject::Create("Cell " + std::to_string(i), grid);
  host.Frame();
  auto pos = [&](int i) { return host.Find("C/Grid/Cell " + std::to_string(i))->Transform().localPosition.xy(); };
  EXPECT_EQ(pos(0), (Vector2{-100, 125}));
  EXPECT_EQ(pos(2), (Vector2{100, 125}));
  EXPECT_EQ(pos(3), (Vector2{-100, 75}));
  // Stretched cells share the width: 300 less two gaps of 15, in three columns.
  g->stretchCellWidth = true;
  g->spacing = {15, 0};
  host.Frame();
  EXPECT_EQ(host.Find("C/Grid/Cell 0")->Transform().Width(), 90);
  // Cells are now (300 - 30) / 3 = 90 wide, so the third one starts at -150 + 2 * (90 + 15) = 60
  // and has its centre at 105.
  EXPECT_EQ(pos(2), (Vector2{105, 125}));

  auto* fitter = GameObject::Create("Fit", canvas)->AddComponent<AspectRatioFitter>();
  fitter->aspectMode = AspectRatioFitter::AspectMode::HeightControlsWidth;
  fitter->aspectRatio = 2;
  // The width of 10 is there to be replaced: 100 high at a ratio of 2 makes it 200.
  fitter->Transform().sizeDelta = {10, 100};
  host.Frame();
  EXPECT_EQ(fitter->Transform().Width(), 200);
}

struct RichCase {
  const char* name;
  const char* markup;
  const char* plain;
  std::size_t runs;
};
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name << ": " << c.markup; }

class RichTexts : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTexts, MarkupBecomesRunsAndPlainText) {
  HeadlessHost host;
  auto* t = GameObject::Create("T")->AddComponent<RichText>();
  t->text = GetParam().markup;
  EXPECT_EQ(t->PlainText(), GetParam().plain);
  EXPECT_EQ(t->Runs().size(), GetParam().runs);
}

// A line break makes a run of its own between the texts on either side, hence three. Tags that are
// unknown, unclosed or have a bad value are not dropped but stay in the text as written.
INSTANTIATE_TEST_SUITE_P(Cases, RichTexts,
                         ::testing::Values(RichCase{"LineBreak", "очки 5 <br>Продолжайте", "очки 5 \nПродолжайте", 3},
                                           RichCase{"Bold", "<b>Победа</b>", "Победа", 1},
                                           RichCase{"ColourWithAlpha", "a<color=#FF000080>b</color>c", "abc", 3},
                                           RichCase{"SizeAndUnknownTag", "<size=50%>x</size><unknown>", "x<unknown>", 2},
                                           RichCase{"UnclosedTag", "unclosed <b", "unclosed <b", 1},
                                           RichCase{"BadColour", "<color=nonsense>z", "<color=nonsense>z", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTexts, RunsCarryTheirLook) {
  // The last arguments are the look that text has outside tags. B not being bold and C being white
  // show that a closing tag brings that look back.
  auto runs = ParseRichText("<b>A</b><color=red>B</color><size=20>C</size>", Color::White(), 40, FontStyle::Normal);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(runs[1].color, Color::Red());
  EXPECT_FALSE(runs[1].bold);
  EXPECT_EQ(runs[2].size, 20);
  EXPECT_EQ(runs[2].color, Color::White());
}

TEST(InputFields, TypingGoesToTheFocusedFieldWithinItsLimit) {
  HeadlessHost host;
  GameObject* canvas = MakeCanvas("C", 0);
  GameObject* fieldObj = GameObject::Create("Field", canvas);
  fieldObj->Transform().sizeDelta = {600, 100};
  fieldObj->AddComponent<Image>();
  auto* field = fieldObj->AddComponent<InputField>();
  auto* shown = GameObject::Create("Text", fieldObj)->AddComponent<Text>();
  auto* hint = GameObject::Create("Placeholder", fieldObj)->AddComponent<Text>();
  hint->text = "Сообщение";
  field->textComponent = shown;
  field->placeholder = hint;
  // The limit counts characters, not bytes. Cyrillic letters take two bytes each in UTF-8, yet
  // five of them fit.
  field->characterLimit = 5;
  std::vector<std::string> ended;
  field->onEndEdit += [&](const std::string& s) { ended.push_back(s); };
  host.Frame();
  EXPECT_EQ(host.ShownText("C/Field/Placeholder"), "Сообщение");

  // No field has the focus yet, so this text is dropped. It is not saved up either, or it would
  // appear in front of what is typed after the click.
  host.TypeText("ignored");
  host.Frame();
  EXPECT_EQ(field->GetText(), "");

  host.Click("C/Field");
  EXPECT_TRUE(field->IsFocused());
  host.TypeText("Привет, мир");
  host.Frame();
  EXPECT_EQ(field->GetText(), "Приве");
  host.PressKey(KeyCode::Backspace);
  host.Frame();
  // Backspace removes one whole letter, not just its last byte.
  EXPECT_EQ(field->GetText(), "Прив");
  EXPECT_EQ(host.ShownText("C/Field/Text"), "Прив");
  EXPECT_FALSE(host.ShownText("C/Field/Placeholder"));
  host.ReleaseKey(KeyCode::Backspace);
  // Return ends the editing: the field loses the focus, and the handler gets the final text once.
  host.PressKey(KeyCode::Return);
  host.Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Прив"});
}

TEST(Dropdowns, PickAnOptionByClicks) {
  HeadlessHost host;
  GameObject* canvas = MakeCanvas("C", 0);
  GameObject* d = GameObject::Create("Topic", canvas);
  d->Transform().sizeDelta = {500, 80};
  d->AddComponent<Image>();
  auto* dropdown = d->AddComponent<Dropdown>();
  auto* caption = GameObject::Create("Label", d)->AddComponent<Text>();
  dropdown->captionText = caption;
  dropdown->options = {"Ошибка", "Идея", "Другое"};
  std::vector<int> changes;
  dropdown->onValueChanged += [&](int v) { changes.push_back(v); };
  host.Frame();
  // Nothing has been picked yet, and the caption already shows the first option.
  EXPECT_EQ(host.ShownText("C/Topic/Label"), "Ошибка");
  host.Click("C/Topic");
  ASSERT_TRUE(dropdown->IsExpanded());
  // Opening the list builds objects for the options, numbered from 0, so "Item 2" is the third
  // one.
  host.Click("C/Topic/Dropdown List/Items/Item 2");
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(changes, std::vector<int>{2});
  host.Frame();
  EXPECT_EQ(host.ShownText("C/Topic/Label"), "Другое");
  // Tapping beside the open list closes it without a change.
  host.Click("C/Topic");
  host.ClickAt({0, -800});
  host.Frame();
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(changes.size(), 1u);
  // With three options the last index is 2, so 99 must not become the value.
  dropdown->SetValue(99);
  EXPECT_EQ(dropdown->Value(), 2);
}

TEST(Animators, TriggersFlashFadeAndReportTheirEnd) {
  // Frames of 0.05 s, so that five of them stop partway through the flash.
  HeadlessHost host(1080, 1920, 1, 0.05);
  GameObject* canvas = MakeCanvas("C", 0);
  Button* b = MakeButton("Answer", canvas, {0, 0}, {300, 100}, nullptr);
  auto* anim = b->Owner()->AddComponent<Animator>();
  std::vector<std::string> exits;
  anim->OnStateExit += [&](Animator&, const std::string& s) { exits.push_back(s); };
  host.Frame();
  anim->SetTrigger("correct");
  host.Frames(5);  // a quarter of a second into the flash
  // Reads what was drawn, with the animator's effect applied. The colour in the Image component is
  // a separate value, checked below.
  auto img = host.ShownImageOf("C/Answer");
  ASSERT_TRUE(img);
  EXPECT_LT(img->color.r, 0.5f);  // white blended towards green
  EXPECT_EQ(b->Owner()->GetComponent<Image>()->color, Color::White());  // its own colour is untouched
  // Long enough for the flash to end. The animator goes back to idle by itself and reports the
  // exit once.
  host.RunFor(1.0);
  EXPECT_EQ(anim->CurrentState(), Animator::kIdle);
  EXPECT_EQ(exits, std::vector<std::string>{"correct"});

  // "hide" fades the subtree out and keeps it out until "show".
  GameObject* label = GameObject::Create("Label", b->Owner());
  label->AddComponent<Text>()->text = "Ответ";
  anim->SetTrigger("hide");
  host.RunFor(0.5);
  // The trigger was set on the button, and the label below it disappears too.
  EXPECT_FALSE(host.IsShown("C/Answer/Label"));
  anim->SetTrigger("show");
  host.RunFor(0.5);
  EXPECT_EQ(host.ShownText("C/Answer/Label"), "Ответ");

  LogCapture log;
  anim->SetTrigger("dance");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "dance"));
  // An unknown trigger is logged and otherwise ignored, so the last accepted one is still
  // remembered.
  EXPECT_EQ(anim->LastTrigger(), "show");
}
