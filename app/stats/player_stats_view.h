// SPDX-License-Identifier: MIT
#pragma once
// The stats screen's content: the figures in their tiles and a bar per top-level category, the
// share of right answers, drawn from a PlayerStats. It computes nothing itself.
#include <string>
#include <vector>

#include "app/stats/player_stats.h"
#include "host/scene/game_object.h"
#include "host/scene/graphics.h"

namespace brainory {

// One category's row: its name, a bar filled to the share of right answers, and "right/rounds".
class StatsBar : public host::Component {
 public:
  host::Ref<host::Text> name;
  host::Ref<host::GameObject> fill;  // stretched from the track's left edge to the share
  host::Ref<host::Text> value;

  void Set(const CategoryStats& category);
};

class PlayerStatsView : public host::Component {
 public:
  host::Ref<host::Text> games;
  host::Ref<host::Text> wonLost;
  host::Ref<host::Text> score;
  host::Ref<host::Text> stars;
  host::Ref<host::Text> time;
  host::Ref<host::Text> streak;
  host::Ref<host::Text> right;   // the heading over the bars: right answers overall
  host::Ref<host::Text> inputs;  // games per input
  host::Ref<host::Text> modes;   // games per mode
  // The rows' parent, which shares its height between them, and the row it makes them from.
  host::Ref<host::GameObject> bars;
  host::Prefab barTemplate;

  void Show(const PlayerStats& stats);

  // "45 210": thousands apart.
  static std::string Number(std::int64_t n);
  // "1 ч 5 мин", "12 мин", "40 с" (in the interface language).
  static std::string Duration(host::TimeSpan span);
};

}  // namespace brainory
