#pragma once
// The interface's texts by key, read from a plain-text language file shipped as "I18n/<code>"
// (two letters, lower case), with English as the fallback. One shared service.
//
// File: UTF-8 lines ending in LF or CR LF. Empty lines, lines without "=" and lines starting
// with "#" are skipped. A key is everything before the first "=", its text everything after;
// neither is trimmed; "\n" in a text is a line break. A key given twice keeps its first text:
// the repeated line is logged and the rest of the file still loads.
//
// Which file: the interface language setting ("language"), Russian unless set; "system" takes
// the device's language. The texts load on first use.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "core/services/settings.h"
#include "host/base/event.h"
#include "host/base/system_language.h"

namespace vornix {

class ILanguageService {
 public:
  virtual ~ILanguageService() = default;
  virtual std::string Lang() const = 0;
  virtual void SetLang(std::string lang) = 0;
};

class LanguageService : public ILanguageService {
 public:
  using FieldMap = std::map<std::string, std::string, std::less<>>;
  // The setting that names the interface language, its default, and the value that follows the device.
  static constexpr std::string_view LanguageSetting = Settings::Language;
  static constexpr std::string_view DefaultLanguage = "ru";
  static constexpr std::string_view SystemChoice = "system";

  static LanguageService& Instance();

  // The language whose file is loaded ("en" until then).
  std::string Lang() const override { return lang_; }
  void SetLang(std::string lang) override { lang_ = std::move(lang); }

  // The device's language as a two-letter code: lower case, and upper case as the table has it.
  static std::string GetLanguage();
  static std::string Get2LetterISOCodeFromSystemLanguage();
  // Languages 0 to 41 have their code; Unknown and anything above it are "EN".
  static std::string Get2LetterISOCode(host::SystemLanguage language);

  // The texts, loading them on first use.
  static const FieldMap& Fields();
  // Loads the file of the interface language (or of `code`), English when it has none; with
  // neither file the texts are empty and the missing file is logged.
  static void LoadLanguageFile();
  static void LoadLanguageFile(const std::string& code);
  // Adds the key lines of one file's text to `fields`; fileName only names it in the log.
  static void ReadLanguageText(std::string_view text, FieldMap& fields, std::string_view fileName);

  // The interface language as the setting gives it, "system" resolved to the device's.
  static std::string InterfaceLanguage();
  // Changes the interface language while the game runs: the setting, the texts, and every
  // text on the screens that follows its key (OnLanguageChanged).
  static void SetInterfaceLanguage(const std::string& code);
  static host::Event<>& OnLanguageChanged();

  // The text of a key; a missing key gives the key itself, logged once.
  static std::string Text(std::string_view key);
  // Back to nothing loaded, so the next use reads the file again.
  static void Forget();

 private:
  LanguageService() = default;
  std::string lang_ = "en";
};

// The interface text of a key, and the same with its {0}, {1}... filled in.
inline std::string Tr(std::string_view key) { return LanguageService::Text(key); }
std::string FormatText(std::string_view key, const std::string& text, fmt::format_args args);
template <class... A>
std::string Tr(std::string_view key, const A&... args) {
  return FormatText(key, LanguageService::Text(key), fmt::make_format_args(args...));
}

}  // namespace vornix
