// SPDX-License-Identifier: MIT
#pragma once
// A setting that a reload may change while other threads read it. Each read stands alone (a
// plain load on common machines), so a reader may see one value of a group old and another
// new; a value that must never exceed another is stored in an order that keeps it so.
#include <atomic>

namespace brainory::servers {

template <class T>
class Tunable {
 public:
  Tunable(T value = T{}) : value_(value) {}
  Tunable(const Tunable& other) : value_(T(other)) {}
  Tunable& operator=(const Tunable& other) { return *this = T(other); }
  Tunable& operator=(T value) {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }
  operator T() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

}  // namespace brainory::servers
