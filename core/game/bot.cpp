// SPDX-License-Identifier: MIT
#include "core/game/bot.h"

#include <string>

#include "core/game/name_generator.h"
#include "host/base/guid.h"
#include "host/base/random.h"

namespace vornix::game {

Bot Bot::RandomProfile(bool useNormalUserName) {
  std::string name = useNormalUserName ? NameGenerator::GetRandomUserName()
                                       : "bot-" + std::to_string(host::Random::Range(0, 12));
  Bot bot;
  bot.rightAnswerRatePercent = host::Random::Range(50, 70);
  // The id comes from the GUID source, not the shared one: a seeded run must still give every
  // bot an id of its own.
  bot.profile = std::make_shared<BotProfile>(std::move(name), host::Guid::NewGuid().ToString(),
                                              host::UserState::Playing, false, nullptr);
  return bot;
}

}  // namespace vornix::game
