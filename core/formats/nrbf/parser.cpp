// SPDX-License-Identifier: MIT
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
#include "core/formats/nrbf/input.h"

namespace vornix::nrbf::detail {

// Turns a stream's bytes into flat tables that refer to one another by index. Run takes the header
// and loops over the top-level records, while ObjectRecord, Members, Elements and Item call one
// another for whatever is written in place. The Graph's vectors grow during that recursion, so
// indices and not references are held across nested calls. A class object or object array
// registers its id before its contents are read, and references stay bare ids until Run has seen
// the end. Faults leave by exception through Fail, and a Parser is used once.
void Fail(const std::string& what, std::size_t offset) {
  throw formats::FormatError("nrbf: " + what + " at offset " + std::to_string(offset));
}

// Printable ASCII stays and any other byte becomes a backslash, x and two hex digits, so a newline
// shows as \x0a. The cut after 120 bytes bounds the message however long a name in the stream is.
std::string Printable(std::string_view text) {
  std::string q;
  std::size_t n = 0;
  // Unsigned, so that a byte of 0x80 or more shifts to an index from 0 to 15: 0xE9 gives 14 and 9,
  // shown as e9.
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

std::string RecordName(std::uint8_t code) {
  return std::string(wire::RecordTypeName(code)) + " (" + std::to_string(code) + ")";
}

class Parser {
 public:
  // Mended strings go into the graph's repairedText and not into the parser, so the views stored
  // in objects stay valid after the parser is gone.
  explicit Parser(Graph& g) : g_(g), in_(g.input, g.repairedText) {}

  void Run() {
    if (in_.size() == 0) Fail("empty stream", 0);
    // Offsets and table indices are kept in 32 bits.
    if (in_.size() >= 0xFFFFFFFFu) Fail("a stream of 4 GiB or more is not read", 0);
    // Rough shares of a typical stream; a wrong guess costs one reallocation, not memory.
    g_.values.reserve(in_.size() / 8);
    g_.objects.reserve(in_.size() / 24);
    std::uint8_t first = in_.U8();
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      Fail("not a binary object stream: it begins with record type " + std::to_string(first), 0);
    g_.rootId = in_.I32();
    in_.I32();  // header id: headers are not used
    std::int32_t major = in_.I32(), minor = in_.I32();
    // The version follows the type byte and two four-byte ids, hence offset 1 + 4 + 4 = 9.
    if (major != 1 || minor != 0) Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), 9);
    for (;;) {
      std::size_t at = in_.pos();
      std::uint8_t type = in_.U8();
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        Library(at);
        continue;
      }
      if (!IsObjectRecord(type)) Fail("unexpected record " + RecordName(type) + " outside an object", at);
      ObjectRecord(type, at);
    }
    // One past the end record, which tells the caller of trailing bytes or where a next stream
    // begins.
    g_.end = in_.pos();
    // References may point forward, so they can be checked only now that all ids are known. The
    // binder relies on this and uses its lookups untested.
    for (const auto& v : g_.values)
      if (v.tag == Value::Tag::Reference && g_.ids.Find(v.id()) < 0)
        Fail("reference to object " + std::to_string(v.id()) + " that the stream does not hold", v.offset);
    if (g_.rootId != 0 && g_.ids.Find(g_.rootId) < 0)
      Fail("the root object " + std::to_string(g_.rootId) + " is not in the stream", 1);
  }

 private:
  // Reads what follows the type codes for the kinds that need more. Strings, objects and arrays of
  // them carry nothing extra, so the default must not move the cursor.
  void TypeExtra(MemberInfo& m) {
    switch (m.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: m.primitive = in_.PrimitiveCode(); break;
      case BinaryType::SystemClass: m.className = in_.RawText(); break;
      case BinaryType::Class: {
        m.className = in_.RawText();
        std::size_t at = in_.pos();
        m.libraryId = in_.I32();
        KnownLibrary(m.libraryId, at);
        break;
      }
      default: break;
    }
  }

  // Requires definition before use, which also lets the binder fetch a class's library with at()
  // and no test of its own.
  void KnownLibrary(std::int32_t id, std::size_t at) {
    if (!g_.libraries.count(id)) Fail("library " + std::to_string(id) + " is not defined before its use", at);
  }

  // --- records ---
  void Library(std::size_t at) {
    std::int32_t id = in_.I32();
    std::string_view name = in_.RawText();
    if (!g_.libraries.emplace(id, name).second) Fail("library " + std::to_string(id) + " is defined twice", at);
  }

  static Object NewRecord(Object::Kind kind, RecordType record, std::size_t at) {
    Object o;
    o.kind = kind;
    o.record = record;
    o.offset = static_cast<std::uint32_t>(at);
    return o;
  }

  // Stores the object and ties its id to its index. Id 0 is refused because a root id of 0 means
  // null, and a repeated id would make references ambiguous.
  std::uint32_t NewObject(Object o) {
    if (o.id == 0) Fail("object id 0", o.offset);
    auto index = static_cast<std::uint32_t>(g_.objects.size());
    if (!g_.ids.Insert(o.id, index)) Fail("object id " + std::to_string(o.id) + " is used twice", o.offset);
    g_.objects.push_back(o);
    return index;
  }

  // Reads one object record whose type byte is already consumed and returns its index in objects.
  // Objects written in place come back here through Item, so depth_ counts the records open at
  // once and bounds the call stack: the 65th is refused. A throw skips the decrement, but it also
  // ends the parse.
  std::uint32_t ObjectRecord(std::uint8_t type, std::size_t at) {
    if (++depth_ > kMaxNesting) Fail("objects nest deeper than " + std::to_string(kMaxNesting), at);
    std::uint32_t index = 0;
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes: index = ClassWithTypes(static_cast<RecordType>(type), at); break;
      case RecordType::ClassWithId: index = ClassWithId(at); break;
      case RecordType::BinaryObjectString: {
        Object o = NewRecord(Object::Kind::String, RecordType::BinaryObjectString, at);
        o.id = in_.I32();
        o.text = in_.Text();
        index = NewObject(o);
        break;
      }
      case RecordType::ArraySinglePrimitive: {
        Object o = NewRecord(Object::Kind::PrimitiveArray, RecordType::ArraySinglePrimitive, at);
        o.id = in_.I32();
        std::size_t lengthAt = in_.pos();
        std::int32_t n = in_.I32();
        o.elementPrimitive = in_.PrimitiveCode();
        o.length = n;
        PrimitiveElements(o, lengthAt);
        index = NewObject(o);
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        Object o = NewRecord(Object::Kind::ObjectArray, static_cast<RecordType>(type), at);
        o.id = in_.I32();
        std::size_t lengthAt = in_.pos();
        o.length = in_.I32();
        if (o.length < 0) Fail("negative array length " + std::to_string(o.length), lengthAt);
        index = NewObject(o);
        Elements(index);
        break;
      }
      case RecordType::BinaryArray: index = BinaryArray(at); break;
      // IsObjectRecord lets these two through, so they are refused here: without member types the
      // values that follow cannot be decoded.
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
        Fail("record " + RecordName(type) + " without member types is not supported", at);
      default: Fail("unexpected record " + RecordName(type), at);
    }
    --depth_;
    return index;
  }

  // The description is laid out by columns: all names, then all type codes, then the extra type
  // information, then the library id of a class that is not a system one. That is why the members
  // are looped over several times.
  std::uint32_t ClassWithTypes(RecordType type, std::size_t at) {
    Object o = NewRecord(Object::Kind::Class, type, at);
    o.id = in_.I32();
    ClassMeta meta;
    meta.name = in_.RawText();
    meta.system = type == RecordType::SystemClassWithMembersAndTypes;
    std::int32_t count = in_.Count("member count", 2, in_.pos());  // a name and a type byte at least
    meta.members.resize(static_cast<std::size_t>(count));
    std::size_t namesAt = in_.pos();
    for (auto& m : meta.members) m.name = in_.RawText();
    if (count > 1) {
      // Sorting a copy puts equal names side by side while members keeps the order in which the
      // values arrive. Members are later found by name, so names must be unique.
      std::vector<std::string_view> sorted;
      sorted.reserve(meta.members.size());
      for (auto& m : meta.members) sorted.push_back(m.name);
      std::sort(sorted.begin(), sorted.end());
      auto twice = std::adjacent_find(sorted.begin(), sorted.end());
      if (twice != sorted.end()) Fail("member " + Quote(*twice) + " appears twice in " + Quote(meta.name), namesAt);
    }
    for (auto& m : meta.members) m.binary = in_.BinaryTypeCode();
    for (auto& m : meta.members) TypeExtra(m);
    if (!meta.system) {
      std::size_t libAt = in_.pos();
      meta.libraryId = in_.I32();
      KnownLibrary(meta.libraryId, libAt);
    }
    // Description and object are stored before the members are read, so a ClassWithId nested among
    // them can already name this object, as when a node holds a node of its own class.
    o.meta = static_cast<std::uint32_t>(g_.metas.size());
    g_.metas.push_back(std::move(meta));
    std::uint32_t index = NewObject(o);
    Members(index);
    return index;
  }

  // Shares the entry in metas of an earlier object, so only member values follow. The id may name
  // another ClassWithId object, which carries the same meta index. It is looked up before this
  // object is registered, so a record cannot name itself.
  std::uint32_t ClassWithId(std::size_t at) {
    Object o = NewRecord(Object::Kind::Class, RecordType::ClassWithId, at);
    o.id = in_.I32();
    std::size_t metaAt = in_.pos();
    std::int32_t metaId = in_.I32();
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
    // Each member takes at least one byte. A short ClassWithId can reuse a long description, and
    // without this test it would size values with no input behind it.
    if (count > in_.Remaining()) Fail("class " + Quote(g_.metas[meta].name) + " has more members than bytes left", in_.pos());
    auto first = static_cast<std::uint32_t>(g_.values.size());
    // All slots are taken at once so that this object's run stays contiguous while nested objects
    // append behind it. With 10 values present and 3 members, slots 10 to 12 are its own and a
    // nested object starts at 13.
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
        v.offset = static_cast<std::uint32_t>(in_.pos());
        v.bits = in_.PrimitiveValue(p, in_.pos());
      } else {
        v = Item(false);
      }
      g_.values[first + i] = v;
    }
  }

  // A value written as a record of its own: in a member slot or an array element.
  Value Item(bool inArray) {
    // Library definitions may stand before the value itself; each is stored and the next record
    // tried.
    for (;;) {
      std::size_t at = in_.pos();
      std::uint8_t type = in_.U8();
      Value v;
      v.offset = static_cast<std::uint32_t>(at);
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary: Library(at); continue;
        case RecordType::ObjectNull: v.tag = Value::Tag::Null; return v;
        case RecordType::MemberReference:
          v.tag = Value::Tag::Reference;
          v.word = static_cast<std::uint32_t>(in_.I32());
          if (v.word == 0) Fail("reference to object id 0", at);
          return v;
        case RecordType::MemberPrimitiveTyped:
          v.tag = Value::Tag::Primitive;
          v.primitive = in_.PrimitiveCode();
          v.bits = in_.PrimitiveValue(v.primitive, at);
          return v;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          // Only Elements can spread a run over several places. A member slot takes one value, so
          // even a run of one is refused there.
          if (!inArray) Fail("a run of nulls outside an array", at);
          v.tag = Value::Tag::NullRun;
          if (static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256) {
            v.word = in_.U8();
          } else {
            std::int32_t n = in_.I32();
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

  // Gives o.data one of two meanings: for chars an index into the graph's chars, for fixed-size
  // types an offset into the input, whose bytes are not copied. Three Int32 at offset 40 give data
  // 40 and move the cursor to 52. ArrayPrimitive in the reader makes the same distinction.
  void PrimitiveElements(Object& o, std::size_t lengthAt) {
    if (o.length < 0) Fail("negative array length " + std::to_string(o.length), lengthAt);
    auto n = static_cast<std::uint64_t>(o.length);
    if (o.elementPrimitive == PrimitiveType::Char || o.elementPrimitive == PrimitiveType::Decimal) {
      if (n > in_.Remaining()) Fail("array of " + std::to_string(n) + " items runs past the end", lengthAt);
      o.data = static_cast<std::uint32_t>(g_.chars.size());
      for (std::uint64_t i = 0; i < n; i++) {
        if (o.elementPrimitive == PrimitiveType::Char) {
          g_.chars.push_back(in_.Char());
        } else {
          in_.RawText();
        }
      }
      return;
    }
    auto size = static_cast<std::uint64_t>(wire::FixedSize(o.elementPrimitive));
    // Computed in 64 bits, where a 31-bit length times an element size cannot wrap. This is also
    // the check that Skip needs.
    if (n * size > in_.Remaining()) Fail("array of " + std::to_string(n) + " items runs past the end", lengthAt);
    o.data = static_cast<std::uint32_t>(in_.pos());
    in_.Skip(static_cast<std::size_t>(n * size));
  }

  std::uint32_t BinaryArray(std::size_t at) {
    Object o = NewRecord(Object::Kind::ObjectArray, RecordType::BinaryArray, at);
    o.id = in_.I32();
    std::size_t shapeAt = in_.pos();
    std::uint8_t shape = in_.U8();
    std::int32_t rank = in_.I32();
    if (shape != 0 || rank != 1) Fail("only single-dimensional arrays are supported", shapeAt);
    std::size_t lengthAt = in_.pos();
    o.length = in_.I32();
    if (o.length < 0) Fail("negative array length " + std::to_string(o.length), lengthAt);
    MemberInfo element;
    element.binary = in_.BinaryTypeCode();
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

  // Reads items until they cover the length. A run of nulls stays one value, so valueCount may be
  // below length: for length 5, an object, a run of 3 nulls and a reference bring filled to 1, 4
  // and 5 and store three values.
  void Elements(std::uint32_t index) {
    auto length = static_cast<std::uint64_t>(g_.objects[index].length);
    // Gathered apart: objects written in place append their own members to values meanwhile.
    std::vector<Value> items;
    std::uint64_t filled = 0;
    while (filled < length) {
      Value v = Item(true);
      if (v.tag == Value::Tag::NullRun) {
        // Refusing an overrun makes filled end exactly at length, so the stored items cover each
        // position of the array.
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
  Input in_;
  int depth_ = 0;
};

}  // namespace

void Parse(Graph& graph) { Parser(graph).Run(); }

}  // namespace vornix::nrbf::detail
