// SPDX-License-Identifier: MIT
#include "host/scene/animator.h"

#include <algorithm>
#include <cmath>

#include "host/base/log.h"
#include "host/scene/time.h"

namespace host {

namespace {
// Plays short effects by calling a pose function with a progress t from 0 to 1. SetTrigger picks a
// clip, Update advances it by scaled frame time, and Leave returns to idle and raises OnStateExit.
constexpr float kPi = 3.14159265358979f;
const Color kCorrect{0.30f, 0.80f, 0.35f, 1};
const Color kIncorrect{0.90f, 0.25f, 0.25f, 1};
}  // namespace

Animator::Animator() {
  AddKind(kKindAnimator);
  // The flash peaks at t = 0.25 and 0.75. From 0.75 the factor (1 - t) * 4 falls from 1 to 0,
  // joining without a jump.
  AddClip("correct", 1.0f, [](Animator& a, float t) {
    a.flashColor = kCorrect;
    // Two pulses towards green, the second one settling back.
    a.flashAmount = std::fabs(std::sin(t * 2 * kPi)) * (t < 0.75f ? 1.f : (1 - t) * 4);
    a.scale = 1 + 0.06f * std::sin(t * kPi);
    // Clears a sideways shift left behind when "incorrect" was cut short.
    a.offset = {};
  });
  AddClip("incorrect", 0.6f, [](Animator& a, float t) {
    a.flashColor = kIncorrect;
    a.flashAmount = std::sin(t * kPi);
    // Six swings of up to 18 units shrink with 1 - t, so the shake ends at rest.
    a.offset = {18 * std::sin(t * 6 * 2 * kPi) * (1 - t), 0};
    a.scale = 1;
  });
  AddClip("show", 0.25f, [](Animator& a, float t) {
    a.alpha = t;
    a.scale = 0.85f + 0.15f * t;
  });
  AddClip("hide", 0.3f, [](Animator& a, float t) {
    a.alpha = 1 - t;
    a.scale = 1 - 0.15f * t;
  });
}

void Animator::AddClip(std::string name, float seconds, std::function<void(Animator&, float)> pose) {
  std::string key = name;
  std::erase_if(clips_, [&](const Clip& c) { return c.name == key; });
  current_ = nullptr;  // the vector may move; the playing clip is found again by name
  // The minimum length keeps the division in Update away from zero.
  clips_.push_back({std::move(name), std::max(seconds, 0.001f), std::move(pose)});
  for (auto& c : clips_)
    if (c.name == state_) current_ = &c;
}

bool Animator::HasClip(std::string_view name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == name; });
}

void Animator::SetTrigger(std::string_view name) {
  const Clip* clip = nullptr;
  for (auto& c : clips_)
    if (c.name == name) clip = &c;
  if (!clip) {
    Log::Warning("Animator on " + (Owner() ? Owner()->Path() : std::string("?")) + ": no clip \"" + std::string(name) +
                 "\"");
    return;
  }
  if (current_) Leave();
  lastTrigger_ = std::string(name);
  current_ = clip;
  state_ = clip->name;
  elapsed_ = 0;
  // The starting pose is applied now, without waiting for the next Update.
  clip->pose(*this, 0);
}

void Animator::Leave() {
  // The name is copied and the state cleared before the event, so listeners find the animator
  // idle.
  std::string left = state_;
  current_ = nullptr;
  state_ = kIdle;
  OnStateExit(*this, left);
}

void Animator::Update() {
  Component::Update();
  if (!current_) return;
  elapsed_ += static_cast<float>(Time::DeltaTime()) * speed;
  // Capping at 1 makes a late frame land exactly on the end pose.
  float t = std::min(1.f, elapsed_ / current_->seconds);
  current_->pose(*this, t);
  if (t >= 1) Leave();
}

}  // namespace host
