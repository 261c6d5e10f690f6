// SPDX-License-Identifier: MIT
#pragma once
// A stand-in for the host's bridge to Android objects. No Android runtime exists here: objects
// are named by their Java class, and every call on them is recorded, in order, so that tests
// (and a desktop run with the android platform setting) can see what the game asked of Android.
// The classes the game uses keep what a call sets: an intent its action, extras and type, a URI
// its text; an intent handed to startActivity is kept as started.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::android {

struct BridgeCall {
  std::string className;  // the Java class of the object called
  std::string method;
  std::vector<std::string> args;  // each argument as Java would print it ("true", "42", "text")
};

// What an Android call raised (the name of the Java exception and its message).
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An intent as it was when an activity was started with it.
struct StartedIntent {
  std::string action;
  std::string type;  // empty when none was set
  std::map<std::string, std::string> extras;  // a URI extra as the URI's text
};

class AndroidJavaObject {
 public:
  // A new object of the class ("android.content.Intent"), recorded as a "<init>" call.
  explicit AndroidJavaObject(std::string className);
  const std::string& ClassName() const;
  // How the object prints as an argument: a URI as its text, others as class#number.
  std::string ToString() const;

  // Throws AndroidJavaException when the bridge is told that this call fails.
  template <class... A>
  void Call(std::string_view method, const A&... args) const {
    Invoke(method, {Arg(args)...});
  }

 protected:
  struct State;
  explicit AndroidJavaObject(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static std::shared_ptr<State> NewState(std::string className, std::string text);

 private:
  friend class AndroidJavaClass;
  struct Value {
    std::string text;
    const AndroidJavaObject* object = nullptr;
  };
  static Value Arg(bool v) { return {v ? "true" : "false"}; }
  static Value Arg(int v) { return {std::to_string(v)}; }
  static Value Arg(std::string_view v) { return {std::string(v)}; }
  static Value Arg(const std::string& v) { return {v}; }
  static Value Arg(const char* v) { return {v}; }
  static Value Arg(const AndroidJavaObject& v) { return {v.ToString(), &v}; }
  void Invoke(std::string_view method, std::vector<Value> args) const;
  friend AndroidJavaObject CurrentActivity();
  std::shared_ptr<State> state_;
};

// A Java class: its static fields and static methods.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className);
  ~AndroidJavaClass();
  AndroidJavaClass(const AndroidJavaClass&) = delete;
  AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;
  // The value of a static string field the stand-in knows ("ACTION_SEND", "EXTRA_TEXT", ...);
  // throws AndroidJavaException (NoSuchFieldError) for any other.
  std::string GetStatic(std::string_view field) const;
  // A static method that returns an object: only "android.net.Uri".parse(text) here.
  AndroidJavaObject CallStatic(std::string_view method, const std::string& arg) const;

 private:
  std::string className_;
};

// The app's current activity.
AndroidJavaObject CurrentActivity();

class AndroidBridge {
 public:
  static std::vector<BridgeCall> Calls();
  static std::vector<StartedIntent> StartedIntents();
  static void ClearCalls();
  // Objects and classes made and not yet released.
  static int LiveObjects();
  // The next call of this method raises an AndroidJavaException with the text.
  static void FailNext(std::string method, std::string exception);
};

}  // namespace platform::android
