// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>
#include <string>

#include "core/formats/record.h"

namespace vornix::formats {

// Carries a format failure's message as a std::runtime_error; CipherError derives from it, so one
// handler catches both.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vornix::formats
