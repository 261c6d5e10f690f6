// SPDX-License-Identifier: MIT
#pragma once
// Records that hold no references (no pointers and no lists, neither themselves nor in the
// value records they hold in place) are interchangeable once read when their members are
// equal, so a reader asked to share equal records keeps one object for all of them. Internal
// to the reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/nrbf/type_info.h"

namespace vornix::nrbf::detail {

class EqualRecords {
 public:
  static constexpr std::uint32_t kNew = 0xFFFFFFFFu;

  // Whether records of the type hold no references; learned once per type.
  bool Shareable(const TypeInfo& record) { return LayoutOf(record).shareable; }
  // Whether a shareable record holds value records in place (whose classes in a stream may
  // leave some of their fields out).
  bool HoldsValueRecords(const TypeInfo& record) { return LayoutOf(record).valueRecords; }

  // The token of an earlier record of the type whose members equal the object's; or kNew, and
  // then the object's values are remembered under the token.
  std::uint32_t Find(const TypeInfo& record, const void* object, std::uint32_t token);

 private:
  // A shareable type's stored members down to their values, the members of its value records
  // in place of them, by their offsets in the record.
  struct Value {
    const TypeInfo* type;
    std::size_t offset;
  };
  struct Layout {
    const TypeInfo* record;
    bool shareable;
    bool valueRecords = false;
    std::vector<Value> values;
  };
  // A record's values are kept as bytes side by side, so that a record met again is compared
  // with them there and not with the first record, wherever in a long history that lies.
  // Sixteen bytes, so that the table of a long history's answers stays in the nearest caches.
  struct Entry {
    std::uint32_t hash = 0;     // its low half
    std::uint32_t at = 0;       // its values in kept_
    std::uint32_t token = 0;
    std::uint16_t size = 0;
    std::uint16_t layout = 0;   // in layouts_, from 1; 0: a free entry
  };
  static constexpr std::size_t kMaxKept = 0xFFFF;  // bytes of a record's values that are kept
  const Layout& LayoutOf(const TypeInfo& record);
  std::uint16_t LayoutNumber(const Layout& layout) const;
  void Encode(const Layout& layout, const void* object);
  void Grow();

  std::vector<Entry> entries_;
  std::size_t count_ = 0;
  std::vector<std::unique_ptr<Layout>> layouts_;
  std::string kept_;     // the values of the records remembered
  std::string scratch_;  // the values of the record looked up
};

// Gives every holder of a shareable record reachable from the root the first one met of equal
// value: what a reader asked to share equal records does after binding in another way.
void ShareEqualRecords(const TypeInfo& rootType, void* root);

}  // namespace vornix::nrbf::detail
