// SPDX-License-Identifier: MIT
// Scene objects, hooks, routines, references and destroys, driven by the headless host.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/main_thread.h"
#include "host/scene/time.h"

using namespace host;
using host::headless::HeadlessHost;

namespace {

// Kept apart from the components that write to it, so the lines can still be read after those
// components are destroyed.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
};

class Probe : public Component {
 public:
  // Hooks that run while this is null leave no line, so a test that wants to see Awake must set it
  // before Awake runs.
  Journal* journal = nullptr;
  std::string tag = "p";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnApplicationFocus(bool f) override { Log(f ? "Focus" : "Blur"); }
  void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Log("Quit"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* hook) {
    if (journal) journal->Add(tag + "." + hook);
  }
};

// Fields set by a builder must be visible to Awake.
class Configured : public Component {
 public:
  int value = 0;
  // Starts at -1 rather than 0 so that a failure tells its cause: -1 means Awake never ran, 0
  // means it ran before the builder set the value.
  int seenInAwake = -1;
  void Awake() override { seenInAwake = value; }
};

// Routines for the tests below. The steps they push show how far each one got, and where a frame
// number is added, in which frame it resumed.
class Runner : public Component {
 public:
  std::vector<std::string> steps;
  Routine Steps() {
    steps.push_back("begin@" + std::to_string(Time::FrameCount()));
    co_await NextFrame();
    steps.push_back("next@" + std::to_string(Time::FrameCount()));
    co_await WaitSeconds(0.5);
    steps.push_back("waited@" + std::to_string(Time::FrameCount()));
  }
  // The wait inside the loop hands control back to the host; without it the first call would never
  // return.
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame();
    }
  }
  // Deactivation does not cut the running code short: the line after it is still recorded, and the
  // routine ends at the wait that follows. "never" must not show up in the steps.
  Routine HideSelfThenContinue() {
    Owner()->SetActive(false);
    steps.push_back("after hide");
    co_await NextFrame();
    steps.push_back("never");
  }
  // Waits for a whole routine rather than a frame, and goes on in the frame after the child has
  // finished.
  Routine Parent() {
    steps.push_back("parent");
    co_await Child();
    steps.push_back("parent done@" + std::to_string(Time::FrameCount()));
  }
  Routine Child() {
    co_await NextFrame();
    co_await NextFrame();
    steps.push_back("child done@" + std::to_string(Time::FrameCount()));
  }
  // Waits first, so that the exception comes out of a later frame and not out of the StartRoutine
  // call.
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("bad data");
  }
};

class Reporter : public Component {
 public:
  // Update uses this without a null check, so it has to be set before the first frame.
  std::vector<std::string>* order = nullptr;
  void Update() override { order->push_back("update"); }
};

}  // namespace

TEST(SceneHooks, RunInOrderAcrossCreationFramesFocusAndDestroy) {
  Journal j;  // outlives the host, whose quit hooks still write to it
  HeadlessHost host;
  {
    // Hooks are held back until the scope closes. That leaves time to set the journal, and Awake
    // and OnEnable then run together at the closing brace.
    Scene::BuildScope scope(host.GetScene());
    GameObject* b = GameObject::Create("Built");
    b->AddComponent<Probe>()->journal = &j;
    EXPECT_TRUE(j.lines.empty());
  }
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // Start runs once, ahead of the first update, so two frames add Start, Update, Update.
  host.Frames(2);
  host.SetFocus(false);
  host.Frame();
  host.SetFocus(true);
  host.Frame();
  // Minimised: focus lost first, then paused, both before the frame's updates; a repeat is no change.
  host.SetFocus(false);
  host.SetPaused(true);
  host.SetPaused(true);
  host.Frame();
  // Focus is still lost here, so only Resume is recorded, with no Focus line. The paused frame
  // before it had its update all the same.
  host.SetPaused(false);
  host.Frame();
  // Destroying only marks the object. The next frame still updates it and then runs OnDisable and
  // OnDestroy, which is why the journal ends with Update, OnDisable, OnDestroy.
  Destroy(host.Find("Built"));
  host.Frame();
  // The probe is gone by now, so quitting adds no line for it.
  host.GetEngine().Quit();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update", "p.Blur",
                                               "p.Update", "p.Focus", "p.Update", "p.Blur", "p.Pause", "p.Update",
                                               "p.Resume", "p.Update", "p.Update", "p.OnDisable", "p.OnDestroy"}));
}

TEST(SceneHooks, InactiveObjectsWaitForActivationAndDisabledComponentsSkipUpdate) {
  Journal j;  // outlives the host, whose quit hooks still write to it
  HeadlessHost host;
  GameObject* parent = GameObject::Create("Parent");
  // Done before the child exists, so the probe is added in an inactive hierarchy. Its Awake waits
  // for activation, and the journal can be set after AddComponent without missing it.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("Child", parent);
  auto* p = child->AddComponent<Probe>();
  p->journal = &j;
  host.Frame();
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  host.Frame();
  // Disabling runs OnDisable at this point. When the parent is deactivated two lines later the
  // probe is already disabled, so the journal holds a single OnDisable.
  p->SetEnabled(false);
  host.Frame();
  parent->SetActive(false);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.OnDisable"}));
}

TEST(SceneHooks, PrefabHooksSeeBuilderFields) {
  HeadlessHost host;
  GameObject* parent = GameObject::Create("List");
  // The builder sets each value only after AddComponent has returned. Awake can see 7 and 9 only
  // because Instantiate holds the hooks back until the builder is done.
  Prefab cell{"Cell", [](GameObject& root) {
                root.AddComponent<Configured>()->value = 7;
                GameObject::Create("Label", &root)->AddComponent<Configured>()->value = 9;
              }};
  GameObject* a = Instantiate(cell, parent);
  EXPECT_EQ(a->GetComponent<Configured>()->seenInAwake, 7);
  EXPECT_EQ(a->FindChild("Label")->GetComponent<Configured>()->seenInAwake, 9);
  EXPECT_EQ(host.Find("List/Cell/Label"), a->FindChild("Label"));
}

TEST(SceneHooks, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Bad : Component {
    void Update() override { throw std::runtime_error("broken"); }
  };
  Journal j;
  HeadlessHost host;
  LogCapture log;
  GameObject::Create("Bad")->AddComponent<Bad>();
  GameObject::Create("Good")->AddComponent<Probe>()->journal = &j;
  host.Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken"));
  // Searches for the update alone, since the journal was set after AddComponent and what came
  // earlier does not matter here.
  EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), "p.Update"), j.lines.end());
}

TEST(SceneRefs, EmptyOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
  HeadlessHost host;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  auto* probe = child->AddComponent<Probe>();
  // One reference each to the destroyed object, its child and the child's component: destroying
  // the parent has to empty all three.
  Ref<GameObject> refParent(parent), refChild(child);
  Ref<Probe> refProbe(probe);
  // Shows that a reference empties because its target was destroyed, not because the memory was
  // freed: the probe is still held here and can be asked for its state.
  std::shared_ptr<Probe> held = refProbe.Lock();  // a registry that keeps the memory alive

  std::vector<std::string> seen;
  struct Watcher : Component {
    Ref<GameObject> target;
    std::vector<std::string>* seen;
    void Update() override { seen->push_back(target ? "alive" : "gone"); }
  };
  auto* w = GameObject::Create("Watcher")->AddComponent<Watcher>();
  w->target = refChild;
  w->seen = &seen;

  host.Frame();
  Destroy(parent);
  EXPECT_TRUE(refChild);  // still there until the frame ends
  EXPECT_TRUE(parent->IsDestroyPending());
  // The watcher updates before the destroy is carried out at the end of this frame, so it sees
  // "alive" a second time. "gone" comes one frame later.
  host.Frame();
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refProbe);
  EXPECT_TRUE(held->IsDestroyed());
  EXPECT_EQ(host.Find("Parent"), nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"alive", "alive"}));
  host.Frame();
  EXPECT_EQ(seen.back(), "gone");
}

TEST(SceneFind, ByNameByPathAndComponentQueriesWithInactive) {
  HeadlessHost host;
  GameObject* screen = GameObject::Create("Screen_Game");
  GameObject* answers = GameObject::Create("Answers", screen);
  GameObject* b1 = GameObject::Create("Button 1", answers);
  GameObject* b2 = GameObject::Create("Button 2", answers);
  // Only the two buttons carry an Image, so the counts below are 1 without inactive objects and 2
  // with them.
  b1->AddComponent<Image>();
  b2->AddComponent<Image>();
  b2->SetActive(false);

  EXPECT_EQ(host.GetScene().Find("Screen_Game/Answers/Button 1"), b1);
  EXPECT_EQ(host.GetScene().Find("Button 2"), nullptr);
  EXPECT_EQ(host.GetScene().Find("Button 2", true), b2);
  EXPECT_EQ(host.GetScene().Find("Screen_Game/Nope"), nullptr);
  EXPECT_EQ(screen->GetComponentsInChildren<Image>().size(), 1u);
  EXPECT_EQ(screen->GetComponentsInChildren<Image>(true).size(), 2u);
  // The search starts at the object itself, not at its parent, and an inactive object does not
  // stop it.
  EXPECT_EQ(b2->GetComponentInParent<Image>(), b2->GetComponent<Image>());

  // A parent cannot go under its own child.
  LogCapture log;
  // A cycle would leave the tree without a root. The call is refused with one logged error, and
  // the screen keeps its place at the top.
  screen->SetParent(b1);
  EXPECT_EQ(screen->Parent(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(Routines, ResumeOnFramesAndSeconds) {
  // Frames of 0.25 s make the half-second wait exactly two frames long.
  HeadlessHost host(1080, 1920, 1, 0.25);
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  host.Frame();                      // frame 1
  r->StartRoutine(r->Steps());       // runs at once, up to the first wait
  host.Frames(4);                    // frames 2..5
  // Started in frame 1, the routine passes NextFrame in frame 2, and 0.5 s from there is two more
  // frames, so it ends in frame 4. The fifth frame adds nothing.
  EXPECT_EQ(r->steps, (std::vector<std::string>{"begin@1", "next@2", "waited@4"}));
}

TEST(Routines, StoppedByDeactivationNeverResume) {
  HeadlessHost host;
  GameObject* o = GameObject::Create("R");
  auto* r = o->AddComponent<Runner>();
  // The first tick is pushed during this call and one more in each of the next two frames, which
  // makes the three counted below.
  RoutineHandle h = r->StartRoutine(r->Forever());
  host.Frames(2);
  o->SetActive(false);
  // The handle reports the stop at once, without a frame in between.
  EXPECT_FALSE(h.IsRunning());
  host.Frames(3);
  // Activating the object again does not bring the old routine back: three more frames leave the
  // count at 3.
  o->SetActive(true);
  host.Frames(3);
  EXPECT_EQ(r->steps.size(), 3u);

  // Deactivating its own object from inside the routine ends it at its next suspension.
  r->StartRoutine(r->HideSelfThenContinue());
  // Active again, so a routine that had merely been paused would get its chance to push "never".
  o->SetActive(true);
  host.Frames(3);
  EXPECT_EQ(r->steps.back(), "after hide");

  // Nothing starts on an inactive object.
  o->SetActive(false);
  LogCapture log;
  // A refused start gives back a handle that is not running and logs an error; it does not throw.
  EXPECT_FALSE(r->StartRoutine(r->Forever()).IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not active"));
}

TEST(Routines, AwaitChildRoutineAndSurviveAThrowingOne) {
  HeadlessHost host;
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartRoutine(r->Parent());
  host.Frames(4);
  // The parent and its child both begin before the first frame. The child's two waits end in frame
  // 2, and the parent goes on in frame 3.
  EXPECT_EQ(r->steps, (std::vector<std::string>{"parent", "child done@2", "parent done@3"}));

  LogCapture log;
  auto h = r->StartRoutine(r->Throws());
  host.Frames(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad data"));
}

TEST(Routines, DelayedAndRepeatedCalls) {
  HeadlessHost host(1080, 1920, 1, 0.1);
  GameObject* o = GameObject::Create("Timer");
  auto* c = o->AddComponent<Runner>();
  std::vector<double> once, repeated;
  c->Invoke([&] { once.push_back(Time::TimeSinceStart()); }, 0.3);
  c->InvokeRepeating([&] { repeated.push_back(Time::TimeSinceStart()); }, 0, 0.25);
  host.RunFor(1.0);
  ASSERT_EQ(once.size(), 1u);
  // 0.3 s is a whole number of 0.1 s frames, so this call is not late.
  EXPECT_NEAR(once[0], 0.3, 1e-9);
  // At once (this frame's routine phase), then every 0.25 s.
  EXPECT_EQ(repeated.size(), 4u);
  // Two frames make only 0.2 s, short of the 0.25 s interval, so the second call comes with the
  // third frame.
  EXPECT_NEAR(repeated[1] - repeated[0], 0.3, 1e-9);  // rounded up to whole 0.1 s frames
  c->CancelInvoke();
  host.RunFor(1.0);
  EXPECT_EQ(repeated.size(), 4u);
}

TEST(Routines, WorkerResultResumesOnTheMainThread) {
  HeadlessHost host;
  struct Fetcher : Component {
    std::thread::id resumedOn;
    std::string got;
    // Taken by value, so the coroutine keeps its own handle to the result while it is suspended.
    Routine Fetch(AsyncResult<std::string> result) {
      got = co_await result;
      resumedOn = std::this_thread::get_id();
    }
  };
  auto* f = GameObject::Create("F")->AddComponent<Fetcher>();
  // The worker spins on this flag, so the first two frames are certain to run without a result. It
  // is atomic because two threads use it.
  std::atomic<bool> release{false};
  // Written on the worker before it returns its result, and read only after the loop below has
  // waited for that result.
  std::thread::id worker;
  auto result = RunAsync([&] {
    worker = std::this_thread::get_id();
    while (!release) std::this_thread::yield();
    return std::string("session 42");
  });
  f->StartRoutine(f->Fetch(result));
  host.Frames(2);
  EXPECT_TRUE(f->got.empty());
  release = true;
  // Simulated frames take almost no real time, so each pass sleeps to let the worker finish. The
  // limit of 500 passes turns a lost result into a failed check instead of a hang.
  for (int i = 0; i < 500 && f->got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.Frame();
  }
  EXPECT_EQ(f->got, "session 42");
  EXPECT_EQ(f->resumedOn, std::this_thread::get_id());
  EXPECT_NE(worker, std::this_thread::get_id());

  // A worker's failure reaches the routine as an error in the log, not a crash.
  LogCapture log;
  auto failing = RunAsync([]() -> int { throw std::runtime_error("no route to host"); });
  struct Waiter : Component {
    // The value is ignored: awaiting a failed result throws inside the routine, which ends it.
    // That is why the loop below watches the handle and not a value.
    Routine Wait(AsyncResult<int> r) { co_await r; }
  };
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  auto h = w->StartRoutine(w->Wait(failing));
  for (int i = 0; i < 500 && h.IsRunning(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    host.Frame();
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no route to host"));
}

TEST(Routines, EndOfFrameRunsAfterDrawingAndBeforeDestroys) {
  std::vector<std::string> order;
  HeadlessHost host;
  struct Capturer : Component {
    std::vector<std::string>* order;
    // Stays at -1 if the routine never resumes.
    std::int64_t renderedAtResume = -1;
    Routine Capture() {
      co_await EndOfFrame();
      renderedAtResume = Engine::Current()->RenderedFrames();
      order->push_back("end of frame");
      auto shot = ScreenCapture::Capture();
      order->push_back(shot && shot->Width() == 1080 ? "captured" : "no capture");
    }
  };
  GameObject* o = GameObject::Create("C");
  auto* c = o->AddComponent<Capturer>();
  c->order = &order;
  auto* rep = GameObject::Create("U")->AddComponent<Reporter>();
  rep->order = &order;
  // The first frame gets start-up out of the way. Its "update" line is then cleared, so the order
  // below belongs to one frame only.
  host.Frame();
  order.clear();
  c->StartRoutine(c->Capture());
  // Read before the frame, so that a difference of exactly one shows the drawing was done when the
  // routine resumed.
  std::int64_t before = host.GetEngine().RenderedFrames();
  host.Frame();
  EXPECT_EQ(c->renderedAtResume, before + 1);  // this frame was drawn already
  EXPECT_EQ(order, (std::vector<std::string>{"update", "end of frame", "captured"}));
}

TEST(Subscriptions, EndWithTheirComponentAndAsyncResultsReachOnlyALivingOne) {
  HeadlessHost host;
  struct Listener : Component {
    std::vector<int> heard;
  };
  Event<int> event;
  auto* kept = GameObject::Create("Kept")->AddComponent<Listener>();
  auto* gone = GameObject::Create("Gone")->AddComponent<Listener>();
  kept->Subscribe(event, [kept](int v) { kept->heard.push_back(v); });
  gone->Subscribe(event, [gone](int v) { gone->heard.push_back(v); });
  AsyncResult<int> forKept, forGone;
  // Results are stored with 100 added to tell them from events: a result of 5 is kept as 105.
  kept->OnResult(forKept, [kept](int v) { kept->heard.push_back(100 + v); });
  gone->OnResult(forGone, [gone](int v) { gone->heard.push_back(100 + v); });
  event(1);

  Destroy(gone->Owner());
  event(2);  // destroy pending: not passed on
  // Has to be read before the next frame, which carries out the destroy; after that the raw
  // pointer must not be used.
  EXPECT_EQ(gone->heard, (std::vector<int>{1}));
  host.Frame();
  EXPECT_EQ(event.Count(), 1u);  // released with the component
  forKept.Post(5);
  // The callback holds a raw pointer to the destroyed listener, so this value must not reach it.
  forGone.Post(6);
  host.Frame();
  // Raised after the frame, so 105 standing ahead of 3 shows that the posted result was delivered
  // by that frame.
  event(3);
  EXPECT_EQ(kept->heard, (std::vector<int>{1, 2, 105, 3}));
}
