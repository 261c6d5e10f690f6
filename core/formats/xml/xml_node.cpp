// SPDX-License-Identifier: MIT
#include "core/formats/xml/xml_node.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

namespace vornix::xml {
namespace {

// Parses a text into a pugixml tree and gives out light handles for walking it, refusing anything
// but a single-rooted document. A ParsedDocument owns the tree through its Impl; Root gives the
// first Element, and each lookup scans a sibling chain and returns another Element or an empty
// one. An Element's methods test the node pointer first, so lookups can be chained and only the
// final result checked. Offsets kept by pugixml feed LineAndColumn, which puts positions into the
// error messages.
pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// Looks only at an xmlns attribute on the element itself, so a default namespace inherited from an
// ancestor does not exclude it, and xmlns="" counts as none.
bool IsOwnVocabulary(const pugi::xml_node& n) {
  pugi::xml_attribute ns = n.attribute("xmlns");
  return !ns || ns.value()[0] == '\0';
}

// The namespace a prefix stands for at this element, or null when it is not declared.
const char* ResolvePrefix(pugi::xml_node n, std::string_view prefix) {
  std::string attr = "xmlns:";
  attr += prefix;
  // Walking outward from the element makes the innermost declaration win. The document node is not
  // a node_element, so the walk ends there.
  for (; n && n.type() == pugi::node_element; n = n.parent()) {
    if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
  }
  return nullptr;
}

std::string_view TrimXmlSpace(std::string_view t) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!t.empty() && ws(t.front())) t.remove_prefix(1);
  while (!t.empty() && ws(t.back())) t.remove_suffix(1);
  return t;
}

}  // namespace

std::string_view Element::Name() const { return node_ ? Node(node_).name() : std::string_view(); }

Element Element::FirstChild(std::string_view name) const {
  if (!node_) return Element();
  for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling()) {
    // c.name() is the name as written, prefix included: "Item" does not match <a:Item>.
    if (c.type() == pugi::node_element && name == c.name() && IsOwnVocabulary(c)) return Element(c.internal_object());
  }
  return Element();
}

Element Element::NextSibling(std::string_view name) const {
  if (!node_) return Element();
  // Starts after this element, so FirstChild followed by repeated NextSibling calls with the same
  // name visits each match once.
  for (pugi::xml_node c = Node(node_).next_sibling(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && name == c.name() && IsOwnVocabulary(c)) return Element(c.internal_object());
  }
  return Element();
}

Element Element::FirstChildElement() const {
  if (!node_) return Element();
  for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) return Element(c.internal_object());
  }
  return Element();
}

bool Element::IsNil() const {
  if (!node_) return false;
  pugi::xml_node n = Node(node_);
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    auto colon = name.find(':');
    if (colon == std::string_view::npos || name.substr(colon + 1) != "nil") continue;
    const char* ns = ResolvePrefix(n, name.substr(0, colon));
    // A "nil" from another or an undeclared namespace does not settle the question; the scan goes
    // on to the remaining attributes.
    if (!ns || kXsiNamespace != ns) continue;
    std::string_view v = TrimXmlSpace(a.value());
    return v == "true" || v == "1";
  }
  return false;
}

bool Element::TextContent(std::string& out) const {
  out.clear();
  if (!node_) return true;
  for (pugi::xml_node c = Node(node_).first_child(); c; c = c.next_sibling()) {
    switch (c.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
        out += c.value();
        break;
      case pugi::node_element:
        // out may already hold the text that stood before the child, so callers must not use it
        // after false.
        return false;
      default:
        break;
    }
  }
  return true;
}

std::string_view Element::DeclaredNamespace() const {
  if (!node_) return {};
  return Node(node_).attribute("xmlns").value();
}

std::ptrdiff_t Element::Offset() const { return node_ ? Node(node_).offset_debug() : -1; }

std::string LineAndColumn(std::string_view text, std::ptrdiff_t offset, int lineShift) {
  if (offset < 0) return "position unknown";
  auto end = std::min(static_cast<std::size_t>(offset), text.size());
  long line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < end; i++) {
    if (text[i] == '\n') {
      line++;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line + lineShift) + ", column " + std::to_string(end - lineStart + 1);
}

struct ParsedDocument::Impl {
  pugi::xml_document doc;
};

ParsedDocument::ParsedDocument(std::string_view text) : impl_(std::make_unique<Impl>()) {
  // pugixml hands out zero-terminated strings, so a NUL inside a value would cut it short; it is
  // refused before parsing.
  if (auto nul = text.find('\0'); nul != std::string_view::npos)
    throw formats::FormatError("XML: malformed document (" + LineAndColumn(text, static_cast<std::ptrdiff_t>(nul)) +
                               "): a NUL character");
  // As a fragment pugixml keeps character data outside the root and several roots, which a
  // document must not have; they are refused below.
  pugi::xml_parse_result r = impl_->doc.load_buffer(text.data(), text.size(),
                                                    pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
  if (!r)
    throw formats::FormatError("XML: malformed document (" + LineAndColumn(text, r.offset) + "): " + r.description());
  int roots = 0;
  for (pugi::xml_node c = impl_->doc.first_child(); c; c = c.next_sibling()) {
    // Under parse_default pugixml drops text nodes of white space alone, so line breaks around the
    // root do not end up here.
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      throw formats::FormatError("XML: malformed document (" + LineAndColumn(text, c.offset_debug()) +
                                 "): data at the root level");
    if (c.type() == pugi::node_element && ++roots > 1)
      throw formats::FormatError("XML: malformed document (" + LineAndColumn(text, c.offset_debug()) +
                                 "): a second root element <" + c.name() + ">");
  }
  // Needed because parse_fragment lets a text without any element parse successfully.
  if (roots == 0) throw formats::FormatError("XML: malformed document: no root element");
}

// Defaulted here, where Impl is complete, as unique_ptr needs for deleting it. A move passes on
// only the pointer, so existing Elements stay valid.
ParsedDocument::~ParsedDocument() = default;
ParsedDocument::ParsedDocument(ParsedDocument&&) noexcept = default;
ParsedDocument& ParsedDocument::operator=(ParsedDocument&&) noexcept = default;

Element ParsedDocument::Root() const { return Element(impl_->doc.document_element().internal_object()); }

}  // namespace vornix::xml
