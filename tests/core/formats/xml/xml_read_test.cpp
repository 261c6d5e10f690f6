// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "core/formats/xml/xml_document.h"
#include "tests/core/formats/xml/test_records.h"

namespace xmltest {
namespace {

using host::DateTimeKind;
using testing::HasSubstr;
using vornix::formats::FormatError;
using vornix::xml::ReadDocument;
using vornix::xml::WriteDocument;

// Tests the XML reader by turning documents into records and comparing them with expected text,
// error messages or the values first written. Quote and the Describe overloads flatten a record
// into one line, so a table of cases needs only an input and a result string. Tests that print
// local times use the ReadInMoscow fixture, since the outcome depends on the process's time zone.
// The later tests check fields directly, write records out and read them back, and call the
// single-value parser.
std::string Quote(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "null"; }

// Seven fraction digits show every tick of 100 nanoseconds. The kind is appended because equal
// clock readings can differ in it: 10:30:45.123+03:00 prints as 10:30:45.1230000/Local, the same
// time with Z as .../Utc.
std::string Describe(const DateTime& d) {
  // Indexed by the numeric value of Kind(), so the names must stay in the order of DateTimeKind.
  static const char* kinds[] = {"Unspecified", "Utc", "Local"};
  return d.Format("yyyy-MM-ddTHH:mm:ss.fffffff") + "/" + kinds[static_cast<int>(d.Kind())];
}

// The form the reference document prints its results in.
std::string Describe(const ref::PackInfoFile& p) {
  std::string s = "uid=" + Quote(p.uid) + ", date=" + Describe(p.date) + ", items=";
  // Keeps a null list apart from an empty one, which prints as "[0]{ }".
  if (!p.items) return s + "null";
  s += "[" + std::to_string(p.items->size()) + "]{ ";
  // Every entry is dereferenced, so a list with null entries must not come here; the nil case
  // below inspects the pointer instead.
  for (const auto& i : *p.items)
    s += "(uid=" + Quote(i->uid) + ", date=" + Describe(i->date) + ", name=" + Quote(i->name) + ") ";
  return s + "}";
}

// A null list and an empty one both print as "tags=[]", while a null entry prints as null and an
// empty one as "".
std::string Describe(const ref::FieldsClass& f) {
  std::string s = "title=" + Quote(f.title) + ", tags=[";
  if (f.tags)
    for (std::size_t i = 0; i < f.tags->size(); i++) s += (i ? "," : "") + Quote((*f.tags)[i]);
  return s + "], enabled=" + (f.enabled ? "True" : "False") + ", count=" + std::to_string(f.count);
}

// Pins the local zone so that expected Local values do not vary with the machine running the
// tests.
class ReadInMoscow : public testing::Test {
 protected:
  void SetUp() override {
    // The final 1 replaces any TZ already set. tzset then makes the C library take up the new
    // value.
    setenv("TZ", "Europe/Moscow", 1);
    tzset();
  }
};

// The offset case can be traced by hand: 10:30:45+05:00 is 05:30:45 UTC, and Moscow at +03:00
// makes that 08:30:45 Local. Text without an offset stays Unspecified and is not shifted.
TEST_F(ReadInMoscow, ReadsAsThePlatformsReader) {
  // The cases pin down absence and repetition. A missing uid is null but <uid/> is an empty
  // string; a second <uid> is ignored, yet a second <items> appends to the list. Names are
  // case-sensitive, so <UID> counts as unknown and is skipped, as are unknown attributes.
  struct Case {
    std::string name, input, result;
  } cases[] = {
      {"reference document",
       "<?xml version=\"1.0\"?>\n<SPackInfo xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n  <uid>pack-001</uid>\n  "
       "<date>2024-03-15T10:30:45.123+03:00</date>\n  <items>\n    <PackInfoItem>\n      <uid>item-1</uid>\n      "
       "<date>2024-03-15T10:30:45.123Z</date>\n      <name>First</name>\n    </PackInfoItem>\n  </items>\n</SPackInfo>",
       "uid=\"pack-001\", date=2024-03-15T10:30:45.1230000/Local, items=[1]{ (uid=\"item-1\", "
       "date=2024-03-15T10:30:45.1230000/Utc, name=\"First\") }"},
      {"any order",
       "<SPackInfo>\n  <items>\n    <PackInfoItem><name>First</name><date>2024-03-15T10:30:45</date><uid>item-1</uid>"
       "</PackInfoItem>\n  </items>\n  <uid>pack-001</uid>\n  <date>2024-03-15T10:30:45Z</date>\n</SPackInfo>",
       "uid=\"pack-001\", date=2024-03-15T10:30:45.0000000/Utc, items=[1]{ (uid=\"item-1\", "
       "date=2024-03-15T10:30:45.0000000/Unspecified, name=\"First\") }"},
      {"unknown elements and attributes",
       "<SPackInfo extra=\"1\">\n  <uid>pack-001</uid>\n  <bogus><deep>x</deep></bogus>\n  "
       "<date>2024-03-15T10:30:45</date>\n  <items>\n    <PackInfoItem><uid>item-1</uid><color>red</color><name>n</name>"
       "</PackInfoItem>\n    <NotAnItem>zzz</NotAnItem>\n  </items>\n  <UID>case-differs</UID>\n</SPackInfo>",
       "uid=\"pack-001\", date=2024-03-15T10:30:45.0000000/Unspecified, items=[1]{ (uid=\"item-1\", "
       "date=0001-01-01T00:00:00.0000000/Unspecified, name=\"n\") }"},
      {"missing elements", "<SPackInfo>\n  <uid>pack-001</uid>\n</SPackInfo>",
       "uid=\"pack-001\", date=0001-01-01T00:00:00.0000000/Unspecified, items=[0]{ }"},
      {"missing inside an item",
       "<SPackInfo>\n  <items>\n    <PackInfoItem><name>only-name</name></PackInfoItem>\n  </items>\n</SPackInfo>",
       "uid=null, date=0001-01-01T00:00:00.0000000/Unspecified, items=[1]{ (uid=null, "
       "date=0001-01-01T00:00:00.0000000/Unspecified, name=\"only-name\") }"},
      {"empty list", "<SPackInfo><uid>u</uid><items/></SPackInfo>",
       "uid=\"u\", date=0001-01-01T00:00:00.0000000/Unspecified, items=[0]{ }"},
      {"empty string", "<SPackInfo><uid/></SPackInfo>",
       "uid=\"\", date=0001-01-01T00:00:00.0000000/Unspecified, items=[0]{ }"},
      {"another offset becomes local time", "<SPackInfo><date>2024-03-15T10:30:45+05:00</date></SPackInfo>",
       "uid=null, date=2024-03-15T08:30:45.0000000/Local, items=[0]{ }"},
      {"seven fraction digits", "<SPackInfo><date>2024-03-15T10:30:45.1234567</date></SPackInfo>",
       "uid=null, date=2024-03-15T10:30:45.1234567/Unspecified, items=[0]{ }"},
      {"the first of two values wins", "<SPackInfo><uid>first</uid><uid>second</uid></SPackInfo>",
       "uid=\"first\", date=0001-01-01T00:00:00.0000000/Unspecified, items=[0]{ }"},
      {"two list elements add up",
       "<SPackInfo><items><PackInfoItem><uid>a</uid></PackInfoItem></items><items><PackInfoItem><uid>b</uid>"
       "</PackInfoItem></items></SPackInfo>",
       "uid=null, date=0001-01-01T00:00:00.0000000/Unspecified, items=[2]{ (uid=\"a\", "
       "date=0001-01-01T00:00:00.0000000/Unspecified, name=null) (uid=\"b\", "
       "date=0001-01-01T00:00:00.0000000/Unspecified, name=null) }"},
      {"white space around a string is kept", "<SPackInfo><uid>  spaced  </uid></SPackInfo>",
       "uid=\"  spaced  \", date=0001-01-01T00:00:00.0000000/Unspecified, items=[0]{ }"},
      // Beyond the reference document's cases:
      {"entities, CDATA and comments in text",
       "<SPackInfo><uid>a&amp;b&#x416;<![CDATA[<raw>]]><!-- gone -->c</uid></SPackInfo>",
       "uid=\"a&bЖ<raw>c\", date=0001-01-01T00:00:00.0000000/Unspecified, items=[0]{ }"},
      {"an element of another vocabulary is unknown",
       "<SPackInfo><uid xmlns=\"urn:other\">x</uid><uid>mine</uid></SPackInfo>",
       "uid=\"mine\", date=0001-01-01T00:00:00.0000000/Unspecified, items=[0]{ }"},
  };
  for (const auto& c : cases) {
    // All cases share the same assertions, so the trace is what tells which one failed.
    SCOPED_TRACE(c.name);
    // A fresh record for each case, so no value from an earlier document can hide a missing one.
    ref::PackInfoFile p;
    // A refused document ends the test here, since there would be no record to describe.
    ASSERT_NO_THROW(p = ReadDocument<ref::PackInfoFile>(c.input));
    EXPECT_EQ(Describe(p), c.result);
  }
  // A nil item is a null entry, whatever prefix stands for the instance namespace.
  auto nil = ReadDocument<ref::PackInfoFile>(
      "<SPackInfo xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><items><PackInfoItem i:nil=\"true\" />"
      "</items></SPackInfo>");
  // Must be an ASSERT: indexing entry 0 below needs the list to hold it.
  ASSERT_EQ(nil.items->size(), 1u);
  EXPECT_EQ((*nil.items)[0], nullptr);
}

// No time zone is set because FieldsClass has no dates. The cases show that white space and a plus
// sign are allowed around a number (" +42 " gives 42), that only <string> entries count in tags,
// and that xsi:nil works through the namespace bound to the prefix, not the prefix itself.
TEST(XmlRead, FieldsClassCases) {
  struct Case {
    std::string input, result;
  } cases[] = {
      {"<FieldsClass><count>7</count><unknown/><enabled>1</enabled><tags><string>a</string><string /><string>c</string>"
       "</tags><title>T</title></FieldsClass>",
       "title=\"T\", tags=[\"a\",\"\",\"c\"], enabled=True, count=7"},
      {"<FieldsClass><count> +42 </count></FieldsClass>", "title=null, tags=[], enabled=False, count=42"},
      {"<FieldsClass><tags><string>a</string><item>b</item></tags></FieldsClass>",
       "title=null, tags=[\"a\"], enabled=False, count=0"},
      {"<FieldsClass/>", "title=null, tags=[], enabled=False, count=0"},
      {"<FieldsClass xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><tags><string xsi:nil=\"true\" />"
       "<string>x</string></tags></FieldsClass>",
       "title=null, tags=[null,\"x\"], enabled=False, count=0"},
      // A nil attribute whose prefix is not the instance namespace is just an attribute.
      {"<FieldsClass xmlns:xsi=\"urn:not-xsi\"><tags><string xsi:nil=\"true\">y</string></tags></FieldsClass>",
       "title=null, tags=[\"y\"], enabled=False, count=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Describe(ReadDocument<ref::FieldsClass>(c.input)), c.result);
  }
}

// Positions point at the element's name, not its bracket. <FieldsClass> takes columns 1 to 13, the
// next '<' is column 14, so count is reported at column 15. On the second line two spaces and '<'
// put enabled at column 4.
TEST(XmlRead, BadDocumentsAreErrorsThatNameThePlace) {
  // The NUL case passes its length because a constructor taking only the pointer would stop at the
  // zero: 13 characters of opening tag, 1 NUL and 14 of closing tag make 28.
  struct Case {
    std::string input, message;
  } cases[] = {
      {"<FieldsClass><count/></FieldsClass>", "'FieldsClass/count' (line 1, column 15): '' is not a valid integer"},
      {"<FieldsClass>\n  <enabled>True</enabled></FieldsClass>", "'FieldsClass/enabled' (line 2, column 4)"},
      {"<FieldsClass><count>99999999999</count></FieldsClass>", "is not a valid integer"},
      {"<FieldsClass><count>1.5</count></FieldsClass>", "'1.5'"},
      {"<FieldsClass><title><b>bold</b></title></FieldsClass>", "holds elements"},
      {"<SPackInfo/>", "<SPackInfo xmlns=''> was not expected"},
      {"<FieldsClass xmlns=\"urn:x\"/>", "<FieldsClass xmlns='urn:x'> was not expected"},
      {"junk<?xml version=\"1.0\"?><FieldsClass/>", "data at the root level"},
      {"<FieldsClass/>junk", "data at the root level"},
      {"<FieldsClass/><FieldsClass/>", "a second root element"},
      {"<FieldsClass><title>x</FieldsClass>", "malformed"},
      {"<FieldsClass><title>x</title>", "malformed"},
      {"", "no root element"},
      {"<?xml version=\"1.0\"?>", "no root element"},
      {std::string("<FieldsClass>\0</FieldsClass>", 28), "NUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // A try block instead of EXPECT_THROW, because the message has to be checked as well as the
    // type.
    try {
      ReadDocument<ref::FieldsClass>(c.input);
      // Reached only when the reader returned normally, so the bad document was taken.
      ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
      // A substring match lets each case state just the part it is about, such as "malformed",
      // without fixing the parser's full wording.
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// Entries in a path are counted from 1: the bad date sits in the second PackInfoItem, hence
// PackInfoItem[2]. 2024-02-30 has the right shape but no such day exists, so a check of the
// pattern alone would not refuse it.
TEST(XmlRead, BadDatesAndItemErrorsNameTheItem) {
  struct Case {
    std::string input, message;
  } cases[] = {
      {"<SPackInfo><date/></SPackInfo>", "'SPackInfo/date' (line 1, column 13): '' is not a valid date-time"},
      {"<SPackInfo><date>03/15/2024 10:30:45</date></SPackInfo>", "'03/15/2024 10:30:45' is not a valid date-time"},
      {"<SPackInfo><date>2024-02-30T00:00:00</date></SPackInfo>", "not a valid date-time"},
      {"<SPackInfo><items><PackInfoItem/><PackInfoItem><date>x</date></PackInfoItem></items></SPackInfo>",
       "'SPackInfo/items/PackInfoItem[2]/date'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    try {
      ReadDocument<ref::PackInfoFile>(c.input);
      ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// Ten thousand nested records would need as many nested calls in a recursive reader. The reader
// has to stop with FormatError before the stack runs out, as an overflow would kill the whole test
// process.
TEST(XmlRead, DeeplyNestedRecordsAreRefusedNotOverflowed) {
  std::string deep = "<AllTypes><node>";
  for (int i = 0; i < 10000; i++) deep += "<next>";
  // Closing every element keeps the document well formed, so depth is the only ground for refusing
  // it. Unclosed tags would raise FormatError too and prove nothing about nesting.
  for (int i = 0; i < 10000; i++) deep += "</next>";
  deep += "</node></AllTypes>";
  EXPECT_THROW(ReadDocument<AllTypes>(deep), FormatError);
}

TEST(XmlRead, TaxonomySourceSkipsTheComputedParentId) {
  const std::string source =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<QTaxonomyPack xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
      "  <uid>cat-2024-01</uid>\n"
      "  <items>\n"
      "    <TaxonomyItem>\n"
      "      <name>География</name><type>text</type><time>20</time>\n"
      "      <tags_and><string>geo</string><string>capital</string></tags_and>\n"
      "      <or>true</or><parentId>5</parentId><qcount>10</qcount>\n"
      "    </TaxonomyItem>\n"
      "    <TaxonomyItem><id>1</id><name>Европа</name><sub>true</sub><tags_not><string>asia</string></tags_not>"
      "</TaxonomyItem>\n"
      "  </items>\n"
      "  <date>2024-01-10T12:00:00</date>\n"
      "</QTaxonomyPack>";
  auto pack = ReadDocument<TaxonomyPack>(source);
  EXPECT_EQ(pack.uid, "cat-2024-01");
  // The fourth argument is the hour, so this is noon, matching 12:00:00 in the source.
  EXPECT_EQ(pack.date, DateTime(2024, 1, 10, 12));
  // Guards the indexing of entries 0 and 1 below.
  ASSERT_EQ(pack.items.size(), 2u);
  const auto& geo = *pack.items[0];
  EXPECT_EQ(geo.name, "География");
  EXPECT_EQ(geo.time, 20);
  EXPECT_THAT(geo.tags_and, testing::ElementsAre("geo", "capital"));
  EXPECT_TRUE(geo.or_);
  // The source says 5, but the field is tagged NotInXml, so the element is passed over and the
  // initial -1 remains.
  EXPECT_EQ(geo.parentId, -1);
  // A value that is present replaces the record's default of 15.
  EXPECT_EQ(geo.qcount, 10);
  EXPECT_EQ(geo.hearts, 3);  // missing: the record's own default
  EXPECT_TRUE(pack.items[1]->sub);
  EXPECT_THAT(pack.items[1]->tags_not, testing::ElementsAre("asia"));
}

TEST(XmlRead, QuestionsSourceReads) {
  const std::string source =
      "<JsonServerResponseClass><uid>z1-77</uid><questions>"
      "<JsonServerQuestion><id>12</id><text>Столица Франции?</text><answers>Париж|Лион||Марсель</answers>"
      "<list_tags>geo|capital</list_tags><difficult>2</difficult><lang></lang></JsonServerQuestion>"
      "<JsonServerQuestion><id>13</id><img_answers>a.png|b.png</img_answers></JsonServerQuestion>"
      "</questions></JsonServerResponseClass>";
  auto r = ReadDocument<JsonServerResponseClass>(source);
  ASSERT_EQ(r.questions.size(), 2u);
  EXPECT_EQ(r.questions[0]->text, "Столица Франции?");
  // The empty part between the two bars must survive, which it does because the string is not
  // split on reading.
  EXPECT_EQ(r.questions[0]->answers, "Париж|Лион||Марсель");
  EXPECT_EQ(r.questions[0]->difficult, 2);
  EXPECT_EQ(r.questions[1]->img_answers, "a.png|b.png");
  // Writes, reads and writes again, then compares the two texts, as these records have no equality
  // operator. Anything lost in the very first read would not show here, which is why the fields
  // are checked beforehand.
  EXPECT_EQ(WriteDocument(ReadDocument<JsonServerResponseClass>(WriteDocument(r))), WriteDocument(r));
}

TEST(XmlRead, EveryFieldTypeReadsBackWhatWasWrittenAtItsLimits) {
  AllTypes a;
  a.b = true;
  // The lowest signed values are the harder end: -128 has no positive counterpart in eight bits,
  // so a parser that builds 128 first and negates it afterwards would overflow.
  a.i8 = std::numeric_limits<std::int8_t>::min();
  a.u8 = 255;
  a.i16 = std::numeric_limits<std::int16_t>::min();
  a.u16 = 65535;
  a.i32 = std::numeric_limits<std::int32_t>::min();
  a.u32 = std::numeric_limits<std::uint32_t>::max();
  a.i64 = std::numeric_limits<std::int64_t>::min();
  // Does not fit in a signed 64-bit integer, so it fails if the value passes through one.
  a.u64 = std::numeric_limits<std::uint64_t>::max();
  // The smallest positive float, which becomes zero if too few digits are written or small values
  // are flushed. The largest double in the next line would become infinity if rounded up.
  a.f = std::numeric_limits<float>::denorm_min();
  a.d = std::numeric_limits<double>::max();
  a.ch = u'ж';
  // Mixes what text handling tends to damage: a carriage return, a tab, a control character,
  // markup characters, both quotes and letters outside ASCII.
  a.s = "line\r\nnext\ttab \x01 <&> \"quoted\" 'single' Ёё";
  // The last representable tick, so all seven fraction digits are needed to get it back.
  a.dt = DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
  // Its magnitude is one more than the largest std::int64_t, so neither the writer nor the reader
  // can simply negate it.
  a.ts = host::TimeSpan(std::numeric_limits<std::int64_t>::min());
  a.g = *host::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
  a.color = Color::Blue;
  a.maybe = -1;
  a.numbers = {0, -7, 2147483647};
  // Covers a full row, an empty row and a row with one empty string; the last two must not be
  // confused.
  a.table = {{"a", "b"}, {}, {""}};
  a.holes = {1, std::nullopt, 3};
  a.point = {3, -4};
  a.points = {{1, 2}, {0, 0}};
  a.node = std::make_shared<Node>();
  a.node->name = "head";
  a.node->next = std::make_shared<Node>();
  a.node->next->name = "tail";
  // A null entry followed by a Node with default fields, to show that the reader keeps the two
  // apart.
  a.nodes = {nullptr, std::make_shared<Node>()};

  std::string text = WriteDocument(a);
  AllTypes b = ReadDocument<AllTypes>(text);
  EXPECT_EQ(b.b, a.b);
  EXPECT_EQ(b.i8, a.i8);
  EXPECT_EQ(b.u8, a.u8);
  EXPECT_EQ(b.i16, a.i16);
  EXPECT_EQ(b.u16, a.u16);
  EXPECT_EQ(b.i32, a.i32);
  EXPECT_EQ(b.u32, a.u32);
  EXPECT_EQ(b.i64, a.i64);
  EXPECT_EQ(b.u64, a.u64);
  EXPECT_EQ(b.f, a.f);
  EXPECT_EQ(b.d, a.d);
  EXPECT_EQ(b.ch, a.ch);
  EXPECT_EQ(b.s, a.s);
  EXPECT_EQ(b.dt, a.dt);
  // Checked separately so that the test does not rest on whether DateTime's equality takes the
  // kind into account.
  EXPECT_EQ(b.dt.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(b.ts, a.ts);
  EXPECT_EQ(b.g, a.g);
  EXPECT_EQ(b.color, a.color);
  EXPECT_EQ(b.maybe, a.maybe);
  // flag was never set, so it has to come back empty and not as false.
  EXPECT_EQ(b.flag, std::nullopt);
  EXPECT_EQ(b.numbers, a.numbers);
  EXPECT_EQ(b.table, a.table);
  EXPECT_EQ(b.holes, a.holes);
  EXPECT_EQ(b.point, a.point);
  EXPECT_EQ(b.points, a.points);
  // Both links are dereferenced below, so the test must stop here if either is missing.
  ASSERT_TRUE(b.node && b.node->next);
  EXPECT_EQ(b.node->next->name, "tail");
  EXPECT_EQ(b.node->next->next, nullptr);
  ASSERT_EQ(b.nodes.size(), 2u);
  EXPECT_EQ(b.nodes[0], nullptr);
  EXPECT_NE(b.nodes[1], nullptr);

  // The round trip alone would pass with any layout the reader accepts, so these checks fix the
  // text itself: two-space indents, and inner lists named ArrayOfString.
  EXPECT_THAT(text, HasSubstr("<table>\n    <ArrayOfString>\n      <string>a</string>"));
  EXPECT_THAT(text, HasSubstr("<holes>\n    <int>1</int>\n    <int xsi:nil=\"true\" />"));
  EXPECT_THAT(text, HasSubstr("<flag xsi:nil=\"true\" />"));
  // The carriage return must be written as a character reference: an XML parser turns a literal CR
  // LF into LF alone, and the value would not come back unchanged. Quotes need no escaping inside
  // element text.
  EXPECT_THAT(text, HasSubstr("<s>line&#xD;\nnext\ttab &#x1; &lt;&amp;&gt; \"quoted\" 'single' Ёё</s>"));
}

TEST(XmlRead, ValueTextsAsXmlConvertTakesThem) {
  // The type of v selects the parser. It is taken by value and serves as scratch space, so only
  // success or failure comes out.
  auto parses = [](auto v, std::string_view text) { return vornix::xml::ParseValue(text, v); };
  for (std::string_view ok : {"true", "false", " 1 ", "0"}) EXPECT_TRUE(parses(bool{}, ok)) << ok;
  for (std::string_view bad : {"True", "yes", "", "2"}) EXPECT_FALSE(parses(bool{}, bad)) << bad;
  for (std::string_view ok : {"\n+42\t", "-0", "2147483647"}) EXPECT_TRUE(parses(std::int32_t{}, ok)) << ok;
  // 2147483648 is one past the largest std::int32_t, so it must be refused and not wrap to a
  // negative number.
  for (std::string_view bad : {"4 2", "+-1", "0x10", "2147483648", "1e3"}) EXPECT_FALSE(parses(std::int32_t{}, bad)) << bad;
  // Without a range check 256 would wrap to 0 in a byte, and -1 in the next line to 4294967295.
  EXPECT_FALSE(parses(std::uint8_t{}, "256"));
  EXPECT_FALSE(parses(std::uint32_t{}, "-1"));
  // Too small is not an error: 1e-400 is below the smallest double yet is accepted. Too large is
  // one, so 1e400 is among the refused texts below. The special names must match in case: INF
  // passes, inf does not.
  for (std::string_view ok : {"1.5", " -1E+15 ", "+.5", "INF", "-INF", "NaN", "1e-400"})
    EXPECT_TRUE(parses(double{}, ok)) << ok;
  for (std::string_view bad : {"inf", "nan", "0x1p3", "1,5", "", "1e400"}) EXPECT_FALSE(parses(double{}, bad)) << bad;
  // PT0.0000001S is exactly one tick, the finest step a TimeSpan can hold.
  for (std::string_view ok : {"PT0S", "P1Y2M3DT4H5M6.7S", "-P1D", "PT0.0000001S", "P0D"})
    EXPECT_TRUE(parses(host::TimeSpan{}, ok)) << ok;
  // Each text breaks one rule: at least one part is required, also after T; hours need the T and
  // days must precede it; seconds come after minutes; only seconds may have a fraction; the total
  // must fit.
  for (std::string_view bad : {"P", "PT", "P1DT", "1D", "P1H", "PT1D", "PT1S2M", "P1.5D", "P99999999999999999999D"})
    EXPECT_FALSE(parses(host::TimeSpan{}, bad)) << bad;
  host::TimeSpan ts;
  ASSERT_TRUE(vornix::xml::ParseValue("P1Y2M3DT4H5M6.7S", ts));
  // A year counts as 365 days and a month as 30, so P1Y2M3D is 365 + 60 + 3 = 428 days. The 6.7
  // seconds are 67,000,000 ticks at ten million a second.
  EXPECT_EQ(ts.Ticks(), (365 + 60 + 3) * host::TimeSpan::TicksPerDay + 4 * host::TimeSpan::TicksPerHour +
                            5 * host::TimeSpan::TicksPerMinute + 67'000'000);
  // Surrounding spaces and upper-case digits are accepted, but a shortened GUID is not.
  EXPECT_TRUE(parses(host::Guid{}, " 00112233-4455-6677-8899-AABBCCDDEEFF "));
  EXPECT_FALSE(parses(host::Guid{}, "00112233"));
}

}  // namespace
}  // namespace xmltest
