// SPDX-License-Identifier: MIT
#pragma once
// Scene objects, their rectangle transforms and components.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/event.h"
#include "host/scene/main_thread.h"
#include "host/scene/math.h"
#include "host/scene/object.h"
#include "host/scene/routine.h"

namespace host {

class GameObject;
class Scene;

enum class Axis { Horizontal = 0, Vertical = 1 };

// The placement of an object on its canvas. localPosition is the pivot's position relative to
// the parent's pivot (y up, one unit is one pixel of the 1080 x 1920 reference canvas). The size
// follows the anchors: on an axis whose anchors differ the object stretches with its parent.
class RectTransform {
 public:
  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees about the axis out of the screen, counter-clockwise
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  explicit RectTransform(GameObject* owner) : owner_(owner) {}
  GameObject* Owner() const { return owner_; }

  Vector2 Size() const;
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  // The rectangle in the object's own space: its lower-left corner relative to the pivot, and its size.
  Rect GetRect() const;
  // Keeps the anchors and sets the size on one axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(Vector2 size);
  // Fills the parent: anchors (0,0)-(1,1), no size difference, centred.
  void Stretch();

  // The pivot's position relative to the anchor reference point.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // From this object's space to world space (x, y); depth is tracked separately.
  Affine2D LocalToWorld() const;
  Vector3 WorldPosition() const;
  void SetWorldPosition(Vector3 p);
  float WorldRotation() const;
  Vector2 LocalPointToWorld(Vector2 p) const { return LocalToWorld().Apply(p); }
  Vector2 WorldPointToLocal(Vector2 p) const { return LocalToWorld().Inverse().Apply(p); }

 private:
  Vector2 ParentSize() const;
  Rect ParentRect() const;
  GameObject* owner_;
};

// The kinds of component the frame loop asks every object for, every frame (drawing, layout,
// tints): found by a flag, which the constructor of each such class sets, instead of a cast.
enum ComponentKind : std::uint16_t {
  kKindCanvas = 1 << 0,
  kKindCanvasGroup = 1 << 1,
  kKindGraphic = 1 << 2,
  kKindImage = 1 << 3,
  kKindText = 1 << 4,
  kKindSelectable = 1 << 5,
  kKindAnimator = 1 << 6,
  kKindLayoutController = 1 << 7,
  kKindAspectRatioFitter = 1 << 8,
  kKindLayoutElement = 1 << 9,
};
// The flag of a class; 0 for classes found by a cast. Given beside each class's definition.
template <class T>
inline constexpr std::uint16_t kComponentKindOf = 0;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* Owner() const { return owner_; }
  RectTransform& Transform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the scene, and its enable hook has run.
  bool IsActiveAndEnabled() const { return enableCalled_; }
  // Destroy was called; the component goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }
  // Destroy was called on the component, its object or an ancestor of it.
  bool IsGoing() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component. On an inactive object nothing starts (logged).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  // Calls fn once after delaySeconds of game time.
  RoutineHandle Invoke(std::function<void()> fn, double delaySeconds);
  // Calls fn after delaySeconds, then every intervalSeconds while the object stays active.
  RoutineHandle InvokeRepeating(std::function<void()> fn, double delaySeconds, double intervalSeconds);
  // Stops every delayed and repeated call of this component (other routines go on).
  void CancelInvoke();

  // Subscribes for as long as this component lives: the subscription ends when the component
  // is destroyed, and a raise between Destroy and the end of the frame is not passed on.
  template <class... A, class F>
  void Subscribe(Event<A...>& event, F&& handler);
  // Runs fn with the value on the main thread, only while this component still lives.
  template <class T, class F>
  void OnResult(const AsyncResult<T>& result, F&& fn);
  // Ends every subscription made through Subscribe.
  void Unsubscribe() { subscriptions_.clear(); }

  // The ComponentKind flags of the component's classes.
  std::uint16_t Kinds() const { return kinds_; }
  bool Is(std::uint16_t kind) const { return (kinds_ & kind) != 0; }

  // Hooks, called by the scene. An override calls the base one.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnApplicationFocus(bool focused) {}
  // The app went to the background (a phone) or its window was minimised or hidden (paused),
  // or it came back.
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

 protected:
  void AddKind(std::uint16_t kind) { kinds_ |= kind; }

 private:
  friend class GameObject;
  friend class Scene;
  friend void Destroy(Component*);
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  std::uint16_t kinds_ = 0;
  std::vector<std::weak_ptr<detail::RoutineState>> routines_;
  std::vector<std::weak_ptr<detail::RoutineState>> invokes_;
  std::vector<Subscription> subscriptions_;
};

class GameObject final : public Object {
 public:
  // A new object under parent, or a new root of the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // An object that belongs to no scene: its hooks never run (templates, previews).
  static std::shared_ptr<GameObject> CreateDetached(std::string name);

  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Root/Child/Grandchild".
  std::string Path() const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* Parent() const { return parent_; }
  // Moves the object under another parent (nullptr: a root of its scene). With worldPositionStays
  // the world position is kept, otherwise the local position.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  std::size_t ChildCount() const { return children_.size(); }
  GameObject* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  std::vector<GameObject*> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A descendant by relative path ("Answers/Button 2"), inactive ones included.
  GameObject* FindChild(std::string_view path) const;

  Scene* GetScene() const { return scene_; }
  RectTransform& Transform() { return transform_; }
  const RectTransform& Transform() const { return transform_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // The component as a T, or none.
  template <class T>
  static T* As(Component* c) {
    if constexpr (kComponentKindOf<T> != 0)
      return c && (c->kinds_ & kComponentKindOf<T>) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (auto* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  // Depth first, this object included. Without includeInactive, inactive objects are skipped.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const GameObject& o) {
      for (auto* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object or the nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  // Destroy was called; the object goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class Component;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  void Attach(std::shared_ptr<Component> c);
  // Calls visit(object) depth first; visit returns false to stop.
  bool Walk(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
  void RefreshActive(bool force);
  std::shared_ptr<GameObject> SharedThis() { return std::static_pointer_cast<GameObject>(shared_from_this()); }
  void SyncComponents();
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  RectTransform transform_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

inline bool Component::IsGoing() const {
  if (destroyPending_) return true;
  for (const GameObject* o = owner_; o; o = o->Parent())
    if (o->IsDestroyPending()) return true;
  return false;
}

template <class... A, class F>
void Component::Subscribe(Event<A...>& event, F&& handler) {
  Ref<Component> self(this);
  subscriptions_.push_back(event.Listen([self, h = std::forward<F>(handler)](A... args) mutable {
    if (Component* c = self.get(); c && !c->IsGoing()) h(args...);
  }));
}

template <class T, class F>
void Component::OnResult(const AsyncResult<T>& result, F&& fn) {
  Ref<Component> self(this);
  result.Then([self, f = std::forward<F>(fn)](const T& value) mutable {
    if (Component* c = self.get(); c && !c->IsGoing()) f(value);
  });
}

// Deferred: the object (with its children) or component is destroyed at the end of the frame.
// Objects that belong to no scene go at once.
void Destroy(GameObject* object);
void Destroy(Component* component);

// A prefab is a builder: it fills the new root object (named after the prefab) with components
// and children. Instantiate runs the creation hooks only once the whole tree is built, so
// hooks see every field the builder set.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};
GameObject* Instantiate(const Prefab& prefab, GameObject* parent);

}  // namespace host
