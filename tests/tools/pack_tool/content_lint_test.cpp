// SPDX-License-Identifier: MIT
#include "tools/pack_tool/content_lint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "host/base/log.h"
#include "tools/pack_tool/editorial_lint.h"
#include "tests/support/temp_folder.h"

using namespace packtool;

namespace {

// The default qcount of 2 matches the pair of questions most tests start from, so no pool finding
// gets in the way. The numeric test passes 1 because some of its categories hold a single
// question.
std::string Category(const std::string& name, const std::string& tag, const std::string& type, int time = 20,
                     bool sub = false, const std::string& img = "", int qcount = 2) {
  return "<TaxonomyItem><name>" + name + "</name><type>" + type + "</type><time>" + std::to_string(time) +
         "</time><tags_and><string>" + tag + "</string></tags_and><sub>" + (sub ? "true" : "false") +
         "</sub><img>" + img + "</img><qcount>" + std::to_string(qcount) + "</qcount></TaxonomyItem>";
}

// The first of the «|»-joined answers is the right one, and the cases below rely on that order.
// The defaults for desc and difficult keep a question clean, so a case about another fault raises
// no finding for a missing explanation or a bad difficulty. Strings go in unescaped, so a text
// must not contain «&» or «<».
std::string Question(int id, const std::string& text, const std::string& answers, const std::string& tags,
                     const std::string& pictures = "", const std::string& img1 = "",
                     const std::string& desc = "Пояснение к ответу.", int difficult = 1) {
  std::string q = "<JsonServerQuestion><id>" + std::to_string(id) + "</id><text>" + text + "</text>";
  if (!answers.empty()) q += "<answers>" + answers + "</answers>";
  if (!pictures.empty()) q += "<img_answers>" + pictures + "</img_answers>";
  if (!img1.empty()) q += "<img1>" + img1 + "</img1>";
  q += "<difficult>" + std::to_string(difficult) + "</difficult>";
  // An empty desc leaves the element out, which is how the case without an explanation is made.
  if (!desc.empty()) q += "<desc>" + desc + "</desc>";
  return q + "<list_tags>" + tags + "</list_tags></JsonServerQuestion>";
}

// A small content folder: categories and question files as given, pictures a.png .. d.png.
void WriteContent(const fixtures::TempFolder& dir, const std::vector<std::string>& categories,
                  const std::vector<std::vector<std::string>>& questionFiles) {
  std::string tax = "<QTaxonomyPack><uid>cat-test</uid><items>";
  for (auto& c : categories) tax += c;
  fixtures::WriteText(dir / "taxonomy.xml", tax + "</items></QTaxonomyPack>");
  // Each inner list becomes a file of its own, q0.xml, q1.xml and so on, so a test can spread a
  // fault such as a repeated id over two files.
  for (std::size_t f = 0; f < questionFiles.size(); f++) {
    std::string doc = "<JsonServerResponseClass><uid>z1-test</uid><questions>";
    for (auto& q : questionFiles[f]) doc += q;
    fixtures::WriteText(dir / ("questions/q" + std::to_string(f) + ".xml"), doc + "</questions></JsonServerResponseClass>");
  }
  // Only the names matter here: the content is the text «png», and clean content built on these
  // files still gives no findings.
  for (auto* p : {"a.png", "b.png", "c.png", "d.png"}) fixtures::WriteText(dir / (std::string("images/") + p), "png");
}

// Repeats and order are dropped, so tests compare which kinds occur and look into the messages
// separately.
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
  // Both questions of the category take the default difficulty of 1, so the easy column holds 2
  // and the others 0.
  EXPECT_NE(stats.find("difficulty per category (1 easy | 2 | 3 hard):\n  Столицы: 2 | 0 | 0"), std::string::npos) << stats;
  EXPECT_NE(stats.find("options that stand out: 0, of them the right answer: 0"), std::string::npos) << stats;
}

TEST(ContentLint, CatchesEachKindOfFault) {
  fixtures::TempFolder dir;
  // Some faults need two questions to show: id 1 is used once in each file, and questions 3 and 5
  // are the same apart from their ids. Those two are also the whole pool of «Флаги», one short of
  // the 3 a game takes.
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
  // Equality of the sets also catches a check that reports a kind this content should not raise.
  EXPECT_EQ(Kinds(findings), (std::set<std::string>{"answers", "duplicate-id", "duplicate-question", "picture",
                                                    "category", "pool", "letters", "taxonomy"}))
      << text;
  // The kinds alone do not show which fault was found, so each fragment ties a finding to its own
  // piece of the content, such as the missing category picture and the missing answer picture.
  for (auto* fragment : {"dropped by the game: no name", "«smell»", "selects no question", "no picture missing.png",
                         "no picture nope.png", "given twice", "defined 2 times", "cannot be spelled",
                         "2 questions for images, a game takes 3"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
}

TEST(ContentLint, LetterBoardAnswers) {
  // Three parts joined by hyphens fit, three words joined by spaces do not, and neither does a
  // leading space. «Ёж» is there so that «ё» counts as a letter of the board.
  struct Case {
    const char* answer;
    bool fits;
  } cases[] = {{"Лима", true},           {"Буэнос-Айрес", true},  {"Санкт Петербург", true}, {"Ёж", true},
               {"Рио-де-Жанейро", true}, {"Достопримечательность", false}, {"Три слова тут", false},
               {"Paris", false},         {"42", false},           {" Лима", false},         {"", false}};
  for (auto& c : cases) EXPECT_EQ(FitsLetterBoard(c.answer), c.fits) << c.answer;
}

// Each editor's check against the smallest content that shows its fault: a clean pair of
// questions in one text and letter-board category, with one question swapped for the broken one.
TEST(ContentLint, EditorsChecksEachCatchTheirFault) {
  // The answer-forms cases bring two questions because the fault lies between them: «Туркмения» in
  // question 3 is fine until question 4 says «Туркменистан». The first letter of «Pоссии» is Latin
  // on purpose, and retyping the word in Cyrillic would remove the fault. In the numeric case the
  // right value 2 is second among 1, 2, 3, 4, so the category's only numeric question has it in
  // the middle.
  struct Case {
    const char* name;
    std::vector<std::string> broken;  // questions added to the clean pair
    const char* kind;
    const char* fragment;
    // Whether the finding is a mere warning; the two odd-option cases are, the others are errors.
    bool warning;
  } cases[] = {
      {"the stem of the answer in the text",
       {Question(3, "Книга, где по алфавиту объяснены слова", "Словарь|Атлас|Задачник|Дневник", "cap")},
       "names-answer", "«слова» and «словарь» share a stem", false},
      {"a compound answer named by its first part",
       {Question(3, "Какую столицу образовали города Буда и Пешт?", "Будапешт|Вена|Белград|Прага", "cap")},
       "names-answer", "«буда»", false},
      {"a text pointing at options the board does not show",
       {Question(3, "Какой из этих зверей — не грызун?", "Кролик|Белка|Бобр|Хомяк", "cap")}, "letters",
       "points at options («из этих", false},
      {"a phrase for a board answer",
       {Question(3, "Где растёт ананас?", "На земле|На пальме|На дереве|На лиане", "cap")}, "letters",
       "«На земле» is a phrase", false},
      {"a right answer that stands out by its length",
       {Question(3, "Кто первым полетел в космос?", "Юрий Гагарин|Титов|Леонов|Армстронг", "cap")}, "odd-option",
       "the right answer «Юрий Гагарин» stands out: 2 words, the others 1", true},
      {"a wrong option that stands out by its digits",
       {Question(3, "Какая гора выше всех?", "Эверест|Макалу|К2|Лхоцзе", "cap")}, "odd-option",
       "the option «К2» stands out: digits", true},
      {"one country spelled two ways",
       {Question(3, "Столица какой страны — Ашхабад?", "Туркмения|Казахстан|Киргизия|Таджикистан", "cap"),
        Question(4, "Где вывели ахалтекинцев?", "Туркменистан|Казахстан|Киргизия|Таджикистан", "cap")},
       "answer-forms", "«Туркменистан» is another form of «Туркмения»", false},
      {"a surname alone and the full name in one field",
       {Question(3, "Кто написал «Снежную королеву»?", "Андерсен|Гауф|Перро|Гофман", "cap"),
        Question(4, "Кто написал «Русалочку»?", "Ханс Андерсен|Эрнст Гофман|Вильгельм Гауф|Якоб Гримм",
                 "cap")},
       "answer-forms", "another form of «Андерсен»", false},
      {"straight quotes",
       {Question(3, "Кто написал \"Мёртвые души\"?", "Гоголь|Пушкин|Чехов|Толстой", "cap")}, "typography",
       "a straight quote", false},
      {"a hyphen for a dash", {Question(3, "Лима - столица какой страны?", "Перу|Чили|Боливии|Эквадора", "cap")},
       "typography", "a hyphen used as a dash", false},
      {"a Latin letter in a Russian word",
       {Question(3, "Столица Pоссии?", "Москва|Казань|Самара|Тверь", "cap")}, "typography",
       "Latin letters inside the Russian word «Pоссии»", false},
      {"no explanation", {Question(3, "Столица Мали?", "Бамако|Дакар|Ниамей|Конакри", "cap", "", "", "")},
       "explanation", "no explanation", false},
      {"an explanation that answers another question of the category",
       {Question(3, "Столица Боливии?", "Сукре|Ла-Пас|Потоси|Оруро", "cap", "", "", "Сукре основали испанцы, как и Лиму, столицу Перу.")},
       "gives-away", "names «Лима», the answer of question 1", false},
      {"the right value in the middle of numeric options",
       {Question(3, "Сколько столиц у Боливии?", "Две|Одна|Три|Четыре", "cap")}, "numeric-rank",
       "in 1 of its 1 questions whose options are numbers", false},
      {"a difficulty outside 1-3",
       {Question(3, "Столица Мали?", "Бамако|Дакар|Ниамей|Конакри", "cap", "", "", "Пояснение.", 5)}, "difficulty",
       "difficulty 5", false},
  };
  for (auto& c : cases) {
    fixtures::TempFolder dir;
    // The broken questions are added after this pair, so their ids start at 3. The pair also takes
    // part in a case: the gives-away explanation names «Лима», the answer of question 1, along
    // with «Перу» from its text.
    std::vector<std::string> questions = {Question(1, "Столица Перу?", "Лима|Куско|Арекипа|Трухильо", "cap"),
                                          Question(2, "Столица Чили?", "Сантьяго|Вальпараисо|Консепсьон|Икике", "cap")};
    questions.insert(questions.end(), c.broken.begin(), c.broken.end());
    // The category is played as text and on the letter board, so the rules of both apply to every
    // added question, and its answers must obey the board's rules unless they are the fault under
    // test.
    WriteContent(dir, {Category("Столицы", "cap", "text,letters")}, {questions});
    host::LogCapture quiet;
    auto findings = Lint(LoadContentFolder(dir.path()));
    auto text = FormatFindings(findings);
    // Exactly one finding is allowed, so a new case must be faultless in all other respects. The
    // assertion also guards findings[0] below; when it fails, the test ends and the remaining
    // cases do not run.
    ASSERT_EQ(findings.size(), 1u) << c.name << "\n" << text;
    EXPECT_EQ(findings[0].kind, c.kind) << c.name;
    EXPECT_EQ(findings[0].warning, c.warning) << c.name;
    EXPECT_NE(findings[0].message.find(c.fragment), std::string::npos) << c.name << "\n" << text;
    // With false a warning alone does not fail the content, while an error does; with true either
    // one fails it.
    EXPECT_EQ(Fails(findings, false), !c.warning) << c.name;
    EXPECT_TRUE(Fails(findings, true)) << c.name;
  }
}

TEST(ContentLint, ExplanationsNameAnswersInAnyForm) {
  // Word endings may differ, as in «кислороду» for «Кислород», but a similar beginning is not
  // enough: «Австралией» does not name «Австрия». Numbers must match whole and with their unit, so
  // «12» does not name «2», and 108 seconds do not name 108 minutes.
  struct Case {
    const char* explanation;
    const char* answer;
    bool names;
  } cases[] = {
      {"Варшава стоит на Висле.", "На Висле", true},  // the preposition need not be there
      {"Алюминий уступает только кислороду и кремнию.", "Кислород", true},
      {"Антонимы — слова с противоположным значением.", "Антоним", true},
      {"Гагарин облетел Землю на «Востоке».", "«Восток»", true},
      {"Полёт длился 108 минут.", "108 минут", true},
      {"Полёт длился 108 секунд.", "108 минут", false},
      {"В метре 100 сантиметров.", "100", true},
      {"На Луне побывали 12 человек.", "2", false},
      {"Сложим числа: 1 + 2.", "2", false},  // one digit names nothing
      {"Вода составляет около 60 % массы тела.", "Около 60 %", true},
      {"Сердце бьётся 60 раз в минуту.", "Около 60 %", false},
      {"Эту кислоту выделили из муравьёв.", "Кислород", false},
      {"Белая полоса у древка.", "Беларуси", false},
      {"Нефть Ирака.", "Иран", false},
      {"Страна граничит с Австралией.", "Австрия", false},
      {"Её открыли в 1961 году.", "1962", false},
      {"У этанола формула C₂H₆O.", "H₂O", false},
      {"Формула воды — H₂O.", "H₂O", true},
  };
  for (auto& c : cases) EXPECT_EQ(ExplanationNamesAnswer(c.explanation, c.answer), c.names) << c.explanation;

  // Naming what the question itself shows, or naming an answer with nothing of its question,
  // gives nothing away.
  fixtures::TempFolder dir;
  // Question 2 may name «Лима», the answer of question 1 too, because it is among its own options.
  // Question 3 names it without mentioning Peru or Pizarro, so a reader cannot link it to question
  // 1 or 2.
  WriteContent(dir, {Category("Столицы", "cap", "text")},
               {{Question(1, "Столица Перу?", "Лима|Куско|Арекипа|Трухильо", "cap"),
                 Question(2, "Какой город основал Писарро?", "Лима|Куско|Кито|Богота", "cap", "", "", "Лиму Писарро основал в 1535 году."),
                 Question(3, "Столица Чили?", "Сантьяго|Вальпараисо|Консепсьон|Икике", "cap", "", "", "Сантьяго южнее, чем Лима.")}});
  host::LogCapture quiet;
  auto findings = Lint(LoadContentFolder(dir.path()));
  EXPECT_TRUE(findings.empty()) << FormatFindings(findings);
}

TEST(ContentLint, NumericOptionsAndTheRightValuesPlace) {
  // Values with units are brought to one base per kind: seconds for time, metres for length,
  // kilograms for mass. So 108 минут is 108 × 60 = 6480, and 3,8 миллиона км is 3.8e9. An empty
  // value means the option is no single number: a name with a digit, a range, two units together,
  // a Roman numeral.
  struct ValueCase {
    const char* option;
    std::optional<double> value;
  } values[] = {{"1812", 1812},        {"Около 4 °C", 4},      {"10 000", 10000},      {"−1", -1},
                {"0,25", 0.25},        {"Два", 2},             {"3,8 миллиона км", 3.8e9}, {"108 минут", 6480},
                {"24 часа", 86400},    {"Около 400 г", 0.4},   {"Раз в 4 года", 4 * 3.156e7}, {"60 %", 60},
                {"«Луна-9»", {}},      {"К2", {}},             {"1805–1812", {}},      {"42 км 195 м", {}},
                {"Никогда", {}},       {"XVII век", {}}};
  for (auto& c : values) {
    auto v = NumericValue(c.option);
    // This must stop the test on a mismatch, because the next step reads both values and the
    // expected one may be empty.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.option;
    if (v) {
      // The tolerance grows with the value, since one fixed margin could not suit both 0.25 and
      // 3.8e9.
      EXPECT_NEAR(*v, *c.value, 1e-9 * std::abs(*c.value)) << c.option;
    }
  }

  // A category fails when more than 60 % of its numeric questions hide the right value in the
  // middle; units of one kind compare by their size (24 часа is more than 108 минут).
  auto numeric = [](int id, const std::string& answers) { return Question(id, "Сколько в задаче " + std::to_string(id) + "?", answers, "num"); };
  // The names give the place of the right value, which is written first, once the options are
  // sorted upwards: in «2|1|3|4» the 2 comes second.
  const std::string second = "2|1|3|4", third = "3|1|2|4", smallest = "1|2|3|4", largest = "4|1|2|3";
  // The stats give the number of numeric questions, then how often the right value is first,
  // second, third and fourth, then the share of the middle two places. The first row has 2 of 3 in
  // the middle, shown as 66 % and failing; the second has 3 of 5, exactly 60 %, which still
  // passes. In the third, 108 minutes lie between 90 minutes and 3 hours, so they rank second. The
  // «Луна» question of the last row has no numeric options and is not counted.
  struct CategoryCase {
    std::vector<std::string> answers;
    bool fails;
    const char* stats;
  } categories[] = {
      {{second, third, smallest}, true, "Числа: 3: 1 | 1 | 1 | 0 (middle 66 %)"},
      {{second, second, third, smallest, largest}, false, "Числа: 5: 1 | 2 | 1 | 1 (middle 60 %)"},
      {{"108 минут|90 минут|24 часа|3 часа"}, true, "Числа: 1: 0 | 1 | 0 | 0 (middle 100 %)"},
      {{largest, "Два|Один|Три|Четыре"}, false, "Числа: 2: 0 | 1 | 0 | 1 (middle 50 %)"},
      {{"Четыре|Одна|Две|Три", "«Луна-9»|«Луна-2»|«Луна-3»|«Луна-1»"}, false, "Числа: 1: 0 | 0 | 0 | 1 (middle 0 %)"},
  };
  for (auto& c : categories) {
    fixtures::TempFolder dir;
    std::vector<std::string> questions;
    // Ids count from 1, and numeric puts the id into the text, so two questions with the same
    // answers do not become duplicates.
    for (std::size_t i = 0; i < c.answers.size(); i++) questions.push_back(numeric(static_cast<int>(i + 1), c.answers[i]));
    // The type is text alone, because numbers cannot be spelled on the letter board and would
    // bring findings of their own.
    WriteContent(dir, {Category("Числа", "num", "text", 20, false, "", 1)}, {questions});
    host::LogCapture quiet;
    auto content = LoadContentFolder(dir.path());
    auto findings = Lint(content);
    // Only this kind is looked at, so other findings on such bare number questions do not disturb
    // the test. Kinds returns a set, so the count is 0 or 1.
    EXPECT_EQ(Kinds(findings).count("numeric-rank"), c.fails ? 1u : 0u) << c.answers[0] << "\n" << FormatFindings(findings);
    EXPECT_NE(Stats(content).find(c.stats), std::string::npos) << Stats(content);
  }
}

TEST(ContentLint, StemsAndOddOptions) {
  // Case does not matter, and «ё» equals «е». The length of the common beginning does not decide
  // alone: «снега» and «Снеговик» share four letters and count, «Канада» and «Канарские» also
  // share four and do not. Three letters, as in «кита» and «Китовый», are too few here.
  struct StemCase {
    const char* a;
    const char* b;
    bool shared;
  } stems[] = {{"слова", "Словарь", true},     {"скворцов", "Скворечник", true}, {"Буда", "Будапешт", true},
               {"снега", "Снеговик", true},     {"ЁЖИКИ", "ежик", true},          {"Канада", "Канарские", false},
               {"кита", "Китовый", false},      {"утки", "Утконос", false},        {"жил", "жила", false}};
  for (auto& c : stems) EXPECT_EQ(SharesStem(c.a, c.b), c.shared) << c.a << " / " << c.b;

  // An option is odd when it alone differs from the rest: in its number of words, in having or
  // lacking digits, in its alphabet, or in lacking a preposition the others have. Two against two,
  // as with the mountain ranges, gives no odd one, and «На Крите» passes because it has a
  // preposition too, though a different one.
  struct OddCase {
    std::vector<std::string> options;
    int odd;  // -1: none
  } odds[] = {
      {{"Юрий Гагарин", "Герман Титов", "Алексей Леонов", "Нил Армстронг"}, -1},
      {{"Пеле", "Диего Марадона", "Роналдо", "Зико"}, 1},
      {{"988", "862", "1054", "Никогда"}, 3},
      {{"Pixar", "DreamWorks", "Laika", "Союзмультфильм"}, 3},
      {{"Раз в 4 года", "Раз в 2 года", "Раз в 3 года", "Каждый год"}, 3},
      {{"В Афинах", "В Париже", "В Риме", "На Крите"}, -1},
      {{"В Афинах", "В Париже", "Риме", "В Лондоне"}, 2},
      {{"Пётр I", "Иван IV", "Павел I", "Николай II"}, -1},
      {{"Мир", "Салют", "Алмаз", "Заря"}, -1},
      {{"Анды", "Гималаи", "Скалистые горы", "Уральские горы"}, -1},
      {{"42 км 195 м", "41 км 195 м", "43 км 195 м", "40 км 195 м"}, -1},
  };
  for (auto& c : odds) {
    auto odd = FindOddOption(c.options);
    // An empty result becomes -1, which cannot be confused with index 0, the first option.
    EXPECT_EQ(odd ? static_cast<int>(odd->index) : -1, c.odd) << c.options[0];
  }
}
