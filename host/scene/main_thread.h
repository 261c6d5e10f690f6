// SPDX-License-Identifier: MIT
#pragma once
// The main-thread dispatcher. Worker threads (HTTP, sockets, file reads) never touch the scene:
// they post work or an AsyncResult value, and the frame loop runs it on the main thread in its
// posted-work phase, where waiting routines see it.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/scene/routine.h"

namespace host {

class MainThread {
 public:
  // Any thread.
  static void Post(std::function<void()> work);
  // The frame loop: runs what was posted before this call, in order; work posted meanwhile
  // waits for the next frame.
  static void RunPending();
  static bool IsCurrent();
  // The frame loop's thread (the first thread that ran a frame, unless bound again).
  static void BindToCurrentThread();
  static std::size_t PendingCount();
};

// A value that another thread produces. Read, Then and co_await on the main thread only.
template <class T>
class AsyncResult {
  static_assert(!std::is_void_v<T>, "use a value type (bool for plain completion)");

 public:
  AsyncResult() : s_(std::make_shared<State>()) {}

  // Any thread: the value lands on the main thread in the next posted-work phase.
  void Post(T value) const {
    auto s = s_;
    MainThread::Post([s, v = std::move(value)]() mutable { Complete(*s, std::move(v), nullptr); });
  }
  void PostError(std::exception_ptr error) const {
    auto s = s_;
    MainThread::Post([s, error] { Complete(*s, std::nullopt, error); });
  }
  // Main thread: completes at once.
  void Set(T value) const { Complete(*s_, std::move(value), nullptr); }

  bool Ready() const { return s_->ready; }
  bool Failed() const { return s_->error != nullptr; }
  // The value; throws the worker's error when it failed.
  const T& Value() const {
    if (s_->error) std::rethrow_exception(s_->error);
    if (!s_->value) throw std::logic_error("AsyncResult read before it was ready");
    return *s_->value;
  }
  // Runs on the main thread with the value (at once when it is already there); not after a failure.
  void Then(std::function<void(const T&)> fn) const {
    if (!fn) return;
    if (s_->ready) {
      if (s_->value) fn(*s_->value);
      return;
    }
    s_->thens.push_back(std::move(fn));
  }

  bool await_ready() const { return s_->ready; }
  void await_suspend(Routine::Handle h) const {
    auto s = s_;
    WaitUntil([s] { return s->ready; }).await_suspend(h);
  }
  // A failure reaches the routine as an exception (logged when the routine does not catch it).
  T await_resume() const { return Value(); }

 private:
  struct State {
    std::optional<T> value;
    std::exception_ptr error;
    bool ready = false;
    std::vector<std::function<void(const T&)>> thens;
  };
  static void Complete(State& s, std::optional<T> v, std::exception_ptr e) {
    if (s.ready) return;
    s.value = std::move(v);
    s.error = e;
    s.ready = true;
    auto thens = std::move(s.thens);
    if (s.value)
      for (auto& f : thens) f(*s.value);
  }
  std::shared_ptr<State> s_;
};

// Runs work on a new worker thread; its value or exception comes back through the dispatcher.
template <class F>
auto RunAsync(F work) -> AsyncResult<std::invoke_result_t<F>> {
  using T = std::invoke_result_t<F>;
  AsyncResult<T> result;
  std::thread([result, work = std::move(work)]() mutable {
    try {
      result.Post(work());
    } catch (...) {
      result.PostError(std::current_exception());
    }
  }).detach();
  return result;
}

}  // namespace host
