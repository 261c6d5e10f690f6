#pragma once
// Marker interfaces: IQScreen is what screens and modals share; IGameScreen is kept beside it for
// the game's screens and has no implementer yet.

namespace vornix {

class IQScreen {
 public:
  virtual ~IQScreen() = default;
};

class IGameScreen {
 public:
  virtual ~IGameScreen() = default;
};

}  // namespace vornix
