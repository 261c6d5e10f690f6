// SPDX-License-Identifier: MIT
// Cuts the wanted elements out of a document read in chunks. It understands XML at the level
// of tags (start and end tags with quoted attributes, comments, CDATA, processing
// instructions, a DOCTYPE), checks that tags nest, and leaves the content of each cut element
// to pugixml.
#include <algorithm>
#include <istream>

#include "core/formats/xml/xml_document.h"

namespace vornix::xml::detail {
namespace {

// Next takes one construct after another (text, tag, comment and so on) from a buffer that More
// refills, and returns once a wanted element is complete. Its state stays in Impl, so the
// following call goes on where the last one stopped. The stack of open names gives the depth that
// decides what is wanted: depth 1 is a child of the root, depth 2 inside an open list may be an
// item. Consume advances the position, counts lines and, during a capture, copies the bytes; Emit
// then wraps and parses that copy. Malformed input ends in a FormatError.
constexpr std::size_t kMaxTag = 1 << 20;
// Limits the elements open at once, the root included, so the 257th fails. A self-closing element
// is never pushed and does not count.
constexpr std::size_t kMaxDepth = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Tag {
  std::string name;
  std::string xmlnsDecls;     // every xmlns / xmlns:p attribute, as " name=\"value\""
  std::string defaultNs;      // value of a plain xmlns attribute
  bool selfClosing = false;
};

}  // namespace

struct ListScanner::Impl {
  // Held by reference: the stream must outlive the scanner.
  std::istream& in;
  std::string root, list, item;
  std::vector<std::string> rootFields;
  std::size_t chunk;

  // The unread text is buf from pos on, and line is the line number at pos. More may erase the
  // front of buf, so offsets kept across a refill must be relative to pos.
  std::string buf;
  std::size_t pos = 0;
  bool eof = false;
  long line = 1;
  bool started = false;

  std::vector<std::string> stack;
  bool seenRoot = false;
  bool listOpen = false;
  // Namespace declarations of the root and of the latest list element. The wrapper repeats them so
  // that a prefix declared out there, such as xsi, still resolves in the cut-out element.
  std::string rootNs, listNs;

  bool capturing = false;
  std::string capture;
  std::size_t captureDepth = 0;
  long captureLine = 0;
  Fragment::Kind captureKind = Fragment::Kind::RootChild;
  std::size_t items = 0;

  // A chunk size of 0 becomes 1, because a read of no bytes would be taken for the end of the
  // document.
  Impl(std::istream& s, std::string_view r, std::string_view l, std::string_view i, std::vector<std::string> f,
       std::size_t c)
      : in(s), root(r), list(l), item(i), rootFields(std::move(f)), chunk(std::max<std::size_t>(c, 1)) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw formats::FormatError("XML: malformed document (line " + std::to_string(line) + "): " + what);
  }

  bool More() {
    if (eof) return false;
    // The unread rest is moved down once at least half the buffer is used up, which keeps the
    // copying small compared with the data read.
    if (pos > 0 && pos >= buf.size() / 2) {
      buf.erase(0, pos);
      pos = 0;
    }
    std::size_t old = buf.size();
    buf.resize(old + chunk);
    in.read(buf.data() + old, static_cast<std::streamsize>(chunk));
    auto got = static_cast<std::size_t>(in.gcount());
    buf.resize(old + got);
    // A short last read sets eofbit and failbit but not badbit, so its bytes are accepted; the
    // read after it gets nothing and marks the end.
    if (in.bad()) Fail("the document could not be read");
    if (got == 0) {
      eof = true;
      return false;
    }
    return true;
  }

  bool Avail(std::size_t n) {
    while (buf.size() - pos < n)
      if (!More()) return false;
    return true;
  }

  // The n bytes must already be in buf. Since the copy into capture happens here, comments, CDATA
  // and nested tags inside a captured element reach the parser unchanged.
  void Consume(std::size_t n) {
    line += std::count(buf.begin() + static_cast<std::ptrdiff_t>(pos),
                       buf.begin() + static_cast<std::ptrdiff_t>(pos + n), '\n');
    if (capturing) capture.append(buf, pos, n);
    pos += n;
  }

  bool StartsWith(std::string_view s) { return Avail(s.size()) && std::string_view(buf).substr(pos, s.size()) == s; }

  void SkipThrough(std::string_view opener, std::string_view closer, const char* what) {
    Consume(opener.size());
    for (;;) {
      auto f = buf.find(closer, pos);
      if (f != std::string::npos) {
        Consume(f + closer.size() - pos);
        return;
      }
      // The closer may be split between two chunks, so its length minus one is held back: 2 bytes
      // for "-->". The rest is consumed at once, so a long comment does not pile up in buf.
      std::size_t keep = closer.size() - 1;
      if (buf.size() - pos > keep) Consume(buf.size() - pos - keep);
      if (!More()) Fail(std::string("the document ends inside ") + what);
    }
  }

  void SkipText() {
    for (;;) {
      auto f = buf.find('<', pos);
      std::size_t end = f == std::string::npos ? buf.size() : f;
      // Outside the root element nothing but white space may stand between the markup.
      if (stack.empty() && !std::all_of(buf.begin() + static_cast<std::ptrdiff_t>(pos),
                                        buf.begin() + static_cast<std::ptrdiff_t>(end), IsSpace))
        Fail("data at the root level");
      Consume(end - pos);
      if (f != std::string::npos || !More()) return;
    }
  }

  // Finds the '>' that ends the DOCTYPE by passing over quoted strings and the bracketed subset:
  // in <!DOCTYPE a [<!ENTITY b "c">]> the first '>' is at bracket level 1 and does not count.
  // Nothing is consumed until the end is found, so kMaxTag also bounds the buffering.
  void SkipDoctype() {
    std::size_t k = 9;  // past "<!DOCTYPE"
    int brackets = 0;
    char quote = 0;
    for (;; k++) {
      if (k > kMaxTag) Fail("DOCTYPE too long");
      if (!Avail(k + 1)) Fail("the document ends inside the DOCTYPE");
      char c = buf[pos + k];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        brackets++;
      } else if (c == ']') {
        brackets--;
      } else if (c == '>' && brackets <= 0) {
        break;
      }
    }
    Consume(k + 1);
  }

  // The start tag at pos; consumed, and its text returned in raw.
  Tag ReadStartTag(std::string& raw) {
    std::size_t k = 1;
    char quote = 0;
    for (;; k++) {
      if (k > kMaxTag) Fail("tag too long");
      if (!Avail(k + 1)) Fail("the document ends inside a tag");
      char c = buf[pos + k];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '<') {
        Fail("'<' inside a tag");
      } else if (c == '>') {
        break;
      }
    }
    // The attribute views below point into this copy, not into buf, which a later refill may move.
    raw.assign(buf, pos, k + 1);
    Consume(k + 1);

    Tag tag;
    std::string_view t(raw);
    t.remove_prefix(1);
    t.remove_suffix(1);
    // The slash counts only as the last character before '>': <a/> is self-closing, while <a
    // b="/"> ends in a quote and is not.
    if (!t.empty() && t.back() == '/') {
      tag.selfClosing = true;
      t.remove_suffix(1);
    }
    std::size_t i = 0;
    while (i < t.size() && !IsSpace(t[i])) i++;
    tag.name = std::string(t.substr(0, i));
    if (tag.name.empty()) Fail("a tag without a name");
    for (;;) {
      while (i < t.size() && IsSpace(t[i])) i++;
      if (i >= t.size()) break;
      std::size_t nameStart = i;
      while (i < t.size() && t[i] != '=' && !IsSpace(t[i])) i++;
      std::string_view attr = t.substr(nameStart, i - nameStart);
      while (i < t.size() && IsSpace(t[i])) i++;
      if (i >= t.size() || t[i] != '=') Fail("attribute '" + std::string(attr) + "' of <" + tag.name + "> has no value");
      i++;
      while (i < t.size() && IsSpace(t[i])) i++;
      if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) Fail("attribute value not in quotes in <" + tag.name + ">");
      char q = t[i++];
      std::size_t valueStart = i;
      while (i < t.size() && t[i] != q) i++;
      if (i >= t.size()) Fail("attribute value not closed in <" + tag.name + ">");
      std::string_view value = t.substr(valueStart, i - valueStart);
      i++;
      if (attr == "xmlns") tag.defaultNs = std::string(value);
      if (attr == "xmlns" || attr.substr(0, 6) == "xmlns:") {
        tag.xmlnsDecls += ' ';
        tag.xmlnsDecls.append(attr);
        tag.xmlnsDecls += "=\"";
        tag.xmlnsDecls.append(value);
        tag.xmlnsDecls += '"';
      }
    }
    return tag;
  }

  std::string ReadEndTag() {
    std::size_t k = 2;
    for (;; k++) {
      if (k > kMaxTag) Fail("tag too long");
      if (!Avail(k + 1)) Fail("the document ends inside a tag");
      if (buf[pos + k] == '>') break;
    }
    // White space is allowed after the name but not before or within it: "</a >" closes a, "</ a>"
    // and "</a b>" fail.
    std::string_view t(buf.data() + pos + 2, k - 2);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    std::string name(t);
    if (name.empty() || std::any_of(name.begin(), name.end(), IsSpace)) Fail("a malformed end tag");
    Consume(k + 1);
    return name;
  }

  // The start tag was consumed before capturing began, so it is added here by hand. Setting
  // capturing makes Consume append all that follows, up to and including the element's end tag.
  void BeginCapture(Fragment::Kind kind, const std::string& rawTag, long startLine) {
    capture = "<_";
    capture += rootNs;
    if (kind == Fragment::Kind::Item) capture += listNs;
    capture += '>';
    capture += rawTag;
    captureKind = kind;
    captureLine = startLine;
    capturing = true;
  }

  void Emit(Fragment& out) {
    capturing = false;
    capture += "</_>";
    out.kind = captureKind;
    // The previous parse is dropped before the new one is built, so two are not held together. The
    // element handed out belongs to out.document and must be used before the next call to Next.
    out.document.reset();
    out.text.clear();
    std::swap(out.text, capture);
    capture = std::string();  // the previous element's memory goes now, not at the next one
    try {
      out.document.emplace(out.text);
    } catch (const formats::FormatError& e) {
      // The parser sees just the cut-out text, so the element's line in the stream is added to its
      // message.
      throw formats::FormatError(std::string(e.what()) + " (in the element on line " + std::to_string(captureLine) +
                                 ")");
    }
    out.element = out.document->Root().FirstChildElement();
    out.lineShift = static_cast<int>(captureLine - 1);
    // Numbering starts at 1 and runs on through repeated list elements; nil items are counted too.
    out.itemIndex = captureKind == Fragment::Kind::Item ? ++items : 0;
  }

  bool Wanted(const std::string& name) const {
    return std::find(rootFields.begin(), rootFields.end(), name) != rootFields.end();
  }

  bool Next(Fragment& out) {
    if (!started) {
      started = true;
      // A byte order mark has to go first, or SkipText would reject it as data at the root level.
      if (StartsWith("\xEF\xBB\xBF")) Consume(3);
    }
    for (;;) {
      // The end of the data is valid only with all elements closed and a root seen. Later calls
      // return false again.
      if (!Avail(1)) {
        if (!stack.empty()) Fail("the document ends inside <" + stack.back() + ">");
        if (!seenRoot) Fail("no root element");
        return false;
      }
      if (buf[pos] != '<') {
        SkipText();
        continue;
      }
      if (!Avail(2)) Fail("the document ends inside a tag");
      char c = buf[pos + 1];
      if (c == '?') {
        SkipThrough("<?", "?>", "a processing instruction");
        continue;
      }
      if (c == '!') {
        if (StartsWith("<!--")) {
          SkipThrough("<!--", "-->", "a comment");
        } else if (StartsWith("<![CDATA[")) {
          if (stack.empty()) Fail("CDATA at the root level");
          SkipThrough("<![CDATA[", "]]>", "a CDATA section");
        } else if (StartsWith("<!DOCTYPE")) {
          if (seenRoot) Fail("a DOCTYPE after the root element");
          SkipDoctype();
        } else {
          Fail("markup that is not understood");
        }
        continue;
      }
      if (c == '/') {
        std::string name = ReadEndTag();
        if (stack.empty() || stack.back() != name)
          Fail("</" + name + "> does not close " + (stack.empty() ? std::string("anything") : "<" + stack.back() + ">"));
        stack.pop_back();
        // The captured element's own end tag has just been popped: an item has captureDepth 3, and
        // its end tag leaves root and list, 2 + 1 == 3. End tags nested deeper leave a larger
        // stack.
        if (capturing && stack.size() + 1 == captureDepth) {
          Emit(out);
          return true;
        }
        if (listOpen && stack.size() == 1) listOpen = false;
        continue;
      }

      // Taken before the tag is read, since a tag with line breaks in it moves line forward.
      long startLine = line;
      std::string raw;
      Tag tag = ReadStartTag(raw);
      // Inside a capture, start tags are not matched against wanted names; they only keep the
      // stack right.
      if (!capturing) {
        const std::size_t depth = stack.size();
        if (depth == 0) {
          if (seenRoot) Fail("a second root element <" + tag.name + ">");
          seenRoot = true;
          if (tag.name != root || !tag.defaultNs.empty())
            Fail("<" + tag.name + " xmlns='" + tag.defaultNs + "'> was not expected; the root must be <" + root + ">");
          rootNs = tag.xmlnsDecls;
        } else if (depth == 1 && tag.defaultNs.empty() && tag.name == list) {
          // Replaced for each list element, so items get the declarations of their own list. A
          // self-closing list has no items and no end tag to close it, so it is not marked open.
          listNs = tag.xmlnsDecls;
          listOpen = !tag.selfClosing;
        } else if (depth == 1 && tag.defaultNs.empty() && Wanted(tag.name)) {
          BeginCapture(Fragment::Kind::RootChild, raw, startLine);
        } else if (depth == 2 && listOpen && tag.defaultNs.empty() && tag.name == item) {
          BeginCapture(Fragment::Kind::Item, raw, startLine);
        }
        if (capturing) {
          // No end tag will follow, so the capture is already complete and the name is not pushed.
          if (tag.selfClosing) {
            Emit(out);
            return true;
          }
          // The stack size once the push below has added this element.
          captureDepth = depth + 1;
        }
      }
      if (!tag.selfClosing) {
        if (stack.size() >= kMaxDepth) Fail("elements nested too deeply");
        stack.push_back(std::move(tag.name));
      }
    }
  }
};

ListScanner::ListScanner(std::istream& in, std::string_view rootName, std::string_view listName,
                         std::string_view itemName, std::vector<std::string> rootFields, std::size_t chunkSize)
    : impl_(std::make_unique<Impl>(in, rootName, listName, itemName, std::move(rootFields), chunkSize)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
ListScanner::~ListScanner() = default;

bool ListScanner::Next(Fragment& out) { return impl_->Next(out); }

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string s = "'";
  if (text.size() <= kShown) {
    s.append(text);
  } else {
    // text[cut] is the first byte left out. If it continues a UTF-8 character, the cut moves back
    // to that character's lead byte: a two-byte character at 39 and 40 gives a cut of 39.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut--;  // not inside a character
    s.append(text.substr(0, cut));
    s += "...";
  }
  return s + "'";
}

void FailRoot(std::string_view source, Element root, std::string_view expected) {
  throw formats::FormatError("XML: <" + std::string(root.Name()) + " xmlns='" + std::string(root.DeclaredNamespace()) +
                             "'> was not expected (" + LineAndColumn(source, root.Offset()) +
                             "); the root element must be <" + std::string(expected) + ">");
}

}  // namespace vornix::xml::detail
