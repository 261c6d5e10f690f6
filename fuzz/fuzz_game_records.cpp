// SPDX-License-Identifier: MIT
// The MS-NRBF reader on the game's own records: the player's progress, the three packs and the
// image map, as a damaged or planted file would reach them (the property is in round_trip.h).
#include <cstdint>
#include <memory>
#include <span>

#include "core/content/image_pack.h"
#include "core/content/pack_info.h"
#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/game/user_data.h"
#include "fuzz/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  fuzz::CheckRoundTrip<std::shared_ptr<vornix::game::UserData>>(input);
  fuzz::CheckRoundTrip<std::shared_ptr<vornix::game::UserData>>(input, {.shareEqualRecords = true});  // as a start reads it
  fuzz::CheckRoundTrip<std::shared_ptr<vornix::PackInfoFile>>(input);
  fuzz::CheckRoundTrip<std::shared_ptr<vornix::TaxonomyPack>>(input);
  fuzz::CheckRoundTrip<std::shared_ptr<vornix::QuestionPack>>(input);
  fuzz::CheckRoundTrip<std::shared_ptr<vornix::SavedGuidMap>>(input);
  return 0;
}
