// SPDX-License-Identifier: MIT
#pragma once
// A UI event trigger: a list of entries, each a pointer event kind and the actions it runs.
// It takes presses like a control does, without tinting anything.
#include <functional>
#include <vector>

#include "host/base/event.h"
#include "host/scene/controls.h"

namespace vornix {

enum class EventTriggerType { PointerDown = 2, PointerUp = 3, PointerClick = 4, Select = 9, Deselect = 11 };

class EventTrigger : public host::Selectable {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::shared_ptr<host::Event<>> callback = std::make_shared<host::Event<>>();
  };
  std::vector<Entry> triggers;

  EventTrigger();

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override;
  void OnSelect() override;
  void OnDeselect() override;

 private:
  void Execute(EventTriggerType type);
};

}  // namespace vornix
