// SPDX-License-Identifier: MIT
#include "host/base/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace host {
namespace {

// Sends log lines to standard error and to registered sinks. One process-wide registry, guarded by
// its mutex, holds the sinks and the console switch; Write copies both under the lock and calls
// out only after releasing it. LogCapture builds on the same registry: its sink appends to a
// buffer with a lock of its own, and its destructor removes the sink and puts the console switch
// back.
struct Registry {
  std::mutex mutex;
  std::map<Log::SinkId, Log::Sink> sinks;
  // Only ever counts up, so the id of a removed sink is not handed out again.
  Log::SinkId next = 1;
  bool console = true;
};

// A function-local static is built on first use, so code that logs during static initialisation
// finds it ready.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& r = registry();
  std::vector<Sink> sinks;
  bool console;
  {
    std::lock_guard lock(r.mutex);
    console = r.console;
    sinks.reserve(r.sinks.size());
    // The map is ordered by id, so sinks run in the order they were added.
    for (auto& [id, sink] : r.sinks) sinks.push_back(sink);
  }
  if (console) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  }
  // Sinks run outside the lock so that a sink may log or remove itself.
  for (auto& sink : sinks) sink(level, message);
}

Log::SinkId Log::AddSink(Sink sink) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  SinkId id = r.next++;
  r.sinks.emplace(id, std::move(sink));
  return id;
}

// An unknown id is ignored. A Write that has already copied the sink may still call it after this
// returns.
void Log::RemoveSink(SinkId id) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.console = enabled;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

LogCapture::LogCapture(bool muteConsole) : state_(std::make_shared<State>()) {
  {
    // This block must end before AddSink, which locks the same non-recursive mutex.
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Captures that overlap must end in reverse order, or the console switch is left at an inner
    // capture's saved value.
    restoreConsole_ = r.console;
    if (muteConsole) r.console = false;
  }
  // The sink holds the state, not this, so a late call still has a live buffer to write to.
  id_ = Log::AddSink([s = state_](LogLevel level, std::string_view text) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
  Log::SetConsoleEnabled(restoreConsole_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> out;
  for (auto& l : state_->lines)
    if (l.level == level) out.push_back(l.text);
  return out;
}

// Case-sensitive; an empty fragment matches as soon as one line exists.
bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  for (auto& l : state_->lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  for (auto& l : state_->lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  std::size_t n = 0;
  for (auto& l : state_->lines) n += l.level == level;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace host
