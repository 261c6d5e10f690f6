// SPDX-License-Identifier: MIT
// A graph written by the .NET runtime's BinaryFormatter (vectors/nrbf_graph.hex), mirrored in
// C++: read it, and write the mirror back to the runtime's exact bytes.
#include <gtest/gtest.h>

#include "core/formats/nrbf/nrbf.h"
#include "tests/core/formats/nrbf/test_vectors.h"

using vornix::nrbf::Deserialize;
using vornix::nrbf::Serialize;
using Bytes = std::vector<std::uint8_t>;

namespace graph_demo {

constexpr std::string_view kLibrary = "GraphDemo, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";

enum class Color : std::int32_t { Red = 1, Green = 2, Blue = 7 };
constexpr std::string_view RecordEnumName(Color) { return "GraphDemo.Color"; }
constexpr std::string_view RecordEnumLibrary(Color) { return kLibrary; }

struct OtherClass {
  static constexpr std::string_view kTypeName = "GraphDemo.OtherClass";
  static constexpr std::string_view kLibraryName = kLibrary;
  std::string name;
  std::int32_t n = 0;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("n", n);
  }
};

struct NestedClass {
  static constexpr std::string_view kTypeName = "GraphDemo.NestedClass";
  static constexpr std::string_view kLibraryName = kLibrary;
  std::int32_t x = 0;
  template <class V>
  void Visit(V& v) {
    v("x", x);
  }
};

// The runtime writes a class's own fields, then the inherited ones.
struct RootClass {
  static constexpr std::string_view kTypeName = "GraphDemo.RootClass";
  static constexpr std::string_view kLibraryName = kLibrary;
  std::string s;
  std::int32_t i = 0;
  bool b = false;
  host::DateTime dtLocal, dtUnspecified, dtUtc;
  host::TimeSpan ts;
  std::optional<bool> nbNull, nbTrue;
  std::vector<std::string> listEmpty, list2, listNull;
  std::vector<std::shared_ptr<OtherClass>> others;
  Color color = Color::Red;
  host::Guid guid;
  std::shared_ptr<NestedClass> nested;
  std::string sameStringAgain;
  std::int32_t autoProp = 0;
  std::int32_t basePublic = 0;
  std::int32_t basePrivate = 99;
  bool withListNull = true;  // a C++ list is never null: the mirror can leave that member out

  template <class V>
  void Visit(V& v) {
    v("s", s);
    v("i", i);
    v("b", b);
    v("dtLocal", dtLocal);
    v("dtUnspecified", dtUnspecified);
    v("dtUtc", dtUtc);
    v("ts", ts);
    v("nbNull", nbNull);
    v("nbTrue", nbTrue);
    v("listEmpty", listEmpty);
    v("list2", list2);
    if (withListNull) v("listNull", listNull);
    v("others", others);
    v("color", color);
    v("guid", guid);
    v("nested", nested);
    v("sameStringAgain", sameStringAgain);
    v("<AutoProp>k__BackingField", autoProp);
    v("basePublic", basePublic);
    v("RootBase+basePrivate", basePrivate);
  }
};

}  // namespace graph_demo

using graph_demo::RootClass;

namespace {

Bytes DotNetGraph() { return nrbf_test::FromHex(nrbf_test::ReadText("nrbf_graph.hex")); }

// The runtime's stream with the null member listNull taken out (offsets from the dump): its
// name, its member type and type name, its ObjectNull, and one from the member count. Nulls take
// no ids, so every id stays as the runtime gave it.
Bytes WithoutListNull(Bytes b) {
  b.erase(b.begin() + 0x43e);               // value: ObjectNull
  b.erase(b.begin() + 0x2bd, b.begin() + 0x33d);  // type name System.Collections.Generic.List`1[[System.String...]]
  b.erase(b.begin() + 0x12e);               // BinaryType SystemClass
  b.erase(b.begin() + 0xb7, b.begin() + 0xc0);    // member name "listNull"
  EXPECT_EQ(b[0x70], 20);
  b[0x70] = 19;
  return b;
}

}  // namespace

TEST(NrbfDotNetGraph, ReadsTheRuntimesGraph) {
  RootClass r = Deserialize<RootClass>(DotNetGraph());
  EXPECT_EQ(r.s, "hello é€");
  EXPECT_EQ(r.sameStringAgain, r.s);
  EXPECT_EQ(r.i, 123456);
  EXPECT_TRUE(r.b);
  const std::int64_t ticks = host::DateTime(2024, 3, 15, 10, 30, 45, 123).Ticks();
  EXPECT_EQ(r.dtLocal.Ticks(), ticks);
  EXPECT_EQ(r.dtLocal.Kind(), host::DateTimeKind::Local);
  EXPECT_EQ(r.dtUnspecified.Kind(), host::DateTimeKind::Unspecified);
  EXPECT_EQ(r.dtUtc.Kind(), host::DateTimeKind::Utc);
  EXPECT_EQ(r.dtUtc.Ticks(), ticks);
  EXPECT_EQ(r.ts.Ticks(), 25'000'000);
  EXPECT_FALSE(r.nbNull.has_value());
  EXPECT_EQ(r.nbTrue, std::optional<bool>(true));
  EXPECT_TRUE(r.listEmpty.empty());
  EXPECT_EQ(r.list2, (std::vector<std::string>{"alpha", "beta"})) << "the capacity array's spare nulls are not items";
  EXPECT_TRUE(r.listNull.empty());
  ASSERT_EQ(r.others.size(), 2u);
  EXPECT_EQ(r.others[0].get(), r.others[1].get()) << "the same instance twice";
  EXPECT_EQ(r.others[0]->name, "shared-other");
  EXPECT_EQ(r.others[0]->n, 5);
  EXPECT_EQ(r.color, graph_demo::Color::Blue);
  EXPECT_EQ(r.guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
  EXPECT_EQ(r.nested, nullptr);
  EXPECT_EQ(r.autoProp, 55);
  EXPECT_EQ(r.basePublic, 11);
  EXPECT_EQ(r.basePrivate, 99);
}

TEST(NrbfDotNetGraph, WritesTheRuntimesBytes) {
  RootClass r = Deserialize<RootClass>(DotNetGraph());
  r.withListNull = false;
  EXPECT_EQ(nrbf_test::ToHex(Serialize(r)), nrbf_test::ToHex(WithoutListNull(DotNetGraph())));
}

// Kind bits 3 mark a local time in the hour a clock change repeats, still on daylight time (the
// runtime's own value for 2024-10-27 02:30 in Berlin): a local time that keeps its mark, so that
// a .NET reader places it at the right instant.
TEST(NrbfDotNetGraph, LocalTimeInARepeatedHourKeepsItsMark) {
  Bytes b = DotNetGraph();
  const std::uint8_t ambiguous[] = {0x00, 0xc4, 0x58, 0x41, 0x2f, 0xf6, 0xdc, 0xc8};
  std::copy(std::begin(ambiguous), std::end(ambiguous), b.begin() + 0x410);  // dtLocal
  RootClass r = Deserialize<RootClass>(b);
  EXPECT_EQ(r.dtLocal.Kind(), host::DateTimeKind::Local);
  EXPECT_EQ(r.dtLocal.Ticks(), 638655930000000000);
  EXPECT_TRUE(r.dtLocal.IsAmbiguousDaylightSavingTime());
  r.withListNull = false;
  EXPECT_EQ(nrbf_test::ToHex(Serialize(r)), nrbf_test::ToHex(WithoutListNull(b)));
}
