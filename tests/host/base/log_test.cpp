// SPDX-License-Identifier: MIT
#include "host/base/log.h"

#include <gtest/gtest.h>

#include <thread>

using host::Log;
using host::LogCapture;
using host::LogLevel;

TEST(Log, CaptureSeesEveryLevelAndStopsWhenGone) {
  std::vector<std::string> outer;
  // This sink listens alongside the capture below, showing that a capture does not take the lines
  // away from others. It is removed before "after" is written, so it ends with three lines.
  auto id = Log::AddSink([&](LogLevel, std::string_view t) { outer.emplace_back(t); });
  {
    LogCapture capture;
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "thr"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "two"));
    EXPECT_EQ(capture.Lines().size(), 3u);
  }
  Log::RemoveSink(id);
  Log::Info("after");
  EXPECT_EQ(outer, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(Log, WritesFromWorkerThreads) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([] {
      for (int i = 0; i < 100; i++) Log::Info("w");
    });
  // The threads must be joined before counting, and the capture has to outlive them. Four threads
  // with 100 lines each give 400 only if no line is lost.
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture.Count(LogLevel::Info), 400u);
}
