// SPDX-License-Identifier: MIT
#pragma once
#include <ostream>

namespace brainory {

// Plays one scripted single-player game of the engine at 60 frames a second and prints its
// rounds, score and stars. Returns the stars earned.
int RunScriptedGameDemo(std::ostream& out);

}  // namespace brainory
