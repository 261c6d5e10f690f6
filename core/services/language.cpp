// SPDX-License-Identifier: MIT
#include "core/services/language.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/input.h"

namespace vornix {

namespace {

// The codes of the device languages 0 to 41, in the host's order.
constexpr std::array<std::string_view, 42> kCodes{
    "af", "ar", "eu", "by", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
    "fr", "de", "el", "iw", "hu", "is", "in", "it", "ja", "ko", "lv", "lt", "no", "pl",
    "pt", "ro", "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh", "zh"};

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A plain two-letter code names a file; anything else would be a path.
bool IsCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

// The language and its change event are kept apart so that Texts::Reset can drop the first without
// losing the event's subscribers.
struct Shown {
  std::shared_ptr<const Language> language;
  host::Event<> changed;
};
Shown& S() {
  static Shown s;
  return s;
}

}  // namespace

// The number is an index into kCodes: 10 gives "en" and 30 gives "ru". The range check must come
// before the lookup, as the enum may hold values outside the table.
std::string Language::CodeOf(host::SystemLanguage language) {
  auto n = static_cast<int>(language);
  if (n < 0 || n >= static_cast<int>(kCodes.size())) return "en";
  return std::string(kCodes[static_cast<std::size_t>(n)]);
}

std::string Language::FromSetting(std::string_view setting) {
  // Lower case comes first, so "System" and "EN" are accepted too; an empty setting takes the
  // default without a warning.
  std::string code = Lower(setting.empty() ? kDefault : setting);
  if (code == kSystem) return CodeOf(host::Application::systemLanguage());
  if (!IsCode(code)) {
    host::Log::Warning("Language > the language setting \"" + code + "\" is not a two-letter code; using " +
                       std::string(kDefault));
    return std::string(kDefault);
  }
  return code;
}

TextReader Language::AssetsReader() {
  return [](const std::string& name) -> std::optional<std::string> {
    auto path = host::Assets::Resolve(name);
    // A missing file is not logged here, because Load may still fall back to English; only a file
    // that exists but does not open is.
    if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
      host::Log::Error("Language > cannot read " + path->string());
      return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The files are UTF-8; a byte-order mark is not part of the first key.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
  };
}

void Language::Parse(std::string_view text, FieldMap& fields, std::string_view fileName) {
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // The last line may lack a line feed: start then jumps to the end of the text, which ends the
    // loop.
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key(line.substr(0, eq));
    std::string value;
    std::string_view rest = line.substr(eq + 1);
    for (std::size_t i = 0; i < rest.size(); ++i) {
      // Only a backslash followed by n is an escape; any other backslash is kept. Two backslashes
      // and an n therefore give one backslash and a line break.
      if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
        value += '\n';
        ++i;
      } else {
        value += rest[i];
      }
    }
    if (fields.count(key)) {
      // One typo must not blank every later text: the first text stays, the rest still loads.
      host::Log::Error("Language > " + std::string(fileName) + " line " + std::to_string(lineNumber) + ": the key \"" +
                       key + "\" is there already; this line is skipped");
      continue;
    }
    fields.emplace(std::move(key), std::move(value));
  }
}

Language Language::Load(std::string_view requested, const TextReader& read) {
  Language language;
  std::string code = Lower(requested);
  std::optional<std::string> text;
  // The code becomes part of a file name, so only two plain letters reach the reader; anything
  // else goes straight to English.
  if (IsCode(code) && read) text = read("I18n/" + code);
  if (!text) {
    code = "en";
    if (read) text = read("I18n/en");
  }
  if (!text) {
    host::Log::Error("Language > the language file I18n/en is missing");
    return language;
  }
  Parse(*text, language.fields_, "I18n/" + code);
  // After a fallback this is "en", not the requested code, so Code and the missing-key warnings
  // name the file really read.
  language.code_ = code;
  return language;
}

std::string Language::Text(std::string_view key) const {
  if (auto it = fields_.find(key); it != fields_.end()) return it->second;
  // The insert succeeds only the first time a key is missed, which keeps a text drawn again and
  // again from flooding the log.
  if (reportedMissing_.insert(std::string(key)).second)
    host::Log::Warning("Language > no text for \"" + std::string(key) + "\" in I18n/" + code_);
  return std::string(key);
}

// Loads the default on first use. A failed load also yields a Language, without texts, so it is
// not tried again until Reset. The reference holds only until Use or Reset replaces the language;
// don't store it.
const Language& Texts::Current() {
  auto& s = S();
  if (!s.language) s.language = std::make_shared<const Language>(Language::Load(Language::kDefault, Language::AssetsReader()));
  return *s.language;
}

void Texts::Use(std::shared_ptr<const Language> language) {
  auto& s = S();
  // Null becomes an empty Language, which shows the keys themselves. The new language is in place
  // before the event is raised, so a handler that calls Current already gets it.
  s.language = language ? std::move(language) : std::make_shared<const Language>();
  host::Log::Info("Texts > interface language " + s.language->Code());
  s.changed();
}

host::Event<>& Texts::OnChanged() { return S().changed; }

// Does not raise the change event: texts already shown stay as they are.
void Texts::Reset() { S().language.reset(); }

// A text whose placeholders don't fit the arguments, such as {2} with only two given, is logged
// and shown unfilled instead of throwing into the interface code.
std::string FormatText(std::string_view key, const std::string& text, fmt::format_args args) {
  try {
    return fmt::vformat(text, args);
  } catch (const fmt::format_error& e) {
    host::Log::Error("Language > the text of \"" + std::string(key) + "\" is not a format: " + e.what());
    return text;
  }
}

}  // namespace vornix
