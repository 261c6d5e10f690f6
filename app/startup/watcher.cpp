// SPDX-License-Identifier: MIT
#include "app/startup/watcher.h"

#include <charconv>

namespace brainory {

namespace {

// Seconds the way the runtime writes a double by default: the shortest text that reads back.
std::string Seconds(host::TimeSpan span) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, span.TotalSeconds());
  return std::string(buf, r.ptr);
}

}  // namespace

Watcher::Watcher() : start(host::DateTime::Now()) { times.emplace_back(start, "start"); }

void Watcher::Tick(std::string message) { times.emplace_back(host::DateTime::Now(), std::move(message)); }

void Watcher::End() {
  endTime = host::DateTime::Now();
  ended_ = true;
}

std::string Watcher::Result(bool useNewLine) {
  if (!ended_) End();
  std::string out = "Total: " + Seconds(endTime - start) + "s;";
  if (times.size() < 2) return out + " Not another times.";
  for (std::size_t i = 1; i < times.size(); ++i) {
    if (useNewLine) out += "\n";
    out += " " + times[i].second + ": " + Seconds(times[i].first - times[i - 1].first) + "s;";
  }
  return out;
}

}  // namespace brainory
