// SPDX-License-Identifier: MIT
#include "core/screens/list_cells.h"

namespace vornix::screens {

// Writes texts and star sprites into list cells, skipping elements that are not set. Both
// LevelCell::Set overloads finish in SetStars, so each call redraws the star row.
void CategoryCell::SetTitle(const std::string& text) {
  if (auto* t = title.get()) t->SetText(text);
}

void RichCategoryCell::SetTitle(const std::string& text) {
  if (auto* t = title.get()) t->SetText(text);
}

void LevelCell::Set(const std::string& titleNumber, int starsCountIn3, const std::string& subtitleText) {
  if (!titleNumber.empty())
    if (auto* t = title.get()) t->SetText(titleNumber);
  if (!subtitleText.empty())
    if (auto* t = subtitle.get()) t->SetText(subtitleText);
  SetStars(starsCountIn3);
}

void LevelCell::Set(int titleNumber, int starCountIn3) {
  if (auto* t = title.get()) t->SetText(std::to_string(titleNumber));
  SetStars(starCountIn3);
}

void LevelCell::SetStars(int count) {
  // Every star is assigned, so a lower count also clears earlier ones: count 2 of three gives
  // active, active, inactive.
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (auto* star = stars[i].get()) star->sprite = static_cast<int>(i) < count ? star_active : star_inactive;
}

}  // namespace vornix::screens
