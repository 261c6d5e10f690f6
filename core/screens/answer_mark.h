// SPDX-License-Identifier: MIT
#pragma once
// The mark that says right or wrong by its shape as well as its colour (a tick, a cross), for
// players who cannot tell red from green. It sits on its own image, over an answer.
#include <memory>

#include "host/scene/graphics.h"

namespace vornix::screens {

class AnswerMark : public host::Component {
 public:
  std::shared_ptr<host::Sprite> tick;
  std::shared_ptr<host::Sprite> cross;

  void Show(bool correct);
  void Clear();
  bool Shown() const;
  // What the mark shows: true for the tick; meaningful only while shown.
  bool ShowsTick() const { return correct_; }

 private:
  bool correct_ = false;
};

}  // namespace vornix::screens
