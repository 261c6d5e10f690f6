/*
 * Hands the manager on to the base class only if it is the application Manager; with any other it
 * logs an error and skips the base set-up.
 */
#include "app/components/quiz_on_tab_back_twice.h"

#include "app/startup/manager.h"
#include "host/base/log.h"

namespace brainory {

void QuizOnTabBackTwice::ManagerLoaded(vornix::IGameManager* m) {
  if (!dynamic_cast<Manager*>(m)) {
    host::Log::Error("QuizOnTabBackTwice on " + Owner()->Path() + ": the game manager is not the application Manager");
    return;
  }
  QOnTapBackTwice::ManagerLoaded(m);
}

}  // namespace brainory
