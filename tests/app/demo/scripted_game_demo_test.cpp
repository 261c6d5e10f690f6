// SPDX-License-Identifier: MIT
#include "app/demo/scripted_game_demo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/base/log.h"

// Runs the scripted demo into a string stream and checks its eighth round, a timeout, the closing
// line and that the returned stars match the printed 2 of 3.
TEST(ScriptedGameDemo, PlaysAWholeGameAndReportsTheResult) {
  host::LogCapture quiet;
  std::ostringstream out;
  int stars = brainory::RunScriptedGameDemo(out);
  auto text = out.str();
  EXPECT_NE(text.find("Раунд 8:"), std::string::npos);
  EXPECT_NE(text.find("время вышло, 20.009 с"), std::string::npos);
  EXPECT_NE(text.find("Итог: COMPLETE, очки 7827, звёзды 2 из 3"), std::string::npos);
  EXPECT_EQ(stars, 2);
}
