// SPDX-License-Identifier: MIT
#include "core/formats/nrbf/equal_records.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "core/formats/nrbf/hash.h"
#include "core/formats/nrbf/record_walk.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace vornix::nrbf::detail {
namespace {

// Adds the values of a record found at `base` in the shareable one; false when it holds a
// reference or a member outside itself. Members that are not stored keep their defaults in
// every record read, so they never tell two apart.
template <class Value>
bool Flatten(const TypeInfo& record, const void* object, std::size_t base, std::size_t outer, std::vector<Value>& out, int depth,
             bool& valueRecords) {
  if (depth > 16) return false;  // deeper than records of ours nest: not worth sharing
  StoredMembers sink;
  record.visit(const_cast<void*>(object), sink);
  auto begin = reinterpret_cast<std::uintptr_t>(object);
  for (const auto& p : sink.members) {
    Kind k = p.type->kind;
    if (k == Kind::Pointer || k == Kind::List) return false;
    auto at = reinterpret_cast<std::uintptr_t>(p.field);
    if (at < begin || at - begin + p.type->size > record.size) return false;
    std::size_t offset = base + (at - begin);
    if (offset + p.type->size > outer) return false;
    if (k == Kind::Record) {
      valueRecords = true;
      if (!Flatten(*p.type, p.field, offset, outer, out, depth + 1, valueRecords)) return false;
    } else {
      out.push_back({p.type, offset});
    }
  }
  return true;
}

void Put(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }

// A value as the stream holds it: its bits (floats too, so -0 and each NaN stay apart), a
// date-time with its kind, a text by its length and bytes.
void EncodeValue(std::string& out, const TypeInfo& type, const void* v) {
  switch (type.kind) {
    case Kind::String: {
      const auto& s = *static_cast<const std::string*>(v);
      auto n = static_cast<std::uint64_t>(s.size());
      Put(out, &n, sizeof n);
      out += s;
      return;
    }
    case Kind::DateTime: {
      const auto& d = *static_cast<const host::DateTime*>(v);
      std::int64_t ticks = d.Ticks();
      Put(out, &ticks, sizeof ticks);
      out += static_cast<char>(static_cast<int>(d.Kind()) * 2 + (d.IsAmbiguousDaylightSavingTime() ? 1 : 0));
      return;
    }
    case Kind::TimeSpan: {
      std::int64_t ticks = static_cast<const host::TimeSpan*>(v)->Ticks();
      Put(out, &ticks, sizeof ticks);
      return;
    }
    case Kind::Guid: {
      const auto& bytes = static_cast<const host::Guid*>(v)->Bytes();
      Put(out, bytes.data(), bytes.size());
      return;
    }
    case Kind::Optional: {
      const void* held = type.optionalValue(const_cast<void*>(v));
      out += held ? '\1' : '\0';
      if (held) EncodeValue(out, *type.element, held);
      return;
    }
    case Kind::Enum: Put(out, v, type.element->size); return;
    default: Put(out, v, type.size); return;  // integers, floats, bool, char
  }
}

}  // namespace

const EqualRecords::Layout& EqualRecords::LayoutOf(const TypeInfo& record) {
  for (const auto& l : layouts_)
    if (l->record == &record) return *l;
  auto layout = std::make_unique<Layout>();
  layout->record = &record;
  layout->shareable = record.kind == Kind::Record && !record.valueType &&
                      Flatten(record, record.defaultValue(), 0, record.size, layout->values, 0, layout->valueRecords);
  return *layouts_.emplace_back(std::move(layout));
}

void EqualRecords::Encode(const Layout& layout, const void* object) {
  scratch_.clear();
  for (const auto& v : layout.values) EncodeValue(scratch_, *v.type, static_cast<const char*>(object) + v.offset);
}

std::uint16_t EqualRecords::LayoutNumber(const Layout& layout) const {
  for (std::size_t i = 0; i < layouts_.size(); i++)
    if (layouts_[i].get() == &layout) return static_cast<std::uint16_t>(i + 1);
  return 0;
}

std::uint32_t EqualRecords::Find(const TypeInfo& record, const void* object, std::uint32_t token) {
  const Layout& layout = LayoutOf(record);
  std::uint16_t number = LayoutNumber(layout);
  Encode(layout, object);
  // Records of very long values, and past what the table can point into, stay apart.
  if (scratch_.size() > kMaxKept || kept_.size() + scratch_.size() > 0xFFFFFFFFu || number == 0) return kNew;
  std::uint64_t hash = HashBytes(scratch_) ^ number;
  if ((count_ + 1) * 2 > entries_.size()) Grow();
  std::size_t mask = entries_.size() - 1;
  auto low = static_cast<std::uint32_t>(hash);
  for (std::size_t i = (hash >> 32 ^ hash) & mask;; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (!e.layout) {
      e = {low, static_cast<std::uint32_t>(kept_.size()), token, static_cast<std::uint16_t>(scratch_.size()), number};
      kept_ += scratch_;
      count_++;
      return kNew;
    }
    if (e.hash == low && e.layout == number && e.size == scratch_.size() &&
        std::memcmp(kept_.data() + e.at, scratch_.data(), scratch_.size()) == 0)
      return e.token;
  }
}

namespace {

class Sharer {
 public:
  void Walk(const TypeInfo& type, void* value) {
    ForEachRecordIn(type, value, [this](const TypeInfo& t, void* v) {
      if (t.kind == Kind::Record) return WalkRecord(t, v);
      void* target = t.pointerGet(v);
      if (!target) return;
      const TypeInfo& record = *t.element;
      if (equal_.Shareable(record)) {
        auto token = static_cast<std::uint32_t>(holders_.size());
        std::uint32_t same = equal_.Find(record, target, token);
        if (same == EqualRecords::kNew) {
          holders_.push_back(v);
        } else {
          t.pointerCopy(v, holders_[same]);
        }
        return;
      }
      if (walked_.insert(target).second) WalkRecord(record, target);
    });
  }

 private:
  // Bound records nest no deeper than the reader allows, so this recursion is bounded too.
  void WalkRecord(const TypeInfo& record, void* object) {
    StoredMembers sink;
    record.visit(object, sink);
    for (const auto& m : sink.members) Walk(*m.type, m.field);
  }

  EqualRecords equal_;
  std::vector<void*> holders_;  // by token: the holder of the first record of each value
  std::unordered_set<const void*> walked_;
};

}  // namespace

void ShareEqualRecords(const TypeInfo& rootType, void* root) { Sharer().Walk(rootType, root); }

void EqualRecords::Grow() {
  // Entries move in the order they sit, each to the first free place from its hash on; the
  // hash's high half is gone, so an entry is placed again by where its values' hash leads.
  std::vector<Entry> old(std::max<std::size_t>(64, entries_.size() * 2));
  old.swap(entries_);
  std::size_t mask = entries_.size() - 1;
  for (const Entry& e : old) {
    if (!e.layout) continue;
    std::uint64_t hash = HashBytes(std::string_view(kept_.data() + e.at, e.size)) ^ e.layout;
    std::size_t i = (hash >> 32 ^ hash) & mask;
    while (entries_[i].layout) i = (i + 1) & mask;
    entries_[i] = e;
  }
}

}  // namespace vornix::nrbf::detail
