// SPDX-License-Identifier: MIT
#pragma once
// The review of the last game, a frame over the game screen: a chip per question (its number,
// a tick or a cross, the colour of the result) to pick one, and the picked question on a card:
// the question, the player's answer, the right one, the explanation, and a way to report the
// question. The chips and the turning buttons reach every question on every phone shape.
#include <functional>
#include <memory>
#include <vector>

#include "app/review/game_review.h"
#include "core/screens/answer_mark.h"
#include "core/ui/frame.h"
#include "host/scene/controls.h"

namespace brainory {

// A chip: its button, its number, its mark, and the outline of the question shown.
class ReviewChip : public host::Component {
 public:
  host::Ref<host::Button> button;
  host::Ref<host::Image> face;
  host::Ref<host::Text> number;
  host::Ref<vornix::screens::AnswerMark> mark;
  host::Ref<host::GameObject> current;
};

// An answer on the card: its text or its picture.
struct ReviewAnswerView {
  host::Ref<host::Text> text;
  host::Ref<host::Image> picture;
};

class GameReviewFrame : public vornix::Frame {
 public:
  host::Ref<host::GameObject> chips;
  host::Prefab chipTemplate;
  host::Color rightColor, wrongColor, missedColor;  // the chips' faces: right, wrong, time-out or none
  host::Color rightInk, wrongInk, missedInk;        // the answers' texts

  host::Ref<vornix::screens::AnswerMark> mark;
  host::Ref<host::Text> heading;
  host::Ref<host::Image> questionPicture;
  // What shows and hides with the question's picture (its backing); the picture when not set.
  host::Ref<host::GameObject> questionPictureBox;
  host::Ref<host::Text> questionText;
  // The question's text leaves this much room on its left for its picture.
  float questionTextInsetWithPicture = 0;
  ReviewAnswerView given;
  ReviewAnswerView right;
  host::Ref<host::Text> explanation;
  host::Ref<host::Button> report;
  host::Ref<host::Button> prev;
  host::Ref<host::Button> next;
  host::Ref<host::Text> page;
  // Shown instead of the card when the game reached no question.
  host::Ref<host::GameObject> card;
  host::Ref<host::Text> empty;
  // A picture by its key in the image pack; the registered pack's when not set.
  std::function<std::shared_ptr<host::Sprite>(const std::string&)> pictureOf;

  // The player asked to report the question shown.
  host::Event<std::shared_ptr<vornix::Question>> OnReport;

  // Shows these questions, the first one picked.
  void Fill(std::vector<ReviewItem> items);
  void ShowItem(int index);
  void NextItem() { ShowItem(current_ + 1); }
  void PrevItem() { ShowItem(current_ - 1); }
  int Current() const { return current_; }
  const std::vector<ReviewItem>& Items() const { return items_; }

  void Awake() override;

 private:
  std::shared_ptr<host::Sprite> Picture(const std::string& key) const;
  void ShowAnswer(const ReviewAnswerView& view, const std::string& text, const std::shared_ptr<vornix::QuestionAnswer>& answer,
                  host::Color ink);
  std::vector<ReviewChip*> Chips();

  std::vector<ReviewItem> items_;
  int current_ = 0;
};

}  // namespace brainory
