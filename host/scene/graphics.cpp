// SPDX-License-Identifier: MIT
#include "host/scene/graphics.h"

#include <algorithm>
#include <charconv>
#include <cctype>

namespace host {

// Splits label text into the runs that get laid out, and works out how much of an image is drawn.
// Plain and marked-up text both end in SplitLines, so no run holds a line feed. ParseRichText
// walks the markup once, gathers characters and emits them just before the look changes. RichText
// takes its runs and its plain text from that same parse, so what is read matches what is drawn.
// No result is cached, so a change to the text or style shows on the next call.
float Image::DrawnFraction() const {
  if (type != Type::Filled) return 1;
  return std::clamp(fillAmount, 0.f, 1.f);
}

namespace {

// Appends to out, giving each piece the look of base. "a\n\nb" becomes "a" with a break, an empty
// run with a break, then "b" without one. Empty input, or the nothing after a final line feed,
// adds no run.
void SplitLines(std::string_view s, TextRun base, std::vector<TextRun>& out) {
  std::size_t start = 0;
  for (;;) {
    auto nl = s.find('\n', start);
    TextRun r = base;
    r.text = std::string(s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (!r.text.empty() && r.text.back() == '\r') r.text.pop_back();
    r.lineBreak = nl != std::string_view::npos;
    if (!r.text.empty() || r.lineBreak) out.push_back(std::move(r));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

// Writes c only on success, so a caller can try another reading of the same value.
bool ParseHexColor(std::string_view v, Color& c) {
  if (v.empty() || v[0] != '#') return false;
  v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8) return false;
  unsigned value = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
  // from_chars stops quietly at the first bad digit; the end check rejects "#12345g".
  if (ec != std::errc() || p != v.data() + v.size()) return false;
  // Six digits get an opaque alpha byte: FF8000 becomes FF8000FF.
  if (v.size() == 6) value = (value << 8) | 0xFF;
  c = Color::FromBytes((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  return true;
}

// Matches lower case only; ParseRichText passes text it has already lowered.
bool NamedColor(std::string_view v, Color& c) {
  struct N {
    const char* name;
    Color c;
  };
  static const N names[] = {{"white", Color::White()},       {"black", Color::Black()},       {"red", Color::Red()},
                            {"green", Color(0, 0.5f, 0)},    {"blue", Color(0, 0, 1)},        {"yellow", Color(1, 0.92f, 0.016f)},
                            {"orange", Color(1, 0.65f, 0)},  {"grey", Color(0.5f, 0.5f, 0.5f)}, {"gray", Color(0.5f, 0.5f, 0.5f)}};
  for (auto& n : names)
    if (v == n.name) {
      c = n.c;
      return true;
    }
  return false;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::vector<TextRun> Text::Runs() const {
  std::vector<TextRun> out;
  TextRun base;
  base.color = color;
  base.size = static_cast<float>(fontSize);
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  SplitLines(text, base, out);
  return out;
}

// Bold and italic are depth counts, colours and sizes are stacks with the base look at the bottom.
// Each closing tag touches only its own kind, so tags may overlap: "<b>a<i>b</b>c</i>" gives a
// bold, b bold italic, c italic.
std::vector<TextRun> ParseRichText(std::string_view markup, Color color, float size, FontStyle style) {
  struct Look {
    Color color;
    float size;
    int bold, italic;
  };
  Look base{color, size, style == FontStyle::Bold || style == FontStyle::BoldAndItalic ? 1 : 0,
            style == FontStyle::Italic || style == FontStyle::BoldAndItalic ? 1 : 0};
  std::vector<Color> colors{color};
  std::vector<float> sizes{size};
  int bold = base.bold, italic = base.italic;
  std::vector<TextRun> out;
  std::string pending;
  // Pending text takes the look in force now, so this must run before a tag changes it.
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun r;
    r.color = colors.back();
    r.size = sizes.back();
    r.bold = bold > 0;
    r.italic = italic > 0;
    SplitLines(pending, r, out);
    pending.clear();
  };
  auto lineBreak = [&] {
    flush();
    TextRun r;
    r.color = colors.back();
    r.size = sizes.back();
    r.lineBreak = true;
    out.push_back(r);
  };
  std::size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] != '<') {
      pending += markup[i++];
      continue;
    }
    auto close = markup.find('>', i);
    // Without a closing bracket the rest is literal text.
    if (close == std::string_view::npos) {
      pending += markup.substr(i);
      break;
    }
    std::string tag(markup.substr(i + 1, close - i - 1));
    std::string lower = tag;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    bool known = true;
    if (lower == "b") {
      flush();
      bold++;
    } else if (lower == "/b") {
      flush();
      bold = std::max(0, bold - 1);
    } else if (lower == "i") {
      flush();
      italic++;
    } else if (lower == "/i") {
      flush();
      italic = std::max(0, italic - 1);
    } else if (lower == "br" || lower == "br/" || lower == "br /") {
      lineBreak();
    } else if (lower.rfind("color=", 0) == 0) {
      Color c;
      auto v = Unquote(std::string_view(lower).substr(6));
      if (ParseHexColor(v, c) || NamedColor(v, c)) {
        flush();
        colors.push_back(c);
      } else {
        known = false;
      }
    } else if (lower == "/color") {
      flush();
      if (colors.size() > 1) colors.pop_back();
    } else if (lower.rfind("size=", 0) == 0) {
      auto v = Unquote(std::string_view(lower).substr(5));
      bool percent = !v.empty() && v.back() == '%';
      if (percent) v.remove_suffix(1);
      float n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The range applies to the number as written, before any percentage, and also turns away
      // NaN.
      if (ec == std::errc() && p == v.data() + v.size() && n > 0 && n < 10000) {
        flush();
        // A percentage refers to the size argument, not the enclosing tag: with size 40, 50% gives
        // 20 even inside <size=80>.
        sizes.push_back(percent ? size * n / 100.f : n);
      } else {
        known = false;
      }
    } else if (lower == "/size") {
      flush();
      if (sizes.size() > 1) sizes.pop_back();
    } else {
      known = false;
    }
    // Copied from markup, not from lower, so the tag keeps its capitals.
    if (!known) pending += markup.substr(i, close - i + 1);
    i = close + 1;
  }
  flush();
  return out;
}

std::vector<TextRun> RichText::Runs() const {
  return ParseRichText(text, color, static_cast<float>(fontSize), fontStyle);
}

// Line ends come out as a single "\n", whether typed as CRLF or as <br>.
std::string RichText::PlainText() const {
  std::string out;
  for (auto& r : Runs()) {
    out += r.text;
    if (r.lineBreak) out += '\n';
  }
  return out;
}

}  // namespace host
