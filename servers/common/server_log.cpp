// SPDX-License-Identifier: MIT
#include "servers/common/server_log.h"

#include <vector>

namespace brainory::servers {

// Limits repeated log lines by counting them per kind in a window that opens with the kind's first
// line. With the defaults, 12 lines at once give 5 written and 7 held; the next line after ten
// seconds, or a Flush, reports the 7. The kinds are shared between threads under the mutex.
LogLimiter::LogLimiter(Write write, int linesPerWindow, Clock::duration window, std::function<Clock::time_point()> now)
    : write_(std::move(write)), linesPerWindow_(linesPerWindow), window_(window), now_(std::move(now)) {}

void LogLimiter::Log(host::LogLevel level, std::string_view kind, std::string_view text) {
  if (kind.empty()) return write_(level, text);
  std::unique_lock lock(mutex_);
  auto now = now_();
  auto it = kinds_.find(kind);
  if (it == kinds_.end()) it = kinds_.emplace(std::string(kind), Kind{now}).first;
  Kind& k = it->second;
  if (now - k.windowStart >= window_) {
    // Reported before the reset, which clears the count and the worst level.
    Report(it->first, k);
    k = Kind{now};
  }
  if (k.written < linesPerWindow_) {
    k.written++;
    // Passing lines are written unlocked, so write_ may run on several threads at once.
    lock.unlock();
    write_(level, text);
    return;
  }
  k.held++;
  // The worst level held back is the one reported.
  if (static_cast<int>(level) > static_cast<int>(k.level)) k.level = level;
}

void LogLimiter::Flush() {
  // Held while Report writes, so write_ must not log through this limiter again.
  std::lock_guard lock(mutex_);
  auto now = now_();
  for (auto it = kinds_.begin(); it != kinds_.end();) {
    if (now - it->second.windowStart < window_) {
      ++it;
      continue;
    }
    Report(it->first, it->second);
    it = kinds_.erase(it);  // a quiet kind costs nothing
  }
}

void LogLimiter::Report(const std::string& kind, Kind& k) {
  if (k.held == 0) return;
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(window_).count();
  write_(k.level, std::to_string(k.held) + " more lines of the kind \"" + kind + "\" held back in " +
                      std::to_string(seconds) + " s");
  k.held = 0;
}

namespace {

LogLimiter& ProcessLimiter() {
  static LogLimiter limiter([](host::LogLevel level, std::string_view text) { host::Log::Write(level, text); });
  return limiter;
}

}  // namespace

void Log(host::LogLevel level, std::string_view kind, std::string_view text) { ProcessLimiter().Log(level, kind, text); }

void FlushLog() { ProcessLimiter().Flush(); }

}  // namespace brainory::servers
