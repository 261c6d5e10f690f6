// SPDX-License-Identifier: MIT
#include "platform/android/android_bridge.h"

#include <mutex>

#include "host/base/log.h"

namespace platform::android {

namespace {

// Plays Android's part by writing down what the game asks of it. An instance call goes through
// Invoke, which logs it, appends it to one process-wide record, raises a failure planted with
// FailNext and otherwise updates the object's intent. AndroidBridge hands that record back as
// copies. g_mutex guards the record and is not recursive, so code holding it must not create or
// destroy a State or an AndroidJavaClass, whose constructors and destructors lock it too.
std::mutex g_mutex;
struct Recorded {
  std::vector<BridgeCall> calls;
  std::vector<StartedIntent> started;
  std::map<std::string, std::string> failures;  // method -> exception
  // Counts State and AndroidJavaClass instances. Copies of an AndroidJavaObject share one State
  // and count once.
  int live = 0;
  int nextId = 1;
};
// The reference comes back without a lock, so callers take g_mutex first.
Recorded& R() {
  static Recorded r;
  return r;
}

// The static fields of the classes the game reaches, with Android's values.
const std::map<std::string, std::map<std::string, std::string>>& StaticFields() {
  static const std::map<std::string, std::map<std::string, std::string>> fields = {
      {"android.content.Intent",
       {{"ACTION_SEND", "android.intent.action.SEND"},
        {"ACTION_VIEW", "android.intent.action.VIEW"},
        {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
        {"EXTRA_TEXT", "android.intent.extra.TEXT"},
        {"EXTRA_STREAM", "android.intent.extra.STREAM"}}},
  };
  return fields;
}

}  // namespace

struct AndroidJavaObject::State {
  State(std::string className, std::string text) : className(std::move(className)), text(std::move(text)) {
    std::lock_guard lock(g_mutex);
    id = R().nextId++;
    R().live++;
  }
  ~State() {
    std::lock_guard lock(g_mutex);
    R().live--;
  }
  int id = 0;
  std::string className;
  std::string text;  // a URI's text
  StartedIntent intent;
};

std::shared_ptr<AndroidJavaObject::State> AndroidJavaObject::NewState(std::string className, std::string text) {
  return std::make_shared<State>(std::move(className), std::move(text));
}

AndroidJavaObject::AndroidJavaObject(std::string className) : state_(NewState(std::move(className), {})) {
  // Construction counts as a call, so a failure planted for "<init>" throws from here. state_ is
  // already built by then, and unwinding releases it, which brings the live count back down.
  Invoke("<init>", {});
}

const std::string& AndroidJavaObject::ClassName() const { return state_->className; }

std::string AndroidJavaObject::ToString() const {
  if (!state_->text.empty()) return state_->text;
  // The first object made in a run, if an intent, prints as "android.content.Intent#1".
  return state_->className + "#" + std::to_string(state_->id);
}

void AndroidJavaObject::Invoke(std::string_view method, std::vector<Value> args) const {
  std::vector<std::string> texts;
  std::string line = "Android > " + state_->className + "." + std::string(method) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    line += (i ? ", " : "") + args[i].text;
    texts.push_back(args[i].text);
  }
  host::Log::Info(line + ")");
  // Recording comes before the failure lookup, so a failing call still shows in Calls(). Erasing
  // the entry makes a planted failure fire once.
  std::string failure;
  {
    std::lock_guard lock(g_mutex);
    R().calls.push_back({state_->className, std::string(method), texts});
    if (auto it = R().failures.find(std::string(method)); it != R().failures.end()) {
      failure = it->second;
      R().failures.erase(it);
    }
  }
  // A call that throws here leaves the intent unchanged and starts nothing.
  if (!failure.empty()) throw AndroidJavaException(failure);

  // What the calls the game makes leave on the object.
  auto& intent = state_->intent;
  if (method == "setAction" && args.size() == 1) intent.action = args[0].text;
  if (method == "setType" && args.size() == 1) intent.type = args[0].text;
  if (method == "putExtra" && args.size() == 2) intent.extras[args[0].text] = args[1].text;
  if (method == "startActivity" && args.size() == 1 && args[0].object) {
    std::lock_guard lock(g_mutex);
    // Stores a copy, so later setAction or putExtra calls on the same object do not alter what was
    // started.
    R().started.push_back(args[0].object->state_->intent);
  }
}

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
  std::lock_guard lock(g_mutex);
  R().live++;
}

AndroidJavaClass::~AndroidJavaClass() {
  std::lock_guard lock(g_mutex);
  R().live--;
}

std::string AndroidJavaClass::GetStatic(std::string_view field) const {
  auto& fields = StaticFields();
  if (auto c = fields.find(className_); c != fields.end())
    if (auto f = c->second.find(std::string(field)); f != c->second.end()) return f->second;
  throw AndroidJavaException("java.lang.NoSuchFieldError: " + className_ + "." + std::string(field));
}

AndroidJavaObject AndroidJavaClass::CallStatic(std::string_view method, const std::string& arg) const {
  if (className_ != "android.net.Uri" || method != "parse")
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + className_ + "." + std::string(method));
  // Made before the lock is taken, because the State constructor locks g_mutex itself and would
  // deadlock under it.
  AndroidJavaObject uri(AndroidJavaObject::NewState(className_, arg));
  host::Log::Info("Android > " + className_ + "." + std::string(method) + "(" + arg + ")");
  std::lock_guard lock(g_mutex);
  R().calls.push_back({className_, std::string(method), {arg}});
  return uri;
}

// Each call makes a new State with its own number, and no "<init>" call is recorded for it.
AndroidJavaObject CurrentActivity() { return AndroidJavaObject(AndroidJavaObject::NewState("android.app.Activity", {})); }

std::vector<BridgeCall> AndroidBridge::Calls() {
  std::lock_guard lock(g_mutex);
  return R().calls;
}

std::vector<StartedIntent> AndroidBridge::StartedIntents() {
  std::lock_guard lock(g_mutex);
  return R().started;
}

// The live count and the numbering carry on, so objects that outlast a clear are still subtracted
// correctly when released.
void AndroidBridge::ClearCalls() {
  std::lock_guard lock(g_mutex);
  R().calls.clear();
  R().started.clear();
  R().failures.clear();
}

int AndroidBridge::LiveObjects() {
  std::lock_guard lock(g_mutex);
  return R().live;
}

// Failures are keyed by method name alone, whatever the class; planting a second one before the
// first fires replaces it.
void AndroidBridge::FailNext(std::string method, std::string exception) {
  std::lock_guard lock(g_mutex);
  R().failures[std::move(method)] = std::move(exception);
}

}  // namespace platform::android
