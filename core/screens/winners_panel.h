// SPDX-License-Identifier: MIT
#pragma once
// The game-over frame's panel of the three best players of a race or a bot game.
#include <vector>

#include "host/scene/graphics.h"

namespace vornix::screens {

class WinnerRow : public host::Component {
 public:
  host::Ref<host::RichText> Title;
  host::Ref<host::RichText> Subtitle;
  host::Ref<host::Image> Icon;
  host::Ref<host::Image> Background;
};

class WinnersPanel : public host::Component {
 public:
  std::vector<host::Ref<WinnerRow>> Buttons;  // places 1, 2 and 3
};

}  // namespace vornix::screens
