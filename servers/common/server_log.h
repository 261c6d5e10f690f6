// SPDX-License-Identifier: MIT
#pragma once
// Every line the servers log goes through Log, so that one place decides where lines go.
// Lines of one kind (a refused request, a dropped client) pass a few per window; the rest are
// counted and reported as one line when the window ends, so a hostile client cannot flood the log.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "host/base/log.h"

namespace brainory::servers {

class LogLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  using Write = std::function<void(host::LogLevel, std::string_view)>;

  LogLimiter(Write write, int linesPerWindow = 5, Clock::duration window = std::chrono::seconds(10),
             std::function<Clock::time_point()> now = Clock::now);

  // kind names the line's sort ("refused 400"); lines of an empty kind always pass.
  void Log(host::LogLevel level, std::string_view kind, std::string_view text);
  // Reports the kinds whose window has ended with lines held back.
  void Flush();

 private:
  struct Kind {
    Clock::time_point windowStart;
    int written = 0;
    std::uint64_t held = 0;
    host::LogLevel level = host::LogLevel::Info;
  };
  void Report(const std::string& kind, Kind& k);

  Write write_;
  int linesPerWindow_;
  Clock::duration window_;
  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  std::map<std::string, Kind, std::less<>> kinds_;
};

// The process's limiter over host::Log.
void Log(host::LogLevel level, std::string_view kind, std::string_view text);
inline void LogInfo(std::string_view text) { Log(host::LogLevel::Info, {}, text); }
inline void LogError(std::string_view text) { Log(host::LogLevel::Error, {}, text); }
// Servers call it every second or so.
void FlushLog();

}  // namespace brainory::servers
