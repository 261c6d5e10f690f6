// SPDX-License-Identifier: MIT
#pragma once
// The small pieces the record templates of xml_document.h are built from: a parsed document
// with its elements, the text form of every field value, and the writer. pugixml stays inside
// the library: an Element only carries pugixml's node pointer.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/format_error.h"
#include "host/base/date_time.h"
#include "host/base/guid.h"

namespace pugi {
struct xml_node_struct;
}

namespace vornix::xml {

inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// One element of a ParsedDocument; valid while the document lives. A default Element is empty.
class Element {
 public:
  Element() = default;
  explicit Element(pugi::xml_node_struct* node) : node_(node) {}

  explicit operator bool() const { return node_ != nullptr; }
  std::string_view Name() const;

  // Child elements with the given name, in document order. Elements that declare a default
  // namespace of their own belong to another vocabulary and are passed over, as the platform's
  // reader treats them as unknown.
  Element FirstChild(std::string_view name) const;
  Element NextSibling(std::string_view name) const;
  Element FirstChildElement() const;

  // xsi:nil="true" (or "1"), the prefix resolved through the namespace declarations in scope.
  bool IsNil() const;
  // The text content: character data and CDATA sections joined, comments dropped. False when
  // the element has child elements, where only a value may stand.
  bool TextContent(std::string& out) const;
  // The non-empty default namespace the element declares, or empty.
  std::string_view DeclaredNamespace() const;
  // Byte offset of the element's name in the parsed text.
  std::ptrdiff_t Offset() const;

 private:
  pugi::xml_node_struct* node_ = nullptr;
};

// A whole document held in memory. Parsing checks that the text is well-formed, has exactly
// one root element and no character data outside it, and holds no NUL character.
class ParsedDocument {
 public:
  // Throws formats::FormatError naming the line and column of the fault.
  explicit ParsedDocument(std::string_view text);
  ~ParsedDocument();
  ParsedDocument(ParsedDocument&&) noexcept;
  ParsedDocument& operator=(ParsedDocument&&) noexcept;

  Element Root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "line 3, column 7" of a byte offset in a text.
std::string LineAndColumn(std::string_view text, std::ptrdiff_t offset, int lineShift = 0);

// ---- Field values as element text -----------------------------------------------------
// Writing follows the platform's XmlConvert: integers in decimal, booleans "true"/"false",
// characters as their UTF-16 code, floating point in the shortest form that reads back
// ("INF", "-INF", "NaN"), date-times in the XML Schema form without trailing fraction zeros,
// time spans as XML Schema durations ("PT1H30M"), GUIDs in the 36-character lower-case form.
// Reading accepts what XmlConvert accepts: white space around numbers, a leading "+",
// booleans "true", "false", "1", "0". Each Parse returns false for text it cannot take.
void AppendValue(std::string& out, bool v);
void AppendValue(std::string& out, std::int8_t v);
void AppendValue(std::string& out, std::uint8_t v);
void AppendValue(std::string& out, std::int16_t v);
void AppendValue(std::string& out, std::uint16_t v);
void AppendValue(std::string& out, std::int32_t v);
void AppendValue(std::string& out, std::uint32_t v);
void AppendValue(std::string& out, std::int64_t v);
void AppendValue(std::string& out, std::uint64_t v);
void AppendValue(std::string& out, float v);
void AppendValue(std::string& out, double v);
void AppendValue(std::string& out, char16_t v);
void AppendValue(std::string& out, const host::DateTime& v);
void AppendValue(std::string& out, host::TimeSpan v);
void AppendValue(std::string& out, const host::Guid& v);

bool ParseValue(std::string_view text, bool& out);
bool ParseValue(std::string_view text, std::int8_t& out);
bool ParseValue(std::string_view text, std::uint8_t& out);
bool ParseValue(std::string_view text, std::int16_t& out);
bool ParseValue(std::string_view text, std::uint16_t& out);
bool ParseValue(std::string_view text, std::int32_t& out);
bool ParseValue(std::string_view text, std::uint32_t& out);
bool ParseValue(std::string_view text, std::int64_t& out);
bool ParseValue(std::string_view text, std::uint64_t& out);
bool ParseValue(std::string_view text, float& out);
bool ParseValue(std::string_view text, double& out);
bool ParseValue(std::string_view text, char16_t& out);
bool ParseValue(std::string_view text, host::DateTime& out);
bool ParseValue(std::string_view text, host::TimeSpan& out);
bool ParseValue(std::string_view text, host::Guid& out);

// ---- Writing ----------------------------------------------------------------------------

enum class Declaration {
  Plain,  // <?xml version="1.0"?>                   Serialize(Stream)
  Utf8,   // <?xml version="1.0" encoding="utf-8"?>  Serialize(StreamWriter), XmlWriter.Create
  Utf16,  // <?xml version="1.0" encoding="utf-16"?> Serialize(StringWriter)
  None,
};

// The defaults give exactly what the platform's XmlSerializer.Serialize(Stream) writes on the
// reference machine (Mono): no byte-order mark, LF line breaks, two-space indentation, the
// xmlns:xsd declaration before xmlns:xsi. Windows .NET writes CRLF and usually xsi first.
struct WriteOptions {
  Declaration declaration = Declaration::Plain;
  bool byteOrderMark = false;
  bool indent = true;
  std::string newLine = "\n";
  bool namespaces = true;  // xmlns:xsd and xmlns:xsi on the root
  bool xsiFirst = false;
};

// Builds the text element by element in the platform's layout: an element holding text stays
// on one line, an element without content is "<name />", a parent's closing tag gets a line of
// its own. With a sink the text is handed on in pieces, so a large document is never whole in
// memory.
class Writer {
 public:
  explicit Writer(WriteOptions options, std::ostream* sink = nullptr);

  void StartDocument(std::string_view rootName);
  void StartElement(std::string_view name);
  void NilAttribute();
  // Escapes &, <, > and the control characters; an empty text leaves the element empty.
  void Text(std::string_view text);
  void EndElement(std::string_view name);
  // Returns the text (empty when a sink took it).
  std::string Finish();

  // Guards against a record that contains itself, which would never end.
  void EnterObject(const void* object);
  void LeaveObject();

 private:
  void CloseStartTag();
  void LineBreak();
  void FlushIfLarge();

  WriteOptions options_;
  std::ostream* sink_;
  std::string out_;
  std::vector<const void*> objects_;
  int depth_ = 0;
  bool startTagOpen_ = false;
  bool textInElement_ = false;  // the open element holds text: its closing tag stays on its line
};

}  // namespace vornix::xml
