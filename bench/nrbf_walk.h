// SPDX-License-Identifier: MIT
#pragma once
// The floor of reading a binary object stream: every record decoded in turn, lengths and
// member types followed, strings and arrays stepped over, and nothing built. Only the class
// descriptions are kept, since a class's later objects are read by them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "core/formats/nrbf/input.h"

namespace bench_walk {

// Steps through a stream with one forward cursor, in_, which every method advances. Records reads
// the header and calls Record until the end marker; Record handles one record and goes through
// Members or Elements back into itself for nested ones. Two things outlive a record: classes_,
// which lets a later object be read without its description, and nulls_, by which a run of nulls
// tells Elements how many slots it filled. Input of an unexpected shape ends in an exception.
class Walk {
 public:
  // Returns the number of records walked.
  static std::size_t Run(std::span<const std::uint8_t> bytes) { return Walk(bytes).Records(); }

 private:
  using RecordType = vornix::nrbf::wire::RecordType;
  using BinaryType = vornix::nrbf::wire::BinaryType;
  using PrimitiveType = vornix::nrbf::wire::PrimitiveType;
  struct Member {
    BinaryType binary;
    PrimitiveType primitive;
  };

  explicit Walk(std::span<const std::uint8_t> bytes) : in_(bytes, mended_) {}

  std::size_t Records() {
    // The header is consumed here and not counted; the end marker is. A header, one object holding
    // an inline string, and the end give 3.
    if (in_.U8() != 0) throw std::runtime_error("not a stream");
    in_.Skip(16);
    while (Record(in_.U8())) {
    }
    return records_;
  }

  // False at the stream's end.
  bool Record(std::uint8_t t) {
    records_++;
    switch (static_cast<RecordType>(t)) {
      case RecordType::MessageEnd: return false;
      case RecordType::BinaryLibrary:
        in_.I32();
        in_.RawText();
        return true;
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes: {
        std::int32_t id = in_.I32();
        in_.RawText();
        std::int32_t count = in_.I32();
        std::vector<Member> members(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; i++) in_.RawText();
        // The type bytes of all members come first, then the extra details of those that have any,
        // so these two loops cannot be merged. For an int and a string member the order is two
        // type bytes, then one primitive code.
        for (auto& m : members) m.binary = static_cast<BinaryType>(in_.U8());
        for (auto& m : members) Extra(m);
        // A library id follows only here; system classes carry none.
        if (static_cast<RecordType>(t) == RecordType::ClassWithMembersAndTypes) in_.I32();
        // Map values stay put while nested records add classes.
        auto& kept = classes_[id] = std::move(members);
        // The class is already in the map at this point, because an object nested among the values
        // may refer back to it by id.
        Members(kept);
        return true;
      }
      case RecordType::ClassWithId: {
        // The object's own id, not needed; the next number is the one looked up, and at() throws
        // if no class was kept under it.
        in_.I32();
        Members(classes_.at(in_.I32()));  // the writer names the object that described the class
        return true;
      }
      case RecordType::BinaryObjectString:
        in_.I32();
        in_.RawText();
        return true;
      case RecordType::MemberReference: in_.I32(); return true;
      case RecordType::ObjectNull: return true;
      case RecordType::ObjectNullMultiple256: nulls_ = in_.U8(); return true;
      case RecordType::ObjectNullMultiple: nulls_ = in_.I32(); return true;
      case RecordType::MemberPrimitiveTyped: {
        auto p = in_.PrimitiveCode();
        in_.PrimitiveValue(p, in_.pos());
        return true;
      }
      case RecordType::ArraySinglePrimitive: {
        in_.I32();
        std::int32_t length = in_.I32();
        Primitives(in_.PrimitiveCode(), length);
        return true;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        in_.I32();
        Elements(in_.I32());
        return true;
      case RecordType::BinaryArray: {
        in_.I32();
        in_.U8();
        in_.I32();
        // A single length is read, which fits an array of rank 1 without lower bounds.
        std::int32_t length = in_.I32();
        Member element{static_cast<BinaryType>(in_.U8()), PrimitiveType::None};
        Extra(element);
        // Primitive elements lie packed without record bytes; other elements are records of their
        // own.
        if (element.binary == BinaryType::Primitive) {
          Primitives(element.primitive, length);
        } else {
          Elements(length);
        }
        return true;
      }
      // The length of an unknown record cannot be told, so there is no way to step over it and go
      // on.
      default: throw std::runtime_error("unexpected record");
    }
  }

  // Reads what follows a type byte, which differs by type: missing or adding one field here would
  // shift every later read.
  void Extra(Member& m) {
    switch (m.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: m.primitive = in_.PrimitiveCode(); break;
      case BinaryType::SystemClass: in_.RawText(); break;
      case BinaryType::Class:
        in_.RawText();
        in_.I32();
        break;
      default: break;
    }
  }

  void Members(const std::vector<Member>& members) {
    for (const auto& m : members) {
      // Primitive values are stored bare, with no record type in front, so the kept description is
      // the only guide to their size.
      if (m.binary == BinaryType::Primitive) {
        in_.PrimitiveValue(m.primitive, in_.pos());
      } else {
        Record(in_.U8());
      }
    }
  }

  void Elements(std::int32_t length) {
    for (std::int32_t filled = 0; filled < length;) {
      // Reset before each record, since only the null runs set it. With length 5, a string, a run
      // of 3 nulls and a reference bring filled to 1, 4 and 5.
      nulls_ = 1;
      Record(in_.U8());
      filled += nulls_;
    }
  }

  void Primitives(PrimitiveType p, std::int32_t length) {
    int width = vornix::nrbf::wire::FixedSize(p);
    if (width > 0) {
      // Both factors are widened before multiplying: 600,000,000 elements of 8 bytes would
      // overflow 32 bits. Types without a fixed size fall through to the loop below.
      in_.Need(static_cast<std::size_t>(length) * static_cast<std::size_t>(width));
      in_.Skip(static_cast<std::size_t>(length) * static_cast<std::size_t>(width));
      return;
    }
    for (std::int32_t i = 0; i < length; i++) in_.PrimitiveValue(p, in_.pos());
  }

  // Declared before in_, whose constructor is handed it: members are built in order of
  // declaration.
  std::deque<std::string> mended_;
  vornix::nrbf::detail::Input in_;
  std::unordered_map<std::int32_t, std::vector<Member>> classes_;
  std::size_t records_ = 0;
  std::int32_t nulls_ = 1;
};

}  // namespace bench_walk
