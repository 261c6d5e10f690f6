// SPDX-License-Identifier: MIT
// The Android bridge stand-in: what a call leaves on intents and URIs, what it records, failing
// calls, and every object released.
#include "platform/android/android_bridge.h"

#include <gtest/gtest.h>

#include "host/base/log.h"

using namespace platform::android;

TEST(AndroidBridge, IntentsKeepWhatTheCallsSetAndStartedOnesAreKept) {
  host::LogCapture log;
  AndroidBridge::ClearCalls();
  // The balance is taken against this count rather than zero, so objects that were alive before
  // the test don't matter.
  int before = AndroidBridge::LiveObjects();
  {
    // The wrappers live in this inner block so that their destructors have run by the time the
    // count is compared again.
    AndroidJavaClass intents("android.content.Intent");
    AndroidJavaObject intent("android.content.Intent");
    intent.Call("setAction", intents.GetStatic("ACTION_SEND"));
    intent.Call("putExtra", intents.GetStatic("EXTRA_TEXT"), std::string("a = b"));
    AndroidJavaClass uris("android.net.Uri");
    AndroidJavaObject uri = uris.CallStatic("parse", "file:///data/x.png");
    // Here the extra is an object, not a string. It shows up below as the URI's text.
    intent.Call("putExtra", intents.GetStatic("EXTRA_STREAM"), uri);
    intent.Call("setType", "image/png");
    CurrentActivity().Call("startActivity", intent);
    // Shows that the counter does move; without this the equality after the block could hold for a
    // counter that never changes.
    EXPECT_GT(AndroidBridge::LiveObjects(), before);
    EXPECT_THROW(intents.GetStatic("EXTRA_NOTHING"), AndroidJavaException);
  }
  EXPECT_EQ(AndroidBridge::LiveObjects(), before);

  // Read after every wrapper in the block is gone, so the record of a started intent must not
  // depend on the intent object being alive.
  auto started = AndroidBridge::StartedIntents();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].action, "android.intent.action.SEND");
  EXPECT_EQ(started[0].type, "image/png");
  // Extras are keyed by the value of the constant, "android.intent.extra.TEXT", not by its field
  // name EXTRA_TEXT.
  EXPECT_EQ(started[0].extras, (std::map<std::string, std::string>{{"android.intent.extra.TEXT", "a = b"},
                                                                   {"android.intent.extra.STREAM", "file:///data/x.png"}}));
  auto calls = AndroidBridge::Calls();
  std::vector<std::string> methods;
  // Constructors are recorded as <init>. Static reads, the failed one included, and the class
  // wrappers leave no entry, so adding one above doesn't change this list but adding a call does.
  for (auto& c : calls) methods.push_back(c.className + "." + c.method);
  EXPECT_EQ(methods, (std::vector<std::string>{"android.content.Intent.<init>", "android.content.Intent.setAction",
                                               "android.content.Intent.putExtra", "android.net.Uri.parse",
                                               "android.content.Intent.putExtra", "android.content.Intent.setType",
                                               "android.app.Activity.startActivity"}));
  // rfind with position 0 is a "starts with" test: an object argument is recorded as its class
  // name, a # and a suffix that the test leaves open.
  EXPECT_EQ(calls.back().args[0].rfind("android.content.Intent#", 0), 0u);
}

TEST(AndroidBridge, AFailingCallRaisesAndStartsNothing) {
  host::LogCapture log;
  AndroidBridge::ClearCalls();
  // Must come before the call it is meant for. It is matched by method name, and the creation of
  // the intent in between doesn't use it up.
  AndroidBridge::FailNext("startActivity", "android.content.ActivityNotFoundException: No Activity found");
  AndroidJavaObject intent("android.content.Intent");
  EXPECT_THROW(CurrentActivity().Call("startActivity", intent), AndroidJavaException);
  EXPECT_TRUE(AndroidBridge::StartedIntents().empty());
  // Only the next call fails.
  EXPECT_NO_THROW(CurrentActivity().Call("startActivity", intent));
}
