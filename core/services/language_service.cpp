/*
 * Loads one language's key and text pairs and answers lookups from them. Text goes through Fields,
 * which calls LoadLanguageFile while nothing is loaded; that settles on a code, reads the
 * resource, parses it into the map and records the code with SetLang. The map, the keys already
 * reported missing and the change event sit in one function-local state, while the code of the
 * loaded language is kept in the singleton instance. SetInterfaceLanguage stores the setting
 * before it reloads, because the reload reads that setting, and raises the event last, so
 * listeners already get the new texts.
 */
#include "core/services/language_service.h"

#include <array>
#include <optional>
#include <set>

#include "core/content/save_load.h"
#include "core/services/settings.h"
#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/input.h"

namespace vornix {

namespace {

// The codes of the device languages 0 to 41, in the host's order.
constexpr std::array<std::string_view, 42> kCodes{
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI",
    "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL",
    "PT", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI", "ZH", "ZH"};

struct State {
  // Without a value nothing has been loaded yet. An empty map means a load ran and found no texts,
  // so lookups do not go back to the disk until the next load or Forget.
  std::optional<LanguageService::FieldMap> fields;
  std::set<std::string, std::less<>> reportedMissing;
  host::Event<> changed;
};
State& S() {
  static State s;
  return s;
}

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// characters stay as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A plain two-letter code names a file; anything else would be a path.
bool IsCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

// The shipped file's text; nullopt when it is not there. Read failures are logged.
std::optional<std::string> ReadResource(const std::string& name) {
  try {
    if (!SaveLoad::IsAndroid() && SaveLoad::Roots().shippedAssets.empty()) {
      // Programs that never set the storage roots read from the host's assets folder.
      auto path = host::Assets::Resolve(name);
      if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
      return SaveLoad::DecodeText(SaveLoad::ReadAllBytes(*path));
    }
    if (!SaveLoad::FileExist(name, StorageRoot::ShippedAssets)) return std::nullopt;
    return SaveLoad::ReadString(name, StorageRoot::ShippedAssets);
  } catch (const std::exception& e) {
    host::Log::Error("LanguageService > cannot read " + name + ": " + e.what());
    // A failed read looks the same as an absent file to LoadLanguageFile, which then turns to
    // English.
    return std::nullopt;
  }
}

}  // namespace

LanguageService& LanguageService::Instance() {
  static LanguageService instance;
  return instance;
}

std::string LanguageService::Get2LetterISOCode(host::SystemLanguage language) {
  // The enum value is the index into the table: 10 gives "EN" and 6 gives "ZH", while -1 and 42
  // fall outside it and give "EN".
  auto n = static_cast<int>(language);
  if (n < 0 || n >= static_cast<int>(kCodes.size())) return "EN";
  return std::string(kCodes[static_cast<std::size_t>(n)]);
}

std::string LanguageService::Get2LetterISOCodeFromSystemLanguage() {
  return Get2LetterISOCode(host::Application::systemLanguage());
}

std::string LanguageService::GetLanguage() { return Lower(Get2LetterISOCodeFromSystemLanguage()); }

std::string LanguageService::InterfaceLanguage() {
  std::string code = Lower(Settings::Current().Get(LanguageSetting, DefaultLanguage));
  if (code == SystemChoice) return GetLanguage();
  if (!IsCode(code)) {
    host::Log::Warning("LanguageService > the language setting \"" + code + "\" is not a two-letter code; using " +
                       std::string(DefaultLanguage));
    return std::string(DefaultLanguage);
  }
  return code;
}

void LanguageService::ReadLanguageText(std::string_view text, FieldMap& fields, std::string_view fileName) {
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // The last line may end without a line break; start then moves to the end of the text, which
    // stops the loop.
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
      // Only a backslash directly followed by "n" is replaced. Any other backslash is kept, so two
      // backslashes and an "n" give one backslash and a line break.
      if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
        value += '\n';
        ++i;
      } else {
        value += rest[i];
      }
    }
    // Entries the caller's map held before the call count as well, so reading a second text into
    // the same map adds only the keys it lacks.
    if (fields.count(key)) {
      // One typo must not blank every later text: the first text stays, the rest still loads.
      host::Log::Error("LanguageService > " + std::string(fileName) + " line " + std::to_string(lineNumber) +
                       ": the key \"" + key + "\" is there already; this line is skipped");
      continue;
    }
    fields.emplace(std::move(key), std::move(value));
  }
}

void LanguageService::LoadLanguageFile() { LoadLanguageFile(InterfaceLanguage()); }

void LanguageService::LoadLanguageFile(const std::string& requested) {
  auto& s = S();
  if (!s.fields) s.fields.emplace();
  // The old texts go before the new file is read, so a failed load leaves an empty map and not the
  // previous language.
  s.fields->clear();
  s.reportedMissing.clear();
  std::string code = Lower(requested);
  std::optional<std::string> text;
  // A code of another shape never becomes part of a path; it takes the English file, as does a
  // code that has no file.
  if (IsCode(code)) text = ReadResource("I18n/" + code);
  if (!text) {
    code = "en";
    text = ReadResource("I18n/en");
  }
  if (!text) {
    host::Log::Error("LanguageService > the language file I18n/en is missing");
    return;
  }
  ReadLanguageText(*text, *s.fields, "I18n/" + code);
  Instance().SetLang(code);
}

const LanguageService::FieldMap& LanguageService::Fields() {
  // LoadLanguageFile creates the map before it reads anything, so the dereference below holds even
  // when no file is found.
  if (!S().fields) LoadLanguageFile();
  return *S().fields;
}

std::string LanguageService::Text(std::string_view key) {
  const auto& fields = Fields();
  if (auto it = fields.find(key); it != fields.end()) return it->second;
  // The insert succeeds only the first time, so a text asked for on every frame is logged once per
  // load.
  if (S().reportedMissing.insert(std::string(key)).second)
    host::Log::Warning("LanguageService > no text for \"" + std::string(key) + "\" in I18n/" + Instance().Lang());
  return std::string(key);
}

void LanguageService::SetInterfaceLanguage(const std::string& code) {
  // The setting keeps the choice itself, "system" included, and the load resolves it. With "de"
  // chosen and no such file, the setting stays "de" while Lang gives "en".
  Settings::Current().Set(std::string(LanguageSetting), Lower(code));
  LoadLanguageFile();
  host::Log::Info("LanguageService > interface language " + Instance().Lang());
  S().changed();
}

host::Event<>& LanguageService::OnLanguageChanged() { return S().changed; }

void LanguageService::Forget() {
  // Destroys the map, so a reference taken from Fields earlier must not be used after this.
  S().fields.reset();
  S().reportedMissing.clear();
  Instance().SetLang("en");
}

std::string FormatText(std::string_view key, const std::string& text, fmt::format_args args) {
  try {
    return fmt::vformat(text, args);
  } catch (const fmt::format_error& e) {
    host::Log::Error("LanguageService > the text of \"" + std::string(key) + "\" is not a format: " + e.what());
    // A faulty translation, such as one with an unclosed brace or a {2} without a matching
    // argument, is shown unformatted instead of throwing into the caller.
    return text;
  }
}

}  // namespace vornix
