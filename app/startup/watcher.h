// SPDX-License-Identifier: MIT
#pragma once
// A small timing log: labelled moments from its construction on.
#include <string>
#include <utility>
#include <vector>

#include "host/base/date_time.h"

namespace brainory {

class Watcher {
 public:
  Watcher();

  host::DateTime start;
  host::DateTime endTime;
  std::vector<std::pair<host::DateTime, std::string>> times;  // the first is (start, "start")

  void Tick(std::string message);
  void End();
  // "Total: {0}s;" then, for each pair of consecutive entries, " {label}: {seconds}s;" (each on
  // its own line with useNewLine), or " Not another times." with fewer than two entries.
  std::string Result(bool useNewLine);

 private:
  bool ended_ = false;
};

}  // namespace brainory
