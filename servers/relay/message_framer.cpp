#include "servers/relay/message_framer.h"

#include <cstring>
#include <map>
#include <vector>

namespace relay {

namespace {

// Record, member-type and primitive codes of the binary object format.
enum Record : std::uint8_t {
  Header = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum Member : std::uint8_t { Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6, PrimitiveArray = 7 };

constexpr int kMaxNesting = 32;

struct NeedMore {};
struct Malformed {
  std::string what;
  std::size_t at;
};

struct MemberType {
  std::uint8_t binary;
  std::uint8_t primitive;
};

class Scanner {
 public:
  Scanner(std::span<const std::uint8_t> in, std::size_t maxSize) : in_(in), max_(maxSize) {}

  std::size_t Message() {
    std::uint8_t command = U8();
    if (!IsMessageCommand(command)) Fail("command byte " + std::to_string(command) + " is not a race message", 0);
    if (U8() != Header) Fail("no binary object stream after the command byte", 1);
    Skip(8);  // root and header ids
    if (I32() != 1 || I32() != 0) Fail("unsupported stream version", 10);
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type = U8();
      if (type == MessageEnd) return pos_;
      if (type == BinaryLibrary) {
        Library();
      } else {
        ObjectRecord(type, at, 0);
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& what, std::size_t at) { throw Malformed{what, at}; }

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
  void Text() {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; i++) {
      std::uint8_t b = U8();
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

  void PrimitiveValue(std::uint8_t p) {
    std::size_t at = pos_;
    switch (p) {
      case 1: case 2: case 10: Skip(1); return;                 // Boolean, Byte, SByte
      case 7: case 14: Skip(2); return;                         // Int16, UInt16
      case 8: case 11: case 15: Skip(4); return;                // Int32, Single, UInt32
      case 6: case 9: case 12: case 13: case 16: Skip(8); return;  // Double, Int64, TimeSpan, DateTime, UInt64
      case 5: Text(); return;                                   // Decimal, as text
      case 3: {                                                 // Char, as UTF-8
        std::uint8_t b = U8();
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
        if (extra < 0) Fail("malformed char", at);
        Skip(static_cast<std::size_t>(extra));
        return;
      }
      default: Fail("primitive type " + std::to_string(p) + " is not a value", at);
    }
  }

  std::uint8_t BinaryType() {
    std::size_t at = pos_;
    std::uint8_t b = U8();
    if (b > PrimitiveArray) Fail("invalid member type " + std::to_string(b), at);
    return b;
  }
  // What follows a member type: a primitive code, or the name of a class and its library.
  void AdditionalInfo(MemberType& t) {
    if (t.binary == Primitive || t.binary == PrimitiveArray) {
      t.primitive = U8();
    } else if (t.binary == SystemClass) {
      Text();
    } else if (t.binary == Class) {
      Text();
      I32();
    }
  }
  std::vector<MemberType> MemberTypes(std::size_t count, bool withLibrary) {
    std::vector<MemberType> types(count);
    for (auto& t : types) t.binary = BinaryType();
    for (auto& t : types) AdditionalInfo(t);
    if (withLibrary) I32();
    return types;
  }
  MemberType ElementType() {
    MemberType t{BinaryType(), 0};
    AdditionalInfo(t);
    return t;
  }

  void ClassRecord(std::uint8_t type, int depth) {
    std::size_t at = pos_;
    std::int32_t id = I32();
    if (metas_.count(id)) Fail("object id " + std::to_string(id) + " is used twice", at);
    Text();  // class name
    std::size_t count = Count("member count");
    for (std::size_t i = 0; i < count; i++) Text();
    // Kept before the values are read: the map's entries stay put while nested records add theirs.
    const auto& types = metas_[id] = MemberTypes(count, type == ClassWithMembersAndTypes);
    Members(types, depth);
  }

  void Members(const std::vector<MemberType>& types, int depth) {
    for (auto& t : types) {
      if (t.binary == Primitive) {
        PrimitiveValue(t.primitive);
      } else {
        std::size_t nulls = 0;
        Value(depth, false, nulls);
      }
    }
  }

  // One member or element value. In an array a run of nulls may stand for several elements.
  void Value(int depth, bool inArray, std::size_t& nulls) {
    nulls = 0;
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type = U8();
      switch (type) {
        case BinaryLibrary: Library(); continue;
        case ObjectNull: nulls = 1; return;
        case MemberReference: I32(); return;
        case MemberPrimitiveTyped: PrimitiveValue(U8()); return;
        case ObjectNullMultiple256:
        case ObjectNullMultiple: {
          if (!inArray) Fail("a run of nulls outside an array", at);
          nulls = type == ObjectNullMultiple256 ? U8() : Count("null count");
          return;
        }
        default: ObjectRecord(type, at, depth + 1); return;
      }
    }
  }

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
    switch (type) {
      case ClassWithId: {
        I32();
        std::size_t metaAt = pos_;
        auto it = metas_.find(I32());
        if (it == metas_.end()) Fail("ClassWithId refers to no class before it", metaAt);
        Members(it->second, depth);
        return;
      }
      case SystemClassWithMembersAndTypes:
      case ClassWithMembersAndTypes: ClassRecord(type, depth); return;
      case BinaryObjectString:
        I32();
        Text();
        return;
      case ArraySinglePrimitive: {
        I32();
        std::size_t length = Count("array length");
        std::uint8_t p = U8();
        for (std::size_t i = 0; i < length; i++) PrimitiveValue(p);
        return;
      }
      case ArraySingleObject:
      case ArraySingleString: {
        I32();
        Elements(Count("array length"), depth);
        return;
      }
      case BinaryArray: {
        I32();
        std::size_t shapeAt = pos_;
        std::uint8_t shape = U8();
        std::int32_t rank = I32();
        if (shape != 0 || rank != 1) Fail("only single-dimensional arrays are relayed", shapeAt);
        std::size_t length = Count("array length");
        MemberType element = ElementType();
        if (element.binary == Primitive) {
          for (std::size_t i = 0; i < length; i++) PrimitiveValue(element.primitive);
        } else {
          Elements(length, depth);
        }
        return;
      }
      case SystemClassWithMembers:
      case ClassWithMembers: Fail("class records without member types are not relayed", at);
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
