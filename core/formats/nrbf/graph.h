// SPDX-License-Identifier: MIT
#pragma once
// A parsed stream before it is bound to records: objects with their ids, class metadata and
// member values, references not yet followed. Internal to the reader.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/nrbf/wire.h"

namespace vornix::nrbf::detail {

// Offsets and indexes are 32-bit: the reader refuses inputs of 4 GiB and more.
struct Value {
  enum class Tag : std::uint8_t { Null, NullRun, Primitive, Reference, Object };
  Tag tag = Tag::Null;
  wire::PrimitiveType primitive = wire::PrimitiveType::None;
  // Reference: the object id referred to; NullRun: how many nulls; Object: index of an object
  // written in place.
  std::uint32_t word = 0;
  std::uint64_t bits = 0;     // Primitive: the value's little-endian bits (a char as its code unit)
  std::uint32_t offset = 0;  // where the value starts in the input

  std::int32_t id() const { return static_cast<std::int32_t>(word); }
  std::uint32_t count() const { return word; }
  std::uint32_t object() const { return word; }
};

struct MemberInfo {
  std::string_view name;
  wire::BinaryType binary = wire::BinaryType::Primitive;
  wire::PrimitiveType primitive = wire::PrimitiveType::None;
  std::string_view className;
  std::int32_t libraryId = 0;
};

struct ClassMeta {
  std::string_view name;
  bool system = false;  // a SystemClass record: no library
  std::int32_t libraryId = 0;
  std::vector<MemberInfo> members;

  int Find(std::string_view member) const {
    for (std::size_t i = 0; i < members.size(); i++)
      if (members[i].name == member) return static_cast<int>(i);
    return -1;
  }
};

struct Object {
  enum class Kind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray };
  Kind kind = Kind::Class;
  wire::RecordType record = wire::RecordType::ClassWithMembersAndTypes;
  wire::PrimitiveType elementPrimitive = wire::PrimitiveType::None;  // PrimitiveArray
  std::int32_t id = 0;
  std::uint32_t offset = 0;
  std::uint32_t meta = 0;        // Class
  std::uint32_t firstValue = 0;  // Class members, ObjectArray elements
  std::uint32_t valueCount = 0;
  std::int32_t length = 0;       // arrays
  std::uint32_t data = 0;        // PrimitiveArray: offset of the raw elements (index into chars for Char)
  std::string_view text;         // String
};

// Object ids as written: dense small positive ids in a table, the rest in a map.
class IdTable {
 public:
  explicit IdTable(std::size_t denseLimit) : denseLimit_(denseLimit) {}
  // False when the id is taken.
  bool Insert(std::int32_t id, std::uint32_t object) {
    if (id > 0 && static_cast<std::size_t>(id) <= denseLimit_) {
      auto i = static_cast<std::size_t>(id);
      if (dense_.size() <= i) dense_.resize(i + 1, 0);
      if (dense_[i]) return false;
      dense_[i] = object + 1;
      return true;
    }
    return sparse_.emplace(id, object).second;
  }
  // The object's index, or -1.
  std::int64_t Find(std::int32_t id) const {
    if (id > 0 && static_cast<std::size_t>(id) <= denseLimit_) {
      auto i = static_cast<std::size_t>(id);
      return i < dense_.size() && dense_[i] ? static_cast<std::int64_t>(dense_[i]) - 1 : -1;
    }
    auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : static_cast<std::int64_t>(it->second);
  }

 private:
  std::size_t denseLimit_;
  std::vector<std::uint32_t> dense_;
  std::map<std::int32_t, std::uint32_t> sparse_;
};

struct Graph {
  explicit Graph(std::span<const std::uint8_t> in) : input(in), ids(in.size() + 64) {}

  std::span<const std::uint8_t> input;
  std::size_t end = 0;  // bytes up to and including MessageEnd
  std::int32_t rootId = 0;
  std::vector<Object> objects;
  std::vector<Value> values;
  std::vector<ClassMeta> metas;
  std::map<std::int32_t, std::string_view> libraries;
  IdTable ids;
  std::deque<std::string> repairedText;  // strings whose UTF-8 was mended
  std::vector<char16_t> chars;           // elements of Char arrays
};

// Parses one stream from the front of the input; throws FormatError.
void Parse(Graph& graph);

[[noreturn]] void Fail(const std::string& what, std::size_t offset);
// A name from the stream, made safe to put in a message (and quoted).
std::string Printable(std::string_view text);
std::string Quote(std::string_view text);

}  // namespace vornix::nrbf::detail
