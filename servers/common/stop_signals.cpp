// SPDX-License-Identifier: MIT
#include "servers/common/stop_signals.h"

#include <pthread.h>

#include <utility>

namespace brainory::servers {

StopSignals::StopSignals(HangUp hangUp) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  // An ignored signal is discarded even while blocked, so sigwait would never see it.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  if (hangUp == HangUp::Reloads) {
    sigaddset(&signals_, SIGHUP);
    std::signal(SIGHUP, SIG_DFL);  // nohup ignores it
  }
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  waiter_ = std::thread([this] { Wait(); });
}

StopSignals::~StopSignals() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  // Wakes the waiter; the signal stays blocked everywhere else.
  pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
}

void StopSignals::OnStop(std::function<void(int)> stop) {
  std::lock_guard lock(mutex_);
  stop_ = std::move(stop);
  if (received_ != 0 && stop_) std::exchange(stop_, nullptr)(received_);
}

void StopSignals::OnReload(std::function<void()> reload) {
  std::lock_guard lock(mutex_);
  reload_ = std::move(reload);
}

void StopSignals::Wait() {
  for (;;) {
    int signal = 0;
    if (sigwait(&signals_, &signal) != 0) continue;
    // Called under the lock: once OnStop(nullptr) has returned, the old callback never runs.
    std::lock_guard lock(mutex_);
    if (closing_) return;
    if (received_ != 0) continue;  // the first one stops; the rest change nothing
    if (signal == SIGHUP) {
      if (reload_) reload_();
      continue;
    }
    received_ = signal;
    if (stop_) std::exchange(stop_, nullptr)(signal);
  }
}

}  // namespace brainory::servers
