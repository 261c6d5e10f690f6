// SPDX-License-Identifier: MIT
#pragma once
// The member of Tools that reads JSON: a record from JSON text, by the same rules as the
// backend's answers (keys matched without regard to case, unknown keys ignored).
#include <string_view>

#include "core/formats/json/json_record.h"

namespace vornix::Tools {

// Malformed text or a value of the wrong type raises formats::FormatError.
template <formats::Record T>
T JSON(std::string_view jsonText) {
  return json::Read<T>(jsonText);
}

}  // namespace vornix::Tools
