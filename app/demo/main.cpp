// SPDX-License-Identifier: MIT
// brainory_demo: the quiz engine on the console, a scripted game with its rounds, score and stars.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/demo/scripted_game_demo.h"

int main(int argc, char** argv) {
  CLI::App app("The quiz engine on the console: a scripted game with its rounds, score and stars");
  CLI11_PARSE(app, argc, argv);
  brainory::RunScriptedGameDemo(std::cout);
  return 0;
}
