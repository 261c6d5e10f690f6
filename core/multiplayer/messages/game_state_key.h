// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vornix::multiplayer {

// The key of a MessageGameState. Values below Custom belong to the race manager's handshake.
enum class GameStateKey : std::int32_t {
  GameStart = 21,
  GameEnd = 22,
  ImReady = 23,
  Custom = 30,
  KickPlayer = 41,
  ReportSetAnswersAndWait = 42,
  ContinueGameAfterWait = 43,
};

constexpr std::string_view RecordEnumName(GameStateKey) { return "Vornix.Multiplayer.EMessageGameState"; }

// The key's name; a value without one is written as its number.
inline std::string ToString(GameStateKey key) {
  switch (key) {
    case GameStateKey::GameStart: return "GameStart";
    case GameStateKey::GameEnd: return "GameEnd";
    case GameStateKey::ImReady: return "ImReady";
    case GameStateKey::Custom: return "Custom";
    case GameStateKey::KickPlayer: return "KickPlayer";
    case GameStateKey::ReportSetAnswersAndWait: return "ReportSetAnswersAndWait";
    case GameStateKey::ContinueGameAfterWait: return "ContinueGameAfterWait";
  }
  return std::to_string(static_cast<std::int32_t>(key));
}

}  // namespace vornix::multiplayer
