// SPDX-License-Identifier: MIT
#include "app/stats/player_stats_view.h"

#include <cmath>

#include "core/services/language.h"

namespace brainory {

void StatsBar::Set(const CategoryStats& category) {
  if (name) name->SetText(category.name);
  if (value) value->SetText(category.rounds > 0 ? std::to_string(category.right) + "/" + std::to_string(category.rounds) : "—");
  if (auto* bar = fill.get()) {
    float share = PlayerStats::Share(category.right, category.rounds);
    bar->SetActive(share > 0);
    bar->Transform().anchorMax.x = share;
  }
}

std::string PlayerStatsView::Number(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

std::string PlayerStatsView::Duration(host::TimeSpan span) {
  auto seconds = static_cast<std::int64_t>(std::floor(span.TotalSeconds()));
  using vornix::Tr;
  if (seconds < 60) return Tr("stats.seconds", std::max<std::int64_t>(seconds, 0));
  std::int64_t minutes = seconds / 60, hours = minutes / 60;
  if (hours == 0) return Tr("stats.minutes", minutes);
  return Tr("stats.hours", hours, minutes % 60);
}

void PlayerStatsView::Show(const PlayerStats& s) {
  auto set = [](const host::Ref<host::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
  };
  set(games, Number(s.games));
  set(wonLost, Number(s.won) + " / " + Number(s.lost));
  set(score, Number(s.score));
  using vornix::Tr;
  set(stars, Tr("stats.stars.value", Number(s.stars), Number(s.starsPossible)));
  set(time, Duration(s.timePlayed));
  set(streak, Tr("stats.streak.value", Number(s.bestStreak)));
  if (s.rounds > 0)
    set(right, Tr("stats.right", Number(s.right), Number(s.rounds), std::lround(100.0 * s.right / s.rounds)));
  else
    set(right, Tr("stats.no_rounds"));
  set(inputs, Tr("stats.inputs", Number(s.gamesByInput[0]), Number(s.gamesByInput[2]), Number(s.gamesByInput[1])));
  set(modes, Tr("stats.modes", Number(s.gamesByMode[0]), Number(s.gamesByMode[1]), Number(s.gamesByMode[2])));

  auto* parent = bars.get();
  if (!parent) return;
  std::vector<StatsBar*> rows;
  for (host::GameObject* child : parent->Children())
    if (auto* row = child->GetComponent<StatsBar>()) rows.push_back(row);
  while (rows.size() < s.categories.size()) {
    host::GameObject* made = host::Instantiate(barTemplate, parent);
    auto* row = made ? made->GetComponent<StatsBar>() : nullptr;
    if (!row) return;
    rows.push_back(row);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    bool used = i < s.categories.size();
    rows[i]->Owner()->SetActive(used);
    if (used) rows[i]->Set(s.categories[i]);
  }
}

}  // namespace brainory
