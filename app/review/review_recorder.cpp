// SPDX-License-Identifier: MIT
#include "app/review/review_recorder.h"

#include "core/screens/answer_input.h"

namespace brainory {

// Keeps the last wrong word spelled in each round and adds it to the review of the session's game.
// Words arrive through the answer input's event, and the first one from another game, told by its
// guid, clears the older ones.
void ReviewRecorder::Awake() {
  Component::Awake();
  if (!session) session = GetComponent<vornix::game::GameSession>();
  if (auto* input = GetComponent<vornix::screens::AnswerInput>())
    Subscribe(input->OnWrongWord, [this](bool, const std::string& word) { WordSpelled(word); });
}

void ReviewRecorder::WordSpelled(const std::string& word) {
  auto* s = session.get();
  if (!s || !s->game) return;
  if (s->game->guid != game_) {
    game_ = s->game->guid;
    spelled_.clear();
  }
  // A later word in the same round replaces the earlier one.
  spelled_[s->roundIndex()] = word;
}

std::vector<ReviewItem> ReviewRecorder::Review() const {
  auto* s = session.get();
  auto save = s ? s->GetGameSaveItem() : nullptr;
  if (!save) return {};
  static const std::map<int, std::string> none;
  // A game without a wrong word leaves the previous game's words in the map, so they are passed on
  // only if the guid matches.
  return ReviewOfGame(*save, s->Questions(), s->game->guid == game_ ? spelled_ : none);
}

}  // namespace brainory
