// SPDX-License-Identifier: MIT
#include "host/scene/routine.h"

#include <exception>

#include "host/base/frame_clock.h"
#include "host/base/log.h"
#include "host/scene/game_object.h"

namespace host {

// Manages a coroutine's lifetime and records what it waits for. Routine owns the coroutine frame
// and destroys it, while RoutineHandle can stop a routine through its shared state. Each awaiter
// writes a wait kind, a frame number and any extra condition into that state as the routine
// suspends; resuming is left to whoever reads it.
Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    // Empties the source, or both destructors would destroy the same frame.
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  std::string where = state && state->owner && state->owner->Owner() ? state->owner->Owner()->Path() : "?";
  try {
    // Rethrows the exception in flight just to learn its type; it is logged and goes no further.
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine on " + where + " failed: " + e.what());
  } catch (...) {
    Log::Error("A routine on " + where + " failed");
  }
}

namespace detail {
bool g_inEndOfFrame = false;
RoutineState& CurrentState(Routine::Handle h) { return *h.promise().state; }
}  // namespace detail

void RoutineHandle::Stop() {
  auto s = state_.lock();
  if (!s || s->stopped) return;
  // Set before the frame goes, so a Stop called from a local's destructor returns early.
  s->stopped = true;
  // A routine that stops itself ends when it next suspends; its frame cannot go while it runs.
  if (!s->running) s->DestroyFrame();
}

namespace {
detail::RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }
std::int64_t Frame() { return FrameClock::Main().frameCount; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::Seconds;
  s->until = FrameClock::Main().time + seconds;
  // Even a wait of 0 seconds records the next frame.
  s->targetFrame = Frame() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::NextFrame;
  s->targetFrame = Frame() + 1;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::EndOfFrame;
  // In frame 7 this records 7, or 8 when the end-of-frame phase is already under way.
  s->targetFrame = Frame() + (detail::g_inEndOfFrame ? 1 : 0);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::Until;
  s->condition = condition;
  s->targetFrame = Frame();
}

bool ChildRoutineAwaiter::await_suspend(Routine::Handle h) {
  auto* s = StateOf(h);
  // The child is moved out, so an awaiter serves for one wait only.
  RoutineHandle started = s->owner->StartRoutine(std::move(child));
  if (!started.IsRunning()) return false;  // finished at once: go on without a frame's pause
  s->wait = detail::WaitKind::Child;
  s->child = started.state_;
  s->targetFrame = Frame();
  return true;
}

}  // namespace host
