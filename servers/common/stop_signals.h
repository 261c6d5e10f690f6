// SPDX-License-Identifier: MIT
#pragma once
// SIGINT and SIGTERM stop a server cleanly, whatever thread the kernel picks and however the
// server was started. Made first in main: the signals are blocked before any thread exists
// (every thread inherits that), and one thread waits for them. A shell starts a background job
// with SIGINT ignored; that is undone here, as the job is a server that must stop on it.
// A server that reloads its settings takes SIGHUP the same way.
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace brainory::servers {

class StopSignals {
 public:
  enum class HangUp { Default, Reloads };

  explicit StopSignals(HangUp hangUp = HangUp::Default);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Called once, at the first signal (at once if one came already); it must not block.
  // OnStop(nullptr) before what the callback reaches is gone.
  void OnStop(std::function<void(int signal)> stop);
  // With HangUp::Reloads: called at each SIGHUP until the first stop signal; it must not block.
  // A SIGHUP before there is a callback is lost, as the settings were read after it anyway.
  void OnReload(std::function<void()> reload);

 private:
  void Wait();

  sigset_t signals_;
  std::mutex mutex_;
  std::function<void(int)> stop_;
  std::function<void()> reload_;
  int received_ = 0;
  bool closing_ = false;
  std::thread waiter_;
};

}  // namespace brainory::servers
