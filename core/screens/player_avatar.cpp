// SPDX-License-Identifier: MIT
#include "core/screens/player_avatar.h"

#include "core/ui/scene_helpers.h"
#include "host/base/text.h"

namespace vornix {

// Drives a player's avatar: shortened name, state mark, highlight and a trail of right and wrong
// points. Awake starts it with no mark and an empty trail. AddTrailPoint and ClearTrail change the
// trail's objects and points_ together, while ShowTrail and HideTrail only scale the panel, so
// points survive hiding.
std::string PlayerAvatar::ShortName(const std::string& name) {
  std::vector<std::string> words = host::text::Split(name, ' ');
  for (auto& word : words)
    if (host::text::Length(word) > static_cast<std::size_t>(kNameUnits))
      word = host::text::Substring(word, 0, kNameUnits - 1) + "…";
  return host::text::Join(words, " ");
}

void PlayerAvatar::Awake() {
  Component::Awake();
  SetState(AvatarMark::None);
  ClearTrail();
}

void PlayerAvatar::SetState(AvatarMark state) {
  _state = state;
  auto* icon = stateIcon.get();
  // The state is already stored, so it holds even without an icon.
  if (!icon) return;
  icon->Owner()->SetActive(state != AvatarMark::None);
  if (state == AvatarMark::None) return;
  bool positive = state == AvatarMark::Positive;
  icon->sprite = positive ? positiveIcon : negativeIcon;
  icon->color = positive ? positiveColor : negativeColor;
}

void PlayerAvatar::SetName(const std::string& name) {
  if (auto* text = username.get()) text->SetText(ShortName(name));
}

void PlayerAvatar::AddTrailPoint(bool positive) {
  auto* panel = trail.get();
  if (!panel || !trailPointTemplate.build) return;
  host::GameObject* point = host::Instantiate(trailPointTemplate, panel);
  if (auto* image = point->GetComponent<host::Image>()) {
    // Without a sprite for this result the template's own stays, and only the colour tells right
    // from wrong.
    if (auto& sprite = positive ? pointRightSprite : pointWrongSprite) image->sprite = sprite;
    image->color = positive ? pointRightColor : pointWrongColor;
  }
  points_.push_back(positive);
}

void PlayerAvatar::ClearTrail() {
  SceneHelpers::ClearChildren(trail.get());
  points_.clear();
}

void PlayerAvatar::ShowTrail() {
  if (auto* panel = trail.get()) panel->Transform().localScale = {1, 1, 1};
}

void PlayerAvatar::HideTrail() {
  if (auto* panel = trail.get()) panel->Transform().localScale = {0, 0, 0};
}

void PlayerAvatar::SetHighlight(bool highlight) {
  if (auto* image = playerHighlight.get()) image->Owner()->SetActive(highlight);
}

}  // namespace vornix
