// SPDX-License-Identifier: MIT
#include "core/ui/state_exit_listener.h"

namespace vornix {

// Forwards the animator's state exits to OnStateExit, filtered by stateName at the time of each
// exit.
void StateExitListener::Awake() {
  Component::Awake();
  auto* animator = GetComponent<host::Animator>();
  if (!animator) return;
  animator_ = animator;
  // The handler holds a reference, not this, and does nothing once the listener is gone.
  host::Ref<StateExitListener> self(this);
  token_ = animator->OnStateExit.Subscribe([self](host::Animator& a, const std::string& state) {
    auto* me = self.get();
    if (me && (me->stateName.empty() || me->stateName == state)) me->OnStateExit(a.Owner());
  });
}

void StateExitListener::OnDestroy() {
  if (auto* a = animator_.get(); a && token_) a->OnStateExit.Unsubscribe(token_);
  Component::OnDestroy();
}

}  // namespace vornix
