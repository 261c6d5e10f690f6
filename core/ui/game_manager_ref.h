// SPDX-License-Identifier: MIT
#pragma once
// What components keep of the game manager: its interface, read as empty once the manager's
// component is destroyed, like a host::Ref.
#include "core/ui/game_manager.h"
#include "host/scene/game_object.h"

namespace vornix {

class GameManagerRef {
 public:
  GameManagerRef() = default;
  GameManagerRef(std::nullptr_t) {}
  GameManagerRef(GameManager* manager)
      : component_(manager ? manager->ManagerComponent() : nullptr), manager_(component_ ? manager : nullptr) {}

  GameManager* get() const { return component_ ? manager_ : nullptr; }
  GameManager* operator->() const { return get(); }
  GameManager& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const GameManager* other) const { return get() == other; }
  // The manager's own scene object.
  host::GameObject* Object() const { return get() ? component_->Owner() : nullptr; }

 private:
  host::Ref<host::Component> component_;
  GameManager* manager_ = nullptr;
};

}  // namespace vornix
