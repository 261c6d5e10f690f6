// SPDX-License-Identifier: MIT
#include "servers/relay/message_framer.h"

#include <cstring>
#include <map>
#include <vector>

#include "core/formats/nrbf/wire.h"

namespace relay {

namespace wire = vornix::nrbf::wire;

namespace {

using wire::BinaryType;
using wire::PrimitiveType;
using wire::RecordType;

// Measures one serialized message by stepping over it, and answers with its length, a wish for
// more bytes, or a refusal. FrameMessage makes a fresh Scanner, whose Message checks the command
// byte and stream header and then hands records to ObjectRecord; that recurses through Members,
// Elements and Value wherever one record holds another. Reads go through Need, which throws to
// leave any depth at once, and FrameMessage turns the exception into a status. The read position
// and the member types seen so far are shared by the whole walk, so fields must be read in exactly
// their wire order.
constexpr std::uint8_t Code(RecordType t) { return static_cast<std::uint8_t>(t); }
constexpr std::uint8_t Code(BinaryType t) { return static_cast<std::uint8_t>(t); }

// Bounds the recursion from ObjectRecord through Value and back, and so the stack that input can
// use. Top-level records are at depth 0, so depth 32 is still accepted and 33 is refused.
constexpr int kMaxNesting = 32;

struct NeedMore {};
struct Malformed {
  std::string what;
  std::size_t at;
};

// primitive has a meaning only when binary is Primitive or PrimitiveArray; otherwise it stays 0.
struct MemberType {
  std::uint8_t binary;
  std::uint8_t primitive;
};

class Scanner {
 public:
  Scanner(std::span<const std::uint8_t> in, std::size_t maxSize) : in_(in), max_(maxSize) {}

  // Command, header type, two ids and two version numbers take 18 bytes before the loop. If
  // MessageEnd follows at once, at byte 18, the result is 19, since pos_ is already past it.
  std::size_t Message() {
    std::uint8_t command = U8();
    if (!IsMessageCommand(command)) Fail("command byte " + std::to_string(command) + " is not a race message", 0);
    if (U8() != Code(RecordType::SerializedStreamHeader)) Fail("no binary object stream after the command byte", 1);
    Skip(8);  // root and header ids
    if (I32() != 1 || I32() != 0) Fail("unsupported stream version", 10);
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type = U8();
      if (type == Code(RecordType::MessageEnd)) return pos_;
      if (type == Code(RecordType::BinaryLibrary)) {
        Library();
      } else {
        ObjectRecord(type, at, 0);
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what, std::size_t at) { throw Malformed{what, at}; }

  // The limit is tested before the bytes at hand, so an oversized message is refused without
  // waiting for the rest. With max_ 100, a 200-byte string starting at byte 20 fails even if 30
  // bytes have arrived; a 50-byte one throws NeedMore instead. A message of exactly max_ bytes
  // passes.
  void Need(std::size_t n) {
    if (pos_ + n > max_) Fail("message longer than " + std::to_string(max_) + " bytes", pos_);
    if (pos_ + n > in_.size()) throw NeedMore{};
  }
  void Skip(std::size_t n) {
    Need(n);
    pos_ += n;
  }
  std::uint8_t U8() {
    Need(1);
    return in_[pos_++];
  }
  std::int32_t I32() {
    Need(4);
    std::int32_t v;
    std::memcpy(&v, in_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }
  // A count of items that take at least one byte each.
  std::size_t Count(const char* what) {
    std::size_t at = pos_;
    std::int32_t n = I32();
    if (n < 0 || static_cast<std::size_t>(n) > max_) Fail(std::string("impossible ") + what + " " + std::to_string(n), at);
    return static_cast<std::size_t>(n);
  }
  // The length comes in groups of seven bits, lowest first, with the top bit set while more
  // follow: 0xAC 0x02 gives 44 + (2 << 7) = 300.
  void Text() {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; i++) {
      std::uint8_t b = U8();
      // The fifth byte is shifted by 28, which leaves room for three bits. A continuation bit here
      // also exceeds 0x07, so the loop cannot reach a sixth byte.
      if (i == 4 && b > 0x07) Fail("string length does not fit 31 bits", at);
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    Skip(length);
  }
  void Library() {
    I32();
    Text();
  }

  void PrimitiveValue(std::uint8_t code) {
    std::size_t at = pos_;
    auto p = static_cast<PrimitiveType>(code);
    if (int n = wire::FixedSize(p); n > 0) return Skip(static_cast<std::size_t>(n));
    if (p == PrimitiveType::Decimal) return Text();  // written as text
    if (p != PrimitiveType::Char) Fail("primitive type " + std::to_string(code) + " is not a value", at);
    std::uint8_t b = U8();  // a char as UTF-8
    // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two. Four-byte forms
    // are refused because a .NET char is a single UTF-16 unit, and those code points need two.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0) Fail("malformed char", at);
    Skip(static_cast<std::size_t>(extra));
  }

  std::uint8_t MemberTypeCode() {
    std::size_t at = pos_;
    std::uint8_t b = U8();
    if (b > Code(BinaryType::PrimitiveArray)) Fail("invalid member type " + std::to_string(b), at);
    return b;
  }
  // What follows a member type: a primitive code, or the name of a class and its library.
  void AdditionalInfo(MemberType& t) {
    if (t.binary == Code(BinaryType::Primitive) || t.binary == Code(BinaryType::PrimitiveArray)) {
      t.primitive = U8();
    } else if (t.binary == Code(BinaryType::SystemClass)) {
      Text();
    } else if (t.binary == Code(BinaryType::Class)) {
      Text();
      I32();
    }
  }
  std::vector<MemberType> MemberTypes(std::size_t count, bool withLibrary) {
    std::vector<MemberType> types(count);
    for (auto& t : types) t.binary = MemberTypeCode();
    // The stream holds all the type codes first and then all the additional infos, so the two
    // loops cannot be merged.
    for (auto& t : types) AdditionalInfo(t);
    if (withLibrary) I32();
    return types;
  }
  MemberType ElementType() {
    MemberType t{MemberTypeCode(), 0};
    AdditionalInfo(t);
    return t;
  }

  void ClassRecord(std::uint8_t type, int depth) {
    std::size_t at = pos_;
    std::int32_t id = I32();
    // A nested record that reused the id of a class still being read would replace the very vector
    // Members is iterating over.
    if (metas_.count(id)) Fail("object id " + std::to_string(id) + " is used twice", at);
    Text();  // class name
    std::size_t count = Count("member count");
    // Each name takes at least its length byte, so count bytes have really arrived before
    // MemberTypes allocates count entries.
    for (std::size_t i = 0; i < count; i++) Text();
    // Kept before the values are read: the map's entries stay put while nested records add theirs.
    const auto& types = metas_[id] = MemberTypes(count, type == Code(RecordType::ClassWithMembersAndTypes));
    Members(types, depth);
  }

  void Members(const std::vector<MemberType>& types, int depth) {
    for (auto& t : types) {
      // Primitive members stand bare in the stream; strings, arrays and objects come as records
      // with their own type byte.
      if (t.binary == Code(BinaryType::Primitive)) {
        PrimitiveValue(t.primitive);
      } else {
        std::size_t nulls = 0;
        Value(depth, false, nulls);
      }
    }
  }

  // One member or element value. In an array a run of nulls may stand for several elements.
  void Value(int depth, bool inArray, std::size_t& nulls) {
    // Zero on return means one ordinary value was read; otherwise it is the number of null
    // elements the record stands for.
    nulls = 0;
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type = U8();
      switch (static_cast<RecordType>(type)) {
        // A library may be declared just before the value that needs it. It fills no slot, so the
        // loop goes on to the value itself.
        case RecordType::BinaryLibrary: Library(); continue;
        case RecordType::ObjectNull: nulls = 1; return;
        case RecordType::MemberReference: I32(); return;
        case RecordType::MemberPrimitiveTyped: PrimitiveValue(U8()); return;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!inArray) Fail("a run of nulls outside an array", at);
          nulls = type == Code(RecordType::ObjectNullMultiple256) ? U8() : Count("null count");
          return;
        }
        default: ObjectRecord(type, at, depth + 1); return;
      }
    }
  }

  // With length 5, a string, a run of three nulls and a reference bring filled to 1, 4 and 5. The
  // subtraction in the check cannot wrap, because filled is below length inside the loop.
  void Elements(std::size_t length, int depth) {
    std::size_t filled = 0;
    while (filled < length) {
      std::size_t at = pos_, nulls = 0;
      Value(depth, true, nulls);
      if (nulls > length - filled) Fail("a run of nulls overruns its array", at);
      filled += nulls ? nulls : 1;
    }
  }

  void ObjectRecord(std::uint8_t type, std::size_t at, int depth) {
    if (depth > kMaxNesting) Fail("objects nest too deep", at);
    switch (static_cast<RecordType>(type)) {
      // Carries no types of its own: the values follow at once and are read by the layout of an
      // earlier class, named by the second id.
      case RecordType::ClassWithId: {
        I32();
        std::size_t metaAt = pos_;
        auto it = metas_.find(I32());
        if (it == metas_.end()) Fail("ClassWithId refers to no class before it", metaAt);
        Members(it->second, depth);
        return;
      }
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: ClassRecord(type, depth); return;
      case RecordType::BinaryObjectString:
        I32();
        Text();
        return;
      case RecordType::ArraySinglePrimitive: {
        I32();
        std::size_t length = Count("array length");
        std::uint8_t p = U8();
        for (std::size_t i = 0; i < length; i++) PrimitiveValue(p);
        return;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        I32();
        Elements(Count("array length"), depth);
        return;
      }
      case RecordType::BinaryArray: {
        I32();
        std::size_t shapeAt = pos_;
        std::uint8_t shape = U8();
        std::int32_t rank = I32();
        // Other shapes carry further lengths or lower bounds, which would be misread here as the
        // element type.
        if (shape != 0 || rank != 1) Fail("only single-dimensional arrays are relayed", shapeAt);
        std::size_t length = Count("array length");
        MemberType element = ElementType();
        if (element.binary == Code(BinaryType::Primitive)) {
          for (std::size_t i = 0; i < length; i++) PrimitiveValue(element.primitive);
        } else {
          Elements(length, depth);
        }
        return;
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers: Fail("class records without member types are not relayed", at);
      default: Fail("unexpected record type " + std::to_string(type), at);
    }
  }

  std::span<const std::uint8_t> in_;
  std::size_t max_;
  std::size_t pos_ = 0;
  std::map<std::int32_t, std::vector<MemberType>> metas_;
};

}  // namespace

bool IsMessageCommand(std::uint8_t command) { return command >= 11 && command <= 13; }

// Nothing is remembered between calls: after NeedMore the caller passes the same bytes again with
// more behind them. size stays 0 unless the status is Complete.
Frame FrameMessage(std::span<const std::uint8_t> bytes, std::size_t maxSize) {
  Frame f;
  if (bytes.empty()) return f;
  try {
    f.size = Scanner(bytes, maxSize).Message();
    f.status = Frame::Status::Complete;
  } catch (const NeedMore&) {
    f.status = Frame::Status::NeedMore;
  } catch (const Malformed& m) {
    f.status = Frame::Status::Malformed;
    f.error = m.what + " at byte " + std::to_string(m.at);
  }
  return f;
}

}  // namespace relay
