#pragma once
// Remembers what a game's rounds do not keep, for the review: the last word spelled on the
// letter board in each round. It sits on the game screen's object.
#include <map>
#include <string>
#include <vector>

#include "app/review/game_review.h"
#include "core/screens/game_screen.h"

namespace brainory {

class ReviewRecorder : public host::Component {
 public:
  host::Ref<vornix::screens::GameScreen> screen;

  // The review of the screen's last game; empty before the first.
  std::vector<ReviewItem> Review() const;

  void Awake() override;

 private:
  void WordSpelled(const std::string& word);

  std::string game_;  // the guid of the game the words are of
  std::map<int, std::string> spelled_;
};

}  // namespace brainory
