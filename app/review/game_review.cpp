// SPDX-License-Identifier: MIT
#include "app/review/game_review.h"

#include "core/services/language.h"

namespace brainory {

using vornix::game::AnswerResult;

namespace {

// Turns a saved game's rounds into review items, and an item into the text of the player's answer.
// ReviewOfGame walks the rounds in order, leaves out those without a start time or a question, and
// has MarkOf translate each result. GivenText later words the item by its answer and mark.
ReviewMark MarkOf(AnswerResult result) {
  switch (result) {
    case AnswerResult::CORRECT_ANSWER: return ReviewMark::Right;
    case AnswerResult::INCORRECT: return ReviewMark::Wrong;
    case AnswerResult::TIMEOUT: return ReviewMark::Timeout;
    case AnswerResult::DID_NOT_ANSWER: break;
  }
  return ReviewMark::NoAnswer;
}

}  // namespace

std::vector<ReviewItem> ReviewOfGame(const vornix::game::QuizGameSave& game,
                                     const std::vector<std::shared_ptr<vornix::Question>>& questions,
                                     const std::map<int, std::string>& spelled) {
  std::vector<ReviewItem> items;
  for (std::size_t i = 0; i < game.rounds.size(); ++i) {
    const auto& round = game.rounds[i];
    if (!round || !round->startTime) continue;  // never reached
    ReviewItem item;
    // Taken from the round's place, not from the items so far: if round 1 is left out, the next
    // item still has number 2.
    item.number = static_cast<int>(i) + 1;
    item.of = static_cast<int>(game.rounds.size());
    // The round's own question comes first, then the one at the same index in the list; past the
    // list's end there is none.
    item.question = round->question ? round->question : i < questions.size() ? questions[i] : nullptr;
    // Keeps the rule that each item has a question, which GameReviewFrame relies on.
    if (!item.question) continue;
    item.mark = MarkOf(round->answerResult);
    item.given = round->questionAnswer;
    item.right = item.question->RightAnswer();
    if (auto word = spelled.find(static_cast<int>(i)); word != spelled.end() && item.mark != ReviewMark::Right)
      item.spelled = word->second;
    items.push_back(std::move(item));
  }
  return items;
}

std::string GivenText(const ReviewItem& item) {
  // A given answer wins over the mark. Its text may be empty, which makes the frame look for a
  // picture.
  if (item.given) return item.given->text;
  if (item.mark == ReviewMark::Timeout)
    return item.spelled.empty() ? vornix::Tr("review.timeout") : vornix::Tr("review.timeout_spelled", item.spelled);
  return vornix::Tr("review.no_answer");
}

}  // namespace brainory
