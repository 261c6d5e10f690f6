// SPDX-License-Identifier: MIT
// JSON bodies from the records' field description: what goes on the wire and how answers are read.
#include "core/formats/json/json_record.h"

#include "core/content/tools_json.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using vornix::formats::FormatError;

struct Inner {
  static constexpr std::string_view kTypeName = "Test.Inner";
  std::int32_t difficult = 0;
  std::vector<std::string> keys;
  template <class V>
  void Visit(V& v) {
    v("difficult", difficult);
    v("keys", keys);
  }
};

enum class Kind : std::int32_t { A = 0, B = 7 };
constexpr std::string_view RecordEnumName(Kind) { return "Test.Kind"; }

struct Sample {
  static constexpr std::string_view kTypeName = "Test.Sample";
  std::int32_t id = -1;
  std::string title = "default";
  bool Checked = false;
  double ratio = 0;
  std::int64_t big = 0;
  std::uint8_t small = 0;
  Kind kind = Kind::A;
  host::DateTime when;
  std::optional<std::int32_t> maybe;
  std::vector<std::int32_t> ids;
  std::shared_ptr<Inner> json;
  std::vector<std::shared_ptr<Inner>> items;
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("title", title);
    v("Checked", Checked);
    v("ratio", ratio);
    v("big", big);
    v("small", small);
    v("kind", kind);
    v("when", when);
    v("maybe", maybe);
    v("ids", ids);
    v("json", json);
    v("items", items);
  }
};

struct Derived : Inner {
  static constexpr std::string_view kTypeName = "Test.Derived";
  std::string extra;
  template <class V>
  void Visit(V& v) {
    Inner::Visit(v);
    v("extra", extra);
  }
};

struct Node {
  static constexpr std::string_view kTypeName = "Test.Node";
  std::string name;
  std::shared_ptr<Node> next;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("next", next);
  }
};

TEST(JsonWrite, OneLineInDeclarationOrderWithNullsForAbsentValues) {
  Sample s;
  s.id = 42;
  s.title = "Вопрос \"1\"";
  s.Checked = true;
  s.ratio = 0.5;
  s.big = 5'000'000'000;
  s.kind = Kind::B;
  s.when = host::DateTime(2024, 3, 1, 12, 30, 5, 0, host::DateTimeKind::Utc);
  s.ids = {3, 1, 2};
  s.items = {std::make_shared<Inner>(), nullptr};
  EXPECT_EQ(vornix::json::Write(s),
            R"({"id":42,"title":"Вопрос \"1\"","Checked":true,"ratio":0.5,"big":5000000000,"small":0,"kind":7,)"
            R"("when":"2024-03-01T12:30:05Z","maybe":null,"ids":[3,1,2],"json":null,)"
            R"("items":[{"difficult":0,"keys":[]},null]})");
}

TEST(JsonWrite, ABaseRecordsFieldsComeFirst) {
  Derived d;
  d.difficult = 2;
  d.extra = "x";
  EXPECT_EQ(vornix::json::Write(d), R"({"difficult":2,"keys":[],"extra":"x"})");
}

TEST(JsonWrite, ALoopOfRecordsIsCutOffAtTheRepeatedReference) {
  auto a = std::make_shared<Node>();
  auto b = std::make_shared<Node>();
  a->name = "a";
  b->name = "b";
  a->next = b;
  b->next = a;
  EXPECT_EQ(vornix::json::Write(*a), R"({"name":"a","next":{"name":"b"}})");
  a->next = a;
  EXPECT_EQ(vornix::json::Write(*a), R"({"name":"a"})");
  a->next = nullptr;  // no loop left for the shared pointers to leak
  b->next = nullptr;
}

TEST(JsonRead, KeysMatchWithoutRegardToCaseAndAnExactMatchWins) {
  auto s = vornix::json::Read<Sample>(R"({"ID":5,"checked":true,"TITLE":"x","title":"exact"})");
  EXPECT_EQ(s.id, 5);
  EXPECT_TRUE(s.Checked);
  EXPECT_EQ(s.title, "exact");
}

TEST(JsonRead, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  auto s = vornix::json::Read<Sample>(R"({"unknown":{"deep":[1,2,{"x":null}]},"ids":[9]})");
  EXPECT_EQ(s.id, -1);
  EXPECT_EQ(s.title, "default");
  EXPECT_EQ(s.ids, std::vector<std::int32_t>{9});
  EXPECT_EQ(s.json, nullptr);
}

TEST(JsonRead, NullEmptiesStringsAndListsAndLeavesPointersAndOptionalsAbsent) {
  auto s = vornix::json::Read<Sample>(R"({"title":null,"ids":null,"json":null,"maybe":null,"when":null})");
  EXPECT_EQ(s.title, "");
  EXPECT_TRUE(s.ids.empty());
  EXPECT_EQ(s.json, nullptr);
  EXPECT_FALSE(s.maybe);
  EXPECT_EQ(s.when.Ticks(), 0);
}

TEST(JsonRead, NestedRecordsListsAndDateTimes) {
  auto s = vornix::json::Read<Sample>(
      R"({"json":{"Difficult":3,"keys":["a","b"]},"items":[{"difficult":1},null],"maybe":4,"kind":7,)"
      R"("when":"2024-03-01T12:30:05.25Z","ratio":2,"big":-5000000000})");
  ASSERT_NE(s.json, nullptr);
  EXPECT_EQ(s.json->difficult, 3);
  EXPECT_EQ(s.json->keys, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0]->difficult, 1);
  EXPECT_EQ(s.items[1], nullptr);
  EXPECT_EQ(s.maybe, 4);
  EXPECT_EQ(s.kind, Kind::B);
  EXPECT_EQ(s.when, host::DateTime(2024, 3, 1, 12, 30, 5, 250, host::DateTimeKind::Utc));
  EXPECT_EQ(s.ratio, 2.0);
  EXPECT_EQ(s.big, -5'000'000'000);
}

TEST(JsonRead, WrittenRecordsReadBackEqual) {
  Sample s;
  s.id = 7;
  s.title = "Ёлка\n\"кавычки\"\\";
  s.when = host::DateTime(2023, 12, 31, 23, 59, 59, 999);
  s.json = std::make_shared<Inner>();
  s.json->keys = {"x"};
  auto back = vornix::json::Read<Sample>(vornix::json::Write(s));
  EXPECT_EQ(back.title, s.title);
  EXPECT_EQ(back.when, s.when);
  EXPECT_EQ(back.json->keys, s.json->keys);
  EXPECT_EQ(vornix::json::Write(back), vornix::json::Write(s));
}

TEST(JsonRead, BadInputIsAnErrorThatNamesTheMember) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  std::string deep;
  for (int i = 0; i < 100; i++) deep += "[";
  const Case cases[] = {
      {R"({"id":"5"})", "'id': expected an integer, got a string"},
      {R"({"id":1.5})", "'id'"},
      {R"({"id":2147483648})", "'id': number out of range"},
      {R"({"id":-2147483649})", "'id': number out of range"},
      {R"({"small":-1})", "'small': number out of range"},
      {R"({"id":null})", "'id'"},
      {R"({"title":5})", "'title': expected a string"},
      {R"({"Checked":1})", "'Checked'"},
      {R"({"ids":"1,2"})", "'ids': expected an array"},
      {R"({"ids":[1,"2"]})", "'ids[1]'"},
      {R"({"json":[]})", "'json': expected an object"},
      {R"({"items":[{"keys":[1]}]})", "'items[0].keys[0]'"},
      {R"({"when":"yesterday"})", "'when': not an ISO 8601 date-time"},
      {R"([1,2])", "'(top)': expected an object"},
      {R"("text")", "expected an object"},
      {R"({"id":5)", "malformed JSON"},
      {"", "malformed JSON"},
      {"{\"title\":\"\xff\"}", "malformed JSON"},
  };
  for (const auto& c : cases) {
    try {
      vornix::json::Read<Sample>(c.text);
      ADD_FAILURE() << "read without error: " << c.text;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.text << " -> " << e.what();
    }
  }
  EXPECT_THROW(vornix::json::Parse(deep), FormatError);
  std::string deepObjects = "{";
  for (int i = 0; i < 100; i++) deepObjects += "\"next\":{";
  deepObjects += std::string(101, '}');
  EXPECT_THROW(vornix::json::Read<Node>(deepObjects), FormatError);
}

TEST(ToolsJson, ReadsARecordByTheSameRulesAndRaisesOnBadText) {
  EXPECT_EQ(vornix::Tools::JSON<Sample>(R"({"Id":3})").id, 3);
  EXPECT_THROW(vornix::Tools::JSON<Sample>("{"), FormatError);
}

}  // namespace
