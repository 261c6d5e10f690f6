// SPDX-License-Identifier: MIT
#pragma once
// A program run as a child process for one test: its stdout (and, when asked, its stderr) read
// line by line as it comes, waits for a line, a kill, and a stop at the end.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fixtures {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;
  struct Line {
    std::string text;
    Clock::time_point at;  // when it was read
  };

  explicit ChildProcess(std::vector<std::string> argv, bool withStderr = false) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      if (withStderr) dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(out[1]);
    reader_ = std::thread([this, fd = out[0]] { Read(fd); });
  }
  ~ChildProcess() {
    Stop();
    if (reader_.joinable()) reader_.join();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The first line from `from` on that the test accepts, waiting up to `limit`; its index too.
  std::optional<std::pair<std::size_t, Line>> WaitFor(const std::function<bool(const std::string&)>& accept,
                                                      std::chrono::milliseconds limit, std::size_t from = 0) {
    std::unique_lock lock(mutex_);
    std::optional<std::pair<std::size_t, Line>> found;
    changed_.wait_for(lock, limit, [&] {
      for (std::size_t i = from; i < lines_.size(); i++)
        if (accept(lines_[i].text)) {
          found.emplace(i, lines_[i]);
          return true;
        }
      return ended_;
    });
    return found;
  }
  // The first line that starts with `prefix`.
  std::optional<Line> WaitForPrefix(const std::string& prefix, std::chrono::milliseconds limit) {
    auto hit = WaitFor([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, limit);
    if (!hit) return std::nullopt;
    return hit->second;
  }
  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : Lines())
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
  }

  void Kill(int signal) {
    if (pid_ > 0) kill(pid_, signal);
  }
  pid_t Pid() const { return pid_; }
  // True while the program runs.
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Ends the program (SIGTERM, then SIGKILL after two seconds) and reaps it.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200; i++) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  void Read(int fd) {
    FILE* in = fdopen(fd, "r");
    char buffer[4096];
    std::string pending;
    while (in && fgets(buffer, sizeof buffer, in)) {
      pending += buffer;
      if (pending.empty() || pending.back() != '\n') continue;
      pending.pop_back();
      std::lock_guard lock(mutex_);
      lines_.push_back({std::move(pending), Clock::now()});
      pending.clear();
      changed_.notify_all();
    }
    if (in) fclose(in);
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  pid_t pid_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Line> lines_;
  bool ended_ = false;
};

}  // namespace fixtures
