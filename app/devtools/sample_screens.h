// SPDX-License-Identifier: MIT
#pragma once
// Screens with sample data, for screenshots (the brainory program's --screen) and for tests:
// each sample brings the game's scene to one state once loading has finished.
#include <string>
#include <vector>

#include "app/scene/game_scene.h"

namespace brainory {

struct SampleScreen {
  std::string name;
  std::string about;
  // How long the sample plays on after its last touch before it is what the screen shows.
  double seconds = 0;
};
const std::vector<SampleScreen>& SampleScreens();
// The sample's `seconds`, 0 for a name that is none.
double SampleSeconds(const std::string& name);

// Before loading: what the sample needs of the loading itself (a hold on the loading page).
void PrepareSample(GameScene& scene, const std::string& name);
// Once loading is done: brings the scene to the sample's state. Returns false for a sample that
// is shown on the loading page (nothing to do then).
bool ApplySample(GameScene& scene, const std::string& name);
// Some samples need a few frames after ApplySample before their last touch (a page turned,
// a round half gone); FinishSample gives it.
void FinishSample(GameScene& scene, const std::string& name);

}  // namespace brainory
