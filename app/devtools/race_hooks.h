// SPDX-License-Identifier: MIT
#pragma once
// Hooks of the game program for races played by scripts (tests, demonstrations): a status line
// on stdout for each step of a race, and a player that starts a race from the main page and
// answers by a script. Neither changes what a player sees.
#include <optional>
#include <string>
#include <vector>

#include "app/scene/game_scene.h"

namespace brainory {

// One answer of the script: the right or a wrong button once the round has run that long, or
// nothing until the time runs out.
struct ScriptedAnswer {
  enum class Kind { Right, Wrong, TimeOut };
  Kind kind = Kind::TimeOut;
  int afterMillis = 0;
};

// "R2550,W1921,T": right after 2.55 s, wrong after 1.921 s, a time-out. Nothing for a bad script.
std::optional<std::vector<ScriptedAnswer>> ParseAnswerScript(const std::string& script);

// Lines of the form "race <step> <fields>", flushed at once.
class RaceStatus : public host::Component {
 public:
  host::Ref<Manager> manager;
  host::Ref<vornix::game::GameSession> game;

  void Awake() override;

 private:
  void LocalRoundOver(vornix::game::AnswerResult result);
  void GameOver();
  host::Routine SavedNextFrame();
};

class RaceAutoplay : public host::Component {
 public:
  host::Ref<Manager> manager;
  host::Ref<vornix::game::GameSession> game;
  // Where the answer buttons are.
  host::Ref<vornix::screens::GameScreen> view;
  std::vector<ScriptedAnswer> answers;
  // The program quits this long after the race's end (negative: it does not).
  double quitAfterSeconds = -1;
  // Pictures of the screen at the first wait point and at the end: PREFIX-mid.png, PREFIX-end.png.
  std::string screenshotPrefix;

  void Awake() override;
  void Update() override;

 private:
  void AnswerNow();
  host::Routine Shot(std::string name, double afterSeconds);
  bool searched_ = false;
  std::string answered_;
  bool midShot_ = false;
};

}  // namespace brainory
