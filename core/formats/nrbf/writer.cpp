// SPDX-License-Identifier: MIT
// The writer follows the runtime's BinaryFormatter step by step (FormatterTypeStyle.TypesAlways,
// assembly style Simple), so a record comes out byte for byte as a .NET peer writes it:
//  - one id counter serves objects and libraries; a lookup of an object seen before still
//    advances it, unless it is the object looked up last; value types take the negated counter;
//  - reference objects (records behind pointers, lists, their item arrays) are written as
//    references and queued, then written in first-seen order after the current object;
//    strings go inline at their first use; value types are always inline;
//  - a library record precedes the first record that needs it; a class whose metadata was
//    written before is a ClassWithId;
//  - List<T> is its fields _items (the whole capacity array, grown 4, 8, 16... as by Add),
//    _size and _version; runs of nulls are compressed;
//  - a derived record's own members come before the inherited ones (its Visit lists them so);
//  - a local time in the repeated hour of a clock change keeps its kind bits 3.
// One difference stays: the runtime writes every empty list of one element type with one
// shared empty array; this writer gives each empty list its own. Readers take both.
#include <bit>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/formats/nrbf/hash.h"
#include "core/formats/nrbf/nrbf.h"
#include "core/formats/nrbf/wire.h"

namespace vornix::nrbf::detail {
namespace {

using wire::BinaryType;
using wire::PrimitiveType;
using wire::RecordType;

// The exception leaves SerializeRoot, and the half-written buffer dies with its Writer, so a
// caller gets a whole stream or none.
[[noreturn]] void Fail(const std::string& what) { throw formats::FormatError("nrbf: cannot write: " + what); }

// Points into the live record, so the record must not change or move while its fields are being
// written.
struct FieldRef {
  std::string_view name;
  const TypeInfo* type;
  const void* ptr;
  std::int32_t library = 0;  // of the member's type, when it has one of ours
};

// Flattens a record's Visit into a vector, because WriteRecord walks the fields several times: for
// libraries, for the class description and for the values.
class FieldCollector final : public FieldSink {
 public:
  explicit FieldCollector(std::vector<FieldRef>& out) : out_(out) {}
  void Field(std::string_view name, const TypeInfo& type, void* field, unsigned flags) override {
    // Dropped here, a field is missing from the member count, the names and the values alike,
    // which keeps the three in step.
    if (flags & formats::NotSerialized) return;
    out_.push_back({name, &type, field});
  }

 private:
  std::vector<FieldRef>& out_;
};

// How the runtime's List<T> grows under repeated Add.
std::int32_t CapacityFor(std::size_t n) {
  // Doubles from 4: 3 items give 4, 5 give 8 and 9 give 16. Once doubling would pass kMaxArray, c
  // jumps to the larger of n and that limit, so the loop ends and the result still fits an int32.
  constexpr std::size_t kMaxArray = 0x7FEFFFFF;
  if (n > static_cast<std::size_t>(INT32_MAX)) Fail("a list of " + std::to_string(n) + " items is too long");
  if (n == 0) return 0;
  std::size_t c = 4;
  while (c < n) c = c * 2 > kMaxArray ? std::max(n, kMaxArray) : c * 2;
  return static_cast<std::int32_t>(c);
}

std::uint64_t DateTimeBits(const host::DateTime& d) {
  // Negative ticks would set the top bits, which carry the kind in the packed value.
  if (d.Ticks() < 0 || d.Ticks() > host::DateTime::MaxTicks) Fail("date-time ticks " + std::to_string(d.Ticks()) + " out of range");
  std::uint64_t kind = 0;
  if (d.Kind() == host::DateTimeKind::Utc) kind = 1;
  if (d.Kind() == host::DateTimeKind::Local) kind = d.IsAmbiguousDaylightSavingTime() ? 3 : 2;
  // The kind sits in bits 62 and 63 above the ticks: Utc adds 0x4000000000000000, Local
  // 0x8000000000000000, and an ambiguous local time 0xC000000000000000.
  return static_cast<std::uint64_t>(d.Ticks()) | (kind << 62);
}

// Objects are told apart as the runtime's id generator does: records and lists by address,
// strings by value (equal strings are one object), libraries by name.
enum class IdentityTag : std::uint8_t { Object, List, Array, String, Library };

// Key for the id table. It borrows both pointer and text, so what they point at must stay put
// during the run. The tag is part of the identity because a list and its item array are both keyed
// by the vector's address yet need separate ids.
struct Identity {
  IdentityTag tag;
  const void* ptr = nullptr;
  std::string_view text{};
  bool operator==(const Identity& o) const {
    return tag == o.tag && (tag == IdentityTag::String || tag == IdentityTag::Library ? text == o.text : ptr == o.ptr);
  }
};

// Ids already handed out, in open addressing: a lookup is a probe or two and an entry costs no
// allocation, so the cost of a write grows with the objects it meets and not faster. Entry
// holds a key and an id; id 0 marks a free entry (ids start at 1).
template <class Entry>
class IdMap {
 public:
  // The entry for the key: its id is 0 when the key is not in the map, and then the caller
  // fills it in.
  template <class Same>
  Entry& Slot(std::uint64_t hash, Same same) {
    if ((count_ + 1) * 2 > entries_.size()) Grow();
    std::size_t mask = entries_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Entry& e = entries_[i];
      if (e.id == 0) {
        count_++;
        return e;
      }
      if (e.hash == static_cast<decltype(e.hash)>(hash) && same(e)) return e;
    }
  }

 private:
  void Grow() {
    std::vector<Entry> old(std::max<std::size_t>(64, entries_.size() * 2));
    old.swap(entries_);
    std::size_t mask = entries_.size() - 1;
    for (const Entry& e : old) {
      if (e.id == 0) continue;
      std::size_t i = e.hash & mask;
      while (entries_[i].id != 0) i = (i + 1) & mask;
      entries_[i] = e;
    }
  }

  std::vector<Entry> entries_;
  std::size_t count_ = 0;
};

// The address with its tag in the low bit: records and lists lie at even addresses.
struct AddressEntry {
  std::uintptr_t key;
  std::int32_t id;
  std::uint32_t hash;  // its low half: enough to skip most other keys without a compare
};

struct TextEntry {
  const char* data;  // the text of the member first written, which outlives the writer's run
  std::uint32_t size;
  std::int32_t id;
  std::uint64_t hash;
};

struct Metadata {
  const TypeInfo* type;  // whose fields described the class: its other objects list the same ones
  std::string_view className;
  std::int32_t objectId;
  std::vector<std::string_view> names;
  std::vector<const TypeInfo*> types;
};

// A member's type as the stream spells it. Which extras count depends on binary: primitive for
// Primitive and PrimitiveArray, className for SystemClass and Class, libraryId for Class alone.
struct MemberType {
  MemberType(BinaryType b, PrimitiveType p = PrimitiveType::None, std::string name = {}, std::int32_t library = 0)
      : binary(b), primitive(p), className(std::move(name)), libraryId(library) {}
  BinaryType binary;
  PrimitiveType primitive;
  std::string className;
  std::int32_t libraryId;
};

class Writer {
 public:
  std::vector<std::uint8_t> Run(const TypeInfo& rootType, const void* root) {
    const TypeInfo* recordType = &rootType;
    const void* object = root;
    if (rootType.kind == Kind::Pointer) {
      recordType = rootType.element;
      object = rootType.pointerGet(root);
    }
    if (!object) {
      WriteHeader(0);
      Byte(RecordType::MessageEnd);
      return Finish();
    }
    auto [rootId, isNew] = ObjectId(object, IdentityTag::Object, rootType.kind == Kind::Pointer && rootType.pointerUseCount(root) == 1);
    WriteHeader(rootId);
    queue_.push_back({QueueItem::Record, recordType, object, rootId, 0, true});
    while (!queue_.empty()) {
      QueueItem item = queue_.front();
      queue_.pop_front();
      switch (item.what) {
        case QueueItem::Record: {
          std::int32_t library = item.libraryPending ? LibraryId(item.type->libraryName) : item.libraryId;
          WriteRecord(*item.type, item.object, item.id, library);
          break;
        }
        case QueueItem::List: WriteList(*item.type, item.object, item.id); break;
        case QueueItem::Array: WriteArray(*item.type, item.object, item.id); break;
      }
    }
    Byte(RecordType::MessageEnd);
    return Finish();
  }

 private:
  // Work whose id is already drawn and, except for the root, already written in a reference.
  // libraryId matters only for a Record that is not libraryPending.
  struct QueueItem {
    enum What { Record, List, Array } what;
    const TypeInfo* type;  // the record, or the list for List and Array
    const void* object;
    std::int32_t id;
    std::int32_t libraryId;
    bool libraryPending;  // queued as a bare object: its library is looked up when it is written
  };

  // What a record type's first object teaches: where its members lie in the record, the ids
  // of their libraries (announced with that object), and, when its class record is the first
  // of its name, the object every later one refers to.
  struct Plan {
    std::vector<FieldRef> members;  // ptr: the member's offset in the record
    bool inPlace = false;           // every member lies inside the record
    std::int32_t classObject = 0;
  };

  Plan* PlanOf(const TypeInfo& type) {
    if (&type == lastPlanType_) return lastPlan_;
    auto it = plans_.find(&type);
    if (it == plans_.end()) return nullptr;
    lastPlanType_ = &type;
    lastPlan_ = &it->second;
    return lastPlan_;
  }

  void Learn(const TypeInfo& type, const void* object, const std::vector<FieldRef>& fields) {
    Plan plan;
    auto begin = reinterpret_cast<std::uintptr_t>(object);
    plan.inPlace = true;
    for (const auto& f : fields) {
      auto at = reinterpret_cast<std::uintptr_t>(f.ptr);
      if (at < begin || at - begin + f.type->size > type.size) plan.inPlace = false;
      FieldRef m = f;
      m.ptr = reinterpret_cast<const void*>(at - begin);
      plan.members.push_back(m);
    }
    const Metadata* m = FindMetadata(type.typeName);
    if (m && m->type == &type) plan.classObject = m->objectId;
    plans_.emplace(&type, std::move(plan));
  }

  void CollectFields(const TypeInfo& type, const void* object, std::vector<FieldRef>& fields, const Plan* plan) {
    fields.clear();
    if (plan && plan->inPlace) {
      auto begin = static_cast<const char*>(object);
      for (const auto& m : plan->members)
        fields.push_back({m.name, m.type, begin + reinterpret_cast<std::uintptr_t>(m.ptr), m.library});
    } else {
      FieldCollector collector(fields);
      type.visit(const_cast<void*>(object), collector);
    }
  }

  // --- output ---
  // The output is written through a pointer: one check of the room left per value, not per
  // byte. Its storage doubles, but only a step ahead of what is written is made ready (and so
  // touched), which for a long history's save is many pages fewer. Its size is cut to what was
  // written at the end.
  std::uint8_t* Room(std::size_t n) {
    if (out_.size() - used_ < n) Grow(n);
    std::uint8_t* at = out_.data() + used_;
    used_ += n;
    return at;
  }
  void Grow(std::size_t n) {
    constexpr std::size_t kStep = 64 * 1024;
    std::size_t want = used_ + n + kStep;
    if (want > out_.capacity()) {
      std::vector<std::uint8_t> bigger;
      bigger.reserve(std::max(want, out_.capacity() * 2));
      LargePages(bigger.data(), bigger.capacity());
      bigger.resize(want);
      if (used_) std::memcpy(bigger.data(), out_.data(), used_);
      out_.swap(bigger);
      return;
    }
    out_.resize(want);
  }
  // A save of a long history is tens of MiB, each page of it new: asked for in large pages,
  // it costs a fault for every 2 MiB instead of every 4 KiB.
  static void LargePages(void* p, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = 2u << 20;
    if (size < 2 * kLarge) return;
    auto begin = (reinterpret_cast<std::uintptr_t>(p) + kLarge - 1) & ~(kLarge - 1);
    auto end = (reinterpret_cast<std::uintptr_t>(p) + size) & ~(kLarge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
  }
  std::vector<std::uint8_t> Finish() {
    out_.resize(used_);
    return std::move(out_);
  }
  void Byte(std::uint8_t b) { *Room(1) = b; }
  void Byte(RecordType r) { *Room(1) = static_cast<std::uint8_t>(r); }
  void Bytes(const void* p, std::size_t n) {
    if (n) std::memcpy(Room(n), p, n);
  }
  template <class I>
  void Int(I v) {
    static_assert(std::endian::native == std::endian::little, "the stream's integers are little-endian");
    std::memcpy(Room(sizeof(I)), &v, sizeof(I));
  }
  void Text(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(INT32_MAX)) Fail("a string of " + std::to_string(s.size()) + " bytes is too long");
    auto n = static_cast<std::uint32_t>(s.size());
    std::uint8_t prefix[5];
    std::size_t k = 0;
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      prefix[k++] = b;
    } while (n);
    std::uint8_t* at = Room(k + s.size());
    std::memcpy(at, prefix, k);
    if (!s.empty()) std::memcpy(at + k, s.data(), s.size());
  }
  void Utf8Char(char16_t c) {
    std::uint32_t u = c;
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;  // a lone surrogate has no UTF-8 form
    if (u < 0x80) {
      Byte(static_cast<std::uint8_t>(u));
    } else if (u < 0x800) {
      Byte(static_cast<std::uint8_t>(0xC0 | (u >> 6)));
      Byte(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    } else {
      Byte(static_cast<std::uint8_t>(0xE0 | (u >> 12)));
      Byte(static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F)));
      Byte(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    }
  }

  void WriteHeader(std::int32_t rootId) {
    Byte(RecordType::SerializedStreamHeader);
    Int<std::int32_t>(rootId);
    // The header id, then the format version 1.0 as major and minor number.
    Int<std::int32_t>(-1);
    Int<std::int32_t>(1);
    Int<std::int32_t>(0);
  }

  // Writes the bare value with no record code or type. Other kinds write nothing, which would
  // shift all that follows, so callers must pass a kind from Bool to TimeSpan.
  void Primitive(Kind kind, const void* p) {
    switch (kind) {
      case Kind::Bool: Byte(*static_cast<const bool*>(p) ? 1 : 0); break;
      case Kind::Int8: Int(*static_cast<const std::int8_t*>(p)); break;
      case Kind::UInt8: Int(*static_cast<const std::uint8_t*>(p)); break;
      case Kind::Int16: Int(*static_cast<const std::int16_t*>(p)); break;
      case Kind::UInt16: Int(*static_cast<const std::uint16_t*>(p)); break;
      case Kind::Int32: Int(*static_cast<const std::int32_t*>(p)); break;
      case Kind::UInt32: Int(*static_cast<const std::uint32_t*>(p)); break;
      case Kind::Int64: Int(*static_cast<const std::int64_t*>(p)); break;
      case Kind::UInt64: Int(*static_cast<const std::uint64_t*>(p)); break;
      case Kind::Float: {
        std::uint32_t bits;
        // Copying the bits keeps negative zero and NaN payloads exact, and Int then fixes the byte
        // order.
        std::memcpy(&bits, p, 4);
        Int(bits);
        break;
      }
      case Kind::Double: {
        std::uint64_t bits;
        std::memcpy(&bits, p, 8);
        Int(bits);
        break;
      }
      case Kind::Char: Utf8Char(*static_cast<const char16_t*>(p)); break;
      case Kind::DateTime: Int(DateTimeBits(*static_cast<const host::DateTime*>(p))); break;
      case Kind::TimeSpan: Int(static_cast<const host::TimeSpan*>(p)->Ticks()); break;
      default: break;
    }
  }

  // --- ids ---
  // The lookup of the runtime's id generator: the last identity looked up gets its id again
  // without a count; any other lookup advances the counter, whether its identity is new or not.
  // find(fresh) gives the identity's id, fresh when it is new.
  template <class Find>
  std::pair<std::int32_t, bool> GetId(const Identity& identity, Find find) {
    if (hasPrevious_ && identity == previous_) return {previousId_, false};
    if (counter_ == INT32_MAX) Fail("too many objects");
    std::int32_t fresh = counter_++;
    std::int32_t id = find(fresh);
    previous_ = identity;
    previousId_ = id;
    hasPrevious_ = true;
    return {id, id == fresh};
  }

  static std::uintptr_t AddressKey(const void* p, IdentityTag tag) {
    return reinterpret_cast<std::uintptr_t>(p) | (tag == IdentityTag::List ? 1 : 0);
  }

  // A record or a list by its address. One that only one place can lead to (a record whose
  // pointer is its only owner, a list that is a field of a record written once) is new without
  // a lookup: nothing can meet it again, and the map holds only what is shared.
  std::pair<std::int32_t, bool> ObjectId(const void* p, IdentityTag tag, bool unique) {
    return GetId({tag, p}, [&](std::int32_t fresh) {
      if (unique) return fresh;
      std::uintptr_t key = AddressKey(p, tag);
      std::uint64_t hash = MixBits(key);
      AddressEntry& e = addresses_.Slot(hash, [&](const AddressEntry& x) { return x.key == key; });
      if (e.id == 0) e = {key, fresh, static_cast<std::uint32_t>(hash)};
      return e.id;
    });
  }

  std::pair<std::int32_t, bool> StringId(std::string_view text) {
    return GetId({IdentityTag::String, nullptr, text}, [&](std::int32_t fresh) {
      std::uint64_t hash = HashBytes(text);
      TextEntry& e = texts_.Slot(hash, [&](const TextEntry& x) {
        return x.size == text.size() && std::memcmp(x.data, text.data(), text.size()) == 0;
      });
      if (e.id == 0) e = {text.data(), static_cast<std::uint32_t>(text.size()), fresh, hash};
      return e.id;
    });
  }
  std::int32_t ValueTypeId() {
    if (counter_ == INT32_MAX) Fail("too many objects");
    return -(counter_++);
  }

  std::int32_t LibraryId(std::string_view library) {
    // Asked for every member of a record type: the names are mostly the same static texts.
    if (library.data() == wire::kMscorlib.data() || library == wire::kMscorlib) return 0;
    for (const auto& known : libraries_)
      if (known.given == library.data() || known.name == library) return known.id;
    auto& name = libraryNames_.emplace_back(library);
    auto [id, isNew] = GetId({IdentityTag::Library, nullptr, name}, [](std::int32_t fresh) { return fresh; });
    libraries_.push_back({name, library.data(), id});
    Byte(RecordType::BinaryLibrary);
    Int(id);
    Text(library);
    return id;
  }

  // --- member types ---
  MemberType TypeOf(const TypeInfo& t, const void* value, std::int32_t libraryId) {
    // value is read for an Optional alone; WriteArray relies on this when it passes null for other
    // kinds.
    switch (t.kind) {
      case Kind::String: return {BinaryType::String};
      case Kind::Guid: return {BinaryType::SystemClass, PrimitiveType::None, std::string(wire::kGuidName)};
      case Kind::Optional: {
        // The runtime names the boxed value's own type when there is one.
        bool has = t.optionalValue(const_cast<void*>(value)) != nullptr;
        // An optional int32 with a value is declared as System.Int32, an empty one under its
        // Nullable name.
        return {BinaryType::SystemClass, PrimitiveType::None, has ? wire::NetTypeName(*t.element) : wire::NetTypeName(t)};
      }
      case Kind::List: return {BinaryType::SystemClass, PrimitiveType::None, wire::NetTypeName(t)};
      case Kind::Enum:
      case Kind::Record:
      case Kind::Pointer: return {BinaryType::Class, PrimitiveType::None, wire::NetTypeName(t), libraryId};
      default: return {BinaryType::Primitive, wire::PrimitiveOf(t.kind)};
    }
  }

  // The type of a list's _items array.
  MemberType ItemsTypeOf(const TypeInfo& element, std::int32_t libraryId) {
    if (element.kind == Kind::String) return {BinaryType::StringArray};
    if (wire::IsPrimitiveKind(element.kind)) return {BinaryType::PrimitiveArray, wire::PrimitiveOf(element.kind)};
    // The array is named after its element plus "[]". A list of lists counts as a system class,
    // since the inner list type belongs to mscorlib, whatever it holds.
    std::string name = wire::NetTypeName(element) + "[]";
    if (wire::AssemblyOf(element) == wire::kMscorlib) return {BinaryType::SystemClass, PrimitiveType::None, name};
    return {BinaryType::Class, PrimitiveType::None, name, libraryId};
  }

  void TypeExtra(const MemberType& m) {
    switch (m.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(m.primitive)); break;
      case BinaryType::SystemClass: Text(m.className); break;
      case BinaryType::Class:
        Text(m.className);
        Int(m.libraryId);
        break;
      default: break;
    }
  }

  // A ClassWithId when a class of that name was described before with the same members (as
  // it was when described from the same record type, whose objects all list the same ones).
  template <class NameAt, class TypeAt>
  bool TryClassWithId(const TypeInfo* type, std::string_view className, std::int32_t id, std::size_t count, NameAt nameAt,
                      TypeAt typeAt) {
    const Metadata* known = FindMetadata(className);
    if (!known) return false;
    const Metadata& m = *known;
    if (m.type != type) {
      if (m.names.size() != count) return false;
      for (std::size_t i = 0; i < count; i++)
        if (m.names[i] != nameAt(i) || m.types[i] != typeAt(i)) return false;
    }
    Byte(RecordType::ClassWithId);
    Int(id);
    Int(m.objectId);
    return true;
  }

  // The first class described under the name. Class names are mostly static texts or list
  // names kept by the writer, met again at the same address.
  const Metadata* FindMetadata(std::string_view className) const {
    for (const auto& m : metadata_)
      if (m.className.data() == className.data() && m.className.size() == className.size()) return &m;
    for (const auto& m : metadata_)
      if (m.className == className) return &m;
    return nullptr;
  }

  // The full class record; the first one of each name is kept for reuse. className must
  // outlive the writer (a static name or one in listNames_).
  void FullClass(const TypeInfo* type, std::string_view className, std::int32_t id, std::int32_t libraryId,
                 const std::vector<std::string_view>& names, const std::vector<const TypeInfo*>& types,
                 const std::vector<MemberType>& memberTypes) {
    Byte(libraryId == 0 ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    Int(id);
    Text(className);
    Int(static_cast<std::int32_t>(names.size()));
    for (auto n : names) Text(n);
    for (auto& m : memberTypes) Byte(static_cast<std::uint8_t>(m.binary));
    for (auto& m : memberTypes) TypeExtra(m);
    if (libraryId != 0) Int(libraryId);
    if (!FindMetadata(className)) metadata_.push_back({type, className, id, names, types});
  }

  // Builds the name once per list type. metadata_ keeps views of these strings, which stay valid
  // because unordered_map does not move its nodes when it grows.
  const std::string& ListName(const TypeInfo& list) {
    auto it = listNames_.find(&list);
    if (it == listNames_.end()) it = listNames_.emplace(&list, wire::NetTypeName(list)).first;
    return it->second;
  }

  // --- objects ---
  void WriteRecord(const TypeInfo& type, const void* object, std::int32_t id, std::int32_t libraryId) {
    if (++depth_ > kMaxInlineDepth) Fail("value records nest deeper than " + std::to_string(kMaxInlineDepth));
    if (scratch_.size() < static_cast<std::size_t>(depth_)) scratch_.emplace_back();
    std::vector<FieldRef>& fields = scratch_[static_cast<std::size_t>(depth_ - 1)];
    const Plan* plan = PlanOf(type);
    CollectFields(type, object, fields, plan);
    // Libraries of the members' types are announced before the record that uses them.
    if (!plan || !plan->inPlace) {
      for (auto& f : fields) {
        auto k = f.type->kind;
        if (k == Kind::Enum || k == Kind::Record || k == Kind::Pointer) f.library = LibraryId(wire::AssemblyOf(*f.type));
      }
    }
    if (plan && plan->classObject) {
      Byte(RecordType::ClassWithId);
      Int(id);
      Int(plan->classObject);
    } else if (!TryClassWithId(
                   &type, type.typeName, id, fields.size(), [&](std::size_t i) { return fields[i].name; },
                   [&](std::size_t i) { return fields[i].type; })) {
      std::vector<std::string_view> names;
      std::vector<const TypeInfo*> types;
      std::vector<MemberType> memberTypes;
      for (auto& f : fields) {
        for (auto n : names)
          if (n == f.name) Fail("member '" + std::string(f.name) + "' of " + std::string(type.typeName) + " is declared twice");
        names.push_back(f.name);
        types.push_back(f.type);
        memberTypes.push_back(TypeOf(*f.type, f.ptr, f.library));
      }
      FullClass(&type, type.typeName, id, libraryId, names, types, memberTypes);
    }
    if (!plan) Learn(type, object, fields);
    for (const auto& f : fields) Member(f);
    --depth_;
  }

  void WriteEnum(const TypeInfo& type, const void* value, std::int32_t id, std::int32_t libraryId) {
    const TypeInfo& underlying = *type.element;
    if (!TryClassWithId(
            &type, type.typeName, id, 1, [](std::size_t) { return wire::kEnumValueMember; }, [&](std::size_t) { return &underlying; }))
      FullClass(&type, type.typeName, id, libraryId, {wire::kEnumValueMember}, {&underlying},
                {MemberType(BinaryType::Primitive, wire::PrimitiveOf(underlying.kind))});
    Primitive(underlying.kind, value);
  }

  void WriteGuid(const host::Guid& guid, std::int32_t id) {
    static const std::vector<std::string_view> names = {"_a", "_b", "_c", "_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k"};
    static const std::vector<const TypeInfo*> types = [] {
      std::vector<const TypeInfo*> t = {&kTypeInfo<std::int32_t>, &kTypeInfo<std::int16_t>, &kTypeInfo<std::int16_t>};
      t.resize(11, &kTypeInfo<std::uint8_t>);
      return t;
    }();
    static const std::vector<MemberType> memberTypes = [] {
      std::vector<MemberType> t = {{BinaryType::Primitive, PrimitiveType::Int32},
                                   {BinaryType::Primitive, PrimitiveType::Int16},
                                   {BinaryType::Primitive, PrimitiveType::Int16}};
      t.resize(11, {BinaryType::Primitive, PrimitiveType::Byte});
      return t;
    }();
    const TypeInfo* guidType = &kTypeInfo<host::Guid>;
    if (!TryClassWithId(
            guidType, wire::kGuidName, id, 11, [](std::size_t i) { return names[i]; }, [](std::size_t i) { return types[i]; }))
      FullClass(guidType, wire::kGuidName, id, 0, names, types, memberTypes);
    Bytes(guid.Bytes().data(), 16);  // _a.._c little-endian then _d.._k: the stored byte order
  }

  // One member value inside a class record.
  void Member(const FieldRef& f) {
    const TypeInfo& t = *f.type;
    const void* p = f.ptr;
    std::int32_t libraryId = f.library;
    switch (t.kind) {
      case Kind::String: String(*static_cast<const std::string*>(p)); break;
      case Kind::Optional: {
        const void* v = t.optionalValue(const_cast<void*>(p));
        if (!v) {
          Byte(RecordType::ObjectNull);
        } else {
          Byte(RecordType::MemberPrimitiveTyped);
          Byte(static_cast<std::uint8_t>(wire::PrimitiveOf(t.element->kind)));
          Primitive(t.element->kind, v);
        }
        break;
      }
      case Kind::Guid: WriteGuid(*static_cast<const host::Guid*>(p), ValueTypeId()); break;
      case Kind::Enum: WriteEnum(t, p, ValueTypeId(), libraryId); break;
      case Kind::Record: InlineRecord(t, p, libraryId); break;
      case Kind::Pointer: {
        const void* target = t.pointerGet(p);
        if (!target) {
          Byte(RecordType::ObjectNull);
          break;
        }
        auto [id, isNew] = ObjectId(target, IdentityTag::Object, t.pointerUseCount(p) == 1);
        if (isNew) queue_.push_back({QueueItem::Record, t.element, target, id, libraryId, false});
        Reference(id);
        break;
      }
      case Kind::List: {
        // A list field of a record written once is met once; the lists of a value record may be
        // met again (every spare slot of a value array is the same default record).
        auto [id, isNew] = ObjectId(p, IdentityTag::List, inline_ == 0);
        if (isNew) queue_.push_back({QueueItem::List, &t, p, id, 0, false});
        Reference(id);
        break;
      }
      default: Primitive(t.kind, p); break;
    }
  }

  void InlineRecord(const TypeInfo& t, const void* p, std::int32_t libraryId) {
    inline_++;
    WriteRecord(t, p, ValueTypeId(), libraryId);
    inline_--;
  }

  void Reference(std::int32_t id) {
    Byte(RecordType::MemberReference);
    Int(id);
  }

  void String(const std::string& s) {
    auto [id, isNew] = StringId(s);
    if (!isNew) return Reference(id);
    Byte(RecordType::BinaryObjectString);
    Int(id);
    Text(s);
  }

  void WriteList(const TypeInfo& list, const void* p, std::int32_t id) {
    const TypeInfo& element = *list.element;
    std::int32_t itemsLibrary = LibraryId(wire::AssemblyOf(element));
    std::size_t size = list.listSize(p);
    CapacityFor(size);  // refuses what no List could hold before anything is written
    static const std::vector<std::string_view> names = {"_items", "_size", "_version"};
    const TypeInfo* types[] = {&list, &kTypeInfo<std::int32_t>, &kTypeInfo<std::int32_t>};
    const std::string& className = ListName(list);
    if (!TryClassWithId(
            &list, className, id, 3, [](std::size_t i) { return names[i]; }, [&](std::size_t i) { return types[i]; }))
      FullClass(&list, className, id, 0, names, {types[0], types[1], types[2]},
                {ItemsTypeOf(element, itemsLibrary), {BinaryType::Primitive, PrimitiveType::Int32}, {BinaryType::Primitive, PrimitiveType::Int32}});
    auto [itemsId, isNew] = ObjectId(p, IdentityTag::Array, true);  // the list is written once
    if (isNew) queue_.push_back({QueueItem::Array, &list, p, itemsId, 0, false});
    Reference(itemsId);
    Int(static_cast<std::int32_t>(size));
    Int(static_cast<std::int32_t>(size));  // _version: one change per Add
  }

  // A run of 1 takes one byte, 2 to 255 two bytes, and 256 or more five. It must be called before
  // each non-null element and after the last one, or the nulls land in the wrong place.
  void FlushNulls() {
    if (pendingNulls_ == 1) {
      Byte(RecordType::ObjectNull);
    } else if (pendingNulls_ > 1 && pendingNulls_ < 256) {
      Byte(RecordType::ObjectNullMultiple256);
      Byte(static_cast<std::uint8_t>(pendingNulls_));
    } else if (pendingNulls_ >= 256) {
      Byte(RecordType::ObjectNullMultiple);
      Int(pendingNulls_);
    }
    pendingNulls_ = 0;
  }

  void WriteArray(const TypeInfo& list, const void* p, std::int32_t id) {
    const TypeInfo& element = *list.element;
    std::size_t size = list.listSize(p);
    std::int32_t capacity = CapacityFor(size);
    std::int32_t elementLibrary = 0;
    if (element.kind == Kind::Enum || element.kind == Kind::Record || element.kind == Kind::Pointer)
      elementLibrary = LibraryId(wire::AssemblyOf(element));
    void* mutableList = const_cast<void*>(p);

    if (wire::IsPrimitiveKind(element.kind)) {
      Byte(RecordType::ArraySinglePrimitive);
      Int(id);
      Int(capacity);
      Byte(static_cast<std::uint8_t>(wire::PrimitiveOf(element.kind)));
      for (std::size_t i = 0; i < size; i++) {
        // std::vector<bool> has no element addresses; its listAt returns null, which Primitive
        // would dereference.
        if (list.listGetBit) {
          Byte(list.listGetBit(p, i) ? 1 : 0);
        } else {
          Primitive(element.kind, list.listAt(mutableList, i));
        }
      }
      // Spare slots must be filled because the record promised capacity values: 5 int32 items
      // leave 3 slots, or 12 zero bytes.
      for (std::size_t i = size; i < static_cast<std::size_t>(capacity); i++) {
        // FixedSize is 0 for Char, so the loop below would write nothing, while a zero character
        // takes one byte in UTF-8.
        if (element.kind == Kind::Char) {
          Byte(0);
        } else {
          for (int b = 0; b < wire::FixedSize(wire::PrimitiveOf(element.kind)); b++) Byte(0);
        }
      }
      return;
    }

    if (element.kind == Kind::String) {
      Byte(RecordType::ArraySingleString);
      Int(id);
      Int(capacity);
    } else {
      Byte(RecordType::BinaryArray);
      Int(id);
      Byte(0);  // single-dimensional
      // The number of dimensions, followed by the length of that one dimension.
      Int<std::int32_t>(1);
      Int(capacity);
      // TypeOf would look for a held value to name, but an array is typed by its declared element,
      // and there is no value to pass.
      MemberType m = element.kind == Kind::Optional ? MemberType{BinaryType::SystemClass, PrimitiveType::None, wire::NetTypeName(element)}
                                                    : TypeOf(element, nullptr, elementLibrary);
      Byte(static_cast<std::uint8_t>(m.binary));
      TypeExtra(m);
    }

    bool valueElements = element.kind == Kind::Guid || element.kind == Kind::Enum || element.kind == Kind::Record;
    for (std::size_t i = 0; i < static_cast<std::size_t>(capacity); i++) {
      const void* item = nullptr;
      if (i < size) {
        item = list.listAt(mutableList, i);
      } else if (valueElements) {
        // Spare capacity of a value-type array holds default values, not nulls.
        static const host::Guid emptyGuid;
        // Eight bytes are enough for the widest underlying type, and WriteEnum reads only the
        // width its kind calls for.
        static const std::int64_t zero = 0;
        item = element.kind == Kind::Guid ? static_cast<const void*>(&emptyGuid)
               : element.kind == Kind::Enum ? static_cast<const void*>(&zero)
                                            : element.defaultValue();
      }
      // Filler values draw ids too: a list of 5 Guids writes 8 and advances the counter by 8.
      ArrayItem(element, item, elementLibrary);
    }
    // Writes the run at the end of the array: 5 non-null pointers leave 3 spare slots, which
    // become 0D 03.
    FlushNulls();
  }

  // One element of an object array; nullptr stands for a spare slot.
  void ArrayItem(const TypeInfo& t, const void* p, std::int32_t libraryId) {
    if (!p) {
      pendingNulls_++;
      return;
    }
    switch (t.kind) {
      case Kind::String: FlushNulls(); String(*static_cast<const std::string*>(p)); break;
      case Kind::Optional: {
        const void* v = t.optionalValue(const_cast<void*>(p));
        if (!v) {
          pendingNulls_++;
          break;
        }
        FlushNulls();
        Byte(RecordType::MemberPrimitiveTyped);
        Byte(static_cast<std::uint8_t>(wire::PrimitiveOf(t.element->kind)));
        Primitive(t.element->kind, v);
        break;
      }
      case Kind::Pointer: {
        const void* target = t.pointerGet(p);
        if (!target) {
          pendingNulls_++;
          break;
        }
        FlushNulls();
        auto [id, isNew] = ObjectId(target, IdentityTag::Object, t.pointerUseCount(p) == 1);
        if (isNew) queue_.push_back({QueueItem::Record, t.element, target, id, 0, true});
        Reference(id);
        break;
      }
      case Kind::List: {
        FlushNulls();
        auto [id, isNew] = ObjectId(p, IdentityTag::List, true);  // an element of a list written once
        if (isNew) queue_.push_back({QueueItem::List, &t, p, id, 0, false});
        Reference(id);
        break;
      }
      case Kind::Guid: FlushNulls(); WriteGuid(*static_cast<const host::Guid*>(p), ValueTypeId()); break;
      case Kind::Enum: FlushNulls(); WriteEnum(t, p, ValueTypeId(), libraryId); break;
      case Kind::Record: FlushNulls(); InlineRecord(t, p, libraryId); break;
      default: break;
    }
  }

  static constexpr int kMaxInlineDepth = 64;

  std::vector<std::uint8_t> out_;
  std::size_t used_ = 0;  // of out_
  std::int32_t counter_ = 1;
  Identity previous_{IdentityTag::Object};
  std::int32_t previousId_ = 0;
  bool hasPrevious_ = false;
  IdMap<AddressEntry> addresses_;
  IdMap<TextEntry> texts_;
  std::deque<std::string> libraryNames_;
  struct Library {
    std::string_view name;  // in libraryNames_
    const char* given;      // where the caller's text was: the same static text comes again
    std::int32_t id;
  };
  std::vector<Library> libraries_;
  std::vector<Metadata> metadata_;
  std::unordered_map<const TypeInfo*, std::string> listNames_;
  std::unordered_map<const TypeInfo*, Plan> plans_;
  const TypeInfo* lastPlanType_ = nullptr;
  Plan* lastPlan_ = nullptr;
  std::deque<std::vector<FieldRef>> scratch_;  // fields of the records being written, one per nesting level
  std::deque<QueueItem> queue_;
  std::int32_t pendingNulls_ = 0;
  int depth_ = 0;
  int inline_ = 0;  // value records being written in place
};

}  // namespace

// A fresh Writer per call starts the ids at 1 again. For a Pointer type, root is the address of
// the shared_ptr and must not be null, though the pointer in it may be empty.
std::vector<std::uint8_t> SerializeRoot(const TypeInfo& type, const void* root) { return Writer().Run(type, root); }

}  // namespace vornix::nrbf::detail
