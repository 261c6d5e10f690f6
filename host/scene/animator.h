// SPDX-License-Identifier: MIT
#pragma once
// Named triggers that play small built-in effects on an object: "correct" and "incorrect" flash
// (and shake) a button, "show" and "hide" fade a toast. The effect changes only how the object
// draws, never its fields. Other clips can be added by name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/event.h"
#include "host/scene/game_object.h"

namespace host {

class Animator : public Component {
 public:
  Animator();

  // Starts the clip of that name from its beginning; an unknown name is logged and ignored.
  void SetTrigger(std::string_view name);
  bool HasClip(std::string_view name) const;
  // The clip playing, or "Idle".
  const std::string& CurrentState() const { return state_; }
  bool IsPlaying() const { return state_ != kIdle; }
  // The last trigger accepted (tests read what was fired).
  const std::string& LastTrigger() const { return lastTrigger_; }

  // clip(animator, t) sets the pose for t in 0..1. After the clip the t = 1 pose stays.
  void AddClip(std::string name, float seconds, std::function<void(Animator&, float)> pose);

  // Raised with the state's name when a clip ends or another trigger cuts it short.
  Event<Animator&, const std::string&> OnStateExit;

  float speed = 1;

  // The pose, read by the renderer: the object's own graphics blend towards flashColor by
  // flashAmount; the whole subtree moves by offset, scales by scale and fades by alpha.
  Color flashColor = Color::White();
  float flashAmount = 0;
  Vector2 offset;
  float scale = 1;
  float alpha = 1;

  static constexpr const char* kIdle = "Idle";

  void Update() override;

 private:
  struct Clip {
    std::string name;
    float seconds;
    std::function<void(Animator&, float)> pose;
  };
  void Leave();
  std::vector<Clip> clips_;
  std::string state_ = kIdle;
  std::string lastTrigger_;
  const Clip* current_ = nullptr;
  float elapsed_ = 0;
};
template <>
inline constexpr std::uint16_t kComponentKindOf<Animator> = kKindAnimator;

}  // namespace host
