// SPDX-License-Identifier: MIT
#pragma once
// Remembers what a game's rounds do not keep, for the review: the last word spelled on the
// letter board in each round. It sits on the game screen's object.
#include <map>
#include <string>
#include <vector>

#include "app/review/game_review.h"
#include "core/game/game_session.h"

namespace brainory {

class ReviewRecorder : public host::Component {
 public:
  // The session on the same object when not set.
  host::Ref<vornix::game::GameSession> session;

  // The review of the session's last game; empty before the first.
  std::vector<ReviewItem> Review() const;

  void Awake() override;

 private:
  void WordSpelled(const std::string& word);

  // The game the words are of.
  std::string game_;
  std::map<int, std::string> spelled_;
};

}  // namespace brainory
