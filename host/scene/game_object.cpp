// SPDX-License-Identifier: MIT
#include "host/scene/game_object.h"

#include <algorithm>
#include <exception>

#include "host/base/log.h"
#include "host/base/type_name.h"
#include "host/scene/scene.h"

namespace host {

namespace {

// A hook that throws is logged and the frame goes on: one broken component must not stop the game.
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

}  // namespace

// ---- RectTransform ----

Vector2 RectTransform::ParentSize() const {
  // A root has no parent size, so its anchors add nothing and its size is plain sizeDelta.
  GameObject* p = owner_->Parent();
  return p ? p->Transform().Size() : Vector2{};
}

Rect RectTransform::ParentRect() const {
  GameObject* p = owner_->Parent();
  return p ? p->Transform().GetRect() : Rect{};
}

// Each axis is the anchor span's share of the parent plus sizeDelta. Anchors 0.25 and 0.75 in a
// parent 400 wide with a sizeDelta of -20 give 0.5 * 400 - 20 = 180.
Vector2 RectTransform::Size() const {
  Vector2 ps = ParentSize();
  return {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta.y};
}

// The pivot is the origin of the object's own space. A 100 by 40 object with a centred pivot spans
// -50 to 50 and -20 to 20.
Rect RectTransform::GetRect() const {
  Vector2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Solves the formula in Size for sizeDelta and leaves the anchors alone, so with anchors apart the
// size still follows later changes of the parent.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 ps = ParentSize();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * ps.x;
  else
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * ps.y;
}

void RectTransform::SetSize(Vector2 size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  pivot = {0.5f, 0.5f};
  localPosition = {0, 0, localPosition.z};
  // With a centred parent pivot the stretched rectangle sits centred.
  Rect pr = ParentRect();
  // The pivot is now central, so placing it on the parent's centre covers the parent exactly. A
  // 200 by 100 parent with its pivot at (0, 0) has its centre at (100, 50).
  Vector2 c = pr.center();
  localPosition.x = c.x;
  localPosition.y = c.y;
}

// Measures the pivot's distance from a reference point between the anchors, weighted by the pivot.
// With a parent starting at -200 and 400 wide, anchors 0 and 0.5 and pivot 0.5, the reference is
// -200 + 0.25 * 400 = -100, so a local x of -70 reads as 30.
Vector2 RectTransform::AnchoredPosition() const {
  Rect pr = ParentRect();
  Vector2 ref{pr.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * pr.width,
              pr.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * pr.height};
  return localPosition.xy() - ref;
}

// Moves by the difference, which keeps z and leaves the anchor formula in one place.
void RectTransform::SetAnchoredPosition(Vector2 p) {
  Vector2 current = AnchoredPosition();
  localPosition.x += p.x - current.x;
  localPosition.y += p.y - current.y;
}

// Worked out anew up the parent chain on each call, so there is no cached matrix to invalidate
// when a transform field is written directly.
Affine2D RectTransform::LocalToWorld() const {
  Affine2D m = Affine2D::Translate(localPosition.xy()) * Affine2D::Rotate(localRotation) *
               Affine2D::Scale({localScale.x, localScale.y});
  GameObject* p = owner_->Parent();
  return p ? p->Transform().LocalToWorld() * m : m;
}

Vector3 RectTransform::WorldPosition() const {
  // Depth is a plain sum of local z values; scale and rotation of the parents do not touch it.
  float z = 0;
  for (const GameObject* o = owner_; o; o = o->Parent()) z += o->Transform().localPosition.z;
  return {LocalToWorld().Apply({0, 0}), z};
}

void RectTransform::SetWorldPosition(Vector3 p) {
  GameObject* parent = owner_->Parent();
  if (!parent) {
    localPosition = p;
    return;
  }
  Vector3 pw = parent->Transform().WorldPosition();
  Vector2 local = parent->Transform().WorldPointToLocal(p.xy());
  // Undoes WorldPosition: x and y go back through the parent's matrix, while z only loses the
  // parent's sum.
  localPosition = {local.x, local.y, p.z - pw.z};
}

float RectTransform::WorldRotation() const {
  float r = 0;
  for (const GameObject* o = owner_; o; o = o->Parent()) r += o->Transform().localRotation;
  return r;
}

// ---- Component ----

Component::~Component() {
  // A routine's state can be held elsewhere and outlive the component. Marking it stopped and
  // destroying its frame keeps the body from resuming with a dead owner.
  for (auto& w : routines_)
    if (auto s = w.lock()) {
      s->stopped = true;
      s->DestroyFrame();
    }
}

RectTransform& Component::Transform() const { return owner_->Transform(); }

const std::string& Component::Name() const {
  // Static because a reference is returned, which must stay valid after the call.
  static const std::string empty;
  return owner_ ? owner_->Name() : empty;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // SyncComponents compares the flag with the hooks already called and runs OnEnable or OnDisable
  // as needed. Without an owner only the flag changes.
  if (owner_) owner_->SyncComponents();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Release hands the coroutine frame to this function, so the failing path below has to destroy
  // it.
  auto h = routine.Release();
  if (!h) return {};
  Scene* scene = owner_ ? owner_->GetScene() : nullptr;
  if (!scene || !owner_->ActiveInHierarchy() || IsDestroyed()) {
    Log::Error("StartRoutine: " + (owner_ ? owner_->Path() : std::string("a detached component")) +
               " is not active in a scene; the routine does not start");
    h.destroy();
    return {};
  }
  auto s = std::make_shared<detail::RoutineState>();
  s->handle = h;
  s->owner = this;
  h.promise().state = s.get();
  // Drops finished entries on each start, so a component that starts many short routines does not
  // grow the list without bound.
  std::erase_if(routines_, [](const std::weak_ptr<detail::RoutineState>& w) {
    auto l = w.lock();
    return !l || l->Finished();
  });
  // The routine is listed with the component and the scene before its first resume, so a body that
  // calls StopAllRoutines straight away is found.
  routines_.push_back(s);
  scene->AddRoutine(s);
  scene->Resume(*s);
  return RoutineHandle(s);
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
  // The list is moved out first, so nothing that stopping sets off can alter the one being walked.
  // Delayed calls are routines as well and are stopped by the same loop.
  auto list = std::move(routines_);
  routines_.clear();
  invokes_.clear();
  for (auto& w : list) RoutineHandle(w).Stop();
}

namespace {

// The function is taken by value because the coroutine frame outlives the Invoke call that created
// it.
Routine InvokeBody(std::function<void()> fn, double delay) {
  if (delay > 0)
    co_await WaitSeconds(delay);
  else
    co_await WaitUntil([] { return true; });
  fn();
}

Routine RepeatBody(std::function<void()> fn, double delay, double interval) {
  if (delay > 0)
    co_await WaitSeconds(delay);
  else
    co_await WaitUntil([] { return true; });
  // Has no end of its own; it runs until its handle, CancelInvoke, StopAllRoutines or the
  // component's destruction stops it.
  for (;;) {
    fn();
    // A zero interval would spin once per frame, which is what a zero interval can mean here.
    if (interval > 0)
      co_await WaitSeconds(interval);
    else
      co_await NextFrame();
  }
}

}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, double delaySeconds) {
  if (!fn) return {};
  auto h = StartRoutine(InvokeBody(std::move(fn), delaySeconds));
  // Listed a second time here so that CancelInvoke can stop delayed calls without touching other
  // routines.
  invokes_.push_back(h.state_);
  return h;
}

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, double delaySeconds, double intervalSeconds) {
  if (!fn) return {};
  auto h = StartRoutine(RepeatBody(std::move(fn), delaySeconds, intervalSeconds));
  invokes_.push_back(h.state_);
  return h;
}

void Component::CancelInvoke() {
  auto list = std::move(invokes_);
  invokes_.clear();
  for (auto& w : list) RoutineHandle(w).Stop();
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(std::move(name));
  if (parent) {
    o->parent_ = parent;
    o->scene_ = parent->scene_;
    // The parent's list owns the child, while the child's link back is a plain pointer; the
    // pointer returned below does not keep the object alive.
    parent->children_.push_back(o);
  } else {
    Scene* s = Scene::Active();
    o->scene_ = s;
    s->AddRoot(o);
  }
  // Hooks are held back while the scene is building, so the object is noted for a later sync.
  if (o->scene_ && o->scene_->IsBuilding()) o->scene_->pendingSync_.push_back(o);
  o->RefreshActive(true);
  return o.get();
}

std::shared_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  auto o = std::make_shared<GameObject>(std::move(name));
  // Without a scene SyncComponents returns at once, so no hooks run on a detached object.
  o->RefreshActive(true);
  return o;
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(false);
}

// An object is active when its own flag and its parent's resulting state both are. An unchanged
// result ends the descent, since the children depend on nothing else here; force goes on
// regardless, for new or moved objects.
void GameObject::RefreshActive(bool force) {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool now = activeSelf_ && parentActive;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (!changed && !force) return;
  // Hooks can run arbitrary code, including removing this object or its children. The extra
  // reference and the copied child list keep the walk valid.
  auto keep = shared_from_this();
  SyncComponents();
  auto kids = children_;
  for (auto& c : kids) c->RefreshActive(force);
}

// Brings each component's hooks in line with its current state. The flags are set before the hook
// is called, so a hook that triggers another sync does not get called twice.
void GameObject::SyncComponents() {
  if (!scene_ || scene_->IsBuilding()) return;
  auto keep = shared_from_this();
  // Goes by index and reads the size each time, because a hook may attach components and
  // reallocate the vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto c = components_[i];
    if (c->IsDestroyed()) continue;
    if (activeInHierarchy_) {
      if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(c.get(), "Awake", [&] { c->Awake(); });
      }
      // Awake may have deactivated the object, so its state is read again before OnEnable.
      if (activeInHierarchy_ && c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        Guarded(c.get(), "OnEnable", [&] { c->OnEnable(); });
        if (!c->started_ && c->enableCalled_) scene_->QueueStart(c.get());
      } else if (!c->enabled_ && c->enableCalled_) {
        c->enableCalled_ = false;
        Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
      }
    } else {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
      }
      // Checked again because OnDisable may have reactivated the object. Routines stop only on
      // this path: disabling a component alone leaves them running.
      if (!activeInHierarchy_) c->StopAllRoutines();
    }
  }
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_) {
    scene_->Register(raw);
    // The sync below does nothing during a build, so the owner is queued for one afterwards.
    if (scene_->IsBuilding()) scene_->pendingSync_.push_back(SharedThis());
  }
  SyncComponents();
}

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

int GameObject::SiblingIndex() const {
  if (parent_) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
  } else if (scene_) {
    for (std::size_t i = 0; i < scene_->roots_.size(); ++i)
      if (scene_->roots_[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  // A reference cannot be null, so the object's own child list stands for "belongs to no list" and
  // the next line returns on it.
  auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  if (&list == &children_) return;
  int from = SiblingIndex();
  auto keep = list[from];
  list.erase(list.begin() + from);
  // The index counts positions with the object already taken out. Moving A to 2 in A, B, C leaves
  // B, C and inserts at the end, giving B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, keep);
}

// Relies on the clamp in SetSiblingIndex to turn a huge index into the end of the list.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Goes down one name per slash and takes the first child that matches, without trying later
// siblings of the same name if the rest of the path fails. An empty path returns the object
// itself.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

bool GameObject::Walk(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
  // Skipping an inactive subtree returns true, so its siblings are still visited; false from the
  // visitor ends the whole walk.
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (auto& c : children_)
    if (!c->Walk(includeInactive, visit)) return false;
  return true;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  // Stops here when the scene is unchanged, which relies on a subtree sharing its root's scene.
  if (scene_ == scene) return;
  for (auto& c : components_) {
    if (scene_) scene_->Unregister(c.get());
    if (scene) scene->Register(c.get());
  }
  scene_ = scene;
  for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make the loops that climb parent links endless, so the new parent's ancestors
  // are checked first.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: " + Path() + " cannot go under its own descendant " + parent->Path());
      return;
    }
  // The old list may hold the last owning reference, so one is kept across the move. The world
  // position also has to be read before the links change.
  auto keep = SharedThis();
  Vector3 world = transform_.WorldPosition();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), keep), sib.end());
  } else if (scene_) {
    scene_->TakeRoot(this);
  }
  if (parent) {
    parent->children_.push_back(keep);
    parent_ = parent;
    SetSceneRecursive(parent->scene_);
  } else {
    parent_ = nullptr;
    Scene* s = scene_ ? scene_ : Scene::Active();
    SetSceneRecursive(s);
    s->AddRoot(keep);
  }
  // Only the position is preserved; local rotation and scale now apply under the new parent.
  if (worldPositionStays) transform_.SetWorldPosition(world);
  RefreshActive(true);
}

// ---- destroy and instantiate ----

void Destroy(GameObject* object) {
  if (!object || object->IsDestroyed() || object->destroyPending_) return;
  if (object->scene_) {
    // Inside a scene the object stays valid until the destroy phase, and the flag makes a second
    // call do nothing.
    object->destroyPending_ = true;
    object->scene_->QueueDestroy(object);
    return;
  }
  // Outside a scene no hook runs, so there is nothing to defer.
  auto keep = object->SharedThis();
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    for (auto& c : o->children_) mark(c.get());
    for (auto& c : o->components_) c->MarkDestroyedByScene();
    o->MarkDestroyedByScene();
  };
  mark(object);
  if (GameObject* p = object->parent_) {
    // The reference taken above keeps the object alive while the parent gives up its own.
    std::erase(p->children_, keep);
    object->parent_ = nullptr;
  }
}

void Destroy(Component* component) {
  if (!component || component->IsDestroyed() || component->destroyPending_) return;
  GameObject* o = component->owner_;
  component->destroyPending_ = true;
  if (o && o->scene_) {
    o->scene_->QueueDestroy(component);
    return;
  }
  // Erasing the entry below may release the owner's reference, so this one keeps the component
  // alive until the function returns.
  auto keep = component->shared_from_this();
  component->MarkDestroyedByScene();
  if (o) std::erase_if(o->components_, [&](auto& c) { return c.get() == component; });
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  Scene* scene = parent ? parent->GetScene() : Scene::Active();
  if (!scene) {
    Log::Error("Instantiate: " + prefab.name + " has a parent outside any scene");
    return nullptr;
  }
  // Marks the scene as building for the rest of this function, so hooks do not run on a half-built
  // tree.
  Scene::BuildScope scope(*scene);
  GameObject* root = GameObject::Create(prefab.name.empty() ? std::string("Prefab") : prefab.name, parent);
  if (prefab.build) {
    try {
      // A build that throws a standard exception is logged, and the caller still gets the root
      // with whatever was made before the failure.
      prefab.build(*root);
    } catch (const std::exception& e) {
      Log::Error("Instantiate: the prefab " + prefab.name + " failed to build: " + e.what());
    }
  }
  return root;
}

}  // namespace host
