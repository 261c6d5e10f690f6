// SPDX-License-Identifier: MIT
#pragma once
// Records shaped like the game's stored ones: a pack holding questions holding answers, lists
// of strings, optional booleans, date-times, time spans, GUIDs, enumerations, a value record,
// records shared between lists, a derived record. Also used by the fuzz targets.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/record.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace nrbf_test {

// Declares sample records for exercising a serializer, each offering its fields to a visitor
// through a Visit template. Visit passes a field name and a reference to the member itself, so one
// visitor can read the values and another can assign them. Structs carry their stored type name in
// kTypeName, while enumerations supply it through a RecordEnumName overload. Records held by
// shared_ptr may be null or appear in several places; those held directly can be neither.
enum class Mood : std::int32_t { Calm = 0, Happy = 1, Blue = 7 };
// Only the argument's type matters: the parameter is unnamed, so Calm and Blue give the same
// string. Being in the enumeration's own namespace lets argument-dependent lookup find the
// overload.
constexpr std::string_view RecordEnumName(Mood) { return "Vornix.Test.Mood"; }

// One unsigned byte wide. Dark, 200, is above 127, so code that took the byte as signed would
// yield -56.
enum class Shade : std::uint8_t { Light = 0, Dark = 200 };
constexpr std::string_view RecordEnumName(Shade) { return "Vornix.Test.Shade"; }

struct Point {
  static constexpr std::string_view kTypeName = "Vornix.Test.Point";
  // Marks a record stored by value. Question::spot and Everything::points hold it without a
  // pointer, so it has no null state.
  static constexpr bool kIsValueType = true;
  std::int32_t x = 0;
  std::int32_t y = 0;
  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
  // Compares x and y member by member, which also makes vectors of points comparable.
  bool operator==(const Point&) const = default;
};

struct Answer {
  static constexpr std::string_view kTypeName = "Vornix.Test.Answer";
  std::int32_t id = 0;
  std::string text;
  std::string imgKey;
  bool isRightAnswer = false;
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("text", text);
    v("imgKey", imgKey);
    v("isRightAnswer", isRightAnswer);
  }
};

struct Question {
  static constexpr std::string_view kTypeName = "Vornix.Test.Question";
  std::int32_t id = 0;
  std::string text;
  // Held by pointer so that the same Answer object can also be SaveBase::chosen.
  std::vector<std::shared_ptr<Answer>> answers;
  std::vector<std::string> list_tags;
  // Three states: true, false and not set. A reader must not turn an empty optional into false.
  std::optional<bool> v_IsTextAnswers;
  std::optional<bool> v_IsImageQuestion;
  std::optional<host::DateTime> seen;
  host::Guid guid;
  Mood mood = Mood::Calm;
  host::TimeSpan limit;
  Point spot;
  std::int32_t cached = 0;  // rebuilt after loading, never stored
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("text", text);
    v("answers", answers);
    v("list_tags", list_tags);
    v("v_IsTextAnswers", v_IsTextAnswers);
    v("v_IsImageQuestion", v_IsImageQuestion);
    v("seen", seen);
    v("guid", guid);
    v("mood", mood);
    v("limit", limit);
    v("spot", spot);
    // The visitor still receives this call, with a third argument, so it must accept both call
    // forms and skip the field itself. Without the tag, cached would look like an ordinary field.
    v("cached", cached, vornix::formats::NotSerialized);
  }
};

struct Pack {
  static constexpr std::string_view kTypeName = "Vornix.Test.Pack";
  // A reader that leaves this field untouched yields "ru", not an empty string.
  std::string mDefaultLanguage = "ru";
  host::DateTime date;
  std::string uid;
  std::vector<std::shared_ptr<Question>> questions;
  // Sharing shows in pointer identity: two equal but separate Question objects would not satisfy
  // it.
  std::vector<std::shared_ptr<Question>> favourites;  // the same records as in questions
  std::shared_ptr<Question> featured;
  template <class V>
  void Visit(V& v) {
    v("mDefaultLanguage", mDefaultLanguage);
    v("date", date);
    v("uid", uid);
    v("questions", questions);
    v("favourites", favourites);
    v("featured", featured);
  }
};

struct SaveBase {
  static constexpr std::string_view kTypeName = "Vornix.Test.SaveBase";
  // Plain text here, unlike Question::guid, which is a host::Guid.
  std::string guid;
  std::shared_ptr<Question> question;
  std::int32_t Hearts = 0;
  std::shared_ptr<Answer> chosen;  // one of the question's own answers, as a round's
  template <class V>
  void Visit(V& v) {
    v("guid", guid);
    v("question", question);
    v("Hearts", Hearts);
    v("chosen", chosen);
  }
};

// Both kTypeName and Visit hide the base's members and nothing is virtual, so a visit through a
// SaveBase reference would miss Score and IsMultiplayer.
struct Save : SaveBase {
  static constexpr std::string_view kTypeName = "Vornix.Test.Save";
  std::int32_t Score = 0;
  bool IsMultiplayer = false;
  template <class V>
  void Visit(V& v) {
    v("Score", Score);
    v("IsMultiplayer", IsMultiplayer);
    // The derived fields go first, then the base's. The qualified name is needed: a plain Visit(v)
    // would call this same function without end.
    SaveBase::Visit(v);
  }
};

struct Progress {
  static constexpr std::string_view kTypeName = "Vornix.Test.Progress";
  std::int32_t Score = 0;
  std::vector<std::shared_ptr<Save>> games;
  template <class V>
  void Visit(V& v) {
    v("Score", Score);
    v("games", games);
  }
};

// Every scalar kind and every kind of list.
struct Everything {
  static constexpr std::string_view kTypeName = "Vornix.Test.Everything";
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
  // One UTF-16 code unit. char16_t is a distinct type from std::uint16_t, so a visitor can tell c
  // from u16.
  char16_t c = 0;
  Shade shade = Shade::Light;
  std::optional<std::int32_t> maybeInt;
  std::optional<host::TimeSpan> maybeSpan;
  std::vector<std::int32_t> ints;
  // std::vector<bool> packs its elements and hands out proxies, so generic code cannot bind them
  // to bool&.
  std::vector<bool> bits;
  std::vector<std::uint8_t> bytes;
  std::vector<double> doubles;
  std::vector<char16_t> chars;
  std::vector<host::DateTime> dates;
  std::vector<host::TimeSpan> spans;
  std::vector<host::Guid> guids;
  std::vector<Mood> moods;
  std::vector<std::optional<bool>> maybes;
  // An inner list can be empty, which differs from holding one empty string.
  std::vector<std::vector<std::string>> nested;
  std::vector<Point> points;
  std::vector<std::shared_ptr<Answer>> sparse;  // with nulls between the records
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
    v("c", c);
    v("shade", shade);
    v("maybeInt", maybeInt);
    v("maybeSpan", maybeSpan);
    v("ints", ints);
    v("bits", bits);
    v("bytes", bytes);
    v("doubles", doubles);
    v("chars", chars);
    v("dates", dates);
    v("spans", spans);
    v("guids", guids);
    v("moods", moods);
    v("maybes", maybes);
    v("nested", nested);
    v("points", points);
    v("sparse", sparse);
  }
};

// A singly linked chain: the shape that can form cycles and deep nesting.
struct Node {
  static constexpr std::string_view kTypeName = "Vornix.Test.Node";
  std::int32_t value = 0;
  // Null ends the chain. Nodes linked into a cycle keep each other alive until one link is reset.
  std::shared_ptr<Node> next;
  template <class V>
  void Visit(V& v) {
    v("value", value);
    v("next", next);
  }
};

}  // namespace nrbf_test
