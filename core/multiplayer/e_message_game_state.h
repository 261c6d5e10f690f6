#pragma once
#include <cstdint>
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

}  // namespace vornix::multiplayer
