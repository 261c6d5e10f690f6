// SPDX-License-Identifier: MIT
#pragma once
// Records shaped like the pack sources, and like the reference classes the platform's
// XmlSerializer outputs were made from (those need strings and lists that can be null).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/record.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace xmltest {

using host::DateTime;
using vornix::formats::NotInXml;

// ---- The reference classes (C# strings and lists are references: they can be null) ----
namespace ref {

// Declares record types for XML tests in two families: the ref ones wrap strings and lists in
// std::optional so that null stays distinct from empty, and the others use plain members. Each
// type lists its fields in a Visit template, giving the visitor the element name and a reference
// to the member. Lists hold shared pointers where an entry may be null. AllTypes gathers scalars,
// optionals, nested lists and linked records for round trips.
struct PackInfoItem {
  static constexpr std::string_view kTypeName = "Ref.PackInfoItem";
  std::optional<std::string> uid;
  DateTime date;
  std::optional<std::string> name;
  template <class V>
  void Visit(V& v) {
    v("uid", uid);
    v("date", date);
    v("name", name);
  }
};

struct PackInfoFile {
  // The part after the last dot is the element name the tests read, <SPackInfo>, not the name of
  // this struct.
  static constexpr std::string_view kTypeName = "Ref.SPackInfo";
  std::optional<std::string> uid;
  DateTime date;
  // Three states are possible: no list, an empty list and a filled one. The read tests expect a
  // document without <items> to give an empty list, not a missing one.
  std::optional<std::vector<std::shared_ptr<PackInfoItem>>> items;
  template <class V>
  void Visit(V& v) {
    v("uid", uid);
    v("date", date);
    v("items", items);
  }
};

struct FieldsClass {
  static constexpr std::string_view kTypeName = "Ref.FieldsClass";
  std::optional<std::string> title;
  // The list and each entry can be null separately: <string xsi:nil="true" /> gives a null entry,
  // while <string /> gives an empty string.
  std::optional<std::vector<std::optional<std::string>>> tags;
  bool enabled = false;
  std::int32_t count = 0;
  template <class V>
  void Visit(V& v) {
    v("title", title);
    v("tags", tags);
    v("enabled", enabled);
    v("count", count);
  }
};

}  // namespace ref

// ---- As the game declares its pack records ----

struct PackInfoItem {
  static constexpr std::string_view kTypeName = "Vornix.PackInfoItem";
  // With no optional around it, a missing uid and an empty one look the same after reading.
  std::string uid;
  DateTime date;
  std::string name;
  template <class V>
  void Visit(V& v) {
    v("uid", uid);
    v("date", date);
    v("name", name);
  }
};

struct PackInfoFile {
  static constexpr std::string_view kTypeName = "Vornix.SPackInfo";
  std::string uid;
  DateTime date;
  std::vector<std::shared_ptr<PackInfoItem>> items;
  template <class V>
  void Visit(V& v) {
    v("uid", uid);
    v("date", date);
    v("items", items);
  }
};

struct TaxonomyItem {
  static constexpr std::string_view kTypeName = "Vornix.TaxonomyItem";
  std::int32_t id = 0;
  std::string name;
  std::string type;
  std::int32_t time = 0;
  std::vector<std::string> tags_and;
  std::vector<std::string> tags_not;
  bool sub = false;
  // The underscore is needed because "or" is an operator token in C++. Visit passes the element
  // name "or" without it.
  bool or_ = false;
  std::string desc;
  std::string img;
  // The initial values from here to parentId matter: a missing element leaves them standing, so an
  // item without <hearts> ends up with 3.
  std::int32_t qcount = 15;
  std::int32_t hearts = 3;
  std::int32_t parentId = -1;
  std::string guid;
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("name", name);
    v("type", type);
    v("time", time);
    v("tags_and", tags_and);
    v("tags_not", tags_not);
    v("sub", sub);
    v("or", or_);
    v("desc", desc);
    v("img", img);
    v("qcount", qcount);
    v("hearts", hearts);
    // The tag keeps this field out of XML in spite of its presence in Visit. A source holding
    // <parentId>5</parentId> still leaves -1 here.
    v("parentId", parentId, NotInXml);
    v("guid", guid);
  }
};

struct TaxonomyPack {
  // Gives the root element <QTaxonomyPack>, whereas the entries inside <items> are named
  // <TaxonomyItem> after their own type.
  static constexpr std::string_view kTypeName = "Vornix.QTaxonomyPack";
  DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<TaxonomyItem>> items;
  template <class V>
  void Visit(V& v) {
    v("date", date);
    v("uid", uid);
    v("items", items);
  }
};

struct JsonServerQuestion {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.JsonServerQuestion";
  std::int32_t id = 0;
  // Lists arrive as single strings here: a value such as "a.png|b.png" is kept whole, and nothing
  // in this record splits it at the bars.
  std::string text, img1, answers, img_answers;
  std::int32_t difficult = 0;
  // list_tags is one string too, unlike the real lists tags_and and tags_not in TaxonomyItem.
  std::string list_tags, desc, lang, img2, wiki;
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("text", text);
    v("img1", img1);
    v("answers", answers);
    v("img_answers", img_answers);
    v("difficult", difficult);
    v("list_tags", list_tags);
    v("desc", desc);
    v("lang", lang);
    v("img2", img2);
    v("wiki", wiki);
  }
};

struct JsonServerResponseClass {
  static constexpr std::string_view kTypeName = "Vornix.ServerResponses.JsonServerResponseClass";
  DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<JsonServerQuestion>> questions;
  template <class V>
  void Visit(V& v) {
    v("date", date);
    v("uid", uid);
    v("questions", questions);
  }
};

struct ImagePackFileItem {
  static constexpr std::string_view kTypeName = "Vornix.SImgPackItem";
  std::string key;
  // Held as text, so the record itself does no decoding; whoever needs the raw content must
  // convert it.
  std::string bytes;
  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("bytes", bytes);
  }
};

struct ImagePackFile {
  static constexpr std::string_view kTypeName = "Vornix.SImgPack";
  DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<ImagePackFileItem>> items;
  template <class V>
  void Visit(V& v) {
    v("date", date);
    v("uid", uid);
    v("items", items);
  }
};

// ---- Every field type a record may have ----

enum class Color : std::int32_t { Red = 0, Green = 1, Blue = 7 };
// The overload is picked by the argument's type and ignores its value. The enumeration jumps from
// 1 to 7, so its values cannot serve as indexes into a table of names.
constexpr std::string_view RecordEnumName(Color) { return "Test.Color"; }

struct Point {
  static constexpr std::string_view kTypeName = "Test.Point";
  // Marks a type held directly, so a Point inside AllTypes has no null state, while a Node pointer
  // does.
  static constexpr bool kIsValueType = true;
  std::int32_t x = 0, y = 0;
  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
  // Lets the round-trip test compare point and the whole points vector with EXPECT_EQ. AllTypes
  // has no such operator and is compared field by field.
  bool operator==(const Point&) const = default;
};

struct Node {
  static constexpr std::string_view kTypeName = "Test.Node";
  std::string name;
  // A node may contain another to any depth, which is what the deep nesting test uses to provoke a
  // refusal.
  std::shared_ptr<Node> next;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("next", next);
  }
};

struct AllTypes {
  static constexpr std::string_view kTypeName = "Test.AllTypes";
  bool b = false;
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  // Holds one UTF-16 unit: 'ж' fits, but a character beyond U+FFFF would need two.
  char16_t ch = 0;
  std::string s;
  DateTime dt;
  host::TimeSpan ts;
  host::Guid g;
  Color color = Color::Red;
  std::optional<std::int32_t> maybe;
  std::optional<bool> flag;
  std::vector<std::int32_t> numbers;
  // An empty row and a row holding one empty string are different values and must stay so through
  // a round trip.
  std::vector<std::vector<std::string>> table;
  // Each entry may be empty on its own, so {1, none, 3} must keep its length of three.
  std::vector<std::optional<std::int32_t>> holes;
  Point point;
  std::vector<Point> points;
  std::shared_ptr<Node> node;
  // Entries may be null, which is not the same as a Node whose fields are all at their defaults.
  std::vector<std::shared_ptr<Node>> nodes;
  template <class V>
  void Visit(V& v) {
    v("b", b);
    v("i8", i8);
    v("u8", u8);
    v("i16", i16);
    v("u16", u16);
    v("i32", i32);
    v("u32", u32);
    v("i64", i64);
    v("u64", u64);
    v("f", f);
    v("d", d);
    v("ch", ch);
    v("s", s);
    v("dt", dt);
    v("ts", ts);
    v("g", g);
    v("color", color);
    v("maybe", maybe);
    v("flag", flag);
    v("numbers", numbers);
    v("table", table);
    v("holes", holes);
    v("point", point);
    v("points", points);
    v("node", node);
    v("nodes", nodes);
  }
};

}  // namespace xmltest
