// SPDX-License-Identifier: MIT
#pragma once
// The scene: root objects, the component registry the frame loop walks, routines and the
// deferred-destroy queue. One scene is active at a time; new root objects go there.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/game_object.h"

namespace host {

class Scene {
 public:
  explicit Scene(std::string name = "Main");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Active();
  static void SetActive(Scene* scene);

  const std::string& Name() const { return name_; }
  std::vector<GameObject*> Roots() const;

  // "Name" finds the first object of that name anywhere (depth first, roots in order);
  // "Root/Child" follows a path from a root. Inactive objects only with includeInactive.
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

  // While a scope lives, creation and enable hooks wait; they run for the whole scene when the
  // outermost scope ends. Build a scene or a prefab inside one so hooks see configured fields.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  bool IsBuilding() const { return building_ > 0; }

  // Frame phases, in the frame loop's order.
  void BroadcastFocus(bool focused);
  void BroadcastPause(bool paused);
  void RunStartPhase();
  void RunUpdatePhase();
  void RunRoutinePhase();
  void RunEndOfFramePhase();
  void RunDestroyPhase();
  void BroadcastQuit();

  // Destroys every object now (disable and destroy hooks run).
  void Clear();

  std::size_t ComponentCount() const;
  std::size_t RoutineCount() const { return routines_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  void AddRoot(std::shared_ptr<GameObject> root);
  std::shared_ptr<GameObject> TakeRoot(GameObject* root);
  void Register(Component* c) { components_.push_back(c); }
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void AddRoutine(std::shared_ptr<detail::RoutineState> s) { routines_.push_back(std::move(s)); }
  void QueueDestroy(GameObject* o);
  void QueueDestroy(Component* c);
  void DestroyNow(GameObject* o);
  void DestroyComponentNow(Component* c);
  void Resume(detail::RoutineState& s);
  bool WaitOver(const detail::RoutineState& s, bool endOfFrame) const;

  std::string name_;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // creation order; nulls compacted after destroys
  std::vector<Component*> startQueue_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  std::vector<std::weak_ptr<Object>> destroyQueue_;
  std::vector<std::weak_ptr<GameObject>> pendingSync_;  // made while building
  int building_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace host
