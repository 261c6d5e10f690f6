// SPDX-License-Identifier: MIT
#pragma once
// One player's avatar in the row of a race or a bot game: the name, the picture, the mark of
// the current question (right or wrong, by icon and colour) and a trail of points, one per
// answered question.
#include <memory>
#include <string>
#include <vector>

#include "host/scene/game_object.h"
#include "host/scene/graphics.h"
#include "host/scene/social.h"

namespace vornix {

enum class AvatarMark { None = 0, Positive = 1, Negative = 2 };

class PlayerAvatar : public host::Component {
 public:
  std::shared_ptr<host::Sprite> positiveIcon;
  host::Color positiveColor = host::Color::White();
  std::shared_ptr<host::Sprite> negativeIcon;
  host::Color negativeColor = host::Color::White();
  std::shared_ptr<host::IUserProfile> user;  // empty for an avatar built from a name only
  host::Ref<host::Image> stateIcon;
  host::Ref<host::Image> playerHighlight;  // may be missing
  host::Ref<host::RichText> username;
  host::Ref<host::Image> avatar;
  host::Ref<host::GameObject> trail;
  std::shared_ptr<host::Sprite> pointRightSprite;  // may be missing
  host::Color pointRightColor = host::Color::White();
  std::shared_ptr<host::Sprite> pointWrongSprite;  // may be missing
  host::Color pointWrongColor = host::Color::White();
  // One progress point.
  host::Prefab trailPointTemplate;

  // Longer names are cut, with an ellipsis, so that the row keeps its shape.
  static constexpr int kNameUnits = 9;
  static std::string ShortName(const std::string& name);

  AvatarMark State() const { return _state; }
  void SetState(AvatarMark state);
  void SetName(const std::string& name);
  void AddTrailPoint(bool positive);
  void ClearTrail();
  // The points' panel at full size, or shrunk away with its points kept.
  void ShowTrail();
  void HideTrail();
  void SetHighlight(bool highlight);
  // The points shown, oldest first: true for a right answer.
  const std::vector<bool>& Points() const { return points_; }
  void OnClick() {}

  // At creation rather than at the first frame: a row is built and marked in the same frame.
  void Awake() override;

 private:
  AvatarMark _state = AvatarMark::None;
  // Mirrors the panel's points: destroyed ones stay in the scene until the frame ends.
  std::vector<bool> points_;
};

}  // namespace vornix
