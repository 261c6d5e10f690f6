// SPDX-License-Identifier: MIT
#include "core/ui/event_trigger.h"

namespace vornix {

EventTrigger::EventTrigger() {
  // The pressed and disabled states take the normal colour, so neither shows as a change.
  colors.pressed = colors.normal;
  colors.disabled = colors.normal;
}

void EventTrigger::Execute(EventTriggerType type) {
  // Entries added by an action wait for the next event.
  auto entries = triggers;
  // The copied entries share their callbacks with the originals, so an action may change the list
  // while the loop runs, and an entry it removes still fires in this pass.
  for (auto& e : entries)
    if (e.eventID == type && e.callback) e.callback->Raise();
}

void EventTrigger::OnPointerDown() {
  Selectable::OnPointerDown();
  Execute(EventTriggerType::PointerDown);
}
void EventTrigger::OnPointerUp() {
  Selectable::OnPointerUp();
  Execute(EventTriggerType::PointerUp);
}
void EventTrigger::OnPointerClick() { Execute(EventTriggerType::PointerClick); }
void EventTrigger::OnSelect() { Execute(EventTriggerType::Select); }
void EventTrigger::OnDeselect() { Execute(EventTriggerType::Deselect); }

}  // namespace vornix
