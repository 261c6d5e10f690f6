// SPDX-License-Identifier: MIT
#pragma once
// A note for whoever lays out the scene; no behaviour.
#include <string>

#include "host/scene/game_object.h"

namespace vornix {

class Comment : public host::Component {
 public:
  std::string Notes = "Comment Here.";
};

}  // namespace vornix
