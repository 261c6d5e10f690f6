// SPDX-License-Identifier: MIT
#pragma once
// Random choices, shuffles, joins and set operations the game draws on.
//
// Two random sources, and which operation uses which is part of the contract:
// ShuffleList, Shuffle and TakeRandom use the shared source (host::Random), so seeding it
// makes them repeatable; RandomShuffledInt, TakeRandomElements and TakeRandomRange use a
// private clock-seeded source made for each call.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/random.h"

namespace vornix {

// A namespace rather than a class so that its format-bound members (tools_formats.h) can live
// in their own header.
namespace Tools {

// 0 .. count-1 ascending; a negative count logs the range failure and yields nothing.
std::vector<int> IntRange(int count);

// A uniformly random permutation of 0 .. count-1 from a private source; empty for count <= 0.
std::vector<int> RandomShuffledInt(int count);

// The elements in random order (shared source). The input list is emptied.
template <class T>
std::vector<T> ShuffleList(std::vector<T>& inputList) {
  std::vector<T> result;
  result.reserve(inputList.size());
  while (!inputList.empty()) {
    int i = host::Random::Range(0, static_cast<int>(inputList.size()));
    result.push_back(std::move(inputList[static_cast<std::size_t>(i)]));
    inputList.erase(inputList.begin() + i);
  }
  return result;
}

template <class T>
std::vector<T> Shuffle(std::vector<T>& inputList) {
  return ShuffleList(inputList);
}

// min(n, size) elements at distinct positions of the input, in random order. Positions are
// unique, not values: an element held twice may come back twice. The input is unchanged.
template <class T>
std::vector<T> TakeRandomElements(const std::vector<T>& inputList, int returnItemsCount) {
  std::vector<T> result;
  if (returnItemsCount <= 0) return result;
  auto order = RandomShuffledInt(static_cast<int>(inputList.size()));
  std::size_t n = std::min(order.size(), static_cast<std::size_t>(returnItemsCount));
  result.reserve(n);
  for (std::size_t i = 0; i < n; i++) result.push_back(inputList[static_cast<std::size_t>(order[i])]);
  return result;
}

template <class T>
std::vector<T> TakeRandomRange(const std::vector<T>& inputList, int returnItemsCount) {
  return TakeRandomElements(inputList, returnItemsCount);
}

// One element from the shared source; the input must not be empty.
template <class T>
const T& TakeRandom(const std::vector<T>& inputList) {
  if (inputList.empty()) throw std::invalid_argument("Tools.TakeRandom: the sequence contains no elements");
  return inputList[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(inputList.size())))];
}

// The distinct elements, each at its first occurrence, in input order.
template <class T, class Eq = std::equal_to<T>>
std::vector<T> UniqueItems(const std::vector<T>& inputList, Eq comparer = Eq()) {
  std::vector<T> result;
  for (const auto& item : inputList) {
    bool seen = false;
    for (const auto& kept : result) {
      if (comparer(kept, item)) {
        seen = true;
        break;
      }
    }
    if (!seen) result.push_back(item);
  }
  return result;
}

// The distinct elements of first other than second.
template <class T>
std::vector<T> Except(const std::vector<T>& first, const T& second) {
  std::vector<T> result;
  for (const auto& item : UniqueItems(first))
    if (!(item == second)) result.push_back(item);
  return result;
}

// first followed by second; first is not changed.
template <class T>
std::vector<T> Push(const std::vector<T>& first, const T& second) {
  std::vector<T> result(first);
  result.push_back(second);
  return result;
}

std::string JoinStr(const std::vector<std::string>& first, std::string_view separator);
// Characters are UTF-16 code units, as the letter board keeps them.
std::string JoinStr(const std::vector<char16_t>& first, std::string_view separator);

// Every backslash removed; nothing else is unescaped.
std::string RemoveShashes(std::string_view text);

}  // namespace Tools

class FileSizeExtension {
 public:
  // "1.5 KB": at most two decimals, trailing zeros dropped, halves away from zero, the
  // invariant decimal point.
  static std::string ToHumanizedSize(long long size);
};

// The "0.##" number form: halves away from zero on the value's 15 significant decimal digits.
std::string FormatUpToTwoDecimals(double value);

}  // namespace vornix
