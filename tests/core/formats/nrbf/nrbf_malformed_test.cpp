// SPDX-License-Identifier: MIT
// Streams from strangers: every malformed one is a FormatError that says what and where, never
// a crash, a hang or an allocation out of proportion to the input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/formats/nrbf/nrbf.h"
#include "tests/core/formats/nrbf/test_records.h"

using namespace nrbf_test;
using vornix::formats::FormatError;
using vornix::nrbf::Deserialize;
using vornix::nrbf::Serialize;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Hand-written streams, record by record.
struct Stream {
  Bytes b;
  // The writers below return the stream itself, so a test case reads as one chain in byte order.
  // Nothing is checked here: a case may stop in the middle of a record or carry an impossible
  // count.
  Stream& U8(std::uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& I32(std::int32_t v) {
    // Little-endian, low byte first. The shift works on the unsigned value, so -1 comes out as ff
    // ff ff ff.
    for (int i = 0; i < 4; i++) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Stream& I64(std::int64_t v) {
    for (int i = 0; i < 8; i++) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return *this;
  }
  Stream& Str(std::string_view s) {
    // The format stores a length in groups of 7 bits, and a set high bit means another byte
    // follows. One plain byte is therefore right only up to 127; longer text needs its prefix
    // written by hand, as the 4096-byte string further down does.
    U8(static_cast<std::uint8_t>(s.size()));  // short strings only
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Record type 0, root id, header id -1, then version 1.0. That is 1 + 4 * 4 = 17 bytes, which is
  // why the first record after it is reported at offset 17 in the cases below.
  Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Stream& Library(std::int32_t id = 2) {
    U8(12).I32(id);
    std::string_view name = vornix::formats::kVornixLibrary;
    return Str(name);
  }
  Stream& End() { return U8(11); }

  struct Member {
    std::string name;
    std::uint8_t binary;  // 0 primitive, 1 string, 3 system class, 4 class
    std::uint8_t primitive = 0;
    std::string className = {};
  };
  // ClassWithMembersAndTypes from library 2.
  Stream& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members) {
    // The format groups member data by kind, not by member: all the names, then all the binary
    // types, then the extra type data for those that need it, and the library id last. The caller
    // appends the member values in the same order.
    U8(5).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
    for (auto& m : members) Str(m.name);
    for (auto& m : members) U8(m.binary);
    for (auto& m : members) {
      // A string member (1) adds nothing here. An extra byte for it would shift all that follows.
      if (m.binary == 0) U8(m.primitive);
      if (m.binary == 3) Str(m.className);
      if (m.binary == 4) Str(m.className).I32(2);
    }
    return I32(2);
  }
  // Ends after the library id, so the next two items in the chain are the values: an Int32 for
  // value, then a reference, null or record for next.
  Stream& Node(std::int32_t id) { return Class(id, "Vornix.Test.Node", {{"value", 0, 8}, {"next", 4, 0, "Vornix.Test.Node"}}); }
  Stream& Ref(std::int32_t id) { return U8(9).I32(id); }
};

// Exactly 127 characters, the longest text that Str can write with its one-byte length.
const std::string kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

template <class T>
std::string ErrorOf(const Bytes& bytes) {
  // Only FormatError is turned into text. Another exception escapes and fails the test, and a
  // stream that reads without complaint gives "no error", which matches none of the expected
  // messages.
  try {
    Deserialize<T>(bytes);
  } catch (const FormatError& e) {
    return e.what();
  }
  return "no error";
}

// A valid graph for the tests that damage one: nested records, lists, non-ASCII text, an enum, and
// one question reached from two lists. Its guids are new on each call, so two packs do not
// serialize to the same bytes.
Pack RichPack() {
  Pack p;
  p.uid = "u";
  p.date = host::DateTime(2024, 1, 2, 3, 4, 5, 6, host::DateTimeKind::Local);
  for (int i = 0; i < 3; i++) {
    auto q = std::make_shared<Question>();
    q->id = i;
    q->text = "Вопрос " + std::to_string(i);
    q->list_tags = {"a", "b"};
    q->v_IsTextAnswers = i == 1;
    q->guid = host::Guid::NewGuid();
    q->mood = Mood::Blue;
    q->spot = {i, -i};
    for (int j = 0; j < 2; j++) {
      auto a = std::make_shared<Answer>();
      a->text = "ответ";
      q->answers.push_back(a);
    }
    p.questions.push_back(q);
  }
  p.favourites = {p.questions[2]};
  return p;
}

}  // namespace

TEST(NrbfMalformed, EachFaultIsNamedWithItsOffset) {
  using Reader = std::string (*)(const Bytes&);
  struct Case {
    const char* name;
    Bytes bytes;
    std::string expected;  // in the message
    Reader read;
  };
  std::vector<Case> cases;
  // The stream's bytes are copied into the case. Streams that start from another root than Node
  // pass their own ErrorOf instantiation.
  auto add = [&](const char* name, const Stream& s, std::string expected, Reader read = ErrorOf<Node>) {
    cases.push_back({name, s.b, std::move(expected), read});
  };

  add("empty", Stream{}, "empty stream at offset 0");
  add("not a stream", Stream{}.U8(5).I32(1), "not a binary object stream");
  add("other version", Stream{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "unsupported format version 2.0");
  add("unknown record type", Stream{}.Header().U8(0x63), "unexpected record unknown (99) outside an object at offset 17");
  add("class without member types", Stream{}.Header().U8(3).I32(1), "without member types is not supported at offset 17");
  add("no root", Stream{}.Header().End(), "the root object 1 is not in the stream");
  add("library used before it is defined", Stream{}.Header().Node(1).I32(1).U8(10).End(), "library 2 is not defined");
  // The offset is that of the second library record: 17 for the header plus 1 + 4 + 1 + 61 for the
  // first record. It moves if the length of kVornixLibrary changes.
  add("library defined twice", Stream{}.Header().Library().Library(), "library 2 is defined twice at offset 84");
  // Offset 22 is the length prefix: 17 + 1 for the record type + 4 for the id.
  add("string runs past the end", Stream{}.Header().U8(6).I32(1).U8(100).U8('x'), "string of 100 bytes runs past the end at offset 22");
  // Five groups of seven set bits make 35 bits, more than a signed 32-bit length can hold.
  add("string length over 31 bits", Stream{}.Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f),
      "string length does not fit 31 bits");
  add("absurd member count", Stream{}.Header().Library().U8(5).I32(1).Str("Vornix.Test.Node").I32(0x7fffffff),
      "member count 2147483647 exceeds");
  add("negative array length", Stream{}.Header().U8(17).I32(1).I32(-1), "negative array length -1 at offset 22");
  add("absurd array length", Stream{}.Header().U8(15).I32(1).I32(0x7fffffff).U8(8), "array of 2147483647 items runs past the end");
  // The array has room for 2 items. The run record starts at 17 + 1 + 4 + 4 = 26, and the offset
  // points at it, not at its count.
  add("run of nulls past the array", Stream{}.Header().U8(17).I32(1).I32(2).U8(13).U8(3), "a run of 3 nulls overruns the array at offset 26");
  add("run of nulls in a class", Stream{}.Header().Library().Node(1).I32(0).U8(13).U8(2), "a run of nulls outside an array");
  add("invalid primitive code", Stream{}.Header().Library().Class(1, "Vornix.Test.Node", {{"value", 0, 17}}), "invalid primitive type 17");
  add("ClassWithId without a class", Stream{}.Header().U8(1).I32(1).I32(7), "ClassWithId refers to object 7");
  add("id used twice", Stream{}.Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End(), "object id 1 is used twice at offset 24");
  add("reference to nothing", Stream{}.Header().Library().Node(1).I32(0).Ref(5).End(), "reference to object 5 that the stream does not hold");
  add("string where a class belongs", Stream{}.Header().U8(6).I32(1).Str("x").End(), "the root: expected class Vornix.Test.Node");
  // Object 3 comes after the root that refers to it, so the mismatch shows only once the reference
  // is resolved. The message still has to name the member that held it.
  add("other class behind a pointer",
      Stream{}.Header().Library().Node(1).I32(0).Ref(3).Class(3, "Vornix.Test.Answer", {{"id", 0, 8}}).I32(1).End(),
      "member 'next' of Vornix.Test.Node: expected class Vornix.Test.Node, found 'Vornix.Test.Answer'");
  add("primitive of another kind", Stream{}.Header().Library().Class(1, "Vornix.Test.Node", {{"value", 0, 1}}).U8(1).End(),
      "member 'value' of Vornix.Test.Node: expected Int32, found Boolean");
  // Unlike the Boolean above, an Int64 is refused here for its value: 2^40 needs more than 32
  // bits.
  add("integer too wide to fit", Stream{}.Header().Library().Class(1, "Vornix.Test.Node", {{"value", 0, 9}}).I64(1ll << 40).End(),
      "member 'value' of Vornix.Test.Node: value does not fit Int32");
  add("pointer to itself", Stream{}.Header().Library().Node(1).I32(0).Ref(1).End(), "refers back to itself");
  add("date-time past year 9999",
      Stream{}.Header().Library().Class(1, "Vornix.Test.Pack", {{"date", 0, 13}}).I64(host::DateTime::MaxTicks + 1).End(),
      "member 'date' of Vornix.Test.Pack: date-time ticks out of range", ErrorOf<Pack>);
  // The list record (4) is a system class and so has no library id. Its _items is a string array
  // (6), which needs no extra type data, so the single 8 after the two types belongs to _size. The
  // list then claims 5 items while array 3 holds 2 nulls.
  add("list size beyond its array",
      Stream{}
          .Header()
          .Library()
          .Class(1, "Vornix.Test.Question", {{"list_tags", 3, 0, kStringList}})
          .Ref(2)
          .U8(4).I32(2).Str(kStringList).I32(2).Str("_items").Str("_size").U8(6).U8(0).U8(8).Ref(3).I32(5)
          .U8(17).I32(3).I32(2).U8(13).U8(2)
          .End(),
      "list size 5 exceeds its array's 2", ErrorOf<Question>);

  for (const auto& c : cases) {
    // Only part of the message is compared, so its wording around the expected text may change.
    std::string what = c.read(c.bytes);
    EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
  }
}

TEST(NrbfMalformed, EveryTruncationIsAnError) {
  Bytes bytes = Serialize(RichPack());
  // The last cut, one byte short, loses only the end record, and even that must be an error.
  for (std::size_t n = 0; n < bytes.size(); n++) {
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(Deserialize<Pack>(cut), FormatError) << n << " of " << bytes.size();
  }
}

TEST(NrbfMalformed, ChangedBytesNeverCrash) {
  Bytes good = Serialize(RichPack());
  // The fixed seed makes the same choice of positions and new values on every run.
  std::mt19937 random(1234);
  int refused = 0;
  for (int round = 0; round < 3000; round++) {
    Bytes b = good;
    // One to four bytes per round: round 0 changes one, round 3 four, round 4 one again.
    for (int k = 0; k < 1 + round % 4; k++) b[random() % b.size()] = static_cast<std::uint8_t>(random());
    try {
      // A change inside a text or a number can leave a readable stream. What was read is then
      // written again, so the writer too meets odd values. Either call may throw FormatError;
      // anything else fails the test.
      Pack p = Deserialize<Pack>(b);
      (void)Serialize(p);
    } catch (const FormatError&) {
      refused++;
    }
  }
  // Without this the test would also pass if no change were ever noticed.
  EXPECT_GT(refused, 0);
}

TEST(NrbfMalformed, ShortStreamsCannotExpandIntoHugeGraphs) {
  // One 4 KB string referred to 50,000 times: 250 KB of input asking for 200 MB of text.
  Stream s;
  s.Header().Library().Class(1, "Vornix.Test.Question", {{"list_tags", 3, 0, kStringList}}).Ref(2);
  s.U8(4).I32(2).Str(kStringList).I32(3).Str("_items").Str("_size").Str("_version").U8(6).U8(0).U8(0).U8(8).U8(8);
  // The values of _items, _size and _version. The size equals the array's length, so the list
  // itself is consistent and only the expansion limit can refuse it.
  s.Ref(3).I32(50'000).I32(0);
  s.U8(17).I32(3).I32(50'000);
  // 0x80 gives seven zero bits and says more follows; 0x20 is 32, and 32 * 128 = 4096.
  s.U8(6).I32(4).U8(0x80).U8(0x20);  // a 4096-byte string
  s.b.insert(s.b.end(), 4096, 'x');
  // Starts at 1 because the string itself is the first item. Each reference costs 5 bytes and asks
  // for another 4096.
  for (int i = 1; i < 50'000; i++) s.Ref(4);
  s.End();
  EXPECT_NE(ErrorOf<Question>(s.b).find("expands beyond what its size allows"), std::string::npos);

  // Two billion nulls in five bytes, as a list of records.
  Stream n;
  n.Header().Library().Class(1, "Vornix.Test.Progress", {{"games", 3, 0, "System.Collections.Generic.List`1[[x]]"}}).Ref(2);
  n.U8(4).I32(2).Str("System.Collections.Generic.List`1[[x]]").I32(2).Str("_items").Str("_size").U8(2).U8(0).U8(8);
  n.Ref(3).I32(0x7ffffff0);
  // Array 3 declares 2147483632 items, and record 14 fills them all with one 4-byte count. The
  // declared _size agrees with it.
  n.U8(16).I32(3).I32(0x7ffffff0).U8(14).I32(0x7ffffff0);
  n.End();
  EXPECT_NE(ErrorOf<Progress>(n.b).find("expands beyond what its size allows"), std::string::npos);
}

TEST(NrbfMalformed, NestingIsBounded) {
  // Value records written in place, one inside the other, far deeper than any record nests.
  Stream s;
  s.Header().Library();
  // Member x is declared as a class, so the next record in the stream is its value, and each round
  // goes one level deeper. The stream has no end record: the limit of 64 must stop the reader
  // before it gets there.
  for (int i = 0; i < 100; i++) s.Class(-(i + 1), "Vornix.Test.Point", {{"x", 4, 0, "Vornix.Test.Point"}});
  EXPECT_NE(ErrorOf<Point>(s.b).find("objects nest deeper than 64"), std::string::npos);

  // A chain of records through pointers: read back when short, refused with an error when it
  // would take the reader deeper than it allows.
  auto chain = [](int length) {
    auto head = std::make_shared<Node>();
    // A plain pointer to the last node; the nodes are owned through head.
    auto* tail = head.get();
    for (int i = 1; i < length; i++) {
      tail->next = std::make_shared<Node>();
      tail = tail->next.get();
      tail->value = i;
    }
    return head;
  };
  // A chain of 100 is longer than the 64 levels allowed above, yet must read back: records behind
  // pointers have a limit of their own.
  auto shortChain = Deserialize<std::shared_ptr<Node>>(Serialize(chain(100)));
  int length = 0;
  for (auto* n = shortChain.get(); n; n = n->next.get()) length++;
  EXPECT_EQ(length, 100);
  auto longChain = chain(5000);
  // Writing 5000 linked records must succeed; it is the reader that refuses them.
  EXPECT_NE(ErrorOf<std::shared_ptr<Node>>(Serialize(longChain)).find("records nest deeper than"), std::string::npos);
  // Unlink iteratively: the chain's own destructor would recurse 5000 deep.
  while (longChain) longChain = std::move(longChain->next);
}

TEST(NrbfMalformed, BrokenUtf8IsMendedNotTrusted) {
  Stream s;
  // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character whose second byte is missing.
  // Each becomes one U+FFFD, and the a before them stays.
  s.Header().Library().Class(1, "Vornix.Test.Pack", {{"uid", 1}}).U8(6).I32(2).Str("a\xff\xc3").End();
  Pack p = Deserialize<Pack>(s.b);
  EXPECT_EQ(p.uid, "a\xEF\xBF\xBD\xEF\xBF\xBD");
}
