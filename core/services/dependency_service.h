// SPDX-License-Identifier: MIT
#pragma once
// The process-wide registry of long-lived services, keyed by the type they are asked for.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace vornix {

// Services that hold resources implement it so that Cleanup can release them.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// The key is the type argument, not the instance's run-time type: an object registered as an
// interface is not found under its class. The first registration under a key wins.
// Main thread only.
class DependencyService {
 public:
  template <class T>
  static std::shared_ptr<T> GetInstance() {
    auto& entries = instances_();
    auto it = entries.find(std::type_index(typeid(T)));
    if (it == entries.end()) return nullptr;
    return std::static_pointer_cast<T>(it->second.Get());
  }

  template <class T>
  static void Register(std::shared_ptr<T> instance) {
    if (GetInstance<T>()) return;
    instances_()[std::type_index(typeid(T))] = Entry::Strong(instance, Disposer(instance.get()));
  }

  // For scene components the scene owns: the registry keeps a weak reference, and a destroyed
  // component reads as absent (so a later registration under the key may take its place).
  template <class T>
  static void RegisterLive(const std::shared_ptr<T>& instance) {
    if (GetInstance<T>()) return;
    instances_()[std::type_index(typeid(T))] = Entry::Weak(instance, Disposer(instance.get()));
  }

  // Writes "DependencyService::cleanup", disposes every disposable instance, empties the registry.
  static void Cleanup();

  static bool Contains(std::type_index key) { return instances_().count(key) != 0; }

 private:
  struct Entry {
    std::shared_ptr<void> strong;
    std::weak_ptr<void> weak;
    std::function<void(void*)> dispose;

    static Entry Strong(std::shared_ptr<void> p, std::function<void(void*)> d) { return {std::move(p), {}, std::move(d)}; }
    static Entry Weak(std::weak_ptr<void> p, std::function<void(void*)> d) { return {nullptr, std::move(p), std::move(d)}; }
    std::shared_ptr<void> Get() const { return strong ? strong : weak.lock(); }
  };

  template <class T>
  static std::function<void(void*)> Disposer(T*) {
    if constexpr (std::is_base_of_v<IDisposable, T>) {
      return [](void* p) { static_cast<T*>(p)->Dispose(); };
    } else {
      return nullptr;
    }
  }

  // Created on first use.
  static std::unordered_map<std::type_index, Entry>& instances_();
};

}  // namespace vornix
