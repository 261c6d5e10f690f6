// The interface texts: the language file's lines, the device language's code, which file loads
// (and what happens when it is missing), and the texts the game ships.
#include <gtest/gtest.h>

#include <set>

#include "core/content/save_load.h"
#include "core/services/language_service.h"
#include "core/services/settings.h"
#include "host/base/log.h"
#include "host/scene/input.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

using host::SystemLanguage;
using vornix::LanguageService;

namespace {

// Parses into a fresh map. The last argument is the name that log messages give for the text, as
// the repeated-key test below shows.
LanguageService::FieldMap Read(std::string_view text) {
  LanguageService::FieldMap fields;
  LanguageService::ReadLanguageText(text, fields, "I18n/xx");
  return fields;
}

// Gives each test its own shipped and data folders and captures the log. The settings, the loaded
// texts and the device language are shared by the whole process, so they have to be reset between
// tests.
class LanguageFiles : public ::testing::Test {
 protected:
  fixtures::TempFolder dir;
  host::LogCapture log;

  void SetUp() override {
    vornix::SaveLoad::Configure({dir / "shipped", dir / "data", false, {}, ""});
    vornix::Settings::Current() = {};
    // Forgetting the loaded texts lets the first Tr of a test read the files which that test
    // ships, even with no explicit load.
    LanguageService::Forget();
  }
  void TearDown() override {
    host::Application::OverrideSystemLanguage(std::nullopt);
    vornix::Settings::Current() = {};
    LanguageService::Forget();
  }
  void Ship(const std::string& code, const std::string& text) { fixtures::WriteText(dir / "shipped" / "I18n" / code, text); }
  // The device language counts only while the setting is "system", so both are set here. The
  // caller still has to load the language file afterwards.
  void Device(SystemLanguage language) {
    host::Application::OverrideSystemLanguage(language);
    vornix::Settings::Current().Set("language", "system");
  }
};

}  // namespace

TEST(LanguageFile, LinesKeysAndTexts) {
  auto fields = Read(
      "# title=not a key\r\n"
      "title=Quiz = fun\r\n"
      "\r\n"
      "no equals sign here\n"
      "two=first\\nsecond\n"
      " key =v\n"
      "empty=\n"
      "path=C:\\new\\\\n\n"
      "last=no line end");
  // A line splits at its first '=', so "Quiz = fun" stays whole, and spaces around a key are part
  // of it. Each backslash followed by n becomes a line break, with no way to escape it: the file's
  // `C:\new\\n` gives "C:", a break, "ew", one backslash and a break.
  EXPECT_EQ(fields, (LanguageService::FieldMap{{"title", "Quiz = fun"},
                                                {"two", "first\nsecond"},
                                                {" key ", "v"},
                                                {"empty", ""},
                                                {"path", "C:\new\\\n"},
                                                {"last", "no line end"}}));
}

TEST(LanguageFile, ARepeatedKeyKeepsItsFirstTextAndTheRestStillLoads) {
  host::LogCapture log;
  auto fields = Read("a=1\nb=2\na=3\nc=4\n");
  EXPECT_EQ(fields, (LanguageService::FieldMap{{"a", "1"}, {"b", "2"}, {"c", "4"}}));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "I18n/xx line 3: the key \"a\" is there already"));
}

TEST(LanguageCodes, EveryDeviceLanguageHasItsCode) {
  // A code's position is the number of its enum value, so this table has to follow the enum's
  // order. ZH stands at 6, 40 and 41 because three Chinese values share one code.
  const char* codes[] = {"AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI", "FR",
                         "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL", "PT", "RO",
                         "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI", "ZH", "ZH", "EN"};
  for (int n = 0; n <= 42; ++n)
    EXPECT_EQ(LanguageService::Get2LetterISOCode(static_cast<SystemLanguage>(n)), codes[n]) << n;
  // 43 and -1 lie just outside the table at either end, and both fall back to English.
  EXPECT_EQ(LanguageService::Get2LetterISOCode(static_cast<SystemLanguage>(43)), "EN");
  EXPECT_EQ(LanguageService::Get2LetterISOCode(static_cast<SystemLanguage>(-1)), "EN");

  host::Application::OverrideSystemLanguage(SystemLanguage::Belarusian);
  EXPECT_EQ(LanguageService::Get2LetterISOCodeFromSystemLanguage(), "BY");
  // The language in use is the lower-case form of the device code, which is also how the language
  // files are named.
  EXPECT_EQ(LanguageService::GetLanguage(), "by");
  host::Application::OverrideSystemLanguage(std::nullopt);
}

TEST(DesktopLocale, NamesTheDeviceLanguage) {
  // The encoding after the dot doesn't change the result, but the territory matters for Chinese:
  // CN gives simplified, TW traditional, and a bare "zh" the general value. "C", "POSIX", an empty
  // name and unlisted languages give Unknown.
  struct Case {
    const char* locale;
    SystemLanguage language;
  } cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},     {"be_BY.UTF-8", SystemLanguage::Belarusian},
      {"en_GB", SystemLanguage::English},           {"pt_BR.utf8", SystemLanguage::Portuguese},
      {"he_IL.UTF-8", SystemLanguage::Hebrew},      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},   {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh", SystemLanguage::Chinese},
      {"uk", SystemLanguage::Ukrainian},            {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},         {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},                {"tlh_KL", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(host::SystemLanguageFromLocale(c.locale), c.language) << c.locale;

  auto env = [](std::map<std::string, std::string> vars) {
    // The map is captured by value because the returned lookup outlives the call that made it.
    return [vars](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG. A variable set to an empty string counts
  // as unset, so an empty LC_ALL lets LANG's "de_DE" through.
  EXPECT_EQ(host::MessagesLocale(env({{"LANG", "de_DE"}, {"LC_MESSAGES", "ru_RU"}})), "ru_RU");
  EXPECT_EQ(host::MessagesLocale(env({{"LANG", "de_DE"}, {"LC_MESSAGES", ""}, {"LC_ALL", "fr_FR"}})), "fr_FR");
  EXPECT_EQ(host::MessagesLocale(env({{"LANG", "de_DE"}, {"LC_ALL", ""}})), "de_DE");
  EXPECT_EQ(host::MessagesLocale(env({})), "");
}

TEST_F(LanguageFiles, TheInterfaceLanguageIsRussianUnlessSet) {
  Ship("ru", "play=Играть\n");
  Ship("en", "play=Play\n");
  EXPECT_EQ(vornix::Tr("play"), "Играть");
  EXPECT_EQ(LanguageService::Instance().Lang(), "ru");

  vornix::Settings::Current().Set("language", "en");
  // The Russian texts are already loaded by now, so the new setting is followed by an explicit
  // load.
  LanguageService::LoadLanguageFile();
  EXPECT_EQ(vornix::Tr("play"), "Play");
}

TEST_F(LanguageFiles, TheDeviceLanguagePicksTheFileAndEnglishStandsInSilently) {
  Ship("ru", "play=Играть\n");
  Ship("en", "play=Play\n");
  Device(SystemLanguage::Russian);
  LanguageService::LoadLanguageFile();
  EXPECT_EQ(LanguageService::Fields().at("play"), "Играть");

  // Belarusian has the code "by" but no file here, while Unknown and the out-of-range 77 map to
  // English directly. All three end in the English file, and none may leave a warning or an error.
  for (auto language : {SystemLanguage::Belarusian, SystemLanguage::Unknown, static_cast<SystemLanguage>(77)}) {
    Device(language);
    LanguageService::LoadLanguageFile();
    EXPECT_EQ(LanguageService::Fields().at("play"), "Play") << static_cast<int>(language);
    EXPECT_EQ(LanguageService::Instance().Lang(), "en");
  }
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 0u);
}

TEST_F(LanguageFiles, WithoutTheEnglishFileTheTextsAreEmptyAndTheLogSaysSo) {
  Ship("ru", "play=Играть\n");
  vornix::Settings::Current().Set("language", "de");
  LanguageService::LoadLanguageFile();
  EXPECT_TRUE(LanguageService::Fields().empty());
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "the language file I18n/en is missing"));
  // A missing key shows as itself, logged once.
  EXPECT_EQ(vornix::Tr("play"), "play");
  EXPECT_EQ(vornix::Tr("play"), "play");
  // Two lookups of the same key give one warning. The missing file was logged as an error, so it
  // doesn't add to this count.
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 1u);
}

TEST_F(LanguageFiles, ASettingThatIsNoCodeNeverBecomesAPath) {
  Ship("ru", "play=Играть\n");
  // This file lies beside the I18n folder, just where "../secret" would lead if the setting were
  // joined to the path unchecked. A malformed code falls back to Russian, the default, and not to
  // English as a missing file does.
  fixtures::WriteText(dir / "shipped" / "secret", "play=leaked\n");
  vornix::Settings::Current().Set("language", "../secret");
  LanguageService::LoadLanguageFile();
  EXPECT_EQ(vornix::Tr("play"), "Играть");
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "is not a two-letter code"));
}

TEST_F(LanguageFiles, TextsFillTheirPlacesAndABrokenFormatShowsAsWritten) {
  Ship("ru", "score=очки {0} \\n{1}\nbroken=очки {0\n");
  // The number and the string fill {0} and {1}. "broken" lacks its closing brace, so formatting
  // fails and the raw text is returned with an error in the log.
  EXPECT_EQ(vornix::Tr("score", 3200, "Ура"), "очки 3200 \nУра");
  EXPECT_EQ(vornix::Tr("broken", 1), "очки {0");
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "the text of \"broken\" is not a format"));
}

TEST_F(LanguageFiles, ChangingTheLanguageWhileRunningTellsTheScreens) {
  Ship("ru", "play=Играть\n");
  Ship("en", "play=Play\n");
  int told = 0;
  auto sub = LanguageService::OnLanguageChanged().Listen([&] { told++; });
  // One call stores the setting, loads the new texts and tells the listeners once, so no separate
  // load is needed before Tr.
  LanguageService::SetInterfaceLanguage("en");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(vornix::Settings::Current().Get("language"), "en");
  EXPECT_EQ(vornix::Tr("play"), "Play");
}

// The files the game ships: the same keys in both, each once, and every text a valid format.
TEST(ShippedLanguageFiles, BothHaveTheSameKeysEachOnce) {
  host::LogCapture log;
  std::set<std::string> keys[2];
  int i = 0;
  for (const char* code : {"ru", "en"}) {
    LanguageService::FieldMap fields;
    LanguageService::ReadLanguageText(fixtures::ReadText(fixtures::SourceDir() / "assets" / "I18n" / code), fields, code);
    // Without this floor, two files that both read as empty would pass the key comparison below.
    EXPECT_GT(fields.size(), 40u) << code;
    for (auto& [key, text] : fields) {
      keys[i].insert(key);
      // Three arguments cover {0} to {2}, and unused ones are ignored. A text with an unclosed
      // brace or a {3} throws.
      EXPECT_NO_THROW((void)fmt::format(fmt::runtime(text), 0, 0, 0)) << code << " " << key;
    }
    ++i;
  }
  EXPECT_EQ(keys[0], keys[1]);
  // A map can't show a repeated key, so "each once" is checked here, through the error that the
  // reader logs for a repeat.
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
}
