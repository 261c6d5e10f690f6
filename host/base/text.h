// SPDX-License-Identifier: MIT
#pragma once
// Text helpers. Strings are UTF-8 in memory; every length and position here counts
// UTF-16 code units, the unit the game's rules are written in.
#include <string>
#include <string_view>
#include <vector>

namespace host::text {

// Invalid UTF-8 becomes U+FFFD; unpaired surrogates in UTF-16 become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
std::string ToUtf8(char16_t unit);
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoint(char32_t cp);
bool IsValidUtf8(std::string_view utf8);

// Number of UTF-16 code units.
std::size_t Length(std::string_view utf8);
// Units [start, start + count) clamped to the text; a surrogate pair cut in half is dropped.
std::string Substring(std::string_view utf8, std::size_t start, std::size_t count = std::u16string::npos);
// Position in UTF-16 units of the first occurrence of needle at or after start, or npos.
std::size_t IndexOf(std::string_view utf8, std::string_view needle, std::size_t start = 0);
constexpr std::size_t npos = std::u16string::npos;

// Unicode white space (separators, line and paragraph separators, the control white space).
bool IsWhiteSpace(char32_t cp);
std::string Trim(std::string_view utf8);
std::string TrimStart(std::string_view utf8);
std::string TrimEnd(std::string_view utf8);
bool IsNullOrWhiteSpace(std::string_view utf8);

// Case mapping for Latin, Greek and Cyrillic (ё ↔ Ё); other characters stay.
char32_t ToUpper(char32_t cp);
char32_t ToLower(char32_t cp);
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);

bool IsLetter(char32_t cp);

std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

}  // namespace host::text
