#include "app/review/review_recorder.h"

namespace brainory {

void ReviewRecorder::Awake() {
  Component::Awake();
  if (!screen) screen = GetComponent<vornix::screens::GameScreen>();
  if (auto* input = GetComponent<vornix::screens::AnswerInput>())
    Subscribe(input->OnWrongWord, [this](bool, const std::string& word) { WordSpelled(word); });
}

void ReviewRecorder::WordSpelled(const std::string& word) {
  auto* s = screen.get();
  if (!s || !s->game) return;
  if (s->guid() != game_) {
    game_ = s->guid();
    spelled_.clear();
  }
  spelled_[s->roundIndex()] = word;
}

std::vector<ReviewItem> ReviewRecorder::Review() const {
  auto* s = screen.get();
  auto save = s ? s->GetGameSaveItem() : nullptr;
  if (!save) return {};
  static const std::map<int, std::string> none;
  return ReviewOfGame(*save, s->Questions(), s->guid() == game_ ? spelled_ : none);
}

}  // namespace brainory
