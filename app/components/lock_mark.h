// SPDX-License-Identifier: MIT
#pragma once
// Shows its mark, and fades the cell, while the button it watches cannot be clicked (a locked level).
#include "host/scene/controls.h"
#include "host/scene/graphics.h"

namespace brainory {

class LockMark : public host::Component {
 public:
  host::Ref<host::Button> button;
  host::Ref<host::GameObject> mark;
  // Shown only while the button can be clicked (the stars of a level).
  host::Ref<host::GameObject> unlocked;
  host::Ref<host::CanvasGroup> fade;

  void Update() override {
    Component::Update();
    bool locked = button && !button->interactable;
    if (auto* m = mark.get()) m->SetActive(locked);
    if (auto* u = unlocked.get()) u->SetActive(!locked);
    if (auto* f = fade.get()) f->alpha = locked ? 0.6f : 1.f;
  }
};

}  // namespace brainory
