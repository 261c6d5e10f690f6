#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vornix::multiplayer {

// The key of a MessageGameState. Values below Custom belong to the race manager's handshake.
enum class EMessageGameState : std::int32_t {
  GameStart = 21,
  GameEnd = 22,
  ImReady = 23,
  Custom = 30,
  KickPlayer = 41,
  ReportSetAnswersAndWait = 42,
  ContinueGameAfterWait = 43,
};

constexpr std::string_view RecordEnumName(EMessageGameState) { return "Vornix.Multiplayer.EMessageGameState"; }

// The key's name; a value without one is written as its number.
inline std::string ToString(EMessageGameState key) {
  switch (key) {
    case EMessageGameState::GameStart: return "GameStart";
    case EMessageGameState::GameEnd: return "GameEnd";
    case EMessageGameState::ImReady: return "ImReady";
    case EMessageGameState::Custom: return "Custom";
    case EMessageGameState::KickPlayer: return "KickPlayer";
    case EMessageGameState::ReportSetAnswersAndWait: return "ReportSetAnswersAndWait";
    case EMessageGameState::ContinueGameAfterWait: return "ContinueGameAfterWait";
  }
  return std::to_string(static_cast<std::int32_t>(key));
}

}  // namespace vornix::multiplayer
