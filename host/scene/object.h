// SPDX-License-Identifier: MIT
#pragma once
// Base of scene objects and components, and Ref<T>: a reference that reads as empty once its
// target is destroyed, even while something else still holds the memory.
#include <memory>
#include <type_traits>

namespace host {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // True once the scene has destroyed the object (at the end of the frame of Destroy).
  bool IsDestroyed() const { return destroyed_; }

 // For the scene's destroy step (and detached objects); game code calls host::Destroy.
  void MarkDestroyedByScene() { destroyed_ = true; }

 private:
  bool destroyed_ = false;
};

// T may still be incomplete where a Ref<T> member is declared (two components that refer to
// each other); it must be complete where the Ref is used.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
  // From a live scene object or component (they are always owned by a shared_ptr).
  Ref(T* p) {
    if (p) ptr_ = std::shared_ptr<T>(p->shared_from_this(), p);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const {
    static_assert(std::is_base_of_v<Object, T>, "Ref targets scene objects and components");
    auto p = ptr_.lock();
    if (!p || p->IsDestroyed()) return nullptr;
    return p.get();
  }
  // A strong reference for registries that take shared pointers; empty after destroy.
  std::shared_ptr<T> Lock() const {
    auto p = ptr_.lock();
    if (!p || p->IsDestroyed()) return nullptr;
    return p;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void Reset() { ptr_.reset(); }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace host
