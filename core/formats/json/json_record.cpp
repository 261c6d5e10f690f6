// SPDX-License-Identifier: MIT
#include "core/formats/json/json_record.h"

namespace vornix::json {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const char* KindOf(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a fractional number";
    default: return "an unknown value";
  }
}

}  // namespace

nlohmann::json Parse(std::string_view text) {
  // The callback sees every nesting level before it is built, so a deep document is refused
  // before it can exhaust the stack of the recursive parts of the library.
  auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) throw formats::FormatError("JSON nested too deeply");
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), guard);
  } catch (const nlohmann::json::exception& e) {
    throw formats::FormatError(std::string("malformed JSON: ") + e.what());
  }
}

namespace detail {

void Path::Fail(const std::string& what) const {
  throw formats::FormatError("JSON member '" + (text_.empty() ? std::string("(top)") : text_) + "': " + what);
}

void Path::WrongType(std::string_view expected, const nlohmann::json& got) const {
  Fail("expected " + std::string(expected) + ", got " + KindOf(got));
}

const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view key) {
  auto exact = object.find(key);
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameIgnoringCase(it.key(), key)) return &*it;
  return nullptr;
}

std::string Dump(const nlohmann::ordered_json& j) {
  // Bad UTF-8 in a field becomes U+FFFD rather than failing the whole body.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace detail

}  // namespace vornix::json
