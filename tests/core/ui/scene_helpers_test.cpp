// SPDX-License-Identifier: MIT
// The UI helpers and the small components: progress bar, spinner, state listener, run-time
// hiders, event trigger, child lists and text/picture setters.
#include "core/ui/scene_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/ui/hide_at_start.h"
#include "core/ui/hide_image_at_start.h"
#include "core/ui/progress_bar.h"
#include "core/ui/rotating_image.h"
#include "core/ui/state_exit_listener.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/animator.h"
#include "host/scene/scene.h"

using host::GameObject;
using vornix::SceneHelpers;

namespace {

// Checks the scene helpers and the small UI components on a canvas that a shared fixture builds on
// a headless host. Tests place their objects under that canvas, call a helper or set a field, and
// read the result back from the components. Where an effect comes with time or with frames, the
// test advances the host before it looks. The lookups by type, the setters and the trigger helper
// are also called with a null or unsuitable object, where they have to return quietly.
class Extensions : public ::testing::Test {
 protected:
  host::headless::HeadlessHost host;
  host::LogCapture log;
  GameObject* canvas = nullptr;
  void SetUp() override {
    canvas = GameObject::Create("Canvas");
    canvas->Transform().sizeDelta = {1080, 1920};
    canvas->AddComponent<host::Canvas>();
  }
};

}  // namespace

TEST_F(Extensions, TheProgressBarClampsAndShowsAWholePercent) {
  auto* bar = canvas->AddComponent<vornix::ProgressBar>();
  auto* fg = GameObject::Create("Fg", canvas)->AddComponent<host::Image>();
  bar->progress_fg = fg;
  bar->progress_text = GameObject::Create("Label", canvas)->AddComponent<host::Text>();
  struct Case {
    float in, value;
    const char* text;
  };
  // Input, stored value and label. 0.125 is 12.5 % and shows as 13, so halves round up instead of
  // being cut to 12; 0.994 is 99.4 % and shows 99, so the label does not reach 100 early. NaN
  // compares false with every bound and so needs its own way to 0.
  for (const Case& c : {Case{1.5f, 1, "100%"}, Case{-1, 0, "0%"}, Case{0.5f, 0.5f, "50%"}, Case{0.125f, 0.125f, "13%"},
                        Case{0.994f, 0.994f, "99%"}, Case{NAN, 0, "0%"}}) {
    bar->Value(c.in);
    EXPECT_FLOAT_EQ(bar->Value(), c.value) << c.in;
    EXPECT_FLOAT_EQ(fg->fillAmount, c.value) << c.in;
    EXPECT_EQ(bar->progress_text->text, c.text) << c.in;
  }
  auto* bare = canvas->AddComponent<vornix::ProgressBar>();  // no parts set: only the value
  bare->Value(0.3f);
  EXPECT_FLOAT_EQ(bare->Value(), 0.3f);
}

TEST_F(Extensions, ChildListsAndClearingKeepOrderAndSkipWhatDoesNotMatch) {
  GameObject* list = GameObject::Create("List", canvas);
  // Clearing hands back the object it was given, even when there is nothing to remove.
  EXPECT_EQ(SceneHelpers::ClearChildren(list), list);
  EXPECT_EQ(list->ChildCount(), 0u);

  auto* first = GameObject::Create("1", list);
  first->AddComponent<host::Text>();
  // The one child without a text: the typed calls below have to pass over it.
  GameObject::Create("2", list);
  auto* third = GameObject::Create("3", list);
  third->AddComponent<host::Text>();
  EXPECT_EQ(SceneHelpers::Children(list).size(), 3u);
  EXPECT_EQ(SceneHelpers::Children<host::Text>(list),
            (std::vector<host::Text*>{first->GetComponent<host::Text>(), third->GetComponent<host::Text>()}));
  EXPECT_EQ(SceneHelpers::Children(&list->Transform()).at(2), &third->Transform());

  // Removes the whole child objects that carry a text, not just their text components, so only "2"
  // is left. The count waits for a frame because destruction is deferred.
  EXPECT_EQ(SceneHelpers::ClearChildren<host::Text>(list), list);
  host.Frame();
  ASSERT_EQ(list->ChildCount(), 1u);
  EXPECT_EQ(list->GetChild(0)->Name(), "2");
  SceneHelpers::ClearChildren(list);
  host.Frame();
  EXPECT_EQ(list->ChildCount(), 0u);
  // The cast picks the overload, since a bare nullptr would fit both the object and the transform
  // version.
  EXPECT_TRUE(SceneHelpers::Children(static_cast<GameObject*>(nullptr)).empty());
}

TEST_F(Extensions, SettersAndTriggersDoNothingWithoutTheirElement) {
  auto* o = GameObject::Create("Button", canvas);
  // Sits on the same object as the button: Ani is given the button and has to reach the animator
  // through their common owner.
  auto* animator = o->AddComponent<host::Animator>();
  auto* button = o->AddComponent<host::Button>();
  SceneHelpers::Ani(button, "correct");
  EXPECT_EQ(animator->LastTrigger(), "correct");
  // An object without an animator, then no component at all; both calls must simply return.
  SceneHelpers::Ani(GameObject::Create("Plain", canvas), "correct");
  SceneHelpers::Ani(static_cast<host::Component*>(nullptr), "correct");
  SceneHelpers::SetText(nullptr, "x");
  SceneHelpers::SetSprite(nullptr, nullptr);

  auto* image = o->AddComponent<host::Image>();
  auto sprite = std::make_shared<host::Sprite>();
  SceneHelpers::SetSprite(image, sprite);
  // The two setters differ only on null: this one keeps the old picture, while SetSprite below
  // clears it.
  SceneHelpers::SetSpriteIgnoreNullSprite(image, nullptr);
  EXPECT_EQ(image->sprite, sprite);
  SceneHelpers::SetSprite(image, nullptr);
  EXPECT_EQ(image->sprite, nullptr);

  SceneHelpers::Hide(button);
  EXPECT_FALSE(o->ActiveSelf());
  SceneHelpers::Show(button);
  EXPECT_TRUE(o->ActiveSelf());
  // The flag says whether the object is to be seen: false scales it to zero, true restores x and y
  // to 1. The z scale is 0 either way.
  SceneHelpers::HideScale(o, false);
  EXPECT_EQ(o->Transform().localScale, (host::Vector3{0, 0, 0}));
  SceneHelpers::HideScale(o, true);
  EXPECT_EQ(o->Transform().localScale, (host::Vector3{1, 1, 0}));

  // The point shifts by 50 in x and by 30 in y: 10 + 50 = 60 and -20 + 30 = 10.
  EXPECT_EQ(SceneHelpers::AsTopLeft({10, -20}, host::Rect{-50, 30, 100, 60}), (host::Vector2{60, 10}));
  // A detached object counts as a template, one created in the scene does not. The temporary owner
  // lives until the whole expression ends, so the raw pointer is valid during the call.
  EXPECT_TRUE(SceneHelpers::IsTemplate(GameObject::CreateDetached("Template").get()));
  EXPECT_FALSE(SceneHelpers::IsTemplate(o));
}

TEST_F(Extensions, TheSpinnerTurnsClockwiseByItsSpeedEveryFrameWhateverTheFrameTime) {
  auto* spinner = GameObject::Create("Spinner", canvas)->AddComponent<vornix::RotatingImage>();
  // Runs one frame before the starting angle is read, so that only the two frames below are
  // measured.
  host.Frame(0.5);
  float start = spinner->Transform().localRotation;
  host.Frame(0.01);
  host.Frame(1.0);
  // Two frames at -4 each. They last 0.01 s and 1 s, so a turn scaled by frame time would not come
  // to -8.
  EXPECT_FLOAT_EQ(spinner->Transform().localRotation - start, -8);
}

TEST_F(Extensions, TheStateListenerReportsLeavingItsStateOnly) {
  auto* o = GameObject::Create("Toast", canvas);
  auto* animator = o->AddComponent<host::Animator>();
  auto* listener = o->AddComponent<vornix::StateExitListener>();
  listener->stateName = "show";
  std::vector<GameObject*> exits;
  listener->OnStateExit += [&](GameObject* g) { exits.push_back(g); };
  // Passes through a state other than the watched one, which must not be reported.
  animator->SetTrigger("hide");
  host.RunFor(0.5);
  EXPECT_TRUE(exits.empty());
  animator->SetTrigger("show");
  // No further trigger is sent: "show" is entered and left again within this half second, giving
  // exactly one report with the listener's own object.
  host.RunFor(0.5);
  EXPECT_EQ(exits, std::vector<GameObject*>{o});
}

TEST_F(Extensions, RunTimeHidersHideTheirObjectOrImageWhenTheGameRuns) {
  auto* guide = GameObject::Create("Guide", canvas);
  guide->AddComponent<vornix::HideAtStart>();
  auto* frame = GameObject::Create("Frame", canvas);
  auto* image = frame->AddComponent<host::Image>();
  frame->AddComponent<vornix::HideImageAtStart>();
  host.Frame();
  EXPECT_FALSE(guide->ActiveSelf());
  // Only the image component is switched off here and its object stays active, whereas the guide
  // above is deactivated as a whole.
  EXPECT_TRUE(frame->ActiveSelf());
  EXPECT_FALSE(image->Enabled());
}

TEST_F(Extensions, TriggerEntriesRunForTheirPointerEvent) {
  auto* o = GameObject::Create("Pad", canvas);
  o->Transform().sizeDelta = {200, 200};
  o->AddComponent<host::Image>();
  auto* trigger = o->AddComponent<vornix::EventTrigger>();
  std::vector<std::string> seen;
  SceneHelpers::AddTrigger(trigger, vornix::EventTriggerType::PointerDown, [&] { seen.push_back("down"); });
  SceneHelpers::AddTrigger(trigger, vornix::EventTriggerType::PointerClick, [&] { seen.push_back("click"); });
  // With no trigger to hold it the entry is dropped; if it were kept anywhere, "never" would turn
  // up in the list.
  SceneHelpers::AddTrigger(nullptr, vornix::EventTriggerType::PointerClick, [&] { seen.push_back("never"); });
  host.Frame();
  host.Click("Canvas/Pad");
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "click"}));
}
