// SPDX-License-Identifier: MIT
// Binds a parsed stream to the records a caller asked for, following each record's field
// description: classes and libraries are checked by name, members found by name, references
// followed, a shared object made once and handed to every field that refers to it. What the
// bound objects may allocate is budgeted against the input's size, so that a short stream
// cannot expand into a huge graph through references, null runs or shared strings.
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/nrbf/convert.h"
#include "core/formats/nrbf/direct_reader.h"
#include "core/formats/nrbf/equal_records.h"
#include "core/formats/nrbf/graph.h"
#include "core/formats/nrbf/nrbf.h"

namespace vornix::nrbf::detail {

// Takes a root from bytes to filled records by one of two routes. If the type allows it,
// DeserializeRoot tries the one-pass reader; when that does not succeed, the root is reset and
// ReadWithGraph parses the stream into a Graph and binds from it. Binder walks down from the root
// object: BindRecord has the type visit its fields, Fields::Field finds the value of each, and
// BindValue picks the step for its kind, which may lead to further records. Parsing must be
// complete before binding, because Binder sizes its tables by the graph and relies on the parser's
// checks.
bool SameAssembly(std::string_view a, std::string_view b) {
  a = wire::AssemblySimpleName(a);
  b = wire::AssemblySimpleName(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    // Folds only A to Z, whatever the locale: CORE matches core, while bytes outside ASCII must be
    // equal as they stand.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

namespace {

using wire::PrimitiveType;

std::string_view KindName(Kind k) {
  switch (k) {
    case Kind::Bool: return "Boolean";
    case Kind::Int8: return "SByte";
    case Kind::UInt8: return "Byte";
    case Kind::Int16: return "Int16";
    case Kind::UInt16: return "UInt16";
    case Kind::Int32: return "Int32";
    case Kind::UInt32: return "UInt32";
    case Kind::Int64: return "Int64";
    case Kind::UInt64: return "UInt64";
    case Kind::Float: return "Single";
    case Kind::Double: return "Double";
    case Kind::Char: return "Char";
    case Kind::DateTime: return "DateTime";
    case Kind::TimeSpan: return "TimeSpan";
    case Kind::String: return "a string";
    case Kind::Guid: return "a Guid";
    case Kind::Optional: return "a nullable value";
    case Kind::Enum: return "an enumeration";
    case Kind::List: return "a list";
    case Kind::Pointer:
    case Kind::Record: return "a record";
  }
  return "?";
}

// Returns an owned string, not a view, because a code without a name is shown by its number.
std::string PrimitiveName(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    default: return "primitive " + std::to_string(static_cast<int>(p));
  }
}

// Where a value sits, for messages: "member 'score' of Vornix.Multiplayer.MessageGameMove".
struct Where {
  // Views, so handing a Where down through the calls allocates nothing; Text builds the string
  // only once a message is needed.
  std::string_view member;
  std::string_view owner;
  std::string Text() const {
    if (member.empty()) return "the root";
    return "member " + Quote(member) + " of " + Printable(owner);
  }
};

// Holds the state of one binding: the budget left, what became of each object and what was learned
// about each class. It keeps references to the graph and the options, so both must outlive it, and
// it serves a single Root call.
class Binder {
 public:
  Binder(const Graph& g, const ReadOptions& options)
      : g_(g),
        options_(options),
        budget_(BudgetFor(g.input.size())),
        state_(g.objects.size(), State::Unbound),
        shared_(g.objects.size()),
        boundAs_(g.objects.size(), nullptr),
        maps_(g.metas.size()),
        checked_(g.metas.size(), nullptr) {}

  void Root(const TypeInfo& type, void* root) {
    // Id 0 is the null object: a pointer root becomes null, while a root held by value has nothing
    // to read and fails. The parser has already found any other id.
    std::int64_t index = g_.rootId == 0 ? -1 : g_.ids.Find(g_.rootId);
    if (type.kind == Kind::Pointer) {
      if (index < 0) {
        type.pointerReset(root);
        return;
      }
      BindPointer(type, root, static_cast<std::uint32_t>(index), Where{});
      return;
    }
    if (index < 0) Fail("the stream holds no object", 1);
    BindRecord(type, root, static_cast<std::uint32_t>(index), Where{});
  }

 private:
  // Progress of objects held by pointer, kept by BindPointer alone. An object read into a record
  // held by value is not marked, and is read afresh for each field that refers to it.
  enum class State : std::uint8_t { Unbound, Binding, Bound };

  // Field index -> member index, learned on the first record of each class and type.
  struct MemberMap {
    std::vector<int> members;
  };

  // Receives the fields of one record from the type's visit and fills each from the object's
  // values. One is made for each record bound, so the ordinal starts again at 0.
  class Fields final : public FieldSink {
   public:
    Fields(Binder& b, const Object& object, std::uint32_t metaIndex) : b_(b), object_(object), metaIndex_(metaIndex) {}
    void Field(std::string_view name, const TypeInfo& type, void* field, unsigned flags) override {
      // Counted before the flag is tested, so a field that is not serialized still uses up its
      // number and later fields keep theirs from record to record.
      std::size_t ordinal = ordinal_++;
      if (flags & formats::NotSerialized) return;
      const ClassMeta& meta = b_.g_.metas[metaIndex_];
      MemberMap& map = b_.maps_[metaIndex_];
      int member = -1;
      // The remembered index is only a shortcut. Comparing the name again keeps it right even if
      // another record type has used this class's map. A missing member is stored as -1 and
      // searched for again next time.
      if (ordinal < map.members.size() && map.members[ordinal] >= 0 && meta.members[static_cast<std::size_t>(map.members[ordinal])].name == name) {
        member = map.members[ordinal];
      } else {
        member = meta.Find(name);
        if (map.members.size() <= ordinal) map.members.resize(ordinal + 1, -1);
        map.members[ordinal] = member;
      }
      if (member < 0) {
        if (b_.options_.requireAllMembers)
          Fail("member " + Quote(name) + " of " + Printable(meta.name) + " is missing", object_.offset);
        return;
      }
      // An object's values lie in the order of its class's members: with firstValue 40, member 3
      // is value 43.
      const Value& v = b_.g_.values[object_.firstValue + static_cast<std::uint32_t>(member)];
      b_.BindValue(type, field, v, Where{name, meta.name});
    }

   private:
    Binder& b_;
    const Object& object_;
    std::uint32_t metaIndex_;
    std::size_t ordinal_ = 0;
  };

  // Compares before subtracting, since the unsigned budget would wrap to a huge number: with 100
  // left, a charge of 120 must fail.
  void Charge(std::uint64_t bytes, std::size_t offset) {
    if (bytes > budget_) Fail("the stream expands beyond what its size allows", offset);
    budget_ -= bytes;
  }

  [[noreturn]] void Mismatch(const TypeInfo& type, const Value& v, const Where& where) {
    std::string found;
    switch (v.tag) {
      case Value::Tag::Null:
      case Value::Tag::NullRun: found = "null"; break;
      case Value::Tag::Primitive: found = PrimitiveName(v.primitive); break;
      default: {
        const Object& o = g_.objects[Resolve(v)];
        switch (o.kind) {
          case Object::Kind::String: found = "a string"; break;
          case Object::Kind::Class: found = "class " + Quote(g_.metas[o.meta].name); break;
          default: found = "an array"; break;
        }
      }
    }
    Fail(where.Text() + ": expected " + std::string(KindName(type.kind)) + ", found " + found, v.offset);
  }

  // Takes only an Object or Reference value. The first holds the index itself, the second an id
  // that has to be looked up.
  std::uint32_t Resolve(const Value& v) const {
    if (v.tag == Value::Tag::Object) return v.object();
    return static_cast<std::uint32_t>(g_.ids.Find(v.id()));  // every reference was checked by the parser
  }

  bool IsObject(const Value& v) const { return v.tag == Value::Tag::Object || v.tag == Value::Tag::Reference; }

  // Follows the value to an object and makes sure it is a class, but not which one; callers
  // compare the name themselves.
  const Object& ClassObject(const TypeInfo& type, const Value& v, const Where& where) {
    if (!IsObject(v)) Mismatch(type, v, where);
    const Object& o = g_.objects[Resolve(v)];
    if (o.kind != Object::Kind::Class) Mismatch(type, v, where);
    return o;
  }

  // The stream's class must be the record's, from the record's assembly (any version).
  void CheckClass(const TypeInfo& type, const Object& o, const Where& where) {
    // Remembers the last type that passed for this class, so a long list of equal records compares
    // names once. Another type asking for the same class goes through the full check.
    if (checked_[o.meta] == &type) return;
    const ClassMeta& meta = g_.metas[o.meta];
    if (meta.name != type.typeName)
      Fail(where.Text() + ": expected class " + std::string(type.typeName) + ", found " + Quote(meta.name), o.offset);
    // A system class has no library id in the stream, so the runtime's core library stands in for
    // it.
    std::string_view library = wire::kMscorlib;
    if (!meta.system) library = g_.libraries.at(meta.libraryId);
    if (!SameClass(type, meta.name, library))
      Fail(where.Text() + ": class " + std::string(type.typeName) + " comes from " + Quote(library) + ", expected " +
               std::string(wire::AssemblySimpleName(type.libraryName)),
           o.offset);
    checked_[o.meta] = &type;
  }

  // Checks the kind itself because Root comes here directly, without ClassObject. The visit leads
  // through Field and BindValue back to this method for nested records.
  void BindRecord(const TypeInfo& type, void* object, std::uint32_t index, const Where& where) {
    const Object& o = g_.objects[index];
    if (o.kind != Object::Kind::Class) Fail(where.Text() + ": expected class " + std::string(type.typeName), o.offset);
    CheckClass(type, o, where);
    // This depth follows references, unlike the parser's limit on records written inside one
    // another: 100 top-level records that each refer to the next nest one deep there and 100 deep
    // here. It also bounds a cycle through lists of records held by value, which state_ does not
    // track.
    if (++depth_ > kMaxRecordDepth) Fail("records nest deeper than " + std::to_string(kMaxRecordDepth), o.offset);
    Fields fields(*this, o, o.meta);
    type.visit(object, fields);
    --depth_;
  }

  // Makes the record on the first visit to an object and shares it on later ones, so fields that
  // refer to one object end up with one record.
  void BindPointer(const TypeInfo& type, void* holder, std::uint32_t index, const Where& where) {
    const TypeInfo& record = *type.element;
    const Object& o = g_.objects[index];
    if (state_[index] == State::Bound) {
      // The shared pointer is stored without its type, so it may go only to a holder of the same
      // record type.
      if (boundAs_[index] != &record)
        Fail(where.Text() + ": object " + std::to_string(o.id) + " is already read as another record", o.offset);
      type.pointerAssign(holder, shared_[index]);
      return;
    }
    if (state_[index] == State::Binding)
      Fail(where.Text() + ": object " + std::to_string(o.id) + " refers back to itself; shared ownership cannot hold a cycle",
           o.offset);
    if (o.kind != Object::Kind::Class) Fail(where.Text() + ": expected class " + std::string(record.typeName), o.offset);
    CheckClass(record, o, where);
    // Charged before the allocation and once per object, as later references add no new record.
    Charge(RecordCharge(record), o.offset);
    void* object = type.pointerMake(holder);
    shared_[index] = type.pointerShare(holder);
    boundAs_[index] = &record;
    // Set before the fields are read, so a reference from inside the record back to it meets
    // Binding and is refused. Bound follows only when all of them are filled.
    state_[index] = State::Binding;
    BindRecord(record, object, index, where);
    state_[index] = State::Bound;
  }

  // Null is accepted by strings, nullable values, pointers and lists, each with its own empty
  // form. For the other kinds it ends in Mismatch, also when it is an item of a list.
  void BindValue(const TypeInfo& type, void* field, const Value& v, const Where& where) {
    switch (type.kind) {
      case Kind::String: {
        auto& s = *static_cast<std::string*>(field);
        if (v.tag == Value::Tag::Null) {
          s.clear();  // the runtime's null string
          return;
        }
        if (!IsObject(v)) Mismatch(type, v, where);
        const Object& o = g_.objects[Resolve(v)];
        if (o.kind != Object::Kind::String) Mismatch(type, v, where);
        // Each field gets its own copy of the text, so the charge is made per use: a string
        // referred to 500 times is charged 500 times, though the stream holds it once.
        Charge(StringCharge(o.text.size()), v.offset);
        s.assign(o.text);
        return;
      }
      case Kind::Optional: {
        if (v.tag == Value::Tag::Null) {
          type.optionalReset(field);
          return;
        }
        // A present nullable value comes as a typed primitive and not as an object, so a reference
        // is refused here.
        if (v.tag != Value::Tag::Primitive) Mismatch(type, v, where);
        Primitive(*type.element, type.optionalEmplace(field), v, where);
        return;
      }
      case Kind::Guid: {
        const Object& o = ClassObject(type, v, where);
        if (g_.metas[o.meta].name != wire::kGuidName) Mismatch(type, v, where);
        std::array<std::uint8_t, 16> bytes{};
        static const char* names[] = {"_a", "_b", "_c", "_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k"};
        // Rebuilds the 16 bytes from the runtime's eleven fields: _a fills bytes 0 to 3, _b and _c
        // fill 4 to 7, and _d to _k fill 8 to 15. The integers go low byte first, so an _a of
        // 0x00112233 becomes 33 22 11 00.
        for (int i = 0; i < 11; i++) {
          const Value& m = MemberOf(o, names[i], where, static_cast<std::size_t>(i));
          if (i == 0) {
            std::int32_t a;
            Primitive(kTypeInfo<std::int32_t>, &a, m, Where{names[i], wire::kGuidName});
            for (int b = 0; b < 4; b++) bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(a) >> (8 * b));
          } else if (i < 3) {
            std::int16_t x;
            Primitive(kTypeInfo<std::int16_t>, &x, m, Where{names[i], wire::kGuidName});
            auto at = static_cast<std::size_t>(4 + 2 * (i - 1));
            bytes[at] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(x));
            bytes[at + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(x) >> 8);
          } else {
            // The first single byte has i = 3 and lands at 8, the last has i = 10 and lands at 15.
            Primitive(kTypeInfo<std::uint8_t>, &bytes[static_cast<std::size_t>(5 + i)], m, Where{names[i], wire::kGuidName});
          }
        }
        *static_cast<host::Guid*>(field) = host::Guid(bytes);
        return;
      }
      case Kind::Enum: {
        const Object& o = ClassObject(type, v, where);
        CheckClass(type, o, where);
        // An enumeration is written as a class around one number. That member is stored through
        // the underlying type straight into the field, and its absence is an error whatever the
        // options say.
        Primitive(*type.element, field, MemberOf(o, wire::kEnumValueMember, where), Where{wire::kEnumValueMember, type.typeName});
        return;
      }
      case Kind::Record:
        // Called for its check alone, so that a null or a string gives a message naming what was
        // found.
        ClassObject(type, v, where);
        BindRecord(type, field, Resolve(v), where);
        return;
      case Kind::Pointer: {
        if (v.tag == Value::Tag::Null) {
          type.pointerReset(field);
          return;
        }
        if (!IsObject(v)) Mismatch(type, v, where);
        BindPointer(type, field, Resolve(v), where);
        return;
      }
      case Kind::List: BindList(type, field, v, where); return;
      default: Primitive(type, field, v, where); return;
    }
  }

  // The member by name; hint is where writers put it.
  const Value& MemberOf(const Object& o, std::string_view name, const Where& where, std::size_t hint = 0) {
    const ClassMeta& meta = g_.metas[o.meta];
    // The hint is trusted only when the name there agrees; otherwise the member is searched for,
    // so a different member order still reads.
    if (hint < meta.members.size() && meta.members[hint].name == name) return g_.values[o.firstValue + static_cast<std::uint32_t>(hint)];
    int m = meta.Find(name);
    if (m < 0) Fail(where.Text() + ": class " + Quote(g_.metas[o.meta].name) + " lacks member " + Quote(name), o.offset);
    return g_.values[o.firstValue + static_cast<std::uint32_t>(m)];
  }

  void BindList(const TypeInfo& type, void* list, const Value& v, const Where& where) {
    // Emptied first, so items the record's constructor put there do not survive a null or shorter
    // list.
    type.listResize(list, 0);
    if (v.tag == Value::Tag::Null) return;  // the runtime's null list reads as an empty one
    const Object& o = ClassObject(type, v, where);
    const ClassMeta& meta = g_.metas[o.meta];
    if (!IsListClass(meta.name, meta.system)) Mismatch(type, v, where);
    std::int32_t size = 0;
    // The item array can be longer than the list, as its length is the capacity: with _size 3 and
    // an array of 4, the fourth item is left alone.
    Primitive(kTypeInfo<std::int32_t>, &size, MemberOf(o, "_size", where, 1), Where{"_size", meta.name});
    const Value& items = MemberOf(o, "_items", where, 0);
    if (size < 0) Fail(where.Text() + ": negative list size " + std::to_string(size), o.offset);
    if (items.tag == Value::Tag::Null) {
      if (size > 0) Fail(where.Text() + ": a list of " + std::to_string(size) + " items has no item array", o.offset);
      return;
    }
    if (!IsObject(items)) Fail(where.Text() + ": the list's items are not an array", items.offset);
    const Object& array = g_.objects[Resolve(items)];
    if (array.kind != Object::Kind::PrimitiveArray && array.kind != Object::Kind::ObjectArray)
      Fail(where.Text() + ": the list's items are not an array", items.offset);
    if (size > array.length)
      Fail(where.Text() + ": list size " + std::to_string(size) + " exceeds its array's " + std::to_string(array.length), o.offset);
    const TypeInfo& element = *type.element;
    // Charged before the resize, because a run of nulls lets a few bytes of input stand for a very
    // long array.
    Charge(ListCharge(element, size), array.offset);
    auto n = static_cast<std::size_t>(size);
    type.listResize(list, n);
    Where itemWhere{where.member, where.owner};
    if (array.kind == Object::Kind::PrimitiveArray) {
      for (std::size_t i = 0; i < n; i++) Element(type, list, i, ArrayPrimitive(array, i), itemWhere);
      return;
    }
    // k counts stored values and i list positions, which part at a run of nulls. For a size of 4
    // and the values object, run of 5, the object goes to 0, nulls to 1, 2 and 3, and the rest of
    // the run is dropped. The parser made the values cover the array and size is no larger, so
    // each position is filled.
    std::size_t i = 0;
    for (std::uint32_t k = 0; k < array.valueCount && i < n; k++) {
      const Value& item = g_.values[array.firstValue + k];
      if (item.tag == Value::Tag::NullRun) {
        Value null;
        null.offset = item.offset;
        for (std::uint32_t r = 0; r < item.count() && i < n; r++) Element(type, list, i++, null, itemWhere);
      } else {
        Element(type, list, i++, item, itemWhere);
      }
    }
  }

  // A list with listSetBit offers no address for a single item, so the bool is read into a local
  // and handed over by index.
  void Element(const TypeInfo& list, void* l, std::size_t i, const Value& v, const Where& where) {
    if (list.listSetBit) {
      bool b = false;
      Primitive(*list.element, &b, v, where);
      list.listSetBit(l, i, b);
      return;
    }
    BindValue(*list.element, list.listAt(l, i), v, where);
  }

  // Wraps one array item as a Value, so primitive arrays take the same conversions and messages as
  // members. The caller keeps i below the array's length.
  Value ArrayPrimitive(const Object& array, std::size_t i) const {
    Value v;
    v.tag = Value::Tag::Primitive;
    v.primitive = array.elementPrimitive;
    v.offset = array.offset;
    if (array.elementPrimitive == PrimitiveType::Char) {
      v.bits = g_.chars[array.data + i];
    } else if (array.elementPrimitive == PrimitiveType::Decimal) {
      v.bits = 0;
    } else {
      auto size = static_cast<std::size_t>(wire::FixedSize(array.elementPrimitive));
      std::size_t at = array.data + i * size;
      v.offset = static_cast<std::uint32_t>(at);
      // Low byte first, as the stream stores it: the bytes 34 12 of an Int16 give 0x1234.
      for (std::size_t b = 0; b < size; b++) v.bits |= static_cast<std::uint64_t>(g_.input[at + b]) << (8 * b);
    }
    return v;
  }

  // Leaves conversion and range checks to StorePrimitive and turns its outcomes into messages.
  // Only Ok returns; the other three throw.
  void Primitive(const TypeInfo& type, void* field, const Value& v, const Where& where) {
    if (v.tag != Value::Tag::Primitive) Mismatch(type, v, where);
    switch (StorePrimitive(type.kind, field, v.primitive, v.bits)) {
      case Stored::Ok: return;
      case Stored::Mismatch: Mismatch(type, v, where);
      case Stored::DoesNotFit: Fail(where.Text() + ": value does not fit " + std::string(KindName(type.kind)), v.offset);
      case Stored::DateOutOfRange: Fail(where.Text() + ": date-time ticks out of range", v.offset);
    }
  }

  const Graph& g_;
  const ReadOptions& options_;
  // What may still be allocated. Charge is the only place that lowers it, and nothing gives any
  // back.
  std::uint64_t budget_;
  std::vector<State> state_;
  // The owner of each record made by BindPointer, by object index. It is set before the record's
  // fields are read, but handed out only once the state is Bound.
  std::vector<std::shared_ptr<void>> shared_;
  std::vector<const TypeInfo*> boundAs_;
  std::vector<MemberMap> maps_;
  std::vector<const TypeInfo*> checked_;  // per class: the record it was found to be
  int depth_ = 0;
};

}  // namespace

// The graph lives only for this call. Binding copies strings into the records, so nothing in root
// depends on it afterwards.
std::size_t ReadWithGraph(const TypeInfo& type, void* root, std::span<const std::uint8_t> bytes, const ReadOptions& options,
                          bool wholeInput) {
  Graph graph(bytes);
  Parse(graph);
  // Tested before binding, so root is still untouched when it fails.
  if (wholeInput && graph.end != bytes.size())
    Fail(std::to_string(bytes.size() - graph.end) + " bytes follow the end of the stream", graph.end);
  Binder(graph, options).Root(type, root);
  // Comes last, because records can be compared only once they are filled.
  if (options.shareEqualRecords) ShareEqualRecords(type, root);
  return graph.end;
}

namespace {
// One set per thread, so counting needs no lock.
thread_local ReadPaths readPaths;
}

std::size_t DeserializeRoot(const TypeInfo& type, void* root, std::span<const std::uint8_t> bytes, const ReadOptions& options,
                            bool wholeInput) {
  // Streams in the writer's order, every file and message of ours, read in one pass; any other
  // stream, and every broken one, is read again through the graph, which also names the fault.
  if (CanReadDirect(type)) {
    try {
      std::size_t end = ReadDirect(type, root, bytes, options);
      // A good stream with bytes left over also goes on to the graph when the whole input was
      // asked for, and is refused there with the number of extra bytes.
      if (!wholeInput || end == bytes.size()) {
        readPaths.onePass++;
        return end;
      }
    } catch (const formats::FormatError&) {
    }
    // The failed attempt may have filled part of root. As a missing member leaves its field alone,
    // leftovers would pass for values from the stream, so root goes back to its initial state
    // first.
    if (type.kind == Kind::Pointer) {
      type.pointerReset(root);
    } else {
      type.reset(root);
    }
  }
  // Counted before the read, so streams that are then refused are included.
  readPaths.graph++;
  return ReadWithGraph(type, root, bytes, options, wholeInput);
}

}  // namespace vornix::nrbf::detail

namespace vornix::nrbf {

// Refers to the calling thread's live counters: they change with its next read, so copy them to
// compare before and after.
const ReadPaths& ThisThreadReadPaths() { return detail::readPaths; }

}  // namespace vornix::nrbf
