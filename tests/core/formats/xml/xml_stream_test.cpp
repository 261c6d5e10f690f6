// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "core/formats/xml/xml_document.h"
#include "tests/core/formats/xml/test_records.h"

namespace xmltest {
namespace {

using testing::HasSubstr;
using vornix::formats::FormatError;
using vornix::xml::ReadDocument;
using vornix::xml::StreamDocument;

// The image pack's shape with what a reader must get past: comments, unknown elements (one
// holding a look-alike list), a nil item, a foreign item, CDATA, entities, a '>' inside an
// attribute, a repeated scalar and a repeated list, and fields after the list.
const std::string kPack =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
    "<!-- made by hand -->\n"
    "<SImgPack xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "  <uid>img-2024</uid>\n"
    "  <bogus><items><SImgPackItem><key>not me</key></SImgPackItem></items></bogus>\n"
    "  <items>\n"
    "    <SImgPackItem><key>a.png</key><bytes>QUJD</bytes></SImgPackItem>\n"
    "    <SImgPackItem xsi:nil=\"true\" />\n"
    "    <Other><key>skip</key></Other>\n"
    "    <!-- <SImgPackItem><key>commented out</key></SImgPackItem> -->\n"
    "    <SImgPackItem><bytes><![CDATA[RE]]>VG</bytes><extra attr='a>b'>x</extra><key>b&amp;c.jpg</key></SImgPackItem>\n"
    "    <SImgPackItem/>\n"
    "  </items>\n"
    "  <uid>second-ignored</uid>\n"
    "  <items><SImgPackItem><key>more.png</key></SImgPackItem></items>\n"
    "  <date>2024-03-15T10:30:45Z</date>\n"
    "</SImgPack>";

// Holds both outputs of one streaming read side by side: the root record with its scalar fields,
// and the key and bytes of the items in the order the callback got them.
struct Streamed {
  ImagePackFile root;
  std::vector<std::pair<std::string, std::string>> items;
};

// Reads the text through a string stream in pieces of the given size. The callback copies key and
// bytes out of the item, so nothing here refers to the item once the callback returns. A
// FormatError passes straight to the caller, and the items gathered up to then are lost with it.
Streamed Stream(const std::string& text, std::size_t chunk) {
  Streamed s;
  std::istringstream in(text);
  StreamDocument<ImagePackFile, ImagePackFileItem>(in, s.root, "items",
                                         [&](ImagePackFileItem& item) { s.items.emplace_back(item.key, item.bytes); },
                                         chunk);
  return s;
}

// The whole-document reader serves as the yardstick: its result is computed once, and the
// streaming result has to equal it for each chunk size.
TEST(XmlStream, ReadsWhatTheWholeDocumentReaderReadsWhateverTheChunkSize) {
  auto whole = ReadDocument<ImagePackFile>(kPack);
  std::vector<std::pair<std::string, std::string>> expected;
  // A nil item is a null entry in the whole document's list but causes no callback when streaming,
  // so null entries are dropped before the two are compared.
  for (const auto& item : whole.items)
    if (item) expected.emplace_back(item->key, item->bytes);
  // The four are a.png, b&c.jpg, the empty <SImgPackItem/> with two empty strings, and more.png
  // from the second list. The look-alike, the foreign and the commented-out items must not add to
  // them.
  ASSERT_EQ(expected.size(), 4u);
  // This item joins CDATA "RE" with the plain text "VG", decodes &amp;, and has its bytes before
  // its key, so field order must not matter.
  EXPECT_EQ(expected[1], std::make_pair(std::string("b&c.jpg"), std::string("REVG")));

  // A chunk of 1 splits each tag, entity and CDATA marker across reads, while 1 << 16 is larger
  // than the document and takes it in one read.
  for (std::size_t chunk : {1, 2, 7, 64, 1 << 16}) {
    SCOPED_TRACE(chunk);
    Streamed s = Stream(kPack, chunk);
    EXPECT_EQ(s.items, expected);
    // The document has two uid elements and the first one wins.
    EXPECT_EQ(s.root.uid, "img-2024");
    // The date stands after both lists, so root fields must still be collected once the items have
    // gone by.
    EXPECT_EQ(s.root.date, whole.date);
    // The kind comes from the trailing Z of the text.
    EXPECT_EQ(s.root.date.Kind(), host::DateTimeKind::Utc);
    // Streamed items go to the callback alone; storing them in the root as well would keep the
    // whole list in memory.
    EXPECT_TRUE(s.root.items.empty());
  }
}

// Tries each proper prefix, from the empty text to the one that lacks just the final '>'. Both
// readers must throw, so a truncated file is never taken for a shorter valid one. The length n in
// the failure message tells where the cut was.
TEST(XmlStream, EveryCutOfTheDocumentIsAnError) {
  for (std::size_t n = 0; n < kPack.size(); n++) {
    std::string cut = kPack.substr(0, n);
    EXPECT_THROW(Stream(cut, 5), FormatError) << n;
    EXPECT_THROW(ReadDocument<ImagePackFile>(cut), FormatError) << n;
  }
}

TEST(XmlStream, MalformedDocumentsAreErrors) {
  struct Case {
    // The message is a fragment that what() must contain, not the full wording.
    std::string text, message;
  } cases[] = {
      {"<SPackInfo/>", "<SPackInfo xmlns=''> was not expected"},
      {"<SImgPack xmlns=\"urn:x\"/>", "<SImgPack xmlns='urn:x'> was not expected"},
      {"<SImgPack/><SImgPack/>", "a second root element"},
      {"x<SImgPack/>", "data at the root level"},
      {"<SImgPack/>trailing", "data at the root level"},
      {"<SImgPack><items></SImgPack>", "</SImgPack> does not close <items>"},
      {"<SImgPack><items><SImgPackItem><key>a</key></items></SImgPack>", "does not close"},
      {"<SImgPack><!-- never closed </SImgPack>", "ends inside a comment"},
      {"<SImgPack><uid a=b>x</uid></SImgPack>", "not in quotes"},
      // Found by the parser of the cut-out element rather than by the scanner:
      {"<SImgPack><items>\n<SImgPackItem><key =\"1\">a</key></SImgPackItem></items></SImgPack>",
       "in the element on line 2"},
      {"<SImgPack><date>yesterday</date></SImgPack>", "'SImgPack/date' (line 1"},
      {"", "no root element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A plain try block is used because the message is checked too; reaching ADD_FAILURE means the
    // text was read without an error.
    try {
      Stream(c.text, 3);
      ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// The path in the message counts items from 1, so the second question is [2], and the line is that
// of the faulty <id>: root on 1, questions on 2, first question on 3, second opened on 4, its id
// on 5.
TEST(XmlStream, AnItemsErrorNamesTheItemAndItsLine) {
  const std::string text =
      "<JsonServerResponseClass>\n"
      "  <questions>\n"
      "    <JsonServerQuestion><id>1</id></JsonServerQuestion>\n"
      "    <JsonServerQuestion>\n"
      "      <id>two</id>\n"
      "    </JsonServerQuestion>\n"
      "  </questions>\n"
      "</JsonServerResponseClass>";
  std::istringstream in(text);
  JsonServerResponseClass root;
  int seen = 0;
  try {
    StreamDocument<JsonServerResponseClass, JsonServerQuestion>(in, root, "questions",
                                                                [&](JsonServerQuestion&) { seen++; });
    ADD_FAILURE() << "accepted";
  } catch (const FormatError& e) {
    EXPECT_THAT(e.what(), HasSubstr("'JsonServerResponseClass/questions/JsonServerQuestion[2]/id' (line 5,"));
  }
  // The good first question had already been delivered when the second one failed, and the failed
  // one never reached the callback. A caller must therefore expect some items before an exception.
  EXPECT_EQ(seen, 1);
}

// Serves its text in small pieces and counts what it handed out.
class CountingSource : public std::streambuf {
 public:
  explicit CountingSource(std::string text) : text_(std::move(text)) {}
  // Counts the bytes exposed to the stream, which can run ahead of what the reader has consumed by
  // up to one piece of 4096.
  std::size_t Served() const { return served_; }

 protected:
  // Called when the current piece is used up. It exposes the next 4096 bytes, or what is left,
  // directly inside text_, so text_ must not change while the stream is in use.
  int_type underflow() override {
    if (served_ >= text_.size()) return traits_type::eof();
    std::size_t n = std::min<std::size_t>(4096, text_.size() - served_);
    char* p = text_.data() + served_;
    setg(p, p, p + n);
    served_ += n;
    // to_int_type keeps a byte such as 0xFF from being mistaken for the end-of-file value.
    return traits_type::to_int_type(*p);
  }

 private:
  std::string text_;
  std::size_t served_ = 0;
};

TEST(XmlStream, ItemsArriveWhileTheDocumentIsStillBeingRead) {
  ImagePackFile big;
  big.uid = "big-pack";
  for (int i = 0; i < 2000; i++) {
    auto item = std::make_shared<ImagePackFileItem>();
    item->key = "pic" + std::to_string(i) + ".png";
    // The fill letter changes from one item to the next, so bytes that slip into a neighbouring
    // item show up as a mismatch.
    item->bytes = std::string(1000, static_cast<char>('A' + i % 26));
    big.items.push_back(item);
  }
  const std::string text = vornix::xml::WriteDocument(big);
  CountingSource source(text);
  std::istream in(&source);
  ImagePackFile root;
  std::size_t items = 0, mostAhead = 0;
  StreamDocument<ImagePackFile, ImagePackFileItem>(
      in, root, "items",
      [&](ImagePackFileItem& item) {
        // A failed ASSERT leaves just this lambda, not the test. items then stops counting, so the
        // total checked after the read is wrong as well.
        ASSERT_EQ(item.key, big.items[items]->key);
        ASSERT_EQ(item.bytes, big.items[items]->bytes);
        items++;
        // How far the reader has read beyond the items handed out so far.
        std::size_t delivered = text.size() * items / big.items.size();
        // The comparison guards the unsigned subtraction, which would wrap to a huge number if the
        // estimate of delivered bytes exceeded the bytes served.
        mostAhead = std::max(mostAhead, source.Served() > delivered ? source.Served() - delivered : 0);
      },
      8192);
  EXPECT_EQ(items, big.items.size());
  EXPECT_EQ(root.uid, "big-pack");
  // The text is over 2,000,000 bytes, so a reader that loaded it whole before the first callback
  // would be far beyond this bound of 65,536.
  EXPECT_LT(mostAhead, 64u * 1024) << "of a " << text.size() << "-byte document";
}

}  // namespace
}  // namespace xmltest
