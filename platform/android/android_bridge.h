#pragma once
// A stand-in for the host's bridge to Android objects. No Android runtime exists here: objects
// are named by their Java class, and every call on them is recorded, in order, so that tests
// (and a desktop run with the android platform setting) can see what the game asked of Android.
#include <string>
#include <string_view>
#include <vector>

namespace platform::android {

struct BridgeCall {
  std::string className;  // the Java class of the object called
  std::string method;
  std::vector<std::string> args;  // each argument as Java would print it ("true", "42", "text")
};

class AndroidJavaObject {
 public:
  explicit AndroidJavaObject(std::string className) : className_(std::move(className)) {}
  const std::string& ClassName() const { return className_; }

  template <class... A>
  void Call(std::string_view method, const A&... args) const {
    Record(method, {Arg(args)...});
  }

 private:
  static std::string Arg(bool v) { return v ? "true" : "false"; }
  static std::string Arg(int v) { return std::to_string(v); }
  static std::string Arg(std::string_view v) { return std::string(v); }
  static std::string Arg(const char* v) { return v; }
  void Record(std::string_view method, std::vector<std::string> args) const;
  std::string className_;
};

// The app's current activity.
AndroidJavaObject CurrentActivity();

class AndroidBridge {
 public:
  static std::vector<BridgeCall> Calls();
  static void ClearCalls();
};

}  // namespace platform::android
