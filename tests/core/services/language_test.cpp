// SPDX-License-Identifier: MIT
// The interface texts: the language file's lines, the device language's code, which file loads
// (and what happens when it is missing), the texts shown, and the texts the game ships.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/services/language.h"
#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/input.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

using host::SystemLanguage;
using vornix::Language;
using vornix::Texts;

namespace {

// Drives the path of a text in stages: literal text goes into the parser, an in-memory reader
// feeds the loader, and a temporary assets folder feeds the texts on show. Parse fills a map the
// caller owns, and its last argument is the name that error lines carry. The device language
// override and the current texts are static, so the LanguageFiles fixture resets both after each
// test. The last test reads the real files from the source tree.
Language::FieldMap Read(std::string_view text) {
  Language::FieldMap fields;
  Language::Parse(text, fields, "I18n/xx");
  return fields;
}

// Shipped files in memory; it remembers every name it was asked for.
struct Shipped {
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
  vornix::TextReader Reader() {
    return [this](const std::string& name) -> std::optional<std::string> {
      // The name is recorded before the lookup, so misses are listed too. The lambda holds this,
      // so the reader must not outlive its Shipped.
      asked.push_back(name);
      auto it = files.find(name);
      return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  }
};

class LanguageFiles : public ::testing::Test {
 protected:
  host::LogCapture log;
  // Just these two codes have a file; other codes take the fallback.
  Shipped shipped{{{"I18n/ru", "play=Играть\n"}, {"I18n/en", "play=Play\n"}}};

  void TearDown() override {
    host::Application::OverrideSystemLanguage(std::nullopt);
    Texts::Reset();
  }
};

}  // namespace

TEST(LanguageFile, LinesKeysAndTexts) {
  // Each line splits at its first equals sign, so "title" keeps "Quiz = fun". Keys are not
  // trimmed, a line without an equals sign is skipped, and the last line needs no line end. A
  // backslash followed by n becomes a line break and there is no escape for the backslash itself:
  // in the path line, two backslashes and an n give one backslash and a line break.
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
  EXPECT_EQ(fields, (Language::FieldMap{{"title", "Quiz = fun"},
                                                {"two", "first\nsecond"},
                                                {" key ", "v"},
                                                {"empty", ""},
                                                {"path", "C:\new\\\n"},
                                                {"last", "no line end"}}));
}

TEST(LanguageFile, ARepeatedKeyKeepsItsFirstTextAndTheRestStillLoads) {
  host::LogCapture log;
  auto fields = Read("a=1\nb=2\na=3\nc=4\n");
  EXPECT_EQ(fields, (Language::FieldMap{{"a", "1"}, {"b", "2"}, {"c", "4"}}));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "I18n/xx line 3: the key \"a\" is there already"));
}

TEST(LanguageCodes, EveryDeviceLanguageHasItsCode) {
  // The index is the enumerator's numeric value, so reordering SystemLanguage breaks this table.
  // Several values may share a code: 6, 40 and 41 all give "zh".
  const char* codes[] = {"af", "ar", "eu", "by", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
                         "de", "el", "iw", "hu", "is", "in", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
                         "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh", "zh", "en"};
  for (int n = 0; n <= 42; ++n) EXPECT_EQ(Language::CodeOf(static_cast<SystemLanguage>(n)), codes[n]) << n;
  // Values just outside 0 to 42 fall back to English instead of indexing past the end.
  EXPECT_EQ(Language::CodeOf(static_cast<SystemLanguage>(43)), "en");
  EXPECT_EQ(Language::CodeOf(static_cast<SystemLanguage>(-1)), "en");
}

TEST(DesktopLocale, NamesTheDeviceLanguage) {
  // The language part decides, except for Chinese, where the region matters: zh_CN is simplified,
  // zh_TW traditional and a bare zh neither. Locales that name no known language give Unknown.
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
    // The map is captured by value because the parameter is gone once env returns.
    return [vars](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
  };
  // LC_MESSAGES wins over LANG here, and LC_ALL does in the next check. An empty variable counts
  // as unset, so the third check falls through to LANG.
  EXPECT_EQ(host::MessagesLocale(env({{"LANG", "de_DE"}, {"LC_MESSAGES", "ru_RU"}})), "ru_RU");
  EXPECT_EQ(host::MessagesLocale(env({{"LANG", "de_DE"}, {"LC_MESSAGES", ""}, {"LC_ALL", "fr_FR"}})), "fr_FR");
  EXPECT_EQ(host::MessagesLocale(env({{"LANG", "de_DE"}, {"LC_ALL", ""}})), "de_DE");
  EXPECT_EQ(host::MessagesLocale(env({})), "");
}

TEST_F(LanguageFiles, TheSettingNamesTheFileRussianUnlessSetAndNeverAPath) {
  // FromSetting picks a code without asking whether a file exists: Belarusian gives "by", which
  // has none here. Case is ignored, and an empty or malformed setting gives "ru".
  struct Case {
    const char* setting;
    std::optional<SystemLanguage> device;
    const char* code;
  } cases[] = {{"", {}, "ru"},
               {"en", {}, "en"},
               {"EN", {}, "en"},
               {"system", SystemLanguage::Russian, "ru"},
               {"system", SystemLanguage::Belarusian, "by"},
               {"../secret", {}, "ru"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    // An empty device value also clears the override left by the previous case.
    host::Application::OverrideSystemLanguage(c.device);
    EXPECT_EQ(Language::FromSetting(c.setting), c.code);
  }
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "\"../secret\" is not a two-letter code"));
  // Load falls back to English, unlike FromSetting, which falls back to Russian. The reader is
  // asked just for I18n/en, so the bad name never becomes a file name.
  EXPECT_EQ(Language::Load("../secret", shipped.Reader()).Code(), "en");
  EXPECT_EQ(shipped.asked, (std::vector<std::string>{"I18n/en"})) << "a name that is no code is never read";
}

TEST_F(LanguageFiles, ALanguageWithoutAFileIsEnglishSilently) {
  EXPECT_EQ(Language::Load("ru", shipped.Reader()).Text("play"), "Играть");
  for (const char* code : {"by", "de"}) {
    auto language = Language::Load(code, shipped.Reader());
    // The result carries the code of the file that was really loaded, not the one asked for.
    EXPECT_EQ(language.Code(), "en") << code;
    EXPECT_EQ(language.Text("play"), "Play") << code;
  }
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 0u);
}

TEST_F(LanguageFiles, WithoutTheEnglishFileTheTextsAreEmptyAndTheLogSaysSo) {
  // With the fallback itself gone there is nothing left to load, and this is the case that logs an
  // error.
  shipped.files.erase("I18n/en");
  auto language = Language::Load("de", shipped.Reader());
  EXPECT_TRUE(language.Fields().empty());
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "the language file I18n/en is missing"));
  // A missing key shows as itself, logged once.
  EXPECT_EQ(language.Text("play"), "play");
  EXPECT_EQ(language.Text("play"), "play");
  EXPECT_EQ(log.Count(host::LogLevel::Warning), 1u);
}

TEST_F(LanguageFiles, TheShownTextsAreRussianUntilChosenAndAChoiceTellsTheScreens) {
  fixtures::TempFolder dir;
  // The doubled backslash puts a literal backslash and n in the file, which parsing turns into the
  // line break expected below. "broken" lacks its closing brace, so it is shown unformatted and an
  // error is logged.
  fixtures::WriteText(dir / "I18n" / "ru", "play=Играть\nscore=очки {0} \\n{1}\nbroken=очки {0\n");
  host::Assets::SetRoot(dir.path());
  // Reset must follow SetRoot, so that the texts are taken from the temporary folder.
  Texts::Reset();
  EXPECT_EQ(vornix::Tr("play"), "Играть");
  EXPECT_EQ(vornix::Tr("score", 3200, "Ура"), "очки 3200 \nУра");
  EXPECT_EQ(vornix::Tr("broken", 1), "очки {0");
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "the text of \"broken\" is not a format"));

  int told = 0;
  auto sub = Texts::OnChanged().Listen([&] { told++; });
  Texts::Use(std::make_shared<const Language>(Language::Load("en", shipped.Reader())));
  // The count is already 1 here with no frame run, so listeners are told inside Use.
  EXPECT_EQ(told, 1);
  EXPECT_EQ(Texts::Current().Code(), "en");
  EXPECT_EQ(vornix::Tr("play"), "Play");
  // TearDown does not restore the assets root, and the temporary folder is about to go out of
  // scope.
  host::Assets::SetRoot(fixtures::AssetsDir());
}

// The files the game ships: the same keys in both, each once, and every text a valid format.
TEST(ShippedLanguageFiles, BothHaveTheSameKeysEachOnce) {
  host::LogCapture log;
  std::set<std::string> keys[2];
  int i = 0;
  for (const char* code : {"ru", "en"}) {
    Language::FieldMap fields;
    Language::Parse(fixtures::ReadText(fixtures::SourceDir() / "assets" / "I18n" / code), fields, code);
    // Guards the comparison at the end, since two empty files would have equal key sets.
    EXPECT_GT(fields.size(), 40u) << code;
    for (auto& [key, text] : fields) {
      keys[i].insert(key);
      // Three arguments cover placeholders up to {2}; unused ones are ignored, but a text with {3}
      // would throw. The runtime wrapper is needed because the text is not known at compile time.
      EXPECT_NO_THROW((void)fmt::format(fmt::runtime(text), 0, 0, 0)) << code << " " << key;
    }
    ++i;
  }
  EXPECT_EQ(keys[0], keys[1]);
  // Parse logs an error for a repeated key, so no errors means each key occurs once. The map alone
  // could not show it.
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
}
