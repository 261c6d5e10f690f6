// SPDX-License-Identifier: MIT
#pragma once
// Listens to the animator on its object and reports when the animator leaves one state.
#include <string>

#include "host/base/event.h"
#include "host/scene/animator.h"

namespace vornix {

class StateExitListener : public host::Component {
 public:
  // The state listened to; empty: every state.
  std::string stateName;
  host::Event<host::GameObject*> OnStateExit;

  void Awake() override;
  void OnDestroy() override;

 private:
  host::Ref<host::Animator> animator_;
  host::Event<host::Animator&, const std::string&>::Token token_ = 0;
};

}  // namespace vornix
