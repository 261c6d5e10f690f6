// SPDX-License-Identifier: MIT
#include "host/base/text.h"

namespace host::text {
namespace {

// Converts, measures, trims, re-cases and splits UTF-8 text. Decode and Encode are the core:
// Decode moves its index on by at least one byte, so the loops built on it end on malformed input
// too, with this code point standing in for what cannot be decoded. Substring and IndexOf convert
// to UTF-16 first because their positions count its units, while Length adds up units per code
// point. Split, Join, ReplaceAll and the prefix and suffix tests compare raw bytes without
// decoding.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at i and advances i; malformed sequences yield U+FFFD and skip one byte.
char32_t Decode(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    i++;
    return b0;
  }
  int len;
  char32_t cp;
  // The smallest code point that needs this many bytes. A lower result is an overlong form, such
  // as C0 80 for 0, and is refused below.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte with no lead byte before it, or a byte from F8 up, which starts no
    // sequence.
    i++;
    return kReplacement;
  }
  if (i + static_cast<std::size_t>(len) > s.size()) {
    i++;
    return kReplacement;
  }
  for (int k = 1; k < len; k++) {
    auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      // Skips only the lead byte, so the byte that broke the sequence is decoded afresh: C3 41
      // gives U+FFFD and then 'A'.
      i++;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Surrogates belong to UTF-16 only and are not valid in UTF-8, even when the byte pattern is
  // well formed.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    i++;
    return kReplacement;
  }
  i += static_cast<std::size_t>(len);
  return cp;
}

// Picks the shortest form for cp. The caller must pass a code point up to 0x10FFFF that is not a
// surrogate, as neither is checked here.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// Malformed bytes come out as U+FFFD, so even a mapping that changes nothing may alter such text.
template <class F>
std::string MapCodePoints(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) Encode(f(Decode(s, i)), out);
  return out;
}

}  // namespace

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = Decode(s, i);
    if (cp >= 0x10000) {
      // Leaves 20 bits, ten for each half: 0x1F600 becomes 0xF600, which splits into 0x3D and
      // 0x200 and gives D83D DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); i++) {
    char32_t u = s[i];
    // A high half counts only with a low half right after it; any other surrogate falls to the
    // next branch.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      Encode(0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00), out);
      i++;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      Encode(kReplacement, out);
    } else {
      Encode(u, out);
    }
  }
  return out;
}

std::string ToUtf8(char16_t unit) { return ToUtf8(std::u16string_view(&unit, 1)); }

std::u32string ToCodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out += Decode(s, i);
  return out;
}

std::string FromCodePoint(char32_t cp) {
  std::string out;
  Encode(cp, out);
  return out;
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t before = i;
    char32_t cp = Decode(s, i);
    // A genuine U+FFFD in the text is EF BF BD and moves i by three, while a decoding error moves
    // it by one. That step tells them apart.
    if (cp == kReplacement && !(i - before == 3 && static_cast<unsigned char>(s[before]) == 0xEF)) return false;
  }
  return true;
}

std::size_t Length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) n += static_cast<std::size_t>(Units(Decode(s, i)));
  return n;
}

// A start at or past the end gives an empty string. If an edge falls inside a surrogate pair, the
// half that is kept becomes U+FFFD in ToUtf8.
std::string Substring(std::string_view s, std::size_t start, std::size_t count) {
  std::u16string u = ToUtf16(s);
  if (start >= u.size()) return {};
  return ToUtf8(std::u16string_view(u).substr(start, count));
}

// An empty needle is found at start itself, even when start equals the length.
std::size_t IndexOf(std::string_view s, std::string_view needle, std::size_t start) {
  std::u16string hay = ToUtf16(s);
  std::u16string nee = ToUtf16(needle);
  if (start > hay.size()) return npos;
  return hay.find(nee, start);
}

bool IsWhiteSpace(char32_t c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string TrimStart(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t next = i;
    // Decodes through a copy of the index, so i stays on the first character that is not white
    // space.
    if (!IsWhiteSpace(Decode(s, next))) break;
    i = next;
  }
  return std::string(s.substr(i));
}

std::string TrimEnd(std::string_view s) {
  // Stays 0 when the text is all white space, which gives an empty result.
  std::size_t end = 0;  // byte just past the last non-space code point
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = Decode(s, i);
    if (!IsWhiteSpace(cp)) end = i;
  }
  return std::string(s.substr(0, end));
}

std::string Trim(std::string_view s) { return TrimEnd(TrimStart(s)); }

bool IsNullOrWhiteSpace(std::string_view s) { return Trim(s).empty(); }

// Maps one code point to one code point, so a letter whose capital would be two letters, such as
// ß, stays as it is.
char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which sits among the letters but has no case.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower, except the shifted block 0x139..0x148 and 0x179..0x17E.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c == 0x131 ? 'I' : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  // Final sigma 0x3C2 is left out because 0x20 below it there is no letter; the next line gives it
  // the capital of ordinary sigma.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
    return (c % 2 == 1) ? c - 1 : c;
  // Odd is upper here, the reverse of the ranges above, because 0x4C0 pairs with 0x4CF instead of
  // its neighbour.
  if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 0) ? c - 1 : c;
  if (c == 0x4CF) return 0x4C0;
  return c;
}

// Mirrors ToUpper, but not every round trip returns the start: 0x3C2 goes up to 0x3A3 and comes
// back as 0x3C3.
char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c < 0x80) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x130) return 'i';
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
    return (c % 2 == 0) ? c + 1 : c;
  if (c >= 0x4C1 && c <= 0x4CE) return (c % 2 == 1) ? c + 1 : c;
  if (c == 0x4C0) return 0x4CF;
  return c;
}

std::string ToUpper(std::string_view s) { return MapCodePoints(s, [](char32_t c) { return ToUpper(c); }); }
std::string ToLower(std::string_view s) { return MapCodePoints(s, [](char32_t c) { return ToLower(c); }); }

// Goes by ranges for Latin, Greek and Cyrillic; letters of other scripts give false.
bool IsLetter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c >= 0x370 && c <= 0x3FF) return c != 0x37E && c != 0x387;
  if (c >= 0x400 && c <= 0x52F) return !(c >= 0x482 && c <= 0x489);
  return false;
}

// Empty parts are kept, so n separators give n + 1 parts: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    out.emplace_back(text);
    return out;
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t pos = text.find(sep, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + sep.size();
  }
}

std::vector<std::string> Split(std::string_view text, char sep) { return Split(text, std::string_view(&sep, 1)); }

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); i++) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// Scans left to right and does not search inserted text again: replacing "aa" by "b" in "aaa"
// gives "ba". An empty from would match without moving forward, hence the early return.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t start = 0;
  for (;;) {
    std::size_t pos = text.find(from, start);
    if (pos == std::string_view::npos) break;
    out += text.substr(start, pos - start);
    out += to;
    start = pos + from.size();
  }
  out += text.substr(start);
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first, as the unsigned subtraction would wrap for a suffix longer than
  // the text.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace host::text
