// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/formats/xml/xml_document.h"
#include "tests/core/formats/xml/test_records.h"
#include "tests/support/paths.h"

namespace xmltest {
namespace {

using host::DateTimeKind;
using vornix::formats::FormatError;
using vornix::xml::Declaration;
using vornix::xml::WriteDocument;
using vornix::xml::WriteOptions;

// Loads a reference file as raw bytes. Binary mode matters because the comparisons are byte for
// byte and one of the files has CR-LF line ends.
std::string Vector(const std::string& name) {
  std::ifstream in(fixtures::SourceDir() / "tests/core/formats/xml/vectors" / name, std::ios::binary);
  // ASSERT needs a function returning void, so a missing file is reported here by name and the
  // function goes on to return an empty string, which then fails the caller's comparison.
  EXPECT_TRUE(in) << name;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The reference outputs were made on a machine in Moscow (UTC+3 all year).
class WriteInMoscow : public testing::Test {
 protected:
  // tzset makes the C library take up the new TZ value. Without a fixed zone the offset written
  // for Local times would depend on the machine running the test. The setting stays in force for
  // the rest of the process.
  void SetUp() override {
    setenv("TZ", "Europe/Moscow", 1);
    tzset();
  }
};

// Same clock reading for each call; the milliseconds and the kind are what the tests vary, since
// these decide the fraction and the suffix.
DateTime At(int ms, DateTimeKind kind) { return DateTime(2024, 3, 15, 10, 30, 45, ms, kind); }

// uid is optional so that a null uid and an empty one can be told apart in the output.
std::shared_ptr<ref::PackInfoItem> RefItem(std::optional<std::string> uid, DateTime date, std::string name) {
  auto item = std::make_shared<ref::PackInfoItem>();
  item->uid = std::move(uid);
  item->date = date;
  item->name = std::move(name);
  return item;
}

// Each item brings its own difficulty: characters that need escaping, text beyond ASCII, a null
// uid with an empty name, and a default date with spaces around the name. Changing any value here
// means the reference files no longer match.
ref::PackInfoFile Sample() {
  ref::PackInfoFile p;
  p.uid = "pack-001";
  p.date = At(123, DateTimeKind::Local);
  // The list is optional and starts out null, so it has to be created before anything is pushed
  // into it.
  p.items.emplace();
  p.items->push_back(RefItem("item-1", At(123, DateTimeKind::Utc), "First & <second>"));
  p.items->push_back(RefItem("item-2", At(0, DateTimeKind::Unspecified), "Ünïcödé ж"));
  // 100 ms are 1,000,000 ticks; with 4567 more the fraction needs all seven digits, .1004567.
  p.items->push_back(RefItem(std::nullopt, At(100, DateTimeKind::Unspecified) + host::TimeSpan(4567), ""));
  p.items->push_back(RefItem("item-4", DateTime(), "  spaces  "));
  return p;
}

// One record is written under eight sets of options and each result must equal its reference file
// exactly. The record holds a Local date, which is why the test needs the Moscow fixture.
TEST_F(WriteInMoscow, TheSampleIsWrittenByteForByteAsEachPlatformEntryPointWritesIt) {
  // Arguments in order: declaration, byte order mark, indentation, line break, namespace
  // attributes on the root.
  auto options = [](Declaration d, bool bom, bool indent, std::string nl, bool ns) {
    WriteOptions o;
    o.declaration = d;
    o.byteOrderMark = bom;
    o.indent = indent;
    o.newLine = std::move(nl);
    o.namespaces = ns;
    return o;
  };
  struct Case {
    std::string file;
    WriteOptions options;
  } cases[] = {
      {"spackinfo_stream.xml", WriteOptions{}},
      {"spackinfo_streamwriter.xml", options(Declaration::Utf8, false, true, "\n", true)},
      {"spackinfo_streamwriter_bom.xml", options(Declaration::Utf8, true, true, "\n", true)},
      {"spackinfo_stringwriter.xml", options(Declaration::Utf16, false, true, "\n", true)},
      {"spackinfo_stringwriter_crlf.xml", options(Declaration::Utf16, false, true, "\r\n", true)},
      {"spackinfo_xmlwriter_default.xml", options(Declaration::Utf8, true, false, "\n", true)},
      {"spackinfo_xmlwriter_indent.xml", options(Declaration::Utf8, false, true, "\n", true)},
      {"spackinfo_no_namespaces.xml", options(Declaration::Plain, false, true, "\n", false)},
  };
  const auto sample = Sample();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(WriteDocument(sample, c.options), Vector(c.file));
  }
}

TEST(XmlWrite, EmptyAndNullMembersAreWrittenAsThePlatformWritesThem) {
  // Nothing is set here, so the optional members are null. The record after it has the same
  // members present but empty, and the two have different reference files.
  ref::PackInfoFile defaults;
  EXPECT_EQ(WriteDocument(defaults), Vector("spackinfo_defaults.xml"));

  ref::PackInfoFile empty;
  empty.uid = "";
  empty.items.emplace();
  EXPECT_EQ(WriteDocument(empty), Vector("spackinfo_empty.xml"));
  // The game's records have plain strings and lists: empty, never null.
  EXPECT_EQ(WriteDocument(PackInfoFile{}), Vector("spackinfo_empty.xml"));

  ref::FieldsClass values;
  values.title = "Hello";
  // The last entry is an empty string, which still has to appear as an element of its own.
  values.tags = {{"a", "b c", ""}};
  values.enabled = true;
  values.count = -5;
  EXPECT_EQ(WriteDocument(values), Vector("fieldsclass_values.xml"));

  ref::FieldsClass none;
  // The list exists but has no entries, while title stays null.
  none.tags.emplace();
  EXPECT_EQ(WriteDocument(none), Vector("fieldsclass_defaults.xml"));

  ref::FieldsClass nullEntry;
  nullEntry.title = "t";
  // A null entry inside a list comes first here, so the writer must handle it and still go on to
  // "x".
  nullEntry.tags = {{std::nullopt, "x"}};
  EXPECT_EQ(WriteDocument(nullEntry), Vector("fieldsclass_null_entry.xml"));
}

// The kind picks the suffix: the offset for Local, Z for Utc, nothing for Unspecified. The
// fraction loses its trailing zeros and disappears for a whole second, so 500 ms, seven digits
// 5000000, become ".5" and a single tick becomes ".0000001".
TEST_F(WriteInMoscow, DateTimesAreWrittenInTheSerializersForm) {
  struct Case {
    DateTime value;
    std::string text;
  } cases[] = {
      {At(123, DateTimeKind::Local), "2024-03-15T10:30:45.123+03:00"},
      {At(123, DateTimeKind::Utc), "2024-03-15T10:30:45.123Z"},
      {At(123, DateTimeKind::Unspecified), "2024-03-15T10:30:45.123"},
      {At(0, DateTimeKind::Local), "2024-03-15T10:30:45+03:00"},
      {At(0, DateTimeKind::Utc), "2024-03-15T10:30:45Z"},
      {At(0, DateTimeKind::Unspecified), "2024-03-15T10:30:45"},
      {At(0, DateTimeKind::Unspecified) + host::TimeSpan(1), "2024-03-15T10:30:45.0000001"},
      {At(500, DateTimeKind::Unspecified), "2024-03-15T10:30:45.5"},
      {DateTime(), "0001-01-01T00:00:00"},
      {DateTime(DateTime::MaxTicks, DateTimeKind::Unspecified), "9999-12-31T23:59:59.9999999"},
      {DateTime(2024, 7, 15, 10, 30, 45, 0, DateTimeKind::Local), "2024-07-15T10:30:45+03:00"},
  };
  for (const auto& c : cases) {
    // AppendValue adds to the end of its string, so each case starts with a fresh one.
    std::string out;
    vornix::xml::AppendValue(out, c.value);
    EXPECT_EQ(out, c.text);
  }
  // The full form keeps all seven digits for its existing callers.
  EXPECT_EQ(At(500, DateTimeKind::Unspecified).ToIsoString(), "2024-03-15T10:30:45.5000000");
}

TEST(XmlWrite, NumbersTimeSpansAndCharactersTakeXmlConvertsForms) {
  // A generic lambda keeps the argument's exact type, so float, double, char16_t and the 8-bit
  // integers each reach their own conversion.
  auto text = [](auto v) {
    std::string s;
    vornix::xml::AppendValue(s, v);
    return s;
  };
  EXPECT_EQ(text(0.1), "0.1");
  EXPECT_EQ(text(-0.0), "-0");
  // Fifteen digits are still written plainly; the next power, 1e15, switches to an exponent, which
  // has at least two digits. At the small end 0.0001 stays plain and 0.00001 becomes 1E-05.
  EXPECT_EQ(text(123456789012345.0), "123456789012345");
  EXPECT_EQ(text(1e15), "1E+15");
  EXPECT_EQ(text(0.0001), "0.0001");
  EXPECT_EQ(text(0.00001), "1E-05");
  EXPECT_EQ(text(1.5e-300), "1.5E-300");
  EXPECT_EQ(text(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(text(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(text(std::nan("")), "NaN");
  // A float switches earlier than a double, at 1e7. 0.1f must give "0.1", not the longer digits it
  // would show after widening to double.
  EXPECT_EQ(text(1234567.0f), "1234567");
  EXPECT_EQ(text(1e7f), "1E+07");
  EXPECT_EQ(text(0.1f), "0.1");
  EXPECT_EQ(text(host::TimeSpan()), "PT0S");
  EXPECT_EQ(text(host::TimeSpan::FromSeconds(90 * 60)), "PT1H30M");
  // Days are the largest unit: 400 days are not turned into years or months.
  EXPECT_EQ(text(host::TimeSpan(host::TimeSpan::TicksPerDay * 400)), "P400D");
  // 45'000'000 ticks are 4.5 seconds, at 10,000,000 ticks to the second.
  EXPECT_EQ(text(host::TimeSpan(host::TimeSpan::TicksPerDay + 2 * host::TimeSpan::TicksPerHour + 3 * host::TimeSpan::TicksPerMinute +
                                45'000'000)),
            "P1DT2H3M4.5S");
  // The sign stands before the P, and one negative tick is the smallest duration there is.
  EXPECT_EQ(text(host::TimeSpan(-1)), "-PT0.0000001S");
  // A character is written as the number of its code unit, and the 8-bit integers below as numbers
  // too, not as characters.
  EXPECT_EQ(text(u'A'), "65");
  EXPECT_EQ(text(std::int8_t{-128}), "-128");
  EXPECT_EQ(text(std::uint8_t{255}), "255");
}

TEST(XmlWrite, FieldsLeftOutOfXmlAreNotWritten) {
  TaxonomyPack pack;
  auto item = std::make_shared<TaxonomyItem>();
  item->name = "Столицы";
  // Set to a value other than zero, so its absence from the text cannot be put down to a default
  // being skipped.
  item->parentId = 4;
  item->tags_and = {"capital", "geo"};
  pack.items.push_back(item);
  std::string text = WriteDocument(pack);
  EXPECT_THAT(text, testing::Not(testing::HasSubstr("parentId")));
  // Fixes the field order and indentation around the missing field: a filled list, an empty list
  // as a self-closed element, then the booleans in lower case.
  EXPECT_THAT(text, testing::HasSubstr("<tags_and>\n        <string>capital</string>\n        <string>geo</string>\n"
                                       "      </tags_and>\n      <tags_not />\n      <sub>false</sub>\n      <or>false</or>"));
}

// a and b point at each other, so a writer that simply followed the pointers would never finish.
// It has to throw instead.
TEST(XmlWrite, ARecordThatContainsItselfIsRefused) {
  auto a = std::make_shared<Node>();
  auto b = std::make_shared<Node>();
  a->next = b;
  b->next = a;
  AllTypes r;
  r.node = a;
  EXPECT_THROW(WriteDocument(r), FormatError);
  // Shared but not circular: written once per place, as the platform does.
  b->next = nullptr;
  // b now occurs three times, once through r.node and twice in this list. An object is refused
  // only when it is found inside itself, not when it is met again elsewhere.
  r.nodes = {b, b};
  EXPECT_EQ(vornix::xml::ReadDocument<AllTypes>(WriteDocument(r)).nodes.size(), 2u);
}

// The items alone hold over 200,000 bytes, and what arrives in the stream must equal the text
// returned as one string.
TEST(XmlWrite, LargeDocumentsGoToAStreamInPieces) {
  ImagePackFile pack;
  pack.uid = "img-0001";
  for (int i = 0; i < 2000; i++) {
    auto item = std::make_shared<ImagePackFileItem>();
    item->key = "pics/" + std::to_string(i) + ".png";
    item->bytes = std::string(100, 'A');
    pack.items.push_back(item);
  }
  std::ostringstream out;
  WriteDocument(out, pack);
  EXPECT_EQ(out.str(), WriteDocument(pack));

  std::ofstream closed;  // never opened: every write fails
  // Streams do not throw by default, so the writer has to look at the stream's state and raise the
  // error itself.
  EXPECT_THROW(WriteDocument(closed, pack), FormatError);
}

}  // namespace
}  // namespace xmltest
