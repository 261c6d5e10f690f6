// SPDX-License-Identifier: MIT
#pragma once
// A server program run the way a shell runs a background job (`prog &`: SIGINT ignored), with
// its output and errors read line by line and its exit status as the shell reports it.
#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace fixtures {

class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> argv) : shell_(Command(std::move(argv)), true) {
    auto line = shell_.WaitForPrefix("pid=", std::chrono::seconds(10));
    if (line) pid_ = std::stoi(line->text.substr(4));
  }
  ~ServerProcess() {
    if (pid_ > 0 && !exited_) ::kill(pid_, SIGKILL);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t Pid() const { return pid_; }
  void Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
  }
  // The first line holding text, waiting up to the limit.
  std::optional<std::string> WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto hit = shell_.WaitFor([&](const std::string& l) { return l.find(text) != std::string::npos; }, limit);
    if (!hit) return std::nullopt;
    return hit->second.text;
  }
  // The program's exit status (128 + N for signal N), or nothing if it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto line = shell_.WaitForPrefix("exit=", limit);
    if (!line) return std::nullopt;
    exited_ = true;
    return std::stoi(line->text.substr(5));
  }
  // Everything it has printed so far.
  std::string Output() const {
    std::string all;
    for (auto& l : shell_.Lines()) all += l.text + "\n";
    return all;
  }

 private:
  static std::vector<std::string> Command(std::vector<std::string> argv) {
    std::vector<std::string> all = {"/bin/sh", "-c", "\"$@\" & echo \"pid=$!\"; wait $!; echo \"exit=$?\"", "sh"};
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
  }

  ChildProcess shell_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

}  // namespace fixtures
