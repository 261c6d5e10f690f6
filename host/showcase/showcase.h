// SPDX-License-Identifier: MIT
#pragma once
// The showcase scene: a title in Russian, a picture, a button that changes a text (clicked,
// touched or pressed with Enter), a spinning picture and a ring that fills over five seconds.
// It stands in for the game's scenes.
#include <functional>
#include <string>

#include "host/scene/scene.h"

namespace host::showcase {

struct Names {
  static constexpr const char* kButton = "Showcase/Button";
  static constexpr const char* kStatus = "Showcase/Status";
  static constexpr const char* kRing = "Showcase/Ring";
  static constexpr const char* kSpinner = "Showcase/Spinner";
};

// Builds the scene into the active scene. onStatus hears every new status text.
void Build(std::function<void(const std::string&)> onStatus = nullptr);

}  // namespace host::showcase
