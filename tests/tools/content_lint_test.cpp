/*
 * Tests the pack tool's content checks on small content folders written from scratch. Category and
 * Question build XML elements as strings, and WriteContent puts them into a taxonomy file,
 * question files and picture files inside a TempFolder. A test then loads that folder, runs Lint
 * over it and compares the kinds and the formatted text of the findings. The letter-board test
 * calls its check directly and needs no folder.
 */
#include "tools/pack_tool/content_lint.h"

#include <gtest/gtest.h>

#include <set>

#include "host/base/log.h"
#include "tests/support/temp_folder.h"

using namespace packtool;

namespace {

// The default qcount of 2 equals the number of questions the clean test gives each category, so
// its pools are just large enough.
std::string Category(const std::string& name, const std::string& tag, const std::string& type, int time = 20,
                     bool sub = false, const std::string& img = "", int qcount = 2) {
  return "<TaxonomyItem><name>" + name + "</name><type>" + type + "</type><time>" + std::to_string(time) +
         "</time><tags_and><string>" + tag + "</string></tags_and><sub>" + (sub ? "true" : "false") +
         "</sub><img>" + img + "</img><qcount>" + std::to_string(qcount) + "</qcount></TaxonomyItem>";
}

// Answers and pictures are lists joined by «|». An empty list leaves its element out altogether,
// as a picture question has no text answers. Strings go in unescaped, so a text with «&» or «<»
// would break the XML.
std::string Question(int id, const std::string& text, const std::string& answers, const std::string& tags,
                     const std::string& pictures = "", const std::string& img1 = "") {
  std::string q = "<JsonServerQuestion><id>" + std::to_string(id) + "</id><text>" + text + "</text>";
  if (!answers.empty()) q += "<answers>" + answers + "</answers>";
  if (!pictures.empty()) q += "<img_answers>" + pictures + "</img_answers>";
  if (!img1.empty()) q += "<img1>" + img1 + "</img1>";
  return q + "<list_tags>" + tags + "</list_tags></JsonServerQuestion>";
}

// A small content folder: categories and question files as given, pictures a.png .. d.png.
void WriteContent(const fixtures::TempFolder& dir, const std::vector<std::string>& categories,
                  const std::vector<std::vector<std::string>>& questionFiles) {
  std::string tax = "<QTaxonomyPack><uid>cat-test</uid><items>";
  for (auto& c : categories) tax += c;
  fixtures::WriteText(dir / "taxonomy.xml", tax + "</items></QTaxonomyPack>");
  for (std::size_t f = 0; f < questionFiles.size(); f++) {
    std::string doc = "<JsonServerResponseClass><uid>z1-test</uid><questions>";
    for (auto& q : questionFiles[f]) doc += q;
    fixtures::WriteText(dir / ("questions/q" + std::to_string(f) + ".xml"), doc + "</questions></JsonServerResponseClass>");
  }
  // The files hold the text «png» and no image data. The clean test passes with them, so the
  // checks need the files to exist but not to decode.
  for (auto* p : {"a.png", "b.png", "c.png", "d.png"}) fixtures::WriteText(dir / (std::string("images/") + p), "png");
}

// A set drops order and repeats, so a test can state which kinds occur without fixing how many
// findings each fault gives.
std::set<std::string> Kinds(const std::vector<Finding>& findings) {
  std::set<std::string> kinds;
  for (auto& f : findings) kinds.insert(f.kind);
  return kinds;
}

}  // namespace

TEST(ContentLint, CleanContentHasNoFindings) {
  fixtures::TempFolder dir;
  WriteContent(dir,
               {Category("Столицы", "cap", "text,letters", 20, false, "a.png"), Category("Флаги", "fl", "images")},
               {{Question(1, "Столица Перу?", "Лима|Куско|Арекипа|Трухильо", "cap"),
                 Question(2, "Столица Чили?", "Сантьяго|Вальпараисо|Консепсьон|Антофагаста", "cap")},
                {Question(3, "Где флаг Перу?", "", "fl", "a.png|b.png|c.png|d.png"),
                 Question(4, "Где флаг Чили?", "", "fl", "b.png|a.png|c.png|d.png")}});
  host::LogCapture quiet;
  auto content = LoadContentFolder(dir.path());
  auto findings = Lint(content);
  EXPECT_TRUE(findings.empty()) << FormatFindings(findings);
  auto stats = Stats(content);
  EXPECT_NE(stats.find("Столицы: 2 | 0 | 2* | 2*"), std::string::npos) << stats;
  EXPECT_NE(stats.find("pictures: 4"), std::string::npos);
}

TEST(ContentLint, CatchesEachKindOfFault) {
  fixtures::TempFolder dir;
  // Questions 3 and 5 differ only in their ids, which makes them the same question twice, while id
  // 1 is used once in each file. The digit is what spoils «Рио-де-Жанейро 2» for the letter board.
  WriteContent(dir,
               {Category("Столицы", "cap", "text,letters,smell"), Category("", "x", "text"),
                Category("Пусто", "nothing", "text"), Category("Флаги", "fl", "images", 20, false, "missing.png", 3)},
               {{Question(1, "Столица Перу?", "Лима|Куско|Лима", "cap"),                   // an answer twice
                 Question(2, "Столица Бразилии?", "Рио-де-Жанейро 2|Сан-Паулу", "cap"),   // cannot be spelled
                 Question(3, "Где флаг Перу?", "", "fl", "a.png|nope.png")},               // a missing picture
                {Question(1, "Одинокий вопрос", "только один", "cap"),                     // id twice, one answer
                 Question(5, "Где флаг Перу?", "", "fl", "a.png|nope.png")}});             // the same question
  host::LogCapture quiet;
  auto findings = Lint(LoadContentFolder(dir.path()));
  auto text = FormatFindings(findings);
  // The sets must be equal, so an unexpected kind fails the test just as a missing one does.
  EXPECT_EQ(Kinds(findings), (std::set<std::string>{"answers", "duplicate-id", "duplicate-question", "picture",
                                                    "category", "pool", "letters", "taxonomy"}))
      << text;
  for (auto* fragment : {"dropped by the game: no name", "«smell»", "selects no question", "no picture missing.png",
                         "no picture nope.png", "given twice", "defined 2 times", "cannot be spelled",
                         "2 questions for images, a game takes 3"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
}

// Hyphens and spaces count differently: «Рио-де-Жанейро» has three parts and fits, while «Три
// слова тут», one character shorter, does not. The longest answer accepted here has 15 characters
// with its space, and the refused «Достопримечательность» has 21.
TEST(ContentLint, LetterBoardAnswers) {
  struct Case {
    const char* answer;
    bool fits;
  } cases[] = {{"Лима", true},           {"Буэнос-Айрес", true},  {"Санкт Петербург", true}, {"Ёж", true},
               {"Рио-де-Жанейро", true}, {"Достопримечательность", false}, {"Три слова тут", false},
               {"Paris", false},         {"42", false},           {" Лима", false},         {"", false}};
  for (auto& c : cases) EXPECT_EQ(FitsLetterBoard(c.answer), c.fits) << c.answer;
}
