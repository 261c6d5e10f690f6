// SPDX-License-Identifier: MIT
#include "host/scene/scene.h"

#include <algorithm>
#include <exception>

#include "host/base/frame_clock.h"
#include "host/base/log.h"
#include "host/base/type_name.h"

namespace host {

namespace {

// Not owned. Null until Active() or SetActive() sets it; a scene clears it on destruction so that
// it cannot dangle.
Scene* g_active = nullptr;

// Runs one hook and logs whatever it throws, so a failing component does not stop the phase for
// those after it. The object's path is logged only for a std::exception, with "?" when the
// component has no owner.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(TypeNameOf(*c) + " on " + (c->Owner() ? c->Owner()->Path() : std::string("?")) + ": " + hook +
               " failed: " + e.what());
  } catch (...) {
    Log::Error(TypeNameOf(*c) + ": " + hook + " failed");
  }
}

// Waits are measured in game time that grows by float-sized steps; a tiny tolerance keeps
// sixty frames of 1/60 s from falling short of one second.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Dropped before Clear(), so a destroy hook that asks for Active() gets the fallback scene
  // instead of this half-destroyed one.
  if (g_active == this) g_active = nullptr;
  Clear();
}

Scene* Scene::Active() {
  // The fallback is built on first need and lives until the program exits. After
  // SetActive(nullptr) the same one is used again.
  if (!g_active) {
    static Scene fallback("Default");
    g_active = &fallback;
  }
  return g_active;
}

void Scene::SetActive(Scene* scene) { g_active = scene; }

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

// A path is split at its first slash: "A/B/C" takes each root named "A" and asks it for "B/C",
// going on to the next root of that name if the match is absent or inactive. A plain name is
// searched by walking every root until one matches.
GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  if (nameOrPath.empty()) return nullptr;
  auto visible = [&](GameObject* o) { return o && (includeInactive || o->ActiveInHierarchy()); };
  if (nameOrPath.find('/') != std::string_view::npos) {
    auto slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& r : roots_) {
      if (r->Name() != rootName) continue;
      GameObject* o = r->FindChild(nameOrPath.substr(slash + 1));
      if (visible(o)) return o;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (auto& r : roots_) {
    r->Walk(includeInactive, [&](const GameObject& o) {
      if (o.Name() == nameOrPath) found = const_cast<GameObject*>(&o);
      return found == nullptr;
    });
    if (found) return found;
  }
  return nullptr;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { scene_.building_++; }

// Only the outermost scope gets past the counter; an inner one just lowers it.
Scene::BuildScope::~BuildScope() {
  if (--scene_.building_ > 0) return;
  // Creation order puts parents before their children, so hooks run top-down.
  while (!scene_.pendingSync_.empty()) {
    // Moved out because hooks run by SyncComponents may add to pendingSync_ during the loop; the
    // outer loop picks those up. Weak pointers let objects that died, or moved to another scene,
    // be skipped.
    auto list = std::move(scene_.pendingSync_);
    scene_.pendingSync_.clear();
    for (auto& w : list)
      if (auto o = w.lock(); o && !o->IsDestroyed() && o->GetScene() == &scene_) o->SyncComponents();
  }
}

void Scene::AddRoot(std::shared_ptr<GameObject> root) { roots_.push_back(std::move(root)); }

std::shared_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == root) {
      // This copy keeps the object alive after its slot is erased.
      auto keep = *it;
      roots_.erase(it);
      return keep;
    }
  return nullptr;
}

// Slots are nulled, not erased, because a phase may be walking components_ by index when a hook
// gets here; erasing would shift its neighbours and skip one. RunDestroyPhase() and Clear()
// compact the list later.
void Scene::Unregister(Component* c) {
  for (auto& p : components_)
    if (p == c) p = nullptr;
  if (c->startQueued_) {
    std::erase(startQueue_, c);
    c->startQueued_ = false;
  }
}

std::size_t Scene::ComponentCount() const {
  return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

void Scene::QueueStart(Component* c) {
  // The flag keeps a component from being in the queue twice.
  if (c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Scene::BroadcastFocus(bool focused) {
  // The size is taken once, so components registered by a hook wait for the next walk. Access is
  // by index because registering may reallocate the vector. The other broadcasts and the update
  // phase do the same.
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->enableCalled_) Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
  }
}

void Scene::BroadcastPause(bool paused) {
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->enableCalled_) Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void Scene::BroadcastQuit() {
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->enableCalled_) Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  }
}

// If A's Start enables B, B is queued during the first pass and started in the second. After 64
// passes the rest stays queued for the next call, so hooks that keep enabling others cannot hang
// the frame.
void Scene::RunStartPhase() {
  // Components enabled by a Start hook also start in this phase, before any Update.
  for (int pass = 0; pass < 64 && !startQueue_.empty(); ++pass) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    // All flags are cleared before the first hook, so QueueStart() called from a Start puts its
    // component in the new queue.
    for (Component* c : queue) c->startQueued_ = false;
    for (Component* c : queue) {
      // Checked again here because an earlier Start in this batch may have disabled the component.
      // The started flag is set before the call, so a Start that throws still counts as done.
      if (c->started_ || !c->enableCalled_ || c->IsDestroyed()) continue;
      c->started_ = true;
      Guarded(c, "Start", [&] { c->Start(); });
    }
  }
}

void Scene::RunUpdatePhase() {
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enableCalled_) Guarded(c, "Update", [&] { c->Update(); });
  }
}

// The target frame holds back every kind of wait; only EndOfFrame can end in the end-of-frame
// phase. For seconds, a wait until 5.0 ends at 4.9999995, since the tolerance lifts that to
// 5.0000005.
bool Scene::WaitOver(const detail::RoutineState& s, bool endOfFrame) const {
  const auto& clock = FrameClock::Main();
  if (clock.frameCount < s.targetFrame) return false;
  switch (s.wait) {
    case detail::WaitKind::EndOfFrame:
      return endOfFrame;
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame:
      return !endOfFrame;
    case detail::WaitKind::Seconds:
      return !endOfFrame && clock.time + kTimeEpsilon >= s.until;
    case detail::WaitKind::Until:
      if (endOfFrame) return false;
      try {
        return !s.condition || s.condition();
      } catch (const std::exception& e) {
        Log::Error(std::string("A routine's wait condition failed: ") + e.what());
        // A condition that throws ends the wait, instead of failing again every frame.
        return true;
      }
    case detail::WaitKind::Child: {
      if (endOfFrame) return false;
      auto child = s.child.lock();
      // An expired pointer means the child's state is gone, which counts as ended.
      return !child || child->stopped || child->Finished();
    }
  }
  return false;
}

// The running flag blocks re-entry while the coroutine executes. One stopped from inside is
// destroyed only after resume() returns, when it is suspended.
void Scene::Resume(detail::RoutineState& s) {
  if (s.stopped || !s.handle || s.running) return;
  s.running = true;
  // Reset before resuming, because the next co_await inside the coroutine stores its own wait
  // here.
  s.wait = detail::WaitKind::None;
  s.condition = nullptr;
  s.handle.resume();
  s.running = false;
  if (s.handle && s.handle.done()) s.DestroyFrame();
  if (s.stopped) s.DestroyFrame();
}

void Scene::RunRoutinePhase() {
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The shared pointer copy keeps the state alive if a routine starts another and routines_
    // reallocates. Ended routines are erased only after the loop, so indexes hold.
    auto s = routines_[i];
    if (!s->stopped && s->handle && !s->running && WaitOver(*s, false)) Resume(*s);
  }
  std::erase_if(routines_, [](const auto& s) { return s->stopped || s->Finished(); });
}

void Scene::RunEndOfFramePhase() {
  inEndOfFrame_ = true;
  detail::g_inEndOfFrame = true;
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = routines_[i];
    if (!s->stopped && s->handle && !s->running && s->wait == detail::WaitKind::EndOfFrame && WaitOver(*s, true))
      Resume(*s);
  }
  detail::g_inEndOfFrame = false;
  inEndOfFrame_ = false;
  std::erase_if(routines_, [](const auto& s) { return s->stopped || s->Finished(); });
}

void Scene::QueueDestroy(GameObject* o) { destroyQueue_.push_back(o->shared_from_this()); }
void Scene::QueueDestroy(Component* c) { destroyQueue_.push_back(c->shared_from_this()); }

// The order matters: OnDisable runs only if the component was enabled, routines stop before
// OnDestroy, and OnDestroy runs only if it had awoken. Unregistering comes last.
void Scene::DestroyComponentNow(Component* c) {
  if (c->IsDestroyed()) return;
  auto keep = c->shared_from_this();
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
  }
  c->StopAllRoutines();
  if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  c->subscriptions_.clear();
  c->MarkDestroyedByScene();
  Unregister(c);
}

// Children go first, last to first, then the object's own components: with children A and B the
// order is B, A, then the object. The lists are copied because each destroyed child erases itself
// from its parent's list.
void Scene::DestroyNow(GameObject* o) {
  if (o->IsDestroyed()) return;
  // Leaving the parent or the roots may drop the last other reference, so this one must outlive
  // the function.
  auto keep = o->shared_from_this();
  o->destroyPending_ = true;
  auto kids = o->children_;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) DestroyNow(it->get());
  auto comps = o->components_;
  for (auto& c : comps) DestroyComponentNow(c.get());
  o->MarkDestroyedByScene();
  o->activeInHierarchy_ = false;
  if (o->parent_) {
    std::erase(o->parent_->children_, keep);
    o->parent_ = nullptr;
  } else {
    TakeRoot(o);
  }
}

// Stops after 16 passes; anything still queued waits for the next call.
void Scene::RunDestroyPhase() {
  // A destroy hook may destroy more; those go in the same phase.
  for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& w : queue) {
      auto obj = w.lock();
      if (!obj || obj->IsDestroyed()) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj.get())) {
        DestroyNow(go);
      } else if (auto* c = dynamic_cast<Component*>(obj.get())) {
        GameObject* owner = c->Owner();
        DestroyComponentNow(c);
        // DestroyComponentNow() leaves the owner's list alone, so the entry is removed here; obj
        // still keeps the component alive.
        if (owner) std::erase_if(owner->components_, [&](auto& p) { return p.get() == c; });
      }
    }
  }
  std::erase(components_, nullptr);
}

void Scene::Clear() {
  // A copy, since DestroyNow() removes each root from roots_. The queues are emptied afterwards
  // because destroy hooks may have added to them.
  auto roots = roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(it->get());
  roots_.clear();
  routines_.clear();
  startQueue_.clear();
  destroyQueue_.clear();
  pendingSync_.clear();
  std::erase(components_, nullptr);
}

}  // namespace host
