// SPDX-License-Identifier: MIT
#include "host/base/system_language.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace host {

namespace {

// ISO 639 codes (with the older forms some systems still write) and the language they name.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 47> kCodes{{
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese}
}};

// Changes only A to Z, so the result does not depend on the C locale and other bytes pass through.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Cuts the name at its first separator, lower-cases the front part and looks it up in kCodes.
// "fr_CA.UTF-8" gives "fr" and so French; "C", "POSIX" and an empty string match no code and give
// Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::size_t end = locale.find_first_of("_-.@");
  std::string language;
  // Without a separator end is npos, and substr then takes the whole string.
  for (char c : locale.substr(0, end)) language += Lower(c);
  SystemLanguage found = SystemLanguage::Unknown;
  // The codes in the table are distinct, so at most one entry can match and the order of entries
  // does not matter.
  for (auto& [code, lang] : kCodes)
    if (code == language) found = lang;
  if (found != SystemLanguage::Chinese) return found;
  // Chinese: the territory tells the script.
  std::string territory;
  // Only '_' or '-' introduces a territory. In "zh.UTF-8" the dot starts a codeset, so that name
  // stays plain Chinese.
  if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
    std::string_view rest = locale.substr(end + 1);
    // For "zh_TW.UTF-8" rest is "TW.UTF-8", and the cut at the dot leaves "tw".
    for (char c : rest.substr(0, rest.find_first_of(".@"))) territory += Lower(c);
  }
  // Script tags are accepted beside territories, so "zh-Hans" gives the same answer as "zh_CN".
  if (territory == "cn" || territory == "sg" || territory == "hans") return SystemLanguage::ChineseSimplified;
  if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
    return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

// Returns the first variable that has a value, LC_ALL before LC_MESSAGES before LANG. One set to
// an empty string counts as unset; if none has a value the result is empty, which
// SystemLanguageFromLocale maps to Unknown.
std::string MessagesLocale(const EnvironmentLookup& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto v = env(name); v && !v->empty()) return *v;
  return {};
}

std::string MessagesLocale() {
  return MessagesLocale([](const char* name) -> std::optional<std::string> {
    // getenv returns null for an unset name, and a std::string must not be built from null.
    if (const char* v = std::getenv(name)) return std::string(v);
    return std::nullopt;
  });
}

}  // namespace host
