// SPDX-License-Identifier: MIT
#pragma once
// A finished game question by question, for its review: what was asked, what the player
// answered (or that the time ran out, or that no answer came), the right answer and the
// explanation. Built from the game's own rounds.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game/quiz_game_save.h"

namespace brainory {

enum class ReviewMark { Right, Wrong, Timeout, NoAnswer };

struct ReviewItem {
  int number = 0;  // in the game, from 1
  int of = 0;      // the game's questions
  std::shared_ptr<vornix::Question> question;
  ReviewMark mark = ReviewMark::NoAnswer;
  std::shared_ptr<vornix::QuestionAnswer> given;  // the player's answer; none on a time-out or without one
  std::shared_ptr<vornix::QuestionAnswer> right;
  std::string spelled;  // on the letter board: the last word spelled in a round not won
};

// The rounds the game reached, in order (a game lost early has fewer). A round cut short keeps
// no question: it comes from `questions` (the game's, in round order). `spelled` maps a round's
// index to the last word spelled in it.
std::vector<ReviewItem> ReviewOfGame(const vornix::game::QuizGameSave& game,
                                     const std::vector<std::shared_ptr<vornix::Question>>& questions = {},
                                     const std::map<int, std::string>& spelled = {});

// What the player answered, in the interface language: the answer's text, that the time ran out
// (with the word spelled by then) or that there was no answer; empty for a picture answer, whose
// picture shows instead.
std::string GivenText(const ReviewItem& item);

}  // namespace brainory
