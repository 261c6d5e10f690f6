// SPDX-License-Identifier: MIT
#pragma once
// Walks over the records a root leads to, as the reader makes them: the stored members of a
// record, and the records a value holds (behind a pointer or in place, through lists).
// Internal to the reader.
#include <string_view>
#include <vector>

#include "core/formats/nrbf/type_info.h"

namespace vornix::nrbf::detail {

// A record's stored members, in order; members that are not stored are left out.
class StoredMembers final : public FieldSink {
 public:
  struct Member {
    const TypeInfo* type;
    void* field;
  };
  std::vector<Member> members;
  void Field(std::string_view, const TypeInfo& type, void* field, unsigned flags) override {
    if (!(flags & formats::NotSerialized)) members.push_back({&type, field});
  }
};

// Calls f(type, value) for each pointer to a record (type of kind Pointer, value its holder)
// and each record held in place (kind Record) that the value is or holds in its lists.
template <class F>
void ForEachRecordIn(const TypeInfo& type, void* value, F&& f) {
  switch (type.kind) {
    case Kind::Pointer:
    case Kind::Record: f(type, value); return;
    case Kind::List: {
      Kind k = type.element->kind;
      if (k != Kind::Pointer && k != Kind::Record && k != Kind::List) return;
      for (std::size_t i = 0, n = type.listSize(value); i < n; i++) ForEachRecordIn(*type.element, type.listAt(value, i), f);
      return;
    }
    default: return;
  }
}

}  // namespace vornix::nrbf::detail
