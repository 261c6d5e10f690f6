// SPDX-License-Identifier: MIT
// The direct reader: one pass over the stream that binds each value into its field as it is
// decoded. A reference to an object not yet written leaves a claim on its id; when the object
// arrives, the claims on it say what to make of it. A reference back to a string or a record
// already written takes it at once (a record is shared, as the graph reader shares it). It
// gives up (throws) on anything the graph reader would refuse, and on every shape it does not
// handle itself, so that whatever it returns is what the graph reader would have returned:
//  - references forward can never close a cycle, nor can one back to a record that refers to
//    nothing; after a reference back to any other record, the records made are walked once
//    at the end for cycles and depth, and on giving up those references are cleared first,
//    so that what was made is freed whole and without deep recursion;
//  - depth is counted along the deepest chain of claims, so it never passes a stream whose
//    graph would nest deeper than the graph reader allows;
//  - it charges the same budget for the same bindings;
//  - asked to share equal records, it shares each one that holds no references as it arrives,
//    where the graph reader does so after binding: the same objects end up shared.
// Which member goes to which field is learned from a class's first object (the field's offset
// in the record), so a record's Visit must list the same fields for every object of it.
#include "core/formats/nrbf/direct_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/formats/nrbf/convert.h"
#include "core/formats/nrbf/equal_records.h"
#include "core/formats/nrbf/input.h"
#include "core/formats/nrbf/record_walk.h"

namespace vornix::nrbf::detail {
namespace {

using wire::BinaryType;
using wire::PrimitiveType;
using wire::RecordType;

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::size_t kMaxLibraries = 64;  // looked up by a linear search
constexpr std::size_t kGuidMembers = 11;

constexpr RecordType Code(std::uint8_t t) { return static_cast<RecordType>(t); }

// Field spots of one record as its Visit lists them.
class FieldList final : public FieldSink {
 public:
  struct Spot {
    std::string_view name;
    const TypeInfo* type;
    void* field;
  };
  std::vector<Spot> spots;
  void Field(std::string_view name, const TypeInfo& type, void* field, unsigned flags) override {
    if (!(flags & formats::NotSerialized)) spots.push_back({name, &type, field});
  }
};

// A record that a record's fields lead to: behind a pointer (shared), or held in place.
struct Child {
  const TypeInfo* record;
  void* object;
  bool shared;
};

void AddChildren(const TypeInfo& record, void* object, std::vector<Child>& out) {
  StoredMembers sink;
  record.visit(object, sink);
  for (const auto& m : sink.members) {
    ForEachRecordIn(*m.type, m.field, [&out](const TypeInfo& t, void* v) {
      if (t.kind == Kind::Record) return out.push_back({&t, v, false});
      if (void* p = t.pointerGet(v)) out.push_back({t.element, p, true});
    });
  }
}

// Whether the records reachable from the root hold no cycle and no chain longer than the graph
// reader nests: the longest chain bounds every depth it could bind at. Each shared record is
// walked once; the walk keeps its own stack.
bool SoundChains(const TypeInfo& rootType, void* root) {
  struct Frame {
    std::vector<Child> children;
    std::size_t next = 0;
    int below = 0;  // the longest chain under the record so far
    const void* shared = nullptr;
  };
  std::unordered_map<const void*, int> heights;  // -1 while the record's own fields are walked
  std::vector<Frame> stack;
  std::size_t depth = 0;  // frames in use; their vectors are kept for reuse
  auto enter = [&](const Child& c) {
    if (stack.size() == depth) stack.emplace_back();
    Frame& f = stack[depth++];
    f.children.clear();
    f.next = 0;
    f.below = 0;
    f.shared = c.shared ? c.object : nullptr;
    AddChildren(*c.record, c.object, f.children);
  };
  if (rootType.kind == Kind::Pointer) {
    void* object = rootType.pointerGet(root);
    if (!object) return true;
    heights.emplace(object, -1);
    enter({rootType.element, object, true});
  } else {
    enter({&rootType, root, false});
  }
  while (depth > 0) {
    Frame& f = stack[depth - 1];
    if (f.next < f.children.size()) {
      Child c = f.children[f.next++];
      if (c.shared) {
        auto [it, fresh] = heights.try_emplace(c.object, -1);
        if (!fresh) {
          if (it->second < 0) return false;  // met again on its own chain: a cycle
          f.below = std::max(f.below, it->second);
          continue;
        }
      }
      if (depth >= static_cast<std::size_t>(kMaxRecordDepth)) return false;
      enter(c);
      continue;
    }
    int height = f.below + 1;
    if (height > kMaxRecordDepth) return false;
    if (f.shared) heights[f.shared] = height;
    if (--depth > 0) stack[depth - 1].below = std::max(stack[depth - 1].below, height);
  }
  return true;
}

class DirectReader {
 public:
  DirectReader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
      : in_(bytes, repaired_), options_(options), budget_(BudgetFor(bytes.size())), idLimit_(bytes.size() + 64) {
    // A pack holds about a claim for every 48 bytes and an id for every 24; twice that is set
    // aside, and room that is never used is never touched.
    positive_.Grow(std::min(idLimit_, bytes.size() / 12) + 1);
    claims_.reserve(bytes.size() / 32);
  }

  std::size_t Run(const TypeInfo& rootType, void* root) {
    if (in_.size() == 0 || in_.size() >= kIndexMask) GiveUp();
    if (in_.U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) GiveUp();
    std::int32_t rootId = in_.I32();
    in_.I32();  // header id
    std::int32_t major = in_.I32(), minor = in_.I32();
    if (major != 1 || minor != 0) GiveUp();
    if (rootId != 0) {
      AddClaim(rootId, MakeClaim(&rootType, root, 0, Role::Field));
    } else if (rootType.kind == Kind::Pointer) {
      rootType.pointerReset(root);  // the stream of a null object
    } else {
      GiveUp();
    }
    for (;;) {
      std::uint8_t type = in_.U8();
      if (Code(type) == RecordType::MessageEnd) break;
      if (Code(type) == RecordType::BinaryLibrary) {
        Library();
        continue;
      }
      if (!IsObjectRecord(type)) GiveUp();
      TopLevelObject(type);
    }
    if (pending_ != 0) GiveUp();  // a reference to an object that never came
    if (!backLinks_.empty() && !SoundChains(rootType, root)) GiveUp();
    return in_.pos();
  }

  // Clears the fields that refer back to records which refer onwards, so that a partly read
  // root is freed whole, however its references were laid.
  void DropBackLinks() {
    for (const auto& link : backLinks_) types_[link.type]->pointerReset(link.field);
    backLinks_.clear();
  }

 private:
  // --- what is known of each object id ---
  enum class State : std::uint8_t { Unseen, Claimed, String, MendedString, Object, Record };
  // Four bytes an id: the state in the top bits and an index below, so the direct reader
  // takes inputs under 512 MiB. Zero is an unseen id: the table grows by plain zeroing.
  static constexpr int kIndexBits = 29;
  static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr std::uint32_t kHolderAhead = 16;
  class Slot {
   public:
    State state() const { return static_cast<State>(word_ >> kIndexBits); }
    // Claimed: the first claim; String: where its length prefix is in the input; MendedString:
    // its text in mended_; Object: its class, or kNone for an array; Record: in records_.
    std::uint32_t index() const { return (word_ & kIndexMask) == kIndexMask ? kNone : word_ & kIndexMask; }
    void Set(State state, std::uint32_t index) {
      word_ = static_cast<std::uint32_t>(state) << kIndexBits | (index == kNone ? kIndexMask : index);
    }

   private:
    std::uint32_t word_;
  };
  // Slots by id, zeroed by calloc: a large table comes as fresh pages that are not even
  // touched until an id lands on them.
  struct SlotTable {
    struct Free {
      void operator()(Slot* p) const { std::free(p); }
    };
    std::unique_ptr<Slot[], Free> slots;
    std::size_t size = 0;
    void Grow(std::size_t n) {
      std::unique_ptr<Slot[], Free> bigger(static_cast<Slot*>(std::calloc(n, sizeof(Slot))));
      if (!bigger) throw std::bad_alloc();
      if (size) std::memcpy(bigger.get(), slots.get(), size * sizeof(Slot));
      slots = std::move(bigger);
      size = n;
    }
  };
  static_assert(std::is_trivially_copyable_v<Slot>);

  enum class Role : std::uint8_t {
    Field,   // the object is the field's value
    Items,   // the object is the item array of a list whose size is known
    Ignore,  // referred to from a value no record reads: it only has to exist
  };
  // Sixteen bytes: a pack leaves a claim for most of its objects.
  struct Claim {
    void* field;  // Field: the field; Items: the list
    std::uint32_t next;
    std::uint16_t type;  // in types_. Field: the field's type; Items: the list's, already sized
    std::uint8_t depth;  // of the record that holds the field, at most kMaxRecordDepth
    Role role;
  };
  static_assert(kMaxRecordDepth < 256);

  // A record behind a pointer, which a later reference may share: its first holder and type are
  // those of the claim it arrived for.
  struct SharedRecord {
    std::uint32_t claim;
    std::uint32_t cls : 31;
    std::uint32_t leaf : 1;  // refers to no other object: a reference back to it cannot close a cycle
  };
  struct BackLink {
    void* field;
    std::uint16_t type;
  };

  Claim MakeClaim(const TypeInfo* type, void* field, int depth, Role role) {
    return Claim{field, kNone, TypeNumber(type), static_cast<std::uint8_t>(depth), role};
  }
  const TypeInfo* TypeOf(const Claim& k) const { return types_[k.type]; }

  // The few field types of the records being read, numbered as they first come.
  std::uint16_t TypeNumber(const TypeInfo* type) {
    if (type == lastType_) return lastNumber_;
    std::size_t i = 0;
    while (i < types_.size() && types_[i] != type) i++;
    if (i == types_.size()) {
      if (i > 0xFFFF) GiveUp();
      types_.push_back(type);
    }
    lastType_ = type;
    lastNumber_ = static_cast<std::uint16_t>(i);
    return lastNumber_;
  }

  struct Member {
    std::string_view name;
    BinaryType binary;
    PrimitiveType primitive;
  };
  // How one member is read into the planned record, chosen once per class: the pairs of stream
  // type and field type that fill a pack get a short path.
  enum class Op : std::uint8_t {
    Primitive,  // any primitive member
    Int32,      // an Int32 member into an Int32 field
    Bool,       // a Boolean member into a bool field
    Link,       // a record or a list into a shared_ptr or list field: mostly a reference
    Text,       // a string field: a string in place or a reference to one
    Optional,   // a nullable field: mostly null
    Value,      // any other value record
  };
  struct Step {
    const TypeInfo* type = nullptr;  // nullptr when no field takes the member
    std::uint32_t offset = 0;
    Op op = Op::Primitive;
    PrimitiveType primitive = PrimitiveType::None;
    std::uint16_t typeNumber = 0;  // of type, for the claims a Link leaves
  };
  struct Class {
    std::string_view name;
    std::string_view library;  // the assembly's full name; mscorlib for a system class
    bool system = false;
    std::uint32_t firstMember = 0;
    std::uint32_t memberCount = 0;
    // What the class was found to stand for, learned on its first object.
    const TypeInfo* planned = nullptr;
    std::uint32_t firstStep = kNone;             // a record's steps, one per member
    std::array<std::int32_t, kGuidMembers> at{};  // list: _items, _size; enum: value__; Guid: _a.._k
    bool plainList = false;  // _items, then _size and _version as Int32: the runtime's own layout
    bool fillsAll = true;    // a member for every field of the planned record
  };

  [[noreturn]] [[gnu::noinline]] [[gnu::cold]] void GiveUp() { Fail("the stream is not in the writer's order", in_.pos()); }

  void Charge(std::uint64_t bytes) {
    if (bytes > budget_) GiveUp();
    budget_ -= bytes;
  }

  Slot& SlotOf(std::int32_t id) {
    if (id > 0 && static_cast<std::size_t>(id) < positive_.size) return positive_.slots[static_cast<std::size_t>(id)];
    return GrowSlots(id);
  }

  Slot& GrowSlots(std::int32_t id) {
    if (id == 0) GiveUp();
    SlotTable& table = id > 0 ? positive_ : negative_;
    // Widened before negating: -INT32_MIN does not fit 32 bits.
    auto i = static_cast<std::size_t>(id > 0 ? static_cast<std::int64_t>(id) : -static_cast<std::int64_t>(id));
    if (i > idLimit_) GiveUp();
    if (i >= table.size) table.Grow(std::min(idLimit_ + 1, std::max(i + 1, table.size * 2)));
    return table.slots[i];
  }

  void AddClaim(std::int32_t id, const Claim& claim) { AddClaim(SlotOf(id), claim); }
  [[gnu::always_inline]] void AddClaim(Slot& slot, Claim claim) {
    if (slot.state() == State::Unseen) {
      pending_++;
      claim.next = kNone;
    } else if (slot.state() == State::Claimed) {
      claim.next = slot.index();
    } else {
      GiveUp();  // a reference back to an object that is not a string
    }
    slot.Set(State::Claimed, static_cast<std::uint32_t>(claims_.size()));
    claims_.push_back(claim);
  }

  // Marks the object as arrived and returns the claims on it (kNone when none). A duplicate
  // id is an error of the stream.
  std::uint32_t Arrive(std::int32_t id, State state, std::uint32_t index) {
    Slot& slot = SlotOf(id);
    std::uint32_t claims = kNone;
    if (slot.state() == State::Claimed) {
      claims = slot.index();
      pending_--;
      // Objects arrive in about the order they were claimed: the fields that the ones some
      // places on will fill are asked for now, since in a long history they lie far back.
      if (claims + kHolderAhead < claims_.size()) __builtin_prefetch(claims_[claims + kHolderAhead].field, 1);
    } else if (slot.state() != State::Unseen) {
      GiveUp();
    }
    slot.Set(state, index);
    return claims;
  }

  // The first claim that asks for a value, or kNone when the object is only referred to
  // from places nobody reads.
  std::uint32_t FirstBinding(std::uint32_t claim) const {
    for (; claim != kNone; claim = claims_[claim].next)
      if (claims_[claim].role != Role::Ignore) return claim;
    return kNone;
  }

  // --- libraries and classes ---
  void Library() {
    std::int32_t id = in_.I32();
    std::string_view name = in_.RawText();
    if (libraries_.size() >= kMaxLibraries) GiveUp();
    for (auto& l : libraries_)
      if (l.first == id) GiveUp();
    libraries_.emplace_back(id, name);
  }

  std::string_view LibraryName(std::int32_t id) {
    for (auto& l : libraries_)
      if (l.first == id) return l.second;
    GiveUp();
  }

  void MemberTypeExtra(Member& m) {
    switch (m.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: m.primitive = in_.PrimitiveCode(); break;
      case BinaryType::SystemClass: in_.RawText(); break;
      case BinaryType::Class:
        in_.RawText();
        LibraryName(in_.I32());
        break;
      default: break;
    }
  }

  // The metadata of a class record with member types.
  std::uint32_t ReadClass(RecordType type) {
    Class c;
    c.name = in_.RawText();
    c.system = type == RecordType::SystemClassWithMembersAndTypes;
    std::int32_t count = in_.Count("member count", 2, in_.pos());
    c.firstMember = static_cast<std::uint32_t>(members_.size());
    c.memberCount = static_cast<std::uint32_t>(count);
    members_.resize(members_.size() + static_cast<std::size_t>(count));
    Member* m = members_.data() + c.firstMember;
    for (std::int32_t i = 0; i < count; i++) m[i].name = in_.RawText();
    if (count > 1) {
      names_.assign(m, m + count);
      std::sort(names_.begin(), names_.end(), [](const Member& a, const Member& b) { return a.name < b.name; });
      for (std::size_t i = 1; i < names_.size(); i++)
        if (names_[i].name == names_[i - 1].name) GiveUp();
    }
    for (std::int32_t i = 0; i < count; i++) m[i].binary = in_.BinaryTypeCode();
    for (std::int32_t i = 0; i < count; i++) MemberTypeExtra(m[i]);
    c.library = c.system ? wire::kMscorlib : LibraryName(in_.I32());
    classes_.push_back(c);
    return static_cast<std::uint32_t>(classes_.size() - 1);
  }

  // The class of a ClassWithId: an object of a class written before.
  std::uint32_t ClassOf(std::int32_t id) {
    Slot& slot = SlotOf(id);
    if (slot.state() == State::Record) return records_[slot.index()].cls;
    if (slot.state() != State::Object || slot.index() == kNone) GiveUp();
    return slot.index();
  }

  std::int32_t FindMember(const Class& c, std::string_view name) const {
    for (std::uint32_t i = 0; i < c.memberCount; i++)
      if (members_[c.firstMember + i].name == name) return static_cast<std::int32_t>(i);
    return -1;
  }

  // Learns, on a class's first object, which member goes to which field of the record.
  void PlanRecord(std::uint32_t classIndex, const TypeInfo& record, void* object) {
    if (classes_[classIndex].planned != &record) Plan(classIndex, record, object);
  }

  void Plan(std::uint32_t classIndex, const TypeInfo& record, void* object) {
    Class& c = classes_[classIndex];
    if (c.planned || !SameClass(record, c.name, c.library)) GiveUp();
    FieldList fields;
    record.visit(object, fields);
    auto first = static_cast<std::uint32_t>(steps_.size());
    steps_.resize(steps_.size() + c.memberCount);
    for (const auto& f : fields.spots) {
      std::int32_t m = FindMember(c, f.name);
      if (m < 0) {
        if (options_.requireAllMembers) GiveUp();
        c.fillsAll = false;
        continue;
      }
      auto begin = reinterpret_cast<std::uintptr_t>(object), at = reinterpret_cast<std::uintptr_t>(f.field);
      std::uintptr_t offset = at - begin;
      // A field outside the record or read twice: leave such a record to the graph reader.
      Step& step = steps_[first + static_cast<std::uint32_t>(m)];
      if (at < begin || offset + f.type->size > record.size || step.type) GiveUp();
      step.type = f.type;
      step.offset = static_cast<std::uint32_t>(offset);
    }
    for (std::uint32_t i = 0; i < c.memberCount; i++) {
      Step& step = steps_[first + i];
      const Member& m = members_[c.firstMember + i];
      step.primitive = m.primitive;
      Kind kind = step.type ? step.type->kind : Kind::Record;
      step.typeNumber = TypeNumber(step.type);
      if (m.binary == BinaryType::Primitive) {
        step.op = kind == Kind::Int32 && m.primitive == PrimitiveType::Int32  ? Op::Int32
                  : kind == Kind::Bool && m.primitive == PrimitiveType::Boolean ? Op::Bool
                                                                                : Op::Primitive;
      } else {
        step.op = !step.type                                     ? Op::Value
                  : kind == Kind::Pointer || kind == Kind::List ? Op::Link
                  : kind == Kind::String                        ? Op::Text
                  : kind == Kind::Optional                      ? Op::Optional
                                                                : Op::Value;
      }
    }
    c.firstStep = first;
    c.planned = &record;
  }

  // Finds the named members of a system class once: a list's or a Guid's fields.
  void PlanNamed(std::uint32_t classIndex, const TypeInfo& type, std::initializer_list<std::string_view> names) {
    Class& c = classes_[classIndex];
    if (c.planned == &type) return;
    if (c.planned) GiveUp();
    std::size_t k = 0;
    for (auto name : names) {
      std::int32_t m = FindMember(c, name);
      if (m < 0) GiveUp();
      c.at[k++] = m;
    }
    c.planned = &type;
  }

  // --- values ---
  // The next record of a value, past any library announced before it.
  std::uint8_t ValueRecord() {
    for (;;) {
      std::uint8_t t = in_.U8();
      if (Code(t) != RecordType::BinaryLibrary) return t;
      Library();
    }
  }

  void StoreText(const TypeInfo* type, void* field, std::string_view text) {
    if (!type) return;
    if (type->kind != Kind::String) GiveUp();
    StoreString(field, text);
  }

  [[gnu::always_inline]] void StoreString(void* field, std::string_view text) {
    Charge(StringCharge(text.size()));
    auto& s = *static_cast<std::string*>(field);
    if (text.empty()) {  // most picture keys and links
      s.clear();
    } else if (text.size() <= s.capacity()) {
      s.assign(text);
    } else {
      s = std::string(text);  // cheaper than growing the default string in place
    }
  }

  void StorePrimitiveValue(const TypeInfo* type, void* field, PrimitiveType p, std::uint64_t bits) {
    if (!type) return;
    if (type->kind == Kind::Optional) {
      type->optionalEmplace(field);
      field = type->optionalValue(field);
      type = type->element;
    }
    if (StorePrimitive(type->kind, field, p, bits) != Stored::Ok) GiveUp();
  }

  void StoreNull(const TypeInfo* type, void* field) {
    if (!type) return;
    switch (type->kind) {
      case Kind::String: static_cast<std::string*>(field)->clear(); return;  // the runtime's null string
      case Kind::Optional: type->optionalReset(field); return;
      case Kind::Pointer: type->pointerReset(field); return;
      case Kind::List: type->listResize(field, 0); return;  // a null list reads as an empty one
      default: GiveUp();
    }
  }

  // One member of a class record.
  void MemberValue(const Member& m, const TypeInfo* type, void* field, int depth) {
    if (m.binary == BinaryType::Primitive) {
      std::size_t at = in_.pos();
      StorePrimitiveValue(type, field, m.primitive, in_.PrimitiveValue(m.primitive, at));
      return;
    }
    Value(ValueRecord(), type, field, depth);  // a run of nulls is refused there
  }

  // A value of a string field: mostly a string in place or a reference back to one.
  [[gnu::always_inline]] void Text(std::uint8_t t, const TypeInfo* type, void* field, int depth) {
    if (Code(t) == RecordType::MemberReference) {
      std::int32_t id = in_.I32();
      const Slot& slot = SlotOf(id);
      if (slot.state() == State::String || slot.state() == State::MendedString) return StoreString(field, TextOf(slot));
      return Reference(id, type, field, depth);
    }
    if (Code(t) != RecordType::BinaryObjectString || nesting_ >= kMaxNesting) return Value(t, type, field, depth);
    std::int32_t id = in_.I32();
    auto [text, state, index] = StringRecord();
    ArriveUnclaimed(id, state, index);
    StoreString(field, text);
  }

  // A value of a shared_ptr or list field, written as a reference unless null.
  [[gnu::always_inline]] void Link(std::uint8_t t, const TypeInfo* type, std::uint16_t typeNumber, void* field, int depth) {
    if (Code(t) != RecordType::MemberReference) return Value(t, type, field, depth);
    Slot& slot = SlotOf(in_.I32());
    if (slot.state() == State::Record) return BackReference(slot, typeNumber, field, depth);
    if (slot.state() != State::Unseen && slot.state() != State::Claimed) GiveUp();  // back to a string or an array
    AddClaim(slot, Claim{field, kNone, typeNumber, static_cast<std::uint8_t>(depth), Role::Field});
  }

  // The record read before, shared with the field, which must be of the same pointer type.
  void BackReference(const Slot& slot, std::uint16_t typeNumber, void* field, int depth) {
    const SharedRecord& r = records_[slot.index()];
    const Claim& first = claims_[r.claim];
    if (first.type != typeNumber || depth + 1 > kMaxRecordDepth) GiveUp();
    types_[typeNumber]->pointerCopy(field, first.field);
    backReferences_++;
    if (!r.leaf) backLinks_.push_back({field, typeNumber});
  }

  // A value written as a record: in a member slot or as an array element (not a null run).
  void Value(std::uint8_t t, const TypeInfo* type, void* field, int depth) {
    switch (Code(t)) {
      case RecordType::ObjectNull: StoreNull(type, field); return;
      case RecordType::MemberReference: Reference(in_.I32(), type, field, depth); return;
      case RecordType::MemberPrimitiveTyped: {
        std::size_t at = in_.pos();
        PrimitiveType p = in_.PrimitiveCode();
        StorePrimitiveValue(type, field, p, in_.PrimitiveValue(p, at));
        return;
      }
      default:
        if (!IsObjectRecord(t)) GiveUp();
        NestedObject(t, type, field, depth);
    }
  }

  void Reference(std::int32_t id, const TypeInfo* type, void* field, int depth) {
    Slot& slot = SlotOf(id);
    if (slot.state() == State::String || slot.state() == State::MendedString) return StoreText(type, field, TextOf(slot));
    if (!type) {
      if (slot.state() != State::Object && slot.state() != State::Record) AddClaim(slot, MakeClaim(nullptr, nullptr, 0, Role::Ignore));
      return;
    }
    if (type->kind != Kind::Pointer && type->kind != Kind::String && type->kind != Kind::List) GiveUp();
    if (slot.state() == State::Record) {
      if (type->kind != Kind::Pointer) GiveUp();
      return BackReference(slot, TypeNumber(type), field, depth);
    }
    AddClaim(slot, MakeClaim(type, field, depth, Role::Field));
  }

  // An object record inside a value: a string, a value record, an enumeration, a Guid, or
  // anything in a place no record reads.
  void NestedObject(std::uint8_t t, const TypeInfo* type, void* field, int depth) {
    if (++nesting_ > kMaxNesting) GiveUp();
    switch (Code(t)) {
      case RecordType::BinaryObjectString: {
        std::int32_t id = in_.I32();
        auto [text, state, index] = StringRecord();
        ArriveUnclaimed(id, state, index);
        StoreText(type, field, text);
        break;
      }
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithId: {
        std::int32_t id = in_.I32();
        std::uint32_t c = Code(t) == RecordType::ClassWithId ? ClassOf(in_.I32()) : ReadClass(Code(t));
        ArriveUnclaimed(id, State::Object, c);
        InlineClass(c, type, field, depth);
        break;
      }
      default:
        if (type) GiveUp();  // no field holds an array itself
        Array(t, false);
    }
    --nesting_;
  }

  void ArriveUnclaimed(std::int32_t id, State state, std::uint32_t index) {
    if (FirstBinding(Arrive(id, state, index)) != kNone) GiveUp();  // written in place where others refer to it
  }

  // A string's text, and how its slot finds the text again for later references.
  struct StringSlot {
    std::string_view text;
    State state;
    std::uint32_t index;
  };
  StringSlot StringRecord() {
    auto at = static_cast<std::uint32_t>(in_.pos());
    std::string_view text = in_.Text();
    if (text.data() >= reinterpret_cast<const char*>(in_.data()) &&
        text.data() <= reinterpret_cast<const char*>(in_.data() + in_.size()))
      return {text, State::String, at};
    mended_.push_back(text);
    return {text, State::MendedString, static_cast<std::uint32_t>(mended_.size() - 1)};
  }

  // The text of a string that arrived before: its length prefix is decoded again (it was
  // checked when the string arrived).
  std::string_view TextOf(const Slot& slot) const {
    if (slot.state() == State::MendedString) return mended_[slot.index()];
    const std::uint8_t* p = in_.data() + slot.index();
    std::uint32_t length = 0;
    int shift = 0;
    while (*p & 0x80) {
      length |= static_cast<std::uint32_t>(*p++ & 0x7F) << shift;
      shift += 7;
    }
    length |= static_cast<std::uint32_t>(*p++) << shift;
    return {reinterpret_cast<const char*>(p), length};
  }

  void InlineClass(std::uint32_t c, const TypeInfo* type, void* field, int depth) {
    if (!type) return SkipMembers(c);
    switch (type->kind) {
      case Kind::Record: {
        if (depth + 1 > kMaxRecordDepth) GiveUp();
        PlanRecord(c, *type, field);
        return Members(c, field, depth + 1);
      }
      case Kind::Enum: {
        if (classes_[c].planned != type && !SameClass(*type, classes_[c].name, classes_[c].library)) GiveUp();
        PlanNamed(c, *type, {wire::kEnumValueMember});
        return PrimitiveMembers(c, [&](std::uint32_t i, PrimitiveType p, std::uint64_t bits) {
          if (static_cast<std::int32_t>(i) == classes_[c].at[0]) StorePrimitiveValue(type->element, field, p, bits);
        });
      }
      case Kind::Guid: return Guid(c, *type, field);
      default: GiveUp();
    }
  }

  void Guid(std::uint32_t c, const TypeInfo& type, void* field) {
    if (classes_[c].name != wire::kGuidName) GiveUp();
    PlanNamed(c, type, {"_a", "_b", "_c", "_d", "_e", "_f", "_g", "_h", "_i", "_j", "_k"});
    std::array<std::uint8_t, 16> bytes{};
    PrimitiveMembers(c, [&](std::uint32_t i, PrimitiveType p, std::uint64_t bits) {
      const auto& at = classes_[c].at;
      for (std::size_t k = 0; k < kGuidMembers; k++) {
        if (at[k] != static_cast<std::int32_t>(i)) continue;
        if (k == 0) {
          std::int32_t a;
          StorePrimitiveValue(&kTypeInfo<std::int32_t>, &a, p, bits);
          for (int b = 0; b < 4; b++) bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(a) >> (8 * b));
        } else if (k < 3) {
          std::int16_t x;
          StorePrimitiveValue(&kTypeInfo<std::int16_t>, &x, p, bits);
          bytes[4 + 2 * (k - 1)] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(x));
          bytes[5 + 2 * (k - 1)] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(x) >> 8);
        } else {
          StorePrimitiveValue(&kTypeInfo<std::uint8_t>, &bytes[5 + k], p, bits);
        }
      }
    });
    *static_cast<host::Guid*>(field) = host::Guid(bytes);
  }

  // The members of a class whose members are all primitives (an enumeration, a Guid).
  template <class Take>
  void PrimitiveMembers(std::uint32_t c, Take take) {
    Class cls = classes_[c];
    for (std::uint32_t i = 0; i < cls.memberCount; i++) {
      Member m = members_[cls.firstMember + i];
      if (m.binary != BinaryType::Primitive) GiveUp();
      std::size_t at = in_.pos();
      take(i, m.primitive, in_.PrimitiveValue(m.primitive, at));
    }
  }

  // The members of a planned record, in stream order, each into its field. The vectors may
  // grow while nested records are read: indexes, not references.
  void Members(std::uint32_t c, void* object, int depth) {
    std::uint32_t count = classes_[c].memberCount, firstStep = classes_[c].firstStep;
    for (std::uint32_t i = 0; i < count; i++) {
      Step step = steps_[firstStep + i];
      void* field = static_cast<char*>(object) + step.offset;  // not used when no field takes the member
      switch (step.op) {
        case Op::Int32: *static_cast<std::int32_t*>(field) = in_.I32(); break;
        case Op::Bool: *static_cast<bool*>(field) = in_.U8() != 0; break;
        case Op::Primitive: {
          std::size_t at = in_.pos();
          StorePrimitiveValue(step.type, field, step.primitive, in_.PrimitiveValue(step.primitive, at));
          break;
        }
        case Op::Link: Link(ValueRecord(), step.type, step.typeNumber, field, depth); break;
        case Op::Text: Text(ValueRecord(), step.type, field, depth); break;
        case Op::Optional: {
          std::uint8_t t = ValueRecord();
          if (Code(t) == RecordType::ObjectNull) {
            step.type->optionalReset(field);
          } else {
            Value(t, step.type, field, depth);
          }
          break;
        }
        case Op::Value: Value(ValueRecord(), step.type, field, depth); break;
      }
    }
  }

  void SkipMembers(std::uint32_t c) {
    std::uint32_t count = classes_[c].memberCount, first = classes_[c].firstMember;
    for (std::uint32_t i = 0; i < count; i++) MemberValue(members_[first + i], nullptr, nullptr, 0);
  }

  // --- objects written apart ---
  void TopLevelObject(std::uint8_t t) {
    nesting_ = 1;
    switch (Code(t)) {
      case RecordType::BinaryObjectString: {
        std::int32_t id = in_.I32();
        auto [text, state, index] = StringRecord();
        std::uint32_t claim = Arrive(id, state, index);
        for (; claim != kNone; claim = claims_[claim].next) {
          const Claim& k = claims_[claim];
          if (k.role == Role::Items) GiveUp();
          if (k.role == Role::Field) StoreText(TypeOf(k), k.field, text);
        }
        return;
      }
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithId: {
        std::int32_t id = in_.I32();
        std::uint32_t c = Code(t) == RecordType::ClassWithId ? ClassOf(in_.I32()) : ReadClass(Code(t));
        ClaimedClass(id, c, Arrive(id, State::Object, c));
        return;
      }
      default: Array(t, true);
    }
  }

  void ClaimedClass(std::int32_t id, std::uint32_t c, std::uint32_t claims) {
    std::uint32_t first = FirstBinding(claims);
    if (first == kNone) return SkipMembers(c);
    Claim k = claims_[first];
    const TypeInfo& type = *TypeOf(k);
    if (k.role != Role::Field) GiveUp();
    // Every other claim must ask for the same: one shared record, or nothing more.
    int depth = k.depth;
    for (std::uint32_t other = claims_[first].next; other != kNone; other = claims_[other].next) {
      const Claim& o = claims_[other];
      if (o.role == Role::Ignore) continue;
      if (o.role != Role::Field || type.kind != Kind::Pointer || o.type != k.type) GiveUp();
      depth = std::max(depth, static_cast<int>(o.depth));
    }
    switch (type.kind) {
      case Kind::Pointer: {
        const TypeInfo& record = *type.element;
        if (depth + 1 > kMaxRecordDepth) GiveUp();
        if (classes_[c].planned != &record && !SameClass(record, classes_[c].name, classes_[c].library)) GiveUp();
        Charge(RecordCharge(record));
        bool share = options_.shareEqualRecords && equal_.Shareable(record);
        std::shared_ptr<void>* spare = share && record.reset ? &SpareOf(record) : nullptr;
        void* object = nullptr;
        bool reused = spare && *spare;
        if (reused) {
          type.pointerAssign(k.field, *spare);
          spare->reset();
          object = type.pointerGet(k.field);
        } else {
          object = type.pointerMake(k.field);
        }
        for (std::uint32_t other = claims_[first].next; other != kNone; other = claims_[other].next)
          if (claims_[other].role == Role::Field) type.pointerCopy(claims_[other].field, k.field);
        auto shared = static_cast<std::uint32_t>(records_.size());
        if (shared >= kIndexMask) GiveUp();
        records_.push_back({first, c, 0});
        SlotOf(id).Set(State::Record, shared);
        PlanRecord(c, record, object);
        // A record taken again starts from the defaults unless every field of it is read anew.
        if (reused && (!classes_[c].fillsAll || equal_.HoldsValueRecords(record))) record.reset(object);
        std::size_t claimsBefore = claims_.size(), backBefore = backReferences_;
        Members(c, object, depth + 1);
        bool leaf = claims_.size() == claimsBefore && backReferences_ == backBefore;
        records_[shared].leaf = leaf;
        if (share) {
          if (!leaf) GiveUp();  // its members are not all read yet: the graph reader shares it
          ShareEqual(record, object, shared, first, spare);
        }
        return;
      }
      case Kind::Record:  // the root, held by value
        PlanRecord(c, type, k.field);
        return Members(c, k.field, 1);
      case Kind::List: return List(c, k);
      default: GiveUp();
    }
  }

  // A record that holds no references, given to its holders as the earlier one of equal value
  // if there is one; this one is then kept as the spare that the next record of its type is
  // read into, so that a long history of copies is not made and freed one by one.
  void ShareEqual(const TypeInfo& record, const void* object, std::uint32_t shared, std::uint32_t first,
                  std::shared_ptr<void>* spare) {
    const TypeInfo& pointer = *TypeOf(claims_[first]);
    std::uint32_t same = equal_.Find(record, object, static_cast<std::uint32_t>(equals_.size()));
    if (same == EqualRecords::kNew) {
      equals_.push_back({pointer.pointerShare(claims_[first].field), shared});
      return;
    }
    if (spare) *spare = pointer.pointerShare(claims_[first].field);
    const auto& [earlier, earlierRecord] = equals_[same];
    for (std::uint32_t k = first; k != kNone; k = claims_[k].next)
      if (claims_[k].role == Role::Field) pointer.pointerAssign(claims_[k].field, earlier);
    records_[shared].claim = records_[earlierRecord].claim;
  }

  std::shared_ptr<void>& SpareOf(const TypeInfo& record) {
    for (auto& [type, spare] : spares_)
      if (type == &record) return spare;
    return spares_.emplace_back(&record, nullptr).second;
  }

  // A List<T>: its size now, its items when their array arrives.
  void List(std::uint32_t c, const Claim& k) {
    const TypeInfo& list = *TypeOf(k);
    if (!IsListClass(classes_[c].name, classes_[c].system)) GiveUp();
    if (classes_[c].planned != &list) {
      PlanNamed(c, list, {"_items", "_size"});
      const Class& cls = classes_[c];
      const Member* m = members_.data() + cls.firstMember;
      auto int32 = [](const Member& x) { return x.binary == BinaryType::Primitive && x.primitive == PrimitiveType::Int32; };
      classes_[c].plainList = cls.memberCount == 3 && cls.at[0] == 0 && cls.at[1] == 1 && m[0].binary != BinaryType::Primitive &&
                              int32(m[1]) && int32(m[2]);
    }
    std::int32_t size = -1;
    std::int32_t items = 0;  // the array's id; 0 for a null one
    if (classes_[c].plainList) {
      items = ItemsReference();
      size = in_.I32();
      in_.I32();  // _version
    } else {
      ListMembers(classes_[c], size, items);
    }
    if (size < 0) GiveUp();
    list.listResize(k.field, 0);
    if (items == 0) {
      if (size > 0) GiveUp();
      return;
    }
    Charge(ListCharge(*list.element, size));
    list.listResize(k.field, static_cast<std::size_t>(size));
    AddClaim(items, Claim{k.field, kNone, k.type, k.depth, Role::Items});
  }

  // The id of a list's item array, 0 for none; anything else (an array in place) is left to
  // the graph reader.
  std::int32_t ItemsReference() {
    std::uint8_t t = ValueRecord();
    if (Code(t) == RecordType::ObjectNull) return 0;
    if (Code(t) != RecordType::MemberReference) GiveUp();
    std::int32_t id = in_.I32();
    if (id == 0) GiveUp();
    return id;
  }

  // A list's members in any order, with others between them.
  void ListMembers(Class cls, std::int32_t& size, std::int32_t& items) {
    for (std::uint32_t i = 0; i < cls.memberCount; i++) {
      Member m = members_[cls.firstMember + i];
      auto index = static_cast<std::int32_t>(i);
      if (index == cls.at[1]) {
        if (m.binary != BinaryType::Primitive) GiveUp();
        std::size_t at = in_.pos();
        StorePrimitiveValue(&kTypeInfo<std::int32_t>, &size, m.primitive, in_.PrimitiveValue(m.primitive, at));
      } else if (index == cls.at[0]) {
        if (m.binary == BinaryType::Primitive) GiveUp();
        items = ItemsReference();
      } else {
        MemberValue(m, nullptr, nullptr, 0);
      }
    }
  }

  // An array record written apart, or in place where nobody reads it.
  void Array(std::uint8_t t, bool apart) {
    std::int32_t id = in_.I32();
    bool primitive = false;
    PrimitiveType p = PrimitiveType::None;
    std::int32_t length = 0;
    switch (Code(t)) {
      case RecordType::ArraySinglePrimitive:
        length = in_.I32();
        p = in_.PrimitiveCode();
        primitive = true;
        break;
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: length = in_.I32(); break;
      case RecordType::BinaryArray: {
        std::uint8_t shape = in_.U8();
        std::int32_t rank = in_.I32();
        if (shape != 0 || rank != 1) GiveUp();
        length = in_.I32();
        Member element{{}, in_.BinaryTypeCode(), PrimitiveType::None};
        MemberTypeExtra(element);
        primitive = element.binary == BinaryType::Primitive;
        p = element.primitive;
        break;
      }
      default: GiveUp();  // a class record without member types
    }
    if (length < 0) GiveUp();
    std::uint32_t claims = Arrive(id, State::Object, kNone);
    std::uint32_t first = FirstBinding(claims);
    if (!apart && first != kNone) GiveUp();
    const Claim* k = nullptr;
    if (first != kNone) {
      k = &claims_[first];
      if (k->role != Role::Items || FirstBinding(k->next) != kNone) GiveUp();
    }
    Items items;
    if (k) {
      const TypeInfo* list = TypeOf(*k);
      items = Items{list, k->field, k->depth, list->listSize(k->field)};
      if (items.size > static_cast<std::size_t>(length)) GiveUp();
      if (!list->listSetBit && items.size > 0) items.first = static_cast<char*>(list->listAt(k->field, 0));
    }
    if (primitive) return PrimitiveElements(items, p, length);
    ObjectElements(items, length);
  }

  // The list an item array fills; no list for an array nobody reads.
  struct Items {
    const TypeInfo* list = nullptr;
    void* field = nullptr;
    int depth = 0;  // of the record that holds the list
    std::size_t size = 0;
    char* first = nullptr;  // the elements, contiguous; nullptr for a vector<bool>
  };

  // The list element i, or nullptr for a vector<bool> (set through its bits).
  static void* ElementAt(const Items& k, std::size_t i) { return k.first ? k.first + i * k.list->element->size : nullptr; }

  void StoreElementPrimitive(const Items& k, std::size_t i, PrimitiveType p, std::uint64_t bits) {
    const TypeInfo& list = *k.list;
    if (list.listSetBit) {
      bool b = false;
      StorePrimitiveValue(list.element, &b, p, bits);
      list.listSetBit(k.field, i, b);
      return;
    }
    StorePrimitiveValue(list.element, ElementAt(k, i), p, bits);
  }

  void PrimitiveElements(const Items& k, PrimitiveType p, std::int32_t length) {
    auto n = static_cast<std::size_t>(length);
    std::size_t size = k.size;
    if (p == PrimitiveType::Char || p == PrimitiveType::Decimal) {
      if (n > in_.Remaining()) GiveUp();
      for (std::size_t i = 0; i < n; i++) {
        std::size_t at = in_.pos();
        std::uint64_t bits = in_.PrimitiveValue(p, at);
        if (i < size) StoreElementPrimitive(k, i, p, bits);
      }
      return;
    }
    auto width = static_cast<std::size_t>(wire::FixedSize(p));
    if (static_cast<std::uint64_t>(n) * width > in_.Remaining()) GiveUp();
    const std::uint8_t* data = in_.data() + in_.pos();
    for (std::size_t i = 0; i < size; i++) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, data + i * width, width);
      StoreElementPrimitive(k, i, p, bits);
    }
    in_.Skip(n * width);
  }

  void ObjectElements(const Items& k, std::int32_t length) {
    auto n = static_cast<std::size_t>(length);
    std::size_t size = k.size;
    const TypeInfo* element = k.list ? k.list->element : nullptr;
    bool bits = k.list && k.list->listSetBit;
    bool link = element && (element->kind == Kind::Pointer || element->kind == Kind::List);
    std::uint16_t elementNumber = link ? TypeNumber(element) : 0;
    bool text = element && element->kind == Kind::String;
    std::size_t filled = 0;
    while (filled < n) {
      std::uint8_t t = ValueRecord();
      if (Code(t) == RecordType::ObjectNullMultiple256 || Code(t) == RecordType::ObjectNullMultiple) {
        std::size_t run;
        if (Code(t) == RecordType::ObjectNullMultiple256) {
          run = in_.U8();
        } else {
          std::int32_t r = in_.I32();
          if (r < 0) GiveUp();
          run = static_cast<std::size_t>(r);
        }
        if (run > n - filled) GiveUp();
        if (filled < size && bits) GiveUp();  // a bit list holds no nulls
        for (std::size_t i = filled; i < std::min(filled + run, size); i++) StoreNull(element, ElementAt(k, i));
        filled += run;
        continue;
      }
      if (filled < size && bits) {
        if (Code(t) != RecordType::MemberPrimitiveTyped) GiveUp();
        std::size_t at = in_.pos();
        PrimitiveType p = in_.PrimitiveCode();
        StoreElementPrimitive(k, filled, p, in_.PrimitiveValue(p, at));
      } else if (filled < size && link) {
        Link(t, element, elementNumber, ElementAt(k, filled), k.depth);
      } else if (filled < size && text) {
        Text(t, element, ElementAt(k, filled), k.depth);
      } else if (filled < size) {
        Value(t, element, ElementAt(k, filled), k.depth);
      } else {
        Value(t, nullptr, nullptr, 0);
      }
      filled++;
    }
  }

  std::deque<std::string> repaired_;
  Input in_;
  const ReadOptions& options_;
  std::uint64_t budget_;
  std::size_t idLimit_;
  SlotTable positive_, negative_;  // by id and by negated id
  std::uint32_t pending_ = 0;              // ids claimed and not yet arrived
  std::vector<Claim> claims_;
  std::vector<const TypeInfo*> types_{nullptr};  // 0: no type, the claims that only need the object to exist
  const TypeInfo* lastType_ = nullptr;
  std::uint16_t lastNumber_ = 0;
  std::vector<std::string_view> mended_;  // texts of strings whose UTF-8 was mended
  std::vector<std::pair<std::int32_t, std::string_view>> libraries_;
  std::vector<Class> classes_;
  std::vector<Member> members_;
  std::vector<Member> names_;  // scratch: one class's member names, sorted
  std::vector<Step> steps_;
  int nesting_ = 0;
  std::vector<SharedRecord> records_;
  EqualRecords equal_;
  // The first record of each value, kept at hand (the holders it came in lie anywhere).
  std::vector<std::pair<std::shared_ptr<void>, std::uint32_t>> equals_;
  std::vector<std::pair<const TypeInfo*, std::shared_ptr<void>>> spares_;  // by record type
  std::size_t backReferences_ = 0;
  std::vector<BackLink> backLinks_;  // references back to records that refer onwards
};

}  // namespace

bool CanReadDirect(const TypeInfo& type) { return type.kind == Kind::Pointer || type.reset != nullptr; }

std::size_t ReadDirect(const TypeInfo& type, void* root, std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  DirectReader reader(bytes, options);
  try {
    return reader.Run(type, root);
  } catch (...) {
    reader.DropBackLinks();
    throw;
  }
}

}  // namespace vornix::nrbf::detail
