// SPDX-License-Identifier: MIT
#pragma once
// The card that explains a question once its round is over: right or wrong (with a mark), the
// right answer, the question's explanation (its text, picture and link). It may wait for the
// player's "Дальше" before the game goes on.
#include <memory>
#include <string>

#include "core/content/question.h"
#include "core/game/answer_result.h"
#include "core/screens/answer_mark.h"
#include "core/ui/frame.h"
#include "host/scene/controls.h"

namespace vornix::screens {

class ExplanationCard : public Frame {
 public:
  // The keys of its texts.
  static constexpr const char* kRight = "game.card.right";
  static constexpr const char* kWrong = "game.card.wrong";
  static constexpr const char* kTimeout = "game.card.timeout";
  static constexpr const char* kRightAnswer = "game.card.answer";
  static constexpr const char* kMore = "game.card.more";
  static constexpr const char* kNext = "game.card.next";

  host::Ref<AnswerMark> mark;
  host::Ref<host::Text> title;
  host::Ref<host::Text> answer;
  host::Ref<host::Text> description;
  host::Ref<host::Text> link;
  host::Ref<host::Image> picture;
  host::Ref<host::Button> next;
  // The title and the answer: they end before the picture when there is one.
  host::Ref<host::GameObject> heading;
  float headingRightWithPicture = 0;
  float headingRightAlone = 0;

  // The player asked to go on.
  host::Event<> OnNext;
  // The card began or stopped waiting for "Дальше".
  host::Event<bool> OnWaitChanged;

  // Fills the card for a round that ended so; picture: the explanation's or the right answer's.
  void Fill(const Question& question, game::AnswerResult result, std::shared_ptr<host::Sprite> picturePart);
  // Slides in; with waitForNext the "Дальше" button shows and the card waits for it.
  void Present(bool waitForNext);
  // Slides out with the answer frame (once, however often asked).
  void Dismiss();
  void HideAtOnce();
  // Shown, or sliding in.
  bool Shown() const { return shown_; }
  bool Waiting() const { return waiting_; }
  // Keeps a shown card until "Дальше" (the player is writing about its question); false when it
  // is not shown or already going.
  bool Hold();
  // "Дальше": ends the wait.
  void Next();

  void Awake() override;

 private:
  void SetWaiting(bool waiting);

  bool waiting_ = false;
  bool shown_ = false;
};

}  // namespace vornix::screens
