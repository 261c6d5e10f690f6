// SPDX-License-Identifier: MIT
#pragma once
// Routines: C++20 coroutines owned by a component. A routine runs at once up to its first
// suspension, then resumes in the frame loop's routine phase (or at the end of the frame for
// EndOfFrame). It stops when its component's object is deactivated or destroyed; a stopped
// routine's frame is destroyed and never resumed.
//
// Write routines as member functions or free functions taking their inputs by value: a
// coroutine lambda's captures die with the lambda object.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace host {

class Component;

namespace detail {
struct RoutineState;
}

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine to its owner; the Routine object is empty afterwards.
  Handle Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until, Child };

struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double until = 0;                 // Seconds: game time to reach
  std::int64_t targetFrame = 0;     // first frame in which the wait may end
  std::function<bool()> condition;  // Until
  std::weak_ptr<RoutineState> child;
  bool running = false;
  bool stopped = false;

  bool Finished() const { return !handle; }
  void DestroyFrame() {
    if (handle) {
      auto h = handle;
      handle = {};
      h.destroy();
    }
  }
  ~RoutineState() { DestroyFrame(); }
};

RoutineState& CurrentState(Routine::Handle h);
// Set by the scene while end-of-frame routines run.
extern bool g_inEndOfFrame;

}  // namespace detail

// A started routine, to ask whether it still runs or to stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->Finished();
  }
  explicit operator bool() const { return IsRunning(); }
  // Stops the routine; safe from inside it (it ends at its next suspension).
  void Stop();

 private:
  friend class Component;
  friend struct ChildRoutineAwaiter;
  std::weak_ptr<detail::RoutineState> state_;
};

// Resumes once this many seconds of game time have passed, never in the frame it started waiting.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after the current frame was drawn (screen capture happens here).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checks the condition in every routine phase and resumes once it holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// `co_await Child()` runs another routine on the same component and waits until it ends.
struct ChildRoutineAwaiter {
  Routine child;
  std::weak_ptr<detail::RoutineState> started;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
inline ChildRoutineAwaiter operator co_await(Routine&& r) { return ChildRoutineAwaiter{std::move(r), {}}; }

}  // namespace host
