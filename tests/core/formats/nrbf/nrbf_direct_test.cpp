// SPDX-License-Identifier: MIT
// The two ways of reading: streams in the writer's order are read in one pass, every other
// stream through the graph, and both give the same records for any input the one-pass reader
// accepts.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/formats/nrbf/direct_reader.h"
#include "core/formats/nrbf/nrbf.h"
#include "tests/core/formats/nrbf/test_records.h"

using namespace nrbf_test;
using vornix::formats::FormatError;
using vornix::nrbf::ReadOptions;
using vornix::nrbf::Serialize;
using vornix::nrbf::detail::kTypeInfo;
using vornix::nrbf::detail::ReadDirect;
using vornix::nrbf::detail::ReadWithGraph;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::shared_ptr<Answer> MakeAnswer(int id, std::string text) {
  auto a = std::make_shared<Answer>();
  a->id = id;
  a->text = std::move(text);
  return a;
}

// Questions shared between two lists, every kind of value a question holds.
Pack SharedPack() {
  Pack p;
  p.uid = "u";
  p.date = host::DateTime(2024, 1, 2, 3, 4, 5, 6, host::DateTimeKind::Local);
  for (int i = 0; i < 3; i++) {
    auto q = std::make_shared<Question>();
    q->id = i;
    q->text = "Вопрос " + std::to_string(i);
    q->list_tags = {"a", "b"};
    q->v_IsTextAnswers = i == 1;
    q->seen = host::DateTime(5, host::DateTimeKind::Utc);
    q->guid = host::Guid::NewGuid();
    q->mood = Mood::Blue;
    q->limit = host::TimeSpan(-7);
    q->spot = {i, -i};
    for (int j = 0; j < 2; j++) q->answers.push_back(MakeAnswer(j, "ответ"));
    p.questions.push_back(q);
  }
  p.favourites = {p.questions[2], p.questions[0]};
  // Written right after the pack, before the list that holds it refers back to it.
  p.featured = p.questions[1];
  return p;
}

// Two games of one question, each with its chosen answer: the answer is written before the
// question's answers refer back to it, as a round's chosen answer is.
Progress TwoGames() {
  auto q = std::make_shared<Question>();
  q->text = "общий";
  for (int j = 0; j < 3; j++) q->answers.push_back(MakeAnswer(j, "ответ " + std::to_string(j)));
  Progress p;
  p.Score = 7;
  for (int i = 0; i < 2; i++) {
    auto s = std::make_shared<Save>();
    s->guid = "g" + std::to_string(i);
    s->question = q;
    s->chosen = q->answers[static_cast<std::size_t>(i) + 1];
    s->Score = i;
    p.games.push_back(s);
  }
  return p;
}

Everything AllKinds() {
  Everything e;
  e.i8 = -3;
  e.u64 = UINT64_MAX;
  e.f = 1.5f;
  e.c = u'Ё';
  e.shade = Shade::Dark;
  e.maybeInt = 4;
  e.ints = {1, 2, 3, 4, 5};
  e.bits = {true, false, true};
  e.bytes = {0, 255};
  e.doubles = {-0.5};
  e.chars = {u'a', u'я', u'€'};
  e.dates = {host::DateTime(1, host::DateTimeKind::Utc)};
  e.spans = {host::TimeSpan(3)};
  e.guids = {host::Guid::NewGuid(), host::Guid()};
  e.moods = {Mood::Blue, Mood::Happy};
  e.maybes = {std::nullopt, true};
  e.nested = {{}, {"a", "b"}, {"a"}};
  e.points = {{1, 2}, {3, 4}};
  e.sparse.resize(300);
  e.sparse[0] = MakeAnswer(1, "x");
  e.sparse[299] = MakeAnswer(2, "y");
  return e;
}

template <class T>
std::optional<Bytes> ReadAndWrite(bool direct, const Bytes& bytes, const ReadOptions& options, std::size_t* end = nullptr) {
  T record{};
  try {
    std::size_t e = direct ? ReadDirect(kTypeInfo<T>, &record, bytes, options) : ReadWithGraph(kTypeInfo<T>, &record, bytes, options, false);
    if (end) *end = e;
  } catch (const FormatError&) {
    return std::nullopt;
  }
  return Serialize(record);
}

// The stream read one way or the other.
template <class T>
void ReadInto(bool direct, T& record, const Bytes& bytes, const ReadOptions& options = {}) {
  if (direct) {
    ReadDirect(kTypeInfo<T>, &record, bytes, options);
  } else {
    ReadWithGraph(kTypeInfo<T>, &record, bytes, options, false);
  }
}

// When the one-pass reader accepts a stream, the graph reader accepts it too, with the same
// records (sharing included: it shows in the written bytes) and the same end.
template <class T>
void ExpectAgreement(const Bytes& bytes, const ReadOptions& options, const std::string& what, int& direct) {
  std::size_t directEnd = 0, graphEnd = 0;
  auto one = ReadAndWrite<T>(true, bytes, options, &directEnd);
  if (!one) return;
  direct++;
  auto two = ReadAndWrite<T>(false, bytes, options, &graphEnd);
  ASSERT_TRUE(two) << what << ": read in one pass, refused by the graph reader";
  EXPECT_EQ(*one, *two) << what;
  EXPECT_EQ(directEnd, graphEnd) << what;
}

struct Sample {
  const char* name;
  Bytes bytes;
  void (*check)(const Bytes&, const ReadOptions&, const std::string&, int&);
};

std::vector<Sample> Samples() {
  return {
      {"pack", Serialize(SharedPack()), ExpectAgreement<Pack>},
      {"progress", Serialize(TwoGames()), ExpectAgreement<Progress>},
      {"everything", Serialize(AllKinds()), ExpectAgreement<Everything>},
      {"pointer root", Serialize(std::make_shared<Pack>(SharedPack())), ExpectAgreement<std::shared_ptr<Pack>>},
      {"null root", Serialize(std::shared_ptr<Pack>()), ExpectAgreement<std::shared_ptr<Pack>>},
  };
}

// The answer record as another writer lays it out: members in another order, one more member
// the reader does not know.
struct ShuffledAnswer {
  static constexpr std::string_view kTypeName = "Vornix.Test.Answer";
  bool isRightAnswer = true;
  std::string extra = "ignored";
  std::string text = "в другом порядке";
  std::int32_t id = 42;
  template <class V>
  void Visit(V& v) {
    v("isRightAnswer", isRightAnswer);
    v("extra", extra);
    v("text", text);
    v("id", id);
  }
};

}  // namespace

TEST(NrbfDirect, MatchesMembersByNameInAnyOrder) {
  Bytes bytes = Serialize(std::make_shared<ShuffledAnswer>());
  auto answer = std::make_shared<Answer>();
  ReadDirect(kTypeInfo<std::shared_ptr<Answer>>, &answer, bytes, {});
  EXPECT_EQ(answer->id, 42);
  EXPECT_EQ(answer->text, "в другом порядке");
  EXPECT_TRUE(answer->isRightAnswer);
  EXPECT_EQ(answer->imgKey, "");
  EXPECT_THROW(ReadDirect(kTypeInfo<std::shared_ptr<Answer>>, &answer, bytes, {.requireAllMembers = true}), FormatError)
      << "imgKey is missing";
}

TEST(NrbfDirect, ReadsTheWritersStreamsInOnePass) {
  for (const auto& s : Samples()) {
    int direct = 0;
    s.check(s.bytes, {}, s.name, direct);
    s.check(s.bytes, ReadOptions{.requireAllMembers = true}, s.name, direct);
    s.check(s.bytes, ReadOptions{.shareEqualRecords = true}, s.name, direct);
    EXPECT_EQ(direct, 3) << s.name << " fell back to the graph";
  }
}

TEST(NrbfDirect, AgreesWithTheGraphReaderOnChangedStreams) {
  std::mt19937 random(99);
  for (const auto& s : Samples()) {
    int direct = 0;
    for (int round = 0; round < 4000; round++) {
      Bytes b = s.bytes;
      switch (round % 4) {
        case 0:
        case 1:
          for (int k = 0; k < 1 + round % 3; k++) b[random() % b.size()] = static_cast<std::uint8_t>(random());
          break;
        case 2: b.erase(b.begin() + static_cast<std::ptrdiff_t>(random() % b.size())); break;
        default: b.insert(b.begin() + static_cast<std::ptrdiff_t>(random() % b.size()), static_cast<std::uint8_t>(random()));
      }
      ReadOptions options{.requireAllMembers = round % 5 == 0, .shareEqualRecords = round % 3 == 1};
      s.check(b, options, std::string(s.name) + " round " + std::to_string(round), direct);
      if (HasFatalFailure()) return;
    }
    // Changes that leave a stream readable (a text's letters, a number) are read in one pass.
    EXPECT_GT(direct, 100) << s.name;
  }
}

namespace {

// Saves as the writer laid them out before: the inherited members first.
struct BaseFirstSave : SaveBase {
  static constexpr std::string_view kTypeName = "Vornix.Test.Save";
  std::int32_t Score = 0;
  bool IsMultiplayer = false;
  template <class V>
  void Visit(V& v) {
    SaveBase::Visit(v);
    v("Score", Score);
    v("IsMultiplayer", IsMultiplayer);
  }
};

struct BaseFirstProgress {
  static constexpr std::string_view kTypeName = "Vornix.Test.Progress";
  std::int32_t Score = 0;
  std::vector<std::shared_ptr<BaseFirstSave>> games;
  template <class V>
  void Visit(V& v) {
    v("Score", Score);
    v("games", games);
  }
};

}  // namespace

TEST(NrbfDirect, BothReadersReadDerivedRecordsInEitherOrder) {
  BaseFirstProgress old;
  old.Score = 9;
  for (int i = 0; i < 2; i++) {
    auto s = std::make_shared<BaseFirstSave>();
    s->guid = "g" + std::to_string(i);
    s->Hearts = i + 1;
    s->Score = 100 + i;
    s->IsMultiplayer = i == 1;
    old.games.push_back(s);
  }
  Bytes oldBytes = Serialize(old);
  for (bool direct : {true, false}) {
    Progress p;
    ReadInto(direct, p, oldBytes, {.requireAllMembers = true});
    ASSERT_EQ(p.games.size(), 2u) << direct;
    EXPECT_EQ(p.games[1]->guid, "g1") << direct;
    EXPECT_EQ(p.games[1]->Hearts, 2) << direct;
    EXPECT_EQ(p.games[1]->Score, 101) << direct;
    EXPECT_TRUE(p.games[1]->IsMultiplayer) << direct;
  }
  // And the other way round: the writer's order read into the earlier layout.
  auto back = vornix::nrbf::Deserialize<BaseFirstProgress>(Serialize(TwoGames()));
  ASSERT_EQ(back.games.size(), 2u);
  EXPECT_EQ(back.games[1]->guid, "g1");
  EXPECT_EQ(back.games[1]->Score, 1);
}

TEST(NrbfDirect, ReferencesBackToRecordsShareThem) {
  for (bool direct : {true, false}) {
    Bytes bytes = Serialize(SharedPack());
    Pack p;
    ReadInto(direct, p, bytes);
    EXPECT_EQ(p.featured, p.questions[1]) << direct;
    EXPECT_EQ(Serialize(p), bytes) << direct;

    bytes = Serialize(TwoGames());
    Progress games;
    ReadInto(direct, games, bytes);
    ASSERT_EQ(games.games.size(), 2u);
    EXPECT_EQ(games.games[0]->question, games.games[1]->question) << direct;
    EXPECT_EQ(games.games[1]->chosen, games.games[1]->question->answers[2]) << direct;
    EXPECT_EQ(Serialize(games), bytes) << direct;
  }
}

namespace {

struct Chain {
  static constexpr std::string_view kTypeName = "Vornix.Test.Chain";
  std::vector<std::shared_ptr<Node>> nodes;
  template <class V>
  void Visit(V& v) {
    v("nodes", nodes);
  }
};

}  // namespace

// Shapes the one pass leaves to the graph reader, which reads or refuses them; either way
// what the one pass made on the way is freed (the sanitizer run checks for leaks).
TEST(NrbfDirect, CyclesAndLongChainsThroughBackReferencesFallBack) {
  // Two nodes pointing at each other: the second refers back to the first.
  auto a = std::make_shared<Node>(), b = std::make_shared<Node>();
  a->next = b;
  b->next = a;
  Bytes cycle = Serialize(a);
  b->next.reset();
  auto partly = std::make_shared<Node>();
  EXPECT_THROW(ReadDirect(kTypeInfo<std::shared_ptr<Node>>, &partly, cycle, {}), FormatError);
  partly.reset();
  try {
    vornix::nrbf::Deserialize<std::shared_ptr<Node>>(cycle);
    ADD_FAILURE() << "a cycle was read";
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("refers back to itself"), std::string::npos) << e.what();
  }

  // Each node refers back to the one before it: a chain longer than records may nest, which
  // the graph reader takes since it binds the nodes in list order.
  Chain chain;
  for (int i = 0; i < 400; i++) {
    chain.nodes.push_back(std::make_shared<Node>());
    chain.nodes.back()->value = i;
    if (i > 0) chain.nodes.back()->next = chain.nodes[static_cast<std::size_t>(i) - 1];
  }
  Bytes bytes = Serialize(chain);
  auto unlink = [](Chain& c) {
    for (auto& n : c.nodes) n->next.reset();
  };
  unlink(chain);
  Chain first;
  EXPECT_THROW(ReadDirect(kTypeInfo<Chain>, &first, bytes, {}), FormatError);
  first = {};
  auto paths = vornix::nrbf::ThisThreadReadPaths();
  Chain back = vornix::nrbf::Deserialize<Chain>(bytes);
  EXPECT_EQ(vornix::nrbf::ThisThreadReadPaths().graph, paths.graph + 1);
  ASSERT_EQ(back.nodes.size(), 400u);
  EXPECT_EQ(back.nodes[399]->next, back.nodes[398]);
  EXPECT_EQ(Serialize(back), bytes);
  unlink(back);

  // The same chain of 100 is read in one pass.
  chain.nodes.resize(100);
  for (std::size_t i = 1; i < 100; i++) chain.nodes[i]->next = chain.nodes[i - 1];
  bytes = Serialize(chain);
  Chain shorter;
  ReadDirect(kTypeInfo<Chain>, &shorter, bytes, {});
  EXPECT_EQ(shorter.nodes[99]->next, shorter.nodes[98]);
  unlink(shorter);
  unlink(chain);
}

namespace {

// A record that holds no references, with a value of every kind such a record can hold.
struct Mark {
  static constexpr std::string_view kTypeName = "Vornix.Test.Mark";
  std::int32_t n = 0;
  double weight = 0;
  std::string text;
  host::DateTime at;
  std::optional<std::int32_t> maybe;
  host::Guid guid;
  Mood mood = Mood::Calm;
  Point spot;
  template <class V>
  void Visit(V& v) {
    v("n", n);
    v("weight", weight);
    v("text", text);
    v("at", at);
    v("maybe", maybe);
    v("guid", guid);
    v("mood", mood);
    v("spot", spot);
  }
};

struct Marks {
  static constexpr std::string_view kTypeName = "Vornix.Test.Marks";
  std::vector<std::shared_ptr<Mark>> marks;
  std::vector<std::shared_ptr<Question>> questions;  // hold lists: never shared by value
  template <class V>
  void Visit(V& v) {
    v("marks", marks);
    v("questions", questions);
  }
};

}  // namespace

TEST(NrbfDirect, EqualRecordsWithoutReferencesAreSharedWhenAsked) {
  host::Guid guid = host::Guid::NewGuid();
  auto base = [&] {
    auto m = std::make_shared<Mark>();
    m->n = 3;
    m->weight = 0.0;
    m->text = "метка";
    m->at = host::DateTime(638000000000000000, host::DateTimeKind::Utc);
    m->maybe = 0;
    m->guid = guid;
    m->mood = Mood::Blue;
    m->spot = {1, 2};
    return m;
  };
  // Each differs from the first in one value, as the stream holds it.
  std::vector<std::pair<const char*, void (*)(Mark&)>> changes = {
      {"same", [](Mark&) {}},
      {"number", [](Mark& m) { m.n = 4; }},
      {"negative zero", [](Mark& m) { m.weight = -0.0; }},
      {"text", [](Mark& m) { m.text = "метки"; }},
      {"date-time kind", [](Mark& m) { m.at = host::DateTime(m.at.Ticks(), host::DateTimeKind::Local); }},
      {"no value", [](Mark& m) { m.maybe.reset(); }},
      {"guid", [](Mark& m) { m.guid = host::Guid(); }},
      {"enumeration", [](Mark& m) { m.mood = Mood::Happy; }},
      {"value record", [](Mark& m) { m.spot.y = 3; }},
  };
  Marks marks;
  marks.marks.push_back(base());
  for (auto& [name, change] : changes) {
    marks.marks.push_back(base());
    change(*marks.marks.back());
  }
  for (int i = 0; i < 2; i++) {
    marks.questions.push_back(std::make_shared<Question>());
    marks.questions.back()->answers = {MakeAnswer(1, "да")};
  }
  Bytes bytes = Serialize(marks);
  for (bool direct : {true, false}) {
    Marks back;
    ReadOptions share{.shareEqualRecords = true};
    ReadInto(direct, back, bytes, share);
    for (std::size_t i = 0; i < changes.size(); i++)
      EXPECT_EQ(back.marks[i + 1] == back.marks[0], i == 0) << changes[i].first << (direct ? " in one pass" : " through the graph");
    EXPECT_NE(back.questions[0], back.questions[1]) << direct;
    EXPECT_EQ(back.questions[0]->answers[0], back.questions[1]->answers[0]) << direct;
    EXPECT_EQ(back.marks[0]->text, "метка");
  }
  Marks apart = vornix::nrbf::Deserialize<Marks>(bytes);
  EXPECT_NE(apart.marks[1], apart.marks[0]) << "shared only when asked";
}

namespace {

struct KeyedAnswers {
  static constexpr std::string_view kTypeName = "Vornix.Test.Answers";
  std::vector<std::shared_ptr<Answer>> keyed;
  std::vector<std::shared_ptr<ShuffledAnswer>> plain;  // the same class, written without imgKey
  template <class V>
  void Visit(V& v) {
    v("keyed", keyed);
    v("plain", plain);
  }
};

struct Answers {
  static constexpr std::string_view kTypeName = "Vornix.Test.Answers";
  std::vector<std::shared_ptr<Answer>> keyed;
  std::vector<std::shared_ptr<Answer>> plain;
  template <class V>
  void Visit(V& v) {
    v("keyed", keyed);
    v("plain", plain);
  }
};

}  // namespace

TEST(NrbfDirect, AnAnswerReadWhereAnEqualOneWasKeepsNothingOfIt) {
  // The second keyed answer equals the first, and the plain one is read into its place; its
  // class has no imgKey, which must stay empty.
  KeyedAnswers written;
  for (int i = 0; i < 2; i++) {
    written.keyed.push_back(MakeAnswer(1, "x"));
    written.keyed.back()->imgKey = "картинка";
  }
  written.plain.push_back(std::make_shared<ShuffledAnswer>());
  Bytes bytes = Serialize(written);
  for (bool direct : {true, false}) {
    Answers back;
    ReadOptions share{.shareEqualRecords = true};
    ReadInto(direct, back, bytes, share);
    EXPECT_EQ(back.keyed[0], back.keyed[1]) << direct;
    ASSERT_EQ(back.plain.size(), 1u);
    EXPECT_EQ(back.plain[0]->text, "в другом порядке") << direct;
    EXPECT_EQ(back.plain[0]->imgKey, "") << direct;
    EXPECT_EQ(back.keyed[0]->imgKey, "картинка") << direct;
  }
}
