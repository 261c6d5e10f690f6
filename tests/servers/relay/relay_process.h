// SPDX-License-Identifier: MIT
#pragma once
// Runs the relay program as a child process on a free port and stops it at the end.
#include <sys/resource.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/paths.h"

namespace relay_test {

// Lifts this process's descriptor limit to its hard limit (children inherit it); returns it.
inline rlim_t RaiseDescriptorLimit() {
  rlimit r{};
  getrlimit(RLIMIT_NOFILE, &r);
  r.rlim_cur = r.rlim_max;
  setrlimit(RLIMIT_NOFILE, &r);
  getrlimit(RLIMIT_NOFILE, &r);
  return r.rlim_cur;
}

class RelayProcess {
 public:
  explicit RelayProcess(std::vector<std::string> args) : process_(Command(std::move(args))) {
    // "relay listening on 127.0.0.1:PORT"
    auto line = process_.WaitForPrefix("relay listening on ", std::chrono::seconds(10));
    if (!line) throw std::runtime_error("the relay did not start");
    port_ = static_cast<std::uint16_t>(std::stoi(line->text.substr(line->text.rfind(':') + 1)));
  }
  std::uint16_t Port() const { return port_; }
  pid_t Pid() const { return process_.Pid(); }
  bool Running() const { return process_.Running(); }

 private:
  static std::vector<std::string> Command(std::vector<std::string> args) {
    std::vector<std::string> all = {(fixtures::BuildDir() / "servers/relay/brainory-relay").string(), "--relay_port=0",
                                    "--relay_stats_seconds=0"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }

  fixtures::ChildProcess process_;
  std::uint16_t port_ = 0;
};

}  // namespace relay_test
