// SPDX-License-Identifier: MIT
#include "host/base/text.h"

#include <gtest/gtest.h>

namespace text = host::text;

// Each Cyrillic letter takes two bytes in UTF-8 but one UTF-16 unit, so "Москва" counts 6 and not
// 12. A start beyond the end gives an empty text.
TEST(Text, LengthsAndPositionsCountUtf16Units) {
  EXPECT_EQ(text::Length("Москва"), 6u);
  EXPECT_EQ(text::Length("a😀b"), 4u);  // the emoji is a surrogate pair
  EXPECT_EQ(text::Substring("Санкт-Петербург", 6), "Петербург");
  EXPECT_EQ(text::Substring("Санкт-Петербург", 0, 5), "Санкт");
  EXPECT_EQ(text::Substring("abc", 10), "");
  EXPECT_EQ(text::IndexOf("ёлка<x>", "<"), 4u);
  EXPECT_EQ(text::IndexOf("abc", "z"), text::npos);
}

TEST(Text, Utf16RoundTripAndBadInput) {
  std::string s = "Ёжик 😀";
  EXPECT_EQ(text::ToUtf8(text::ToUtf16(s)), s);
  // The byte 0xff cannot occur in UTF-8 and turns into the replacement character U+FFFD. The
  // literal is split because "\xffa" would read the a as another hex digit.
  EXPECT_EQ(text::ToUtf8(text::ToUtf16("\xff" "a")), "\xEF\xBF\xBD" "a");
  // A lead byte without its continuation byte is invalid, whereas a replacement character that is
  // really in the text is valid.
  EXPECT_FALSE(text::IsValidUtf8("\xC3"));
  EXPECT_TRUE(text::IsValidUtf8("ok \xEF\xBF\xBD"));
}

TEST(Text, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(text::Trim("\u00a0\u2003 Да\t\n\u3000"), "Да");
  EXPECT_EQ(text::Trim("   "), "");
  EXPECT_EQ(text::TrimStart("  a b "), "a b ");
  EXPECT_EQ(text::TrimEnd("  a b \u2029"), "  a b");
  EXPECT_TRUE(text::IsNullOrWhiteSpace("\u00a0"));
}

TEST(Text, UpperAndLowerCaseRussian) {
  EXPECT_EQ(text::ToUpper("ёжик в тумане"), "ЁЖИК В ТУМАНЕ");
  // The ß is already lower case and stays a single letter.
  EXPECT_EQ(text::ToLower("ЁЛКА Straße"), "ёлка straße");
  EXPECT_EQ(text::ToUpper("über"), "ÜBER");
  EXPECT_TRUE(text::IsLetter(U'ё'));
  EXPECT_FALSE(text::IsLetter(U'-'));
}

TEST(Text, SplitJoinReplace) {
  EXPECT_EQ(text::Split("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
  // Empty parts are kept, so splitting an empty text yields one empty part and not an empty list.
  EXPECT_EQ(text::Split("", '|'), (std::vector<std::string>{""}));
  EXPECT_EQ(text::Join({"1", "2"}, ", "), "1, 2");
  EXPECT_EQ(text::ReplaceAll("a\\\"b", "\\", ""), "a\"b");
}
