// SPDX-License-Identifier: MIT
#pragma once
// The camera that world-space canvases are seen through. Its object's world position is the
// centre of the view; its audio player is an AudioSource on the same object.
#include <vector>

#include "host/scene/game_object.h"

namespace host {

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor };
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Cameras not marked main are ignored by Main().
  bool isMain = true;

  // Width / height of the screen.
  static float Aspect();
  float aspect() const { return Aspect(); }
  // The first enabled main camera of the scene, or nullptr.
  static Camera* Main();
  // What the screen is cleared to: the background colour, or the sky's colour.
  Color ClearColor() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static std::vector<Camera*>& All();
};

}  // namespace host
