// SPDX-License-Identifier: MIT
#include "core/game/level_difficulty.h"

#include <algorithm>
#include <array>

#include "host/base/random.h"

namespace vornix::game {
namespace {

// Weights of easy, medium and hard questions at the first level, at the middle of the range
// and at the last level; levels between take a straight line between the two nearest. On a
// pool with as many questions of each difficulty the first level draws about 70 % easy, the
// last about 60 % hard, the middle one a third of each.
constexpr std::array<double, 3> kFirst = {14, 5, 1};
constexpr std::array<double, 3> kMiddle = {1, 1, 1};
constexpr std::array<double, 3> kLast = {1, 3, 6};

}  // namespace

double DifficultyWeight(int levelIndex, int difficulty) {
  int column = difficulty >= 1 && difficulty <= 3 ? difficulty - 1 : 1;
  double t = static_cast<double>(std::clamp(levelIndex, 0, kLevelCount - 1)) / (kLevelCount - 1);
  if (t <= 0.5) return kFirst[column] + (kMiddle[column] - kFirst[column]) * (t / 0.5);
  return kMiddle[column] + (kLast[column] - kMiddle[column]) * ((t - 0.5) / 0.5);
}

std::vector<std::size_t> DrawWeighted(const std::vector<double>& weights, int count,
                                      const std::function<double()>& uniform) {
  std::vector<std::size_t> left(weights.size());
  for (std::size_t i = 0; i < left.size(); i++) left[i] = i;
  std::vector<std::size_t> drawn;
  std::size_t n = std::min(left.size(), static_cast<std::size_t>(std::max(count, 0)));
  while (drawn.size() < n) {
    double total = 0;
    for (auto i : left) total += weights[i];
    double target = uniform() * total;
    std::size_t pick = left.size() - 1;  // rounding can leave target at the very end
    for (std::size_t k = 0; k < left.size(); k++) {
      target -= weights[left[k]];
      if (target < 0) {
        pick = k;
        break;
      }
    }
    drawn.push_back(left[pick]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // Heavier questions tend to be drawn first; the game must not meet them first.
  for (std::size_t i = drawn.size(); i > 1; i--)
    std::swap(drawn[i - 1], drawn[static_cast<std::size_t>(uniform() * static_cast<double>(i))]);
  return drawn;
}

std::vector<std::shared_ptr<Question>> DrawForLevel(const std::vector<std::shared_ptr<Question>>& questions,
                                                    int levelIndex, int count) {
  std::vector<double> weights;
  weights.reserve(questions.size());
  for (auto& q : questions) weights.push_back(DifficultyWeight(levelIndex, q->difficult));
  host::PrivateRandom random;
  constexpr int kSteps = 1 << 30;
  auto uniform = [&] { return static_cast<double>(random.Next(kSteps)) / kSteps; };
  std::vector<std::shared_ptr<Question>> chosen;
  for (auto i : DrawWeighted(weights, count, uniform)) chosen.push_back(questions[i]);
  return chosen;
}

}  // namespace vornix::game
