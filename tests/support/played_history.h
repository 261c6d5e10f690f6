// SPDX-License-Identifier: MIT
#pragma once
// Progress as the game writes it at a game over: games played through the engine on the
// shipped packs' own records, saved as the game screen saves them, in sessions of ten games;
// the games of the earlier sessions are copies read back from their bytes, as the last start
// read them.
#include <cstdint>
#include <memory>

#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/game/user_data.h"

namespace fixtures {

struct Packs {
  std::shared_ptr<vornix::QuestionPack> questions;
  std::shared_ptr<vornix::TaxonomyPack> taxonomy;
};

// The shipped packs of the build; SaveLoad must be configured with the build's assets.
Packs LoadPacks();

std::shared_ptr<vornix::game::UserData> PlayedHistory(const Packs& packs, int games, std::uint32_t seed = 7);

}  // namespace fixtures
