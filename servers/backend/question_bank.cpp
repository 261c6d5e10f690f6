// SPDX-License-Identifier: MIT
#include "servers/backend/question_bank.h"

#include <algorithm>
#include <random>

#include "core/content/question_pack.h"
#include "core/content/save_load.h"
#include "host/base/text.h"

namespace brainory::backend {

using vornix::server_responses::ListQuestion;
using vornix::server_responses::ListQuestionJson;

// Turns pack questions into the form sessions carry and serves them by id. The constructor skips
// null entries, ids already held and questions ToSessionQuestion rejects, so ids_ and byId_ always
// hold the same ids. Draw picks from ids_ and Find looks in byId_; nothing changes after
// construction.
QuestionBank::QuestionBank(const std::vector<std::shared_ptr<vornix::Question>>& questions) {
  for (const auto& q : questions) {
    if (!q || byId_.count(q->id)) continue;
    auto session = ToSessionQuestion(*q);
    if (!session) continue;
    ids_.push_back(q->id);
    byId_.emplace(q->id, std::move(session));
  }
}

std::shared_ptr<const QuestionBank> QuestionBank::Load(const std::filesystem::path& compiledPack) {
  auto pack = vornix::SaveLoad::LoadBin<vornix::QuestionPack>(compiledPack.string(), vornix::StorageRoot::ShippedAssets);
  auto bank = std::make_shared<QuestionBank>(pack.questions);
  if (bank->Size() == 0) throw std::runtime_error(compiledPack.string() + " holds no question a race can play");
  return bank;
}

std::shared_ptr<ListQuestion> QuestionBank::ToSessionQuestion(const vornix::Question& q) {
  if (q.answers.size() < 2) return nullptr;
  std::vector<std::shared_ptr<vornix::QuestionAnswer>> ordered;
  for (const auto& a : q.answers) {
    if (!a || a->text.empty() || a->text.find('\n') != std::string::npos || host::text::Trim(a->text) != a->text)
      return nullptr;
    // Right answers go to the front and wrong ones keep their pack order: wrong A, right B, wrong
    // C becomes B, A, C.
    if (a->isRightAnswer) ordered.insert(ordered.begin(), a);
    else ordered.push_back(a);
  }
  // The loop above has already returned on a null answer, so the lambda may dereference each one.
  if (std::count_if(q.answers.begin(), q.answers.end(), [](auto& a) { return a->isRightAnswer; }) != 1) return nullptr;

  auto s = std::make_shared<ListQuestion>();
  s->id = q.id;
  s->source = "brainory";
  s->title = q.text;
  s->list_tags = q.list_tags;
  s->json = std::make_shared<ListQuestionJson>();
  s->json->difficult = q.difficult;
  s->json->img1 = q.img1;
  bool pictures = false;
  std::vector<std::string> texts;
  for (const auto& a : ordered) {
    texts.push_back(a->text);
    s->json->img_answers.push_back(a->imgKey);
    pictures |= !a->imgKey.empty();
  }
  // Picture keys stay parallel to the body lines, with an empty key for an answer without a
  // picture. Only when no answer has one is the list emptied.
  if (!pictures) s->json->img_answers.clear();
  s->body = host::text::Join(texts, "\n");
  return s;
}

std::vector<std::int32_t> QuestionBank::Draw(int count) const {
  thread_local std::mt19937 random{std::random_device{}()};
  // The shuffle works on a copy, so ids_ keeps its order and Draw can stay const.
  std::vector<std::int32_t> pool = ids_;
  // A negative count becomes 0 before the cast, which would otherwise make it huge.
  std::size_t n = std::min(pool.size(), static_cast<std::size_t>(std::max(count, 0)));
  // The first n places of a Fisher-Yates shuffle.
  for (std::size_t i = 0; i < n; i++) {
    // Picking from place i onwards keeps the places already drawn fixed, so no id comes twice.
    // With an empty pool n is 0 and the subtraction never runs.
    std::uniform_int_distribution<std::size_t> pick(i, pool.size() - 1);
    std::swap(pool[i], pool[pick(random)]);
  }
  pool.resize(n);
  return pool;
}

std::shared_ptr<const ListQuestion> QuestionBank::Find(std::int32_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

}  // namespace brainory::backend
