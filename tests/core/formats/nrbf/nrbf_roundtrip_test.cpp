// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/formats/nrbf/nrbf.h"
#include "tests/core/formats/nrbf/test_records.h"
#include "tests/core/formats/nrbf/test_vectors.h"

using namespace nrbf_test;
using host::DateTime;
using host::DateTimeKind;
using host::Guid;
using host::TimeSpan;
using vornix::formats::FormatError;
using vornix::nrbf::Deserialize;
using vornix::nrbf::Serialize;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::shared_ptr<Answer> MakeAnswer(std::int32_t id, std::string text, bool right) {
  auto a = std::make_shared<Answer>();
  a->id = id;
  a->text = std::move(text);
  a->isRightAnswer = right;
  return a;
}

// Records of another assembly inside one of ours.
constexpr std::string_view kOtherLibrary = "Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
// Names its own library, which Holder below does not. A Holder with items thus puts two libraries
// in one stream.
struct Foreign {
  static constexpr std::string_view kTypeName = "Other.Foreign";
  static constexpr std::string_view kLibraryName = kOtherLibrary;
  std::string name;
  // One Visit serves both directions: the visitor gets each member's stream name and a reference
  // to it, to write from or read into. The order of the calls is the order of the members in the
  // stream.
  template <class V>
  void Visit(V& v) {
    v("name", name);
  }
};
struct Holder {
  static constexpr std::string_view kTypeName = "Vornix.Test.Holder";
  std::vector<std::shared_ptr<Foreign>> many;
  template <class V>
  void Visit(V& v) {
    v("many", many);
  }
};

// An older shape of Pack.
struct PackV0 {
  // The same type name as Pack, so that a Pack can be read from this record's stream.
  static constexpr std::string_view kTypeName = Pack::kTypeName;
  std::string uid = "old";
  std::int32_t dropped = 5;
  template <class V>
  void Visit(V& v) {
    // Comes before uid, so a reader of Pack must step over the unknown value correctly to find uid
    // after it.
    v("dropped", dropped);
    v("uid", uid);
  }
};

// Two fields under one member name. A stream could not tell them apart, so Serialize has to throw.
struct Twice {
  static constexpr std::string_view kTypeName = "Vornix.Test.Twice";
  std::int32_t a = 0, b = 0;
  template <class V>
  void Visit(V& v) {
    v("a", a);
    v("a", b);
  }
};

// The graph most tests here share. It has a null between two questions, an empty string, optionals
// both set and unset, and favourites that point at the pack's own questions in reverse order.
Pack MakePack() {
  Pack p;
  p.date = DateTime(2024, 3, 15, 10, 30, 45, 123, DateTimeKind::Utc);
  p.uid = "pack-7";
  auto q1 = std::make_shared<Question>();
  q1->id = 1;
  q1->text = "Столица России?";
  q1->answers = {MakeAnswer(0, "Москва", true), MakeAnswer(1, "Казань", false), MakeAnswer(2, "", false)};
  q1->list_tags = {"география", "история"};
  q1->v_IsTextAnswers = true;
  q1->v_IsImageQuestion = false;
  q1->guid = *Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
  q1->mood = Mood::Happy;
  // A tick is 100 ns, so -1.5 s is -15,000,000 ticks, the number the test expects back.
  q1->limit = TimeSpan::FromSeconds(-1.5);
  q1->spot = {3, -4};
  // Not serialized. A value other than the default lets the test see that it did not travel.
  q1->cached = 99;
  auto q2 = std::make_shared<Question>();
  q2->id = 2;
  q2->text = "Ёлка";
  q2->list_tags = {"история"};
  q2->seen = DateTime(2024, 10, 27, 2, 30, 0, 0, DateTimeKind::Local);
  q2->mood = Mood::Blue;
  // The null must keep its place: if it were dropped, q2 would come back at index 1.
  p.questions = {q1, nullptr, q2};
  p.favourites = {q2, q1};
  return p;
}

}  // namespace

TEST(NrbfRoundTrip, PackWithSharedRecordsReadsBackAsOneGraph) {
  Pack original = MakePack();
  Bytes bytes = Serialize(original);
  Pack back = Deserialize<Pack>(bytes);

  EXPECT_EQ(back.uid, "pack-7");
  EXPECT_EQ(back.date.Ticks(), original.date.Ticks());
  EXPECT_EQ(back.date.Kind(), DateTimeKind::Utc);
  // An ASSERT, since the lines after it index into the list.
  ASSERT_EQ(back.questions.size(), 3u);
  EXPECT_EQ(back.questions[1], nullptr);
  ASSERT_EQ(back.favourites.size(), 2u);
  // One object each, not copies: the favourites are the pack's own questions.
  EXPECT_EQ(back.favourites[0].get(), back.questions[2].get());
  EXPECT_EQ(back.favourites[1].get(), back.questions[0].get());
  EXPECT_EQ(back.featured, nullptr);

  const Question& q1 = *back.questions[0];
  EXPECT_EQ(q1.text, "Столица России?");
  ASSERT_EQ(q1.answers.size(), 3u);
  EXPECT_EQ(q1.answers[0]->text, "Москва");
  EXPECT_TRUE(q1.answers[0]->isRightAnswer);
  EXPECT_EQ(q1.answers[2]->text, "");
  EXPECT_EQ(q1.list_tags, (std::vector<std::string>{"география", "история"}));
  EXPECT_EQ(q1.v_IsTextAnswers, std::optional<bool>(true));
  EXPECT_EQ(q1.v_IsImageQuestion, std::optional<bool>(false));
  EXPECT_FALSE(q1.seen.has_value());
  EXPECT_EQ(q1.guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(q1.mood, Mood::Happy);
  EXPECT_EQ(q1.limit.Ticks(), -15'000'000);
  EXPECT_EQ(q1.spot, (Point{3, -4}));
  EXPECT_EQ(q1.cached, 0) << "a field that is not serialized keeps its default";

  const Question& q2 = *back.questions[2];
  EXPECT_FALSE(q2.v_IsTextAnswers.has_value());
  ASSERT_TRUE(q2.seen.has_value());
  EXPECT_EQ(q2.seen->Kind(), DateTimeKind::Local);
  EXPECT_EQ(q2.seen->Ticks(), original.questions[2]->seen->Ticks());
  EXPECT_TRUE(q2.answers.empty());
  EXPECT_TRUE(q2.guid.IsEmpty());

  // The whole graph, sharing included, writes back to the same bytes.
  EXPECT_EQ(Serialize(back), bytes);
}

// Puts extreme or awkward values in each kind of field, writes the record and reads it back. A
// field added to Everything needs a value here and a check below.
TEST(NrbfRoundTrip, EveryFieldKindAtItsLimits) {
  Everything e;
  e.b = true;
  e.i8 = INT8_MIN;
  e.u8 = UINT8_MAX;
  e.i16 = INT16_MIN;
  e.u16 = UINT16_MAX;
  e.i32 = INT32_MIN;
  e.u32 = UINT32_MAX;
  e.i64 = INT64_MIN;
  e.u64 = UINT64_MAX;
  e.f = -std::numeric_limits<float>::infinity();
  // The smallest positive double, which is lost if the value is ever rounded or flushed to zero.
  e.d = std::numeric_limits<double>::denorm_min();
  e.c = u'Ё';
  e.shade = Shade::Dark;
  e.maybeInt = INT32_MAX;
  e.maybeSpan = TimeSpan(INT64_MIN);
  e.ints = {INT32_MIN, 0, INT32_MAX, 5, 6};  // five: the capacity grows to eight
  e.bits = {true, false, true};
  e.bytes = {0, 255};
  // NaN is not equal to itself, and -0.0 equals 0.0, so comparing the vectors would fail on the
  // first and miss a lost sign on the second. They are checked one by one below.
  e.doubles = {std::nan(""), -0.0};
  e.chars = {u'a', u'я', u'€', 0xD800};
  e.dates = {DateTime(0, DateTimeKind::Unspecified), DateTime(DateTime::MaxTicks, DateTimeKind::Utc),
             DateTime(638460954451230000, DateTimeKind::Local)};
  e.spans = {TimeSpan(INT64_MAX), TimeSpan(-1)};
  e.guids = {Guid::NewGuid(), Guid()};
  // -3 has no name in the enum. It must come back as the same number, not be refused or replaced.
  e.moods = {Mood::Blue, static_cast<Mood>(-3)};
  // Nulls at the start, at the end and two in a row, so both single nulls and a run are written
  // between values.
  e.maybes = {std::nullopt, true, false, std::nullopt, std::nullopt};
  // An empty inner list must come back as an empty list in its place.
  e.nested = {{}, {"a", "b"}, {"a"}};
  e.points = {{1, 2}, {INT32_MIN, INT32_MAX}};
  // Items 1 to 298 stay null. That run of 298 is over 255, the most one byte can count, so it
  // needs the wider record.
  e.sparse.resize(300);  // a run of nulls too long for a one-byte count
  e.sparse[0] = MakeAnswer(1, "x", true);
  e.sparse[299] = MakeAnswer(2, "y", false);

  Everything back = Deserialize<Everything>(Serialize(e));
  EXPECT_EQ(back.b, e.b);
  EXPECT_EQ(back.i8, e.i8);
  EXPECT_EQ(back.u8, e.u8);
  EXPECT_EQ(back.i16, e.i16);
  EXPECT_EQ(back.u16, e.u16);
  EXPECT_EQ(back.i32, e.i32);
  EXPECT_EQ(back.u32, e.u32);
  EXPECT_EQ(back.i64, e.i64);
  EXPECT_EQ(back.u64, e.u64);
  EXPECT_EQ(back.f, e.f);
  EXPECT_EQ(back.d, e.d);
  EXPECT_EQ(back.c, e.c);
  EXPECT_EQ(back.shade, Shade::Dark);
  EXPECT_EQ(back.maybeInt, e.maybeInt);
  EXPECT_EQ(back.maybeSpan, e.maybeSpan);
  EXPECT_EQ(back.ints, e.ints);
  EXPECT_EQ(back.bits, e.bits);
  EXPECT_EQ(back.bytes, e.bytes);
  ASSERT_EQ(back.doubles.size(), 2u);
  EXPECT_TRUE(std::isnan(back.doubles[0]));
  EXPECT_TRUE(std::signbit(back.doubles[1]));
  // A lone surrogate has no UTF-8 form; like the runtime's encoder the writer puts U+FFFD.
  EXPECT_EQ(back.chars, (std::vector<char16_t>{u'a', u'я', u'€', 0xFFFD}));
  ASSERT_EQ(back.dates.size(), 3u);
  for (std::size_t i = 0; i < 3; i++) {
    EXPECT_EQ(back.dates[i].Ticks(), e.dates[i].Ticks());
    EXPECT_EQ(back.dates[i].Kind(), e.dates[i].Kind());
  }
  EXPECT_EQ(back.spans, e.spans);
  EXPECT_EQ(back.guids, e.guids);
  EXPECT_EQ(back.moods, e.moods);
  EXPECT_EQ(back.maybes, e.maybes);
  EXPECT_EQ(back.nested, e.nested);
  EXPECT_EQ(back.points, e.points);
  ASSERT_EQ(back.sparse.size(), 300u);
  EXPECT_EQ(back.sparse[0]->text, "x");
  // An item from the middle of the run; the size and the two ends show that the run had the right
  // length.
  EXPECT_EQ(back.sparse[150], nullptr);
  EXPECT_EQ(back.sparse[299]->text, "y");
}

TEST(NrbfRoundTrip, DerivedRecordCarriesItsOwnFieldsFirst) {
  auto q = std::make_shared<Question>();
  q->text = "общий";
  Progress p;
  p.Score = 1245;
  for (int i = 0; i < 2; i++) {
    auto s = std::make_shared<Save>();
    s->guid = "g" + std::to_string(i);
    // Held by both saves, so it should be written once and referred to the second time. The
    // pointer comparison at the end checks this.
    s->question = q;  // both games played the same question
    s->Hearts = i;
    s->Score = 100 + i;
    s->IsMultiplayer = i == 1;
    p.games.push_back(s);
  }
  Bytes bytes = Serialize(p);
  // The bytes as a string, only so that find can search them.
  std::string text(bytes.begin(), bytes.end());
  // Each name follows its length byte: 5, 13, 4, 8, 6. A hex escape takes in all the hex digits
  // after it, so a name that starts with a to f would need the literal split there.
  EXPECT_NE(text.find("\x05Score\x0dIsMultiplayer\x04guid\x08question\x06Hearts"), std::string::npos);

  Progress back = Deserialize<Progress>(bytes);
  ASSERT_EQ(back.games.size(), 2u);
  EXPECT_EQ(back.games[1]->guid, "g1");
  EXPECT_EQ(back.games[1]->Hearts, 1);
  EXPECT_EQ(back.games[1]->Score, 101);
  EXPECT_TRUE(back.games[1]->IsMultiplayer);
  EXPECT_EQ(back.games[0]->question.get(), back.games[1]->question.get());
  EXPECT_EQ(back.games[0]->question->text, "общий");
}

TEST(NrbfRoundTrip, NullAndSharedRoots) {
  Bytes none = Serialize(std::shared_ptr<Pack>());
  // Record 0, root id 0, header id -1, version 1.0, then the end record 0b: 18 bytes and no
  // object.
  EXPECT_EQ(nrbf_test::ToHex(none), "0000000000ffffffff01000000000000000b");
  EXPECT_EQ(Deserialize<std::shared_ptr<Pack>>(none), nullptr);
  // A Pack by value has no way to be null, so the same stream is an error for it.
  EXPECT_THROW(Deserialize<Pack>(none), FormatError);

  auto pack = std::make_shared<Pack>(MakePack());
  auto back = Deserialize<std::shared_ptr<Pack>>(Serialize(pack));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Serialize(back), Serialize(pack));
  EXPECT_EQ(Serialize(*pack), Serialize(pack)) << "a root by value or by pointer is the same stream";
}

// A save can be written off the frame loop: writers on other threads share nothing (the
// thread sanitizer's run sees any state they would).
TEST(NrbfRoundTrip, WritersOnSeveralThreadsWriteTheSameBytes) {
  auto pack = std::make_shared<Pack>(MakePack());
  // Written before any thread starts, as the result the others must match.
  Bytes expected = Serialize(pack);
  // Sized once and not grown later, so each thread's reference to its slot stays valid.
  std::vector<Bytes> written(4);
  std::vector<std::thread> writers;
  for (auto& out : written)
    writers.emplace_back([&pack, &out] {
      // All threads read the one pack, and each writes only its own slot. Nothing may change the
      // pack until they are joined.
      for (int i = 0; i < 50; i++) out = Serialize(pack);
    });
  for (auto& t : writers) t.join();
  for (const auto& out : written) EXPECT_EQ(out, expected);
}

TEST(NrbfRoundTrip, EqualStringsAreWrittenOnce) {
  Pack p = MakePack();
  for (auto& q : p.questions)
    if (q) q->list_tags.push_back("повтор-повтор");
  Bytes bytes = Serialize(p);
  std::string text(bytes.begin(), bytes.end());
  std::string tag = "повтор-повтор";
  auto first = text.find(tag);
  // Must hold before the next search: with npos, first + 1 would wrap to 0 and the search would
  // start again from the beginning.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find(tag, first + 1), std::string::npos);
  Pack back = Deserialize<Pack>(bytes);
  // The later question holds only a reference in the stream, yet must get the full text.
  EXPECT_EQ(back.questions[2]->list_tags.back(), tag);
}

// A file written before a record gained fields, or after it lost some.
TEST(NrbfRoundTrip, OlderAndNewerRecordShapesStillRead) {
  // Holds just dropped and uid. The first is unknown to Pack; the rest of Pack's members are
  // absent.
  Bytes old = Serialize(PackV0{});
  Pack p = Deserialize<Pack>(old);
  EXPECT_EQ(p.uid, "old");
  EXPECT_EQ(p.mDefaultLanguage, "ru") << "a member the file lacks keeps the constructor's value";
  EXPECT_TRUE(p.questions.empty());
  // The missing members are accepted only by default. With this option the same bytes are refused.
  EXPECT_THROW(Deserialize<Pack>(old, {.requireAllMembers = true}), FormatError);
}

TEST(NrbfRoundTrip, WriterRefusesWhatNoStreamCanHold) {
  EXPECT_THROW(Serialize(Twice{}), FormatError);
  Question q;
  // One tick before the first moment of year 1, so it has no valid form in the stream.
  q.seen = DateTime(-1, DateTimeKind::Utc);
  EXPECT_THROW(Serialize(q), FormatError);
}

TEST(NrbfRoundTrip, RecordsOfAnotherAssemblyGetTheirOwnLibrary) {
  Holder h;
  for (const char* n : {"a", "b"}) {
    h.many.push_back(std::make_shared<Foreign>());
    h.many.back()->name = n;
  }
  Bytes bytes = Serialize(h);
  std::string text(bytes.begin(), bytes.end());
  // A BinaryLibrary record (12, id, name) before the first record of that assembly.
  auto library = text.find(static_cast<char>(kOtherLibrary.size()) + std::string(kOtherLibrary));
  // Also guards the index below, which counts back from this position.
  ASSERT_NE(library, std::string::npos);
  // The match starts at the name's length byte. Before it stand the 4-byte id and the record type,
  // so the type is 5 bytes back.
  EXPECT_EQ(static_cast<std::uint8_t>(text[library - 5]), 12);
  // 0x0d is the name's length, 13. The 0x01 after it is the low byte of the member count, as
  // Foreign has one member, which picks out the class record among other uses of the name.
  auto firstRecord = text.find("\x0dOther.Foreign\x01");
  ASSERT_NE(firstRecord, std::string::npos);
  EXPECT_LT(library, firstRecord);
  Holder back = Deserialize<Holder>(bytes);
  ASSERT_EQ(back.many.size(), 2u);
  EXPECT_EQ(back.many[1]->name, "b");
}
