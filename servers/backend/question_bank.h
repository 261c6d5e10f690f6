// SPDX-License-Identifier: MIT
#pragma once
// The questions sessions are drawn from: the shipped compiled question pack (the same file the
// game reads, so ids match), kept to the questions a race can play with text answer buttons, and
// held in the form a session carries them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/content/question.h"
#include "core/net/list_question.h"

namespace brainory::backend {

class QuestionBank {
 public:
  // A race plays six questions.
  static constexpr int kSessionQuestions = 6;

  explicit QuestionBank(const std::vector<std::shared_ptr<vornix::Question>>& questions);
  // Reads the compiled pack; a pack without a playable question is an error.
  static std::shared_ptr<const QuestionBank> Load(const std::filesystem::path& compiledPack);

  // The session form of a pack question (the right answer first, one answer per body line), or
  // nullptr when a race cannot play it: fewer than two answers, an answer without text or with a
  // text the body's lines would change, not exactly one right answer.
  static std::shared_ptr<vornix::server_responses::ListQuestion> ToSessionQuestion(const vornix::Question& q);

  // Distinct ids in random order (all of them, shuffled, when there are fewer).
  std::vector<std::int32_t> Draw(int count) const;
  std::shared_ptr<const vornix::server_responses::ListQuestion> Find(std::int32_t id) const;
  std::size_t Size() const { return ids_.size(); }

 private:
  std::vector<std::int32_t> ids_;
  std::unordered_map<std::int32_t, std::shared_ptr<const vornix::server_responses::ListQuestion>> byId_;
};

}  // namespace brainory::backend
