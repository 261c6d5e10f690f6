// SPDX-License-Identifier: MIT
#pragma once
// Hooks of the game program for scripts and measurements: lines on stdout for each screen
// shown and each step of a game, with where their buttons are in window pixels (a script drives
// the real window with them), and a quit right after the main page's first frame (the start-up
// benchmark). None changes what a player sees.
#include <string>

#include "app/startup/manager.h"
#include "core/screens/game_over_frame.h"
#include "core/screens/game_screen.h"
#include "core/ui/screen.h"
#include "host/scene/routine.h"

namespace brainory {

// Prints each screen once its slide has ended, and where its buttons are.
class TraceScreens : public host::Component {
 public:
  host::Ref<Manager> manager;
  float pixelRatio = 1;

  void Update() override;

 private:
  host::Ref<vornix::Screen> printed_;
};

// During a game: each question once it is in place ("round 3/15" and its answer buttons), an
// explanation that waits ("card" and its button), the end ("gameover COMPLETE" and the frame's
// buttons).
class TraceGame : public host::Component {
 public:
  host::Ref<vornix::screens::GameScreen> screen;
  host::Ref<vornix::game::GameSession> session;
  host::Ref<vornix::screens::GameOverFrame> gameOver;
  float pixelRatio = 1;

  void Update() override;

 private:
  std::string round_;
  std::string ended_;
  bool cardShown_ = false;
};

// Ends the run right after the main page's first frame is drawn (the start-up benchmark).
class QuitWhenReady : public host::Component {
 public:
  host::Ref<Manager> manager;

  void Update() override;

 private:
  host::Routine QuitAfterDrawing();
  bool armed_ = false;
};

}  // namespace brainory
