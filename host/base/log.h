// SPDX-License-Identifier: MIT
#pragma once
// The process log: three levels and pluggable sinks. Safe from any thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  using SinkId = int;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);
  // The default sink writes to standard error; tests and the game may turn it off.
  static void SetConsoleEnabled(bool enabled);
};

// Records every line written while it lives (tests read what was logged).
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(bool muteConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  struct State;
  // Shared with the sink: a worker thread's Write may still run the sink after it was removed.
  std::shared_ptr<State> state_;
  Log::SinkId id_;
  bool restoreConsole_;
};

}  // namespace host
