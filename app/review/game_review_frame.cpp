// SPDX-License-Identifier: MIT
#include "app/review/game_review_frame.h"

#include <algorithm>

#include "app/scene/builder.h"
#include "core/content/image_pack.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"

namespace brainory {

namespace {

// Shows a finished game's questions one at a time, with a row of chips to choose from. Fill takes
// the items, matches the chips to them and opens the first; after that the chips and the two
// turning buttons all go through ShowItem, which redraws the card and sets the current index. That
// index also decides which question a report is about. Widgets are checked before use, so a frame
// may be built without some of them.
void SetShown(host::Component* c, bool shown) {
  if (c) c->Owner()->SetActive(shown);
}

}  // namespace

void GameReviewFrame::Awake() {
  Frame::Awake();
  // The handlers hold a reference they can test, so a click after the frame is gone does nothing.
  host::Ref<GameReviewFrame> self(this);
  if (auto* b = prev.get()) b->onClick += [self] { if (self) self->PrevItem(); };
  if (auto* b = next.get()) b->onClick += [self] { if (self) self->NextItem(); };
  if (auto* b = report.get())
    b->onClick += [self] {
      // With no items the current index is still 0, so this bound keeps an empty review from
      // reporting a question.
      if (self && self->current_ < static_cast<int>(self->items_.size()))
        self->OnReport(self->items_[static_cast<std::size_t>(self->current_)].question);
    };
}

std::shared_ptr<host::Sprite> GameReviewFrame::Picture(const std::string& key) const {
  if (key.empty()) return nullptr;
  // When set, it replaces the registered pack entirely: a null from it is final.
  if (pictureOf) return pictureOf(key);
  auto pack = vornix::DependencyService::GetInstance<vornix::ImagePack>();
  return pack ? pack->GetByUrl(key) : nullptr;
}

// Reads the chips from the parent's children on each call, in their order, so a chip's place in
// the result is the index of its item. Children without a ReviewChip are passed over.
std::vector<ReviewChip*> GameReviewFrame::Chips() {
  std::vector<ReviewChip*> out;
  if (auto* parent = chips.get())
    for (host::GameObject* child : parent->Children())
      if (auto* chip = child->GetComponent<ReviewChip>()) out.push_back(chip);
  return out;
}

void GameReviewFrame::Fill(std::vector<ReviewItem> items) {
  items_ = std::move(items);
  auto list = Chips();
  // Chips from an earlier Fill are used again and just the missing ones are made: with 7 chips and
  // 10 items, three are added, with indexes 7, 8 and 9.
  while (list.size() < items_.size() && chips) {
    host::GameObject* made = host::Instantiate(chipTemplate, chips.get());
    auto* chip = made ? made->GetComponent<ReviewChip>() : nullptr;
    // Without this the list would not grow and the loop would not end.
    if (!chip) break;
    int index = static_cast<int>(list.size());
    host::Ref<GameReviewFrame> self(this);
    // The index is captured by value and stays right on later fills, as chips are hidden rather
    // than removed.
    if (auto* b = chip->button.get()) b->onClick += [self, index] { if (self) self->ShowItem(index); };
    list.push_back(chip);
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    bool used = i < items_.size();
    // Chips beyond the items are hidden: 10 chips and 4 items leave 6 out of sight.
    list[i]->Owner()->SetActive(used);
    if (!used) continue;
    const ReviewItem& item = items_[i];
    bool won = item.mark == ReviewMark::Right;
    if (auto* t = list[i]->number.get()) t->SetText(std::to_string(item.number));
    if (auto* f = list[i]->face.get()) f->color = won ? rightColor : item.mark == ReviewMark::Wrong ? wrongColor : missedColor;
    if (auto* m = list[i]->mark.get()) m->Show(won);
  }
  if (auto* c = card.get()) c->SetActive(!items_.empty());
  SetShown(empty.get(), items_.empty());
  current_ = 0;
  // Called for an empty list too, to clear the page text and disable the turning buttons.
  ShowItem(0);
}

void GameReviewFrame::ShowAnswer(const ReviewAnswerView& view, const std::string& text,
                               const std::shared_ptr<vornix::QuestionAnswer>& answer, host::Color ink) {
  // A picture is looked up just for an answer without text, so text wins when an answer has both.
  auto sprite = text.empty() && answer ? Picture(answer->imgKey) : nullptr;
  if (auto* t = view.text.get()) {
    t->SetText(text);
    t->color = ink;
    // The text gives way when it is empty and a picture was found. With neither, the empty label
    // stays active.
    SetShown(t, !text.empty() || !sprite);
  }
  if (auto* p = view.picture.get()) {
    p->sprite = sprite;
    SetShown(p, sprite != nullptr);
  }
}

void GameReviewFrame::ShowItem(int index) {
  int count = static_cast<int>(items_.size());
  // Must come before the clamp, whose upper bound would be -1, below its lower one.
  if (count == 0) {
    if (auto* t = page.get()) t->SetText("");
    if (auto* b = prev.get()) b->interactable = false;
    if (auto* b = next.get()) b->interactable = false;
    return;
  }
  // Lets NextItem and PrevItem step past the ends: with 5 items, 5 becomes 4 and -1 becomes 0.
  index = std::clamp(index, 0, count - 1);
  current_ = index;
  if (auto* t = page.get()) t->SetText(std::to_string(index + 1) + " / " + std::to_string(count));
  const ReviewItem& item = items_[static_cast<std::size_t>(index)];
  // Needs a question in each item. ReviewOfGame ensures it; Fill does not check.
  const vornix::Question& q = *item.question;
  if (auto* m = mark.get()) m->Show(item.mark == ReviewMark::Right);
  if (auto* t = heading.get()) t->SetText(vornix::Tr("review.heading", item.number, item.of));
  auto questionSprite = Picture(q.img1);
  if (auto* p = questionPicture.get()) {
    p->sprite = questionSprite;
    if (auto* box = questionPictureBox.get())
      box->SetActive(questionSprite != nullptr);
    else
      SetShown(p, questionSprite != nullptr);
  }
  if (auto* t = questionText.get()) {
    t->SetText(q.text);
    // Set for each item, so a question without a picture gets back the room the one before it gave
    // up.
    ui::Fill(t->Owner(), {questionSprite ? questionTextInsetWithPicture : 0, 0, 0, 0});
  }
  host::Color givenInk = item.mark == ReviewMark::Right ? rightInk : item.mark == ReviewMark::Wrong ? wrongInk : missedInk;
  ShowAnswer(given, GivenText(item), item.given, givenInk);
  ShowAnswer(right, item.right ? item.right->text : std::string(), item.right, rightInk);
  if (auto* t = explanation.get()) {
    std::string text = q.desc;
    // The line break goes in just when there is a description above the link.
    if (!q.wiki.empty()) text += (text.empty() ? "" : "\n") + vornix::Tr("game.card.more", q.wiki);
    t->SetText(text);
    SetShown(t, !text.empty());
  }
  if (auto* b = prev.get()) b->interactable = index > 0;
  if (auto* b = next.get()) b->interactable = index < count - 1;
  auto list = Chips();
  // Hidden spare chips are in this list too; the index is below the item count, so none of them
  // gets the outline.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (auto* c = list[i]->current.get()) c->SetActive(static_cast<int>(i) == index);
}

}  // namespace brainory
