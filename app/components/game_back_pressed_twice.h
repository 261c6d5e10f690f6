// SPDX-License-Identifier: MIT
#pragma once
// The game layer's back key on a screen: a first press asks "Нажмите еще раз чтобы выйти", a
// second within a second goes back (or leaves the app). Its manager is the application Manager,
// whose toasts it uses.
#include "core/ui/back_pressed_twice.h"
#include "host/scene/object.h"

namespace brainory {

class Manager;

class GameBackPressedTwice : public vornix::BackPressedTwice {
 public:
  // The application manager; set by the scene.
  host::Ref<Manager> appManager;

  void ManagerLoaded(vornix::GameManager* manager) override;
};

}  // namespace brainory
