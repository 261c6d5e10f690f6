// SPDX-License-Identifier: MIT
#include "core/screens/explanation_card.h"

#include "core/services/language.h"
#include "core/ui/slide_direction.h"
#include "host/scene/layout.h"

namespace vornix::screens {

namespace {

// The card comes and goes quicker than a question, so the round's pacing stays as it is.
constexpr float kSlideMillis = 200;

void SetShown(host::Component* c, bool shown) {
  if (c) c->Owner()->SetActive(shown);
}

// Moves the right edge of an object stretched across its parent; its left edge stays.
void SetRightInset(host::GameObject* o, float right) {
  auto& t = o->Transform();
  host::Vector2 at = t.AnchoredPosition();
  // For a centred pivot, the left inset is recovered from position and size, then both are
  // rebuilt. With position 0 and size delta -40 the left inset is 20; a right inset of 100 gives
  // size delta -120 and position -40, which still yields 20 on the left.
  float left = at.x - t.sizeDelta.x / 2;
  t.sizeDelta.x = -(left + right);
  at.x = (left - right) / 2;
  if (auto* pin = o->GetComponent<host::RectPin>()) pin->anchoredPosition = at;
  t.SetAnchoredPosition(at);
}

}  // namespace

void ExplanationCard::Awake() {
  Frame::Awake();
  if (auto* b = next.get()) {
    host::Ref<ExplanationCard> self(this);
    b->onClick += [self] {
      if (self) self->Next();
    };
  }
}

void ExplanationCard::Fill(const Question& question, game::AnswerResult result,
                           std::shared_ptr<host::Sprite> picturePart) {
  // A timeout gets the cross like a wrong answer; only the title tells the two apart.
  bool right = result == game::AnswerResult::CORRECT_ANSWER;
  if (auto* m = mark.get()) m->Show(right);
  if (auto* t = title.get()) t->SetText(Tr(right ? kRight : result == game::AnswerResult::TIMEOUT ? kTimeout : kWrong));
  auto rightAnswer = question.RightAnswer();
  if (auto* t = answer.get()) {
    bool named = rightAnswer && !rightAnswer->text.empty();
    if (named) t->SetText(Tr(kRightAnswer, rightAnswer->text));
    SetShown(t, named);
  }
  if (auto* t = description.get()) {
    t->SetText(question.desc);
    SetShown(t, !question.desc.empty());
  }
  if (auto* t = link.get()) {
    t->SetText(Tr(kMore, question.wiki));
    SetShown(t, !question.wiki.empty());
  }
  if (auto* p = picture.get()) {
    p->sprite = std::move(picturePart);
    SetShown(p, p->sprite != nullptr);
    // The test reads p->sprite because picturePart has already been moved from.
    if (auto* top = heading.get()) SetRightInset(top, p->sprite ? headingRightWithPicture : headingRightAlone);
  }
}

void ExplanationCard::SetWaiting(bool waiting) {
  // Listeners hear only real changes, so the methods below can call this freely. The flag is
  // stored before the event, so a listener sees the new value.
  if (waiting == waiting_) return;
  waiting_ = waiting;
  OnWaitChanged(waiting);
}

void ExplanationCard::Present(bool waitForNext) {
  SetWaiting(waitForNext);
  shown_ = true;
  SetShown(next.get(), waitForNext);
  FrameShow(SlideDirection::bottom, kSlideMillis);
}

void ExplanationCard::Dismiss() {
  // Waiting ends even when the card is not shown; only the slide, 200 * 1.5 = 300 ms, is skipped
  // then.
  SetWaiting(false);
  if (!shown_) return;
  shown_ = false;
  FrameHide(SlideDirection::left, kSlideMillis * 1.5f);
}

void ExplanationCard::HideAtOnce() {
  SetWaiting(false);
  shown_ = false;
  FrameHide();
}

// Turns a card presented without waiting into one that waits for the button, and reports false if
// there is no card to hold.
bool ExplanationCard::Hold() {
  if (!shown_) return false;
  SetWaiting(true);
  SetShown(next.get(), true);
  return true;
}

void ExplanationCard::Next() {
  // A second click finds waiting_ already false, so OnNext fires once per wait, after
  // OnWaitChanged. The card stays up until Dismiss or HideAtOnce.
  if (!waiting_) return;
  SetWaiting(false);
  OnNext();
}

}  // namespace vornix::screens
