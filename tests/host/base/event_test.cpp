// SPDX-License-Identifier: MIT
#include "host/base/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using host::Event;

// A token works once: the second Unsubscribe finds nothing and returns false. The handlers that
// remain keep their order.
TEST(Event, RaisesInSubscriptionOrderAndUnsubscribes) {
  Event<int> e;
  std::vector<std::string> calls;
  e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  auto b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e += [&](int v) { calls.push_back("c" + std::to_string(v)); };
  e(1);
  EXPECT_TRUE(e.Unsubscribe(b));
  EXPECT_FALSE(e.Unsubscribe(b));
  e(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Event, EmptyEventIsSkippedAndNullHandlerRefused) {
  Event<> e;
  e();  // nothing subscribed: no effect
  // A refused handler gets token 0, so 0 can stand for "no subscription".
  EXPECT_EQ(e.Subscribe(nullptr), 0u);
  EXPECT_TRUE(e.Empty());
}

TEST(Event, HandlerMayUnsubscribeItselfAndOthersWhileRaising) {
  Event<> e;
  std::vector<char> calls;
  // Declared before the handlers because the first one captures both by reference. They hold their
  // real values by the time the event is raised.
  Event<>::Token self = 0, later = 0;
  self = e.Subscribe([&] {
    calls.push_back('s');
    e.Unsubscribe(self);
    e.Unsubscribe(later);  // removed before its turn: not called in this raise
  });
  later = e.Subscribe([&] { calls.push_back('l'); });
  e.Subscribe([&] { calls.push_back('z'); });
  e();
  e();
  EXPECT_EQ(calls, (std::vector<char>{'s', 'z', 'z'}));
}

// The calls nest as e(0), e(1), e(2). The innermost one adds the second handler, and none of the
// three raises still running calls it.
TEST(Event, ReentrantRaiseAndAddDuringRaise) {
  Event<int> e;
  std::vector<int> calls;
  bool added = false;
  e.Subscribe([&](int depth) {
    calls.push_back(depth);
    if (depth < 2) e(depth + 1);  // re-enters the raiser
    if (!added) {
      // Set before subscribing, so the outer calls see it as they unwind and the handler is added
      // only once.
      added = true;
      e.Subscribe([&](int d) { calls.push_back(100 + d); });  // waits for the next raise
    }
  });
  e(0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
  calls.clear();
  e(5);
  EXPECT_EQ(calls, (std::vector<int>{5, 105}));
}

// The event lives behind a pointer so that it can be destroyed before the handle. Value 1 arrives
// plainly and 3 arrives as 13; 2 and 4 come after a handle has ended and reach nobody.
TEST(Event, AListenedSubscriptionEndsWithItsHandleAndOutlivesTheEvent) {
  std::vector<int> calls;
  auto e = std::make_unique<Event<int>>();
  {
    host::Subscription s = e->Listen([&](int v) { calls.push_back(v); });
    (*e)(1);
  }
  (*e)(2);  // the handle went: no more calls
  host::Subscription late = e->Listen([&](int v) { calls.push_back(10 + v); });
  Event<int> moved(std::move(*e));  // the subscription follows the list
  moved(3);
  e.reset();
  late.Reset();  // still safe with the first event gone
  moved(4);
  EXPECT_EQ(calls, (std::vector<int>{1, 13}));
}
