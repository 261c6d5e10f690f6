// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdio>
#include <ostream>

#include "core/formats/xml/xml_node.h"

namespace vornix::xml {
namespace {

// Builds an XML document as text in out_, one element at a time. A start tag stays open until
// content follows, so attributes can still be added and an element without content can end as "
// />". With a sink the text is handed over in large pieces as elements end; without one, Finish
// returns it whole. StartDocument comes first, each StartElement needs its EndElement, and Finish
// comes last.
constexpr std::size_t kFlushSize = 64 * 1024;

void AppendEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall under 0x20 below;
    // unsigned, it is copied unchanged.
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\t':
      case '\n': out += ch; break;
      default:
        // A raw carriage return would come back as a line feed; the other control characters
        // have no literal form in XML.
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "&#x%X;", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
}

}  // namespace

Writer::Writer(WriteOptions options, std::ostream* sink) : options_(std::move(options)), sink_(sink) {}

void Writer::StartDocument(std::string_view rootName) {
  if (options_.byteOrderMark) out_ += "\xEF\xBB\xBF";
  switch (options_.declaration) {
    case Declaration::Plain: out_ += "<?xml version=\"1.0\"?>"; break;
    case Declaration::Utf8: out_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>"; break;
    case Declaration::Utf16: out_ += "<?xml version=\"1.0\" encoding=\"utf-16\"?>"; break;
    case Declaration::None: break;
  }
  if (options_.declaration != Declaration::None && options_.indent) out_ += options_.newLine;
  out_ += '<';
  out_ += rootName;
  if (options_.namespaces) {
    const std::string xsd = std::string(" xmlns:xsd=\"") + std::string(kXsdNamespace) + "\"";
    const std::string xsi = std::string(" xmlns:xsi=\"") + std::string(kXsiNamespace) + "\"";
    out_ += options_.xsiFirst ? xsi + xsd : xsd + xsi;
  }
  startTagOpen_ = true;
  textInElement_ = false;
  depth_ = 1;
}

void Writer::CloseStartTag() {
  if (startTagOpen_) {
    out_ += '>';
    startTagOpen_ = false;
  }
}

void Writer::LineBreak() {
  if (!options_.indent) return;
  out_ += options_.newLine;
  out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

void Writer::StartElement(std::string_view name) {
  CloseStartTag();
  LineBreak();
  out_ += '<';
  out_ += name;
  startTagOpen_ = true;
  textInElement_ = false;
  depth_++;
}

// Must come while the start tag is still open, before text or a child. The prefix is declared here
// when the root does not declare it.
void Writer::NilAttribute() {
  out_ += " xsi:nil=\"true\"";
  if (!options_.namespaces) {
    out_ += " xmlns:xsi=\"";
    out_ += kXsiNamespace;
    out_ += '"';
  }
}

void Writer::Text(std::string_view text) {
  if (text.empty()) return;
  CloseStartTag();
  AppendEscaped(out_, text);
  textInElement_ = true;
}

void Writer::EndElement(std::string_view name) {
  // Lowered first so that the end tag lines up with its start tag: depth 1 at StartElement, 2
  // inside, 1 again here.
  depth_--;
  if (startTagOpen_) {
    out_ += " />";
    startTagOpen_ = false;
  } else {
    if (!textInElement_) LineBreak();
    out_ += "</";
    out_ += name;
    out_ += '>';
  }
  textInElement_ = false;
  FlushIfLarge();
}

void Writer::FlushIfLarge() {
  if (sink_ && out_.size() >= kFlushSize) {
    sink_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
  }
}

// Stream errors stay set, so a write that failed in FlushIfLarge is found by the check here too.
// With a sink the returned string is empty.
std::string Writer::Finish() {
  if (sink_) {
    sink_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
    sink_->flush();
    out_.clear();
    if (!*sink_) throw formats::FormatError("XML: the document could not be written");
  }
  return std::move(out_);
}

// objects_ holds the records now being written, outermost first. A record may appear twice side by
// side, because LeaveObject has removed it in between.
void Writer::EnterObject(const void* object) {
  if (std::find(objects_.begin(), objects_.end(), object) != objects_.end())
    throw formats::FormatError("XML: a record contains itself; the document would never end");
  objects_.push_back(object);
}

void Writer::LeaveObject() { objects_.pop_back(); }

}  // namespace vornix::xml
