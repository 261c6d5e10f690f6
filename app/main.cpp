// The brainory program. Until the game's window exists it plays a scripted game on the console.
#include <iostream>

#include "app/scripted_game_demo.h"

int main() {
  brainory::RunScriptedGameDemo(std::cout);
  return 0;
}
