#pragma once
// The game layer's back key on a screen: a first press asks "Нажмите еще раз чтобы выйти", a
// second within a second goes back (or leaves the app). Its manager is the application Manager,
// whose toasts it uses.
#include "core/ui/q_on_tap_back_twice.h"

namespace brainory {

class QuizOnTabBackTwice : public vornix::QOnTapBackTwice {
 public:
  void ManagerLoaded(vornix::IGameManager* manager) override;
};

}  // namespace brainory
