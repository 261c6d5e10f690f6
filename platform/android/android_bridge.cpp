#include "platform/android/android_bridge.h"

#include <mutex>

#include "host/base/log.h"

namespace platform::android {

namespace {
std::mutex g_mutex;
std::vector<BridgeCall>& Recorded() {
  static std::vector<BridgeCall> calls;
  return calls;
}
}  // namespace

void AndroidJavaObject::Record(std::string_view method, std::vector<std::string> args) const {
  std::string line = "Android > " + className_ + "." + std::string(method) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
  host::Log::Info(line + ")");
  std::lock_guard lock(g_mutex);
  Recorded().push_back({className_, std::string(method), std::move(args)});
}

AndroidJavaObject CurrentActivity() { return AndroidJavaObject("android.app.Activity"); }

std::vector<BridgeCall> AndroidBridge::Calls() {
  std::lock_guard lock(g_mutex);
  return Recorded();
}

void AndroidBridge::ClearCalls() {
  std::lock_guard lock(g_mutex);
  Recorded().clear();
}

}  // namespace platform::android
