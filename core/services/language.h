// SPDX-License-Identifier: MIT
#pragma once
// The interface's texts by key, read from a plain-text language file shipped as "I18n/<code>"
// (two letters, lower case), with English as the fallback.
//
// File: UTF-8 lines ending in LF or CR LF. Empty lines, lines without "=" and lines starting
// with "#" are skipped. A key is everything before the first "=", its text everything after;
// neither is trimmed; "\n" in a text is a line break. A key given twice keeps its first text:
// the repeated line is logged and the rest of the file still loads.
//
// The files come through a plain reader, so this knows nothing of where the shipped files live.
// The texts the interface shows are one Language, which the game's start-up chooses (Texts::Use).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "host/base/event.h"
#include "host/base/system_language.h"

namespace vornix {

// A shipped text file by name ("I18n/ru"); nullopt when there is none. Read failures are the
// reader's to log.
using TextReader = std::function<std::optional<std::string>(const std::string& name)>;

class Language {
 public:
  using FieldMap = std::map<std::string, std::string, std::less<>>;
  // The language setting's default, and its value that follows the device.
  static constexpr std::string_view kDefault = "ru";
  static constexpr std::string_view kSystem = "system";

  // The device language's two-letter code, in lower case: languages 0 to 41 have theirs (the
  // older forms "by", "iw", "in", "sh" among them), Unknown and anything above it "en".
  static std::string CodeOf(host::SystemLanguage language);
  // The code a language setting names: "system" the device's, a two-letter code itself, anything
  // else the default (logged).
  static std::string FromSetting(std::string_view setting);
  // The texts of that language, English when it has no file; without either file no texts, and
  // the missing file is logged.
  static Language Load(std::string_view code, const TextReader& read);
  // Reads the host's assets folder.
  static TextReader AssetsReader();
  // Adds the key lines of one file's text to `fields`; fileName only names it in the log.
  static void Parse(std::string_view text, FieldMap& fields, std::string_view fileName);

  // No texts, in English.
  Language() = default;

  // The language whose file was read.
  const std::string& Code() const { return code_; }
  const FieldMap& Fields() const { return fields_; }
  // The text of a key; a missing key gives the key itself, logged once.
  std::string Text(std::string_view key) const;

 private:
  std::string code_ = "en";
  FieldMap fields_;
  mutable std::set<std::string, std::less<>> reportedMissing_;
};

// The texts the interface shows. Until the game's start-up chooses a language, the default
// language from the host's assets folder.
class Texts {
 public:
  static const Language& Current();
  // Every text on the screens that follows its key changes with it (OnChanged).
  static void Use(std::shared_ptr<const Language> language);
  static host::Event<>& OnChanged();
  // Back to nothing chosen: the next use reads the default again.
  static void Reset();
};

// The interface text of a key, and the same with its {0}, {1}... filled in.
inline std::string Tr(std::string_view key) { return Texts::Current().Text(key); }
std::string FormatText(std::string_view key, const std::string& text, fmt::format_args args);
template <class... A>
std::string Tr(std::string_view key, const A&... args) {
  return FormatText(key, Texts::Current().Text(key), fmt::make_format_args(args...));
}

}  // namespace vornix
