// Reads the records of one stream into a Graph. Every count and length is checked against the
// bytes that remain before anything is allocated for it, nesting is bounded, and a reference to
// an object that never appears is refused once the stream has ended.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "core/formats/format_error.h"
#include "core/formats/nrbf/graph.h"
#include "host/base/text.h"

namespace vornix::nrbf::detail {

void Fail(const std::string& what, std::size_t offset) {
  throw formats::FormatError("nrbf: " + what + " at offset " + std::to_string(offset));
}

std::string Printable(std::string_view text) {
  std::string q;
  std::size_t n = 0;
  for (unsigned char c : text) {
    if (++n > 120) {
      q += "...";
      break;
    }
    if (c >= 0x20 && c < 0x7F) {
      q += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789abcdef";
      q += "\\x";
      q += hex[c >> 4];
      q += hex[c & 15];
    }
  }
  return q;
}

std::string Quote(std::string_view text) { return "'" + Printable(text) + "'"; }

namespace {

using wire::BinaryType;
using wire::PrimitiveType;
using wire::RecordType;

constexpr int kMaxNesting = 64;

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s) {
  auto p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t n = s.size(), i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      i++;
      continue;
    }
    std::size_t extra;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n - i <= extra) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k <= extra; k++)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::string RecordName(std::uint8_t code) {
  return std::string(wire::RecordTypeName(code)) + " (" + std::to_string(code) + ")";
}

class Parser {
 public:
  explicit Parser(Graph& g) : g_(g), in_(g.input) {}

  void Run() {
    if (in_.empty()) Fail("empty stream", 0);
    if (in_.size() >= 0xFFFFFFFFu) Fail("a stream of 4 GiB or more is not read", 0);
    // Rough shares of a typical stream; a wrong guess costs one reallocation, not memory.
    g_.values.reserve(in_.size() / 8);
    g_.objects.reserve(in_.size() / 24);
    std::uint8_t first = U8();
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      Fail("not a binary object stream: it begins with record type " + std::to_string(first), 0);
    g_.rootId = I32();
    I32();  // header id: headers are not used
    std::int32_t major = I32(), minor = I32();
    if (major != 1 || minor != 0) Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), 9);
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type = U8();
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        Library(at);
        continue;
      }
      if (!IsObjectRecord(type)) Fail("unexpected record " + RecordName(type) + " outside an object", at);
      ObjectRecord(type, at);
    }
    g_.end = pos_;
    for (const auto& v : g_.values)
      if (v.tag == Value::Tag::Reference && g_.ids.Find(v.id()) < 0)
        Fail("reference to object " + std::to_string(v.id()) + " that the stream does not hold", v.offset);
    if (g_.rootId != 0 && g_.ids.Find(g_.rootId) < 0)
      Fail("the root object " + std::to_string(g_.rootId) + " is not in the stream", 1);
  }

 private:
  // --- primitive reads ---
  std::size_t Remaining() const { return in_.size() - pos_; }
  void Need(std::size_t n) {
    if (Remaining() < n) Fail("stream ends early: " + std::to_string(n) + " more bytes needed", pos_);
  }
  std::uint8_t U8() {
    Need(1);
    return in_[pos_++];
  }
  std::uint64_t Fixed(int n) {
    Need(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    static_assert(std::endian::native == std::endian::little, "the stream's integers are little-endian");
    std::memcpy(&v, in_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4))); }

  // A count that must be covered by at least minBytes bytes per item.
  std::int32_t Count(const char* what, std::size_t minBytes, std::size_t at) {
    std::int32_t n = I32();
    if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
    if (static_cast<std::uint64_t>(n) * minBytes > Remaining())
      Fail(std::string(what) + " " + std::to_string(n) + " exceeds the " + std::to_string(Remaining()) + " bytes left", at);
    return n;
  }

  std::string_view RawText() {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; i++) {
      std::uint8_t b = U8();
      if (i == 4 && b > 0x07) Fail("string length does not fit 31 bits", at);
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > Remaining()) Fail("string of " + std::to_string(length) + " bytes runs past the end", at);
    std::string_view s(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    return s;
  }

  // String values keep the input's bytes unless their UTF-8 is broken; then broken sequences
  // become U+FFFD, as the runtime's decoder does.
  std::string_view Utf8Text() {
    std::string_view s = RawText();
    if (ValidUtf8(s)) return s;
    return g_.repairedText.emplace_back(host::text::ToUtf8(host::text::ToUtf16(s)));
  }

  char16_t Char() {
    std::size_t at = pos_;
    std::uint8_t b0 = U8();
    if (b0 < 0x80) return b0;
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0) Fail("malformed char", at);
    std::uint32_t cp = b0 & (extra == 1 ? 0x1F : 0x0F);
    for (int i = 0; i < extra; i++) {
      std::uint8_t b = U8();
      if ((b & 0xC0) != 0x80) Fail("malformed char", at);
      cp = (cp << 6) | (b & 0x3F);
    }
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800)) Fail("malformed char", at);
    return static_cast<char16_t>(cp);
  }

  std::uint64_t PrimitiveValue(PrimitiveType p, std::size_t at) {
    if (p == PrimitiveType::Char) return Char();
    if (p == PrimitiveType::Decimal) {
      RawText();  // kept as text by the runtime; no record field holds one
      return 0;
    }
    int n = wire::FixedSize(p);
    if (n == 0) Fail("primitive type " + std::to_string(static_cast<int>(p)) + " is not a value", at);
    return Fixed(n);
  }

  PrimitiveType PrimitiveCode() {
    std::size_t at = pos_;
    auto p = static_cast<PrimitiveType>(U8());
    if (!wire::IsValuePrimitive(p)) Fail("invalid primitive type " + std::to_string(static_cast<int>(p)), at);
    return p;
  }

  BinaryType BinaryTypeCode() {
    std::size_t at = pos_;
    std::uint8_t b = U8();
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail("invalid member type " + std::to_string(b), at);
    return static_cast<BinaryType>(b);
  }

  void TypeExtra(MemberInfo& m) {
    switch (m.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: m.primitive = PrimitiveCode(); break;
      case BinaryType::SystemClass: m.className = RawText(); break;
      case BinaryType::Class: {
        m.className = RawText();
        std::size_t at = pos_;
        m.libraryId = I32();
        KnownLibrary(m.libraryId, at);
        break;
      }
      default: break;
    }
  }

  void KnownLibrary(std::int32_t id, std::size_t at) {
    if (!g_.libraries.count(id)) Fail("library " + std::to_string(id) + " is not defined before its use", at);
  }

  // --- records ---
  static bool IsObjectRecord(std::uint8_t t) {
    switch (static_cast<RecordType>(t)) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  void Library(std::size_t at) {
    std::int32_t id = I32();
    std::string_view name = RawText();
    if (!g_.libraries.emplace(id, name).second) Fail("library " + std::to_string(id) + " is defined twice", at);
  }

  static Object NewRecord(Object::Kind kind, RecordType record, std::size_t at) {
    Object o;
    o.kind = kind;
    o.record = record;
    o.offset = static_cast<std::uint32_t>(at);
    return o;
  }

  std::uint32_t NewObject(Object o) {
    if (o.id == 0) Fail("object id 0", o.offset);
    auto index = static_cast<std::uint32_t>(g_.objects.size());
    if (!g_.ids.Insert(o.id, index)) Fail("object id " + std::to_string(o.id) + " is used twice", o.offset);
    g_.objects.push_back(o);
    return index;
  }

  std::uint32_t ObjectRecord(std::uint8_t type, std::size_t at) {
    if (++depth_ > kMaxNesting) Fail("objects nest deeper than " + std::to_string(kMaxNesting), at);
    std::uint32_t index = 0;
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes: index = ClassWithTypes(static_cast<RecordType>(type), at); break;
      case RecordType::ClassWithId: index = ClassWithId(at); break;
      case RecordType::BinaryObjectString: {
        Object o = NewRecord(Object::Kind::String, RecordType::BinaryObjectString, at);
        o.id = I32();
        o.text = Utf8Text();
        index = NewObject(o);
        break;
      }
      case RecordType::ArraySinglePrimitive: {
        Object o = NewRecord(Object::Kind::PrimitiveArray, RecordType::ArraySinglePrimitive, at);
        o.id = I32();
        std::size_t lengthAt = pos_;
        std::int32_t n = I32();
        o.elementPrimitive = PrimitiveCode();
        o.length = n;
        PrimitiveElements(o, lengthAt);
        index = NewObject(o);
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        Object o = NewRecord(Object::Kind::ObjectArray, static_cast<RecordType>(type), at);
        o.id = I32();
        std::size_t lengthAt = pos_;
        o.length = I32();
        if (o.length < 0) Fail("negative array length " + std::to_string(o.length), lengthAt);
        index = NewObject(o);
        Elements(index);
        break;
      }
      case RecordType::BinaryArray: index = BinaryArray(at); break;
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
        Fail("record " + RecordName(type) + " without member types is not supported", at);
      default: Fail("unexpected record " + RecordName(type), at);
    }
    --depth_;
    return index;
  }

  std::uint32_t ClassWithTypes(RecordType type, std::size_t at) {
    Object o = NewRecord(Object::Kind::Class, type, at);
    o.id = I32();
    ClassMeta meta;
    meta.name = RawText();
    meta.system = type == RecordType::SystemClassWithMembersAndTypes;
    std::int32_t count = Count("member count", 2, pos_);  // a name and a type byte at least
    meta.members.resize(static_cast<std::size_t>(count));
    std::size_t namesAt = pos_;
    for (auto& m : meta.members) m.name = RawText();
    if (count > 1) {
      std::vector<std::string_view> sorted;
      sorted.reserve(meta.members.size());
      for (auto& m : meta.members) sorted.push_back(m.name);
      std::sort(sorted.begin(), sorted.end());
      auto twice = std::adjacent_find(sorted.begin(), sorted.end());
      if (twice != sorted.end()) Fail("member " + Quote(*twice) + " appears twice in " + Quote(meta.name), namesAt);
    }
    for (auto& m : meta.members) m.binary = BinaryTypeCode();
    for (auto& m : meta.members) TypeExtra(m);
    if (!meta.system) {
      std::size_t libAt = pos_;
      meta.libraryId = I32();
      KnownLibrary(meta.libraryId, libAt);
    }
    o.meta = static_cast<std::uint32_t>(g_.metas.size());
    g_.metas.push_back(std::move(meta));
    std::uint32_t index = NewObject(o);
    Members(index);
    return index;
  }

  std::uint32_t ClassWithId(std::size_t at) {
    Object o = NewRecord(Object::Kind::Class, RecordType::ClassWithId, at);
    o.id = I32();
    std::size_t metaAt = pos_;
    std::int32_t metaId = I32();
    std::int64_t described = g_.ids.Find(metaId);
    if (described < 0 || g_.objects[static_cast<std::size_t>(described)].kind != Object::Kind::Class)
      Fail("ClassWithId refers to object " + std::to_string(metaId) + ", which describes no class before it", metaAt);
    o.meta = g_.objects[static_cast<std::size_t>(described)].meta;
    std::uint32_t index = NewObject(o);
    Members(index);
    return index;
  }

  void Members(std::uint32_t index) {
    std::uint32_t meta = g_.objects[index].meta;
    std::size_t count = g_.metas[meta].members.size();
    if (count > Remaining()) Fail("class " + Quote(g_.metas[meta].name) + " has more members than bytes left", pos_);
    auto first = static_cast<std::uint32_t>(g_.values.size());
    g_.values.resize(g_.values.size() + count);
    g_.objects[index].firstValue = first;
    g_.objects[index].valueCount = static_cast<std::uint32_t>(count);
    for (std::size_t i = 0; i < count; i++) {
      // Copied: a nested class record may grow metas and move this one.
      BinaryType binary = g_.metas[meta].members[i].binary;
      PrimitiveType p = g_.metas[meta].members[i].primitive;
      Value v;
      if (binary == BinaryType::Primitive) {
        v.tag = Value::Tag::Primitive;
        v.primitive = p;
        v.offset = static_cast<std::uint32_t>(pos_);
        v.bits = PrimitiveValue(p, pos_);
      } else {
        v = Item(false);
      }
      g_.values[first + i] = v;
    }
  }

  // A value written as a record of its own: in a member slot or an array element.
  Value Item(bool inArray) {
    for (;;) {
      std::size_t at = pos_;
      std::uint8_t type = U8();
      Value v;
      v.offset = static_cast<std::uint32_t>(at);
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary: Library(at); continue;
        case RecordType::ObjectNull: v.tag = Value::Tag::Null; return v;
        case RecordType::MemberReference:
          v.tag = Value::Tag::Reference;
          v.word = static_cast<std::uint32_t>(I32());
          if (v.word == 0) Fail("reference to object id 0", at);
          return v;
        case RecordType::MemberPrimitiveTyped:
          v.tag = Value::Tag::Primitive;
          v.primitive = PrimitiveCode();
          v.bits = PrimitiveValue(v.primitive, at);
          return v;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          if (!inArray) Fail("a run of nulls outside an array", at);
          v.tag = Value::Tag::NullRun;
          if (static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256) {
            v.word = U8();
          } else {
            std::int32_t n = I32();
            if (n < 0) Fail("negative null count " + std::to_string(n), at);
            v.word = static_cast<std::uint32_t>(n);
          }
          return v;
        default:
          if (!IsObjectRecord(type)) Fail("unexpected record " + RecordName(type) + " in place of a value", at);
          v.tag = Value::Tag::Object;
          v.word = ObjectRecord(type, at);
          return v;
      }
    }
  }

  void PrimitiveElements(Object& o, std::size_t lengthAt) {
    if (o.length < 0) Fail("negative array length " + std::to_string(o.length), lengthAt);
    auto n = static_cast<std::uint64_t>(o.length);
    if (o.elementPrimitive == PrimitiveType::Char || o.elementPrimitive == PrimitiveType::Decimal) {
      if (n > Remaining()) Fail("array of " + std::to_string(n) + " items runs past the end", lengthAt);
      o.data = static_cast<std::uint32_t>(g_.chars.size());
      for (std::uint64_t i = 0; i < n; i++) {
        if (o.elementPrimitive == PrimitiveType::Char) {
          g_.chars.push_back(Char());
        } else {
          RawText();
        }
      }
      return;
    }
    auto size = static_cast<std::uint64_t>(wire::FixedSize(o.elementPrimitive));
    if (n * size > Remaining()) Fail("array of " + std::to_string(n) + " items runs past the end", lengthAt);
    o.data = static_cast<std::uint32_t>(pos_);
    pos_ += static_cast<std::size_t>(n * size);
  }

  std::uint32_t BinaryArray(std::size_t at) {
    Object o = NewRecord(Object::Kind::ObjectArray, RecordType::BinaryArray, at);
    o.id = I32();
    std::size_t shapeAt = pos_;
    std::uint8_t shape = U8();
    std::int32_t rank = I32();
    if (shape != 0 || rank != 1) Fail("only single-dimensional arrays are supported", shapeAt);
    std::size_t lengthAt = pos_;
    o.length = I32();
    if (o.length < 0) Fail("negative array length " + std::to_string(o.length), lengthAt);
    MemberInfo element;
    element.binary = BinaryTypeCode();
    TypeExtra(element);
    if (element.binary == BinaryType::Primitive) {
      o.kind = Object::Kind::PrimitiveArray;
      o.elementPrimitive = element.primitive;
      PrimitiveElements(o, lengthAt);
      return NewObject(o);
    }
    std::uint32_t index = NewObject(o);
    Elements(index);
    return index;
  }

  void Elements(std::uint32_t index) {
    auto length = static_cast<std::uint64_t>(g_.objects[index].length);
    // Gathered apart: objects written in place append their own members to values meanwhile.
    std::vector<Value> items;
    std::uint64_t filled = 0;
    while (filled < length) {
      Value v = Item(true);
      if (v.tag == Value::Tag::NullRun) {
        if (v.count() > length - filled) Fail("a run of " + std::to_string(v.count()) + " nulls overruns the array", v.offset);
        filled += v.count();
      } else {
        filled++;
      }
      items.push_back(v);
    }
    g_.objects[index].firstValue = static_cast<std::uint32_t>(g_.values.size());
    g_.objects[index].valueCount = static_cast<std::uint32_t>(items.size());
    g_.values.insert(g_.values.end(), items.begin(), items.end());
  }

  Graph& g_;
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

void Parse(Graph& graph) { Parser(graph).Run(); }

}  // namespace vornix::nrbf::detail
