// SPDX-License-Identifier: MIT
#include "host/scene/camera.h"

#include <algorithm>

#include "host/scene/input.h"

namespace host {

// Keeps a shared list of enabled cameras, which Main searches in the order they were enabled, and
// supplies the clear colour and screen aspect.
std::vector<Camera*>& Camera::All() {
  static std::vector<Camera*> all;
  return all;
}

float Camera::Aspect() { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Camera* Camera::Main() {
  for (Camera* c : All())
    if (c->isMain && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

Color Camera::ClearColor() const {
  // The sky reads as a soft blue on a flat screen.
  return clearFlags == ClearFlags::SolidColor ? backgroundColor : Color{0.47f, 0.62f, 0.80f, 1};
}

void Camera::OnEnable() {
  Component::OnEnable();
  // The search keeps a camera from being listed twice.
  if (std::find(All().begin(), All().end(), this) == All().end()) All().push_back(this);
}

void Camera::OnDisable() {
  std::erase(All(), this);
  Component::OnDisable();
}

void Camera::OnDestroy() {
  // Erased here too, so the list holds no pointer to a destroyed camera.
  std::erase(All(), this);
  Component::OnDestroy();
}

}  // namespace host
