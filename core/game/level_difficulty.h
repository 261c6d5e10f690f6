// SPDX-License-Identifier: MIT
#pragma once
// Which questions a level draws: the first levels of a category mostly easy ones, the last ones
// mostly hard ones, the middle levels the category's own mix. Every question keeps a chance at
// every level, so a category with few easy questions still fills its first games.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/content/question.h"

namespace vornix::game {

// Levels 0 .. kLevelCount - 1 of every category.
constexpr int kLevelCount = 12;

// How strongly a question of this difficulty (1 easy, 2 medium, 3 hard; anything else counts
// as medium) is drawn at this level (0 the first; levels outside the range count as the
// nearest end). Always positive.
double DifficultyWeight(int levelIndex, int difficulty);

// min(count, weights.size()) distinct indexes, each draw taking one of the indexes left with a
// chance in proportion to its weight, returned in random order. uniform gives numbers in
// [0, 1).
std::vector<std::size_t> DrawWeighted(const std::vector<double>& weights, int count,
                                      const std::function<double()>& uniform);

// The questions of one game at this level: count of them (all when there are fewer), each at
// most once, in random order, drawn by DifficultyWeight from a private clock-seeded source.
std::vector<std::shared_ptr<Question>> DrawForLevel(const std::vector<std::shared_ptr<Question>>& questions,
                                                    int levelIndex, int count);

}  // namespace vornix::game
