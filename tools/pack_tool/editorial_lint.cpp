// SPDX-License-Identifier: MIT
#include "tools/pack_tool/editorial_lint.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>

#include "host/base/text.h"

namespace packtool {
namespace {

namespace text = host::text;

// The range is the whole Cyrillic block, which also holds signs that are not letters; ShapeOf
// therefore asks IsLetter as well.
bool IsCyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
// Plain ASCII letters only, so an accented letter such as é counts as neither Latin nor Cyrillic
// here.
bool IsLatin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Lower case with ё read as е, so «Ёж» and «еж» compare equal.
std::u32string Fold(std::u32string_view word) {
  std::u32string out;
  for (char32_t c : word) {
    c = text::ToLower(c);
    // Lowering comes first, so that Ё has become ё by the time it is compared and ends up as е
    // too.
    out.push_back(c == U'ё' ? U'е' : c);
  }
  return out;
}

// Runs of letters, folded; a hyphen or any other mark ends a word.
std::vector<std::u32string> Words(std::string_view s) {
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : text::ToCodePoints(s)) {
    if (text::IsLetter(c)) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(Fold(word));
      word.clear();
    }
  }
  // The last word has no mark after it to close it, so it is added here.
  if (!word.empty()) words.push_back(Fold(word));
  return words;
}

// Pieces between spaces.
std::vector<std::u32string> Tokens(std::string_view s) {
  // Tokens keep their case and punctuation, which IsRomanNumeral and Capitalized depend on;
  // callers that look a token up in a word set fold it first.
  std::vector<std::u32string> tokens;
  std::u32string token;
  for (char32_t c : text::ToCodePoints(s)) {
    if (text::IsWhiteSpace(c)) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token.push_back(c);
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += text::FromCodePoint(c);
  return out;
}

// Counts code points, not bytes, so the thresholds built on it are numbers of letters.
std::size_t CommonPrefix(const std::u32string& a, const std::u32string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) n++;
  return n;
}

// Prepositions, conjunctions and particles: an answer holding one is a phrase, not a name.
const std::set<std::u32string>& FunctionWords() {
  // The entries must be in folded form, since callers look up folded words. «из-за» matches only
  // pieces from Tokens; Terms splits it at the hyphen into «из» and «за», which have entries of
  // their own.
  static const std::set<std::u32string> words = {
      U"в",  U"во", U"на",  U"из",    U"из-за", U"с",  U"со", U"у",  U"к", U"ко", U"по", U"при", U"под", U"над",
      U"от", U"о",  U"об",  U"обо",   U"за",    U"до", U"для", U"без", U"через", U"около", U"и", U"или", U"не",
      U"ни", U"а",  U"но"};
  return words;
}

const std::set<std::u32string>& Prepositions() {
  static const std::set<std::u32string> words = {U"в",   U"во",  U"на",   U"из",  U"из-за", U"из-под", U"с",  U"со",
                                                 U"у",   U"к",   U"ко",   U"по",  U"при",   U"под",    U"над", U"от",
                                                 U"о",   U"об",  U"обо",  U"за",  U"до",    U"для",    U"без", U"через",
                                                 U"около"};
  return words;
}

bool IsRomanNumeral(const std::u32string& token) {
  // Only the letters and the length are checked, not the order of the numerals. An empty token
  // would pass, but Tokens does not produce one.
  return token.size() <= 6 && std::all_of(token.begin(), token.end(), [](char32_t c) {
           return c == 'I' || c == 'V' || c == 'X' || c == 'L' || c == 'C' || c == 'D' || c == 'M';
         });
}

bool HasLetter(const std::u32string& token) { return std::any_of(token.begin(), token.end(), text::IsLetter); }

// The properties an option is compared by, each as a short label.
struct Shape {
  std::size_t words = 0;
  std::string digits, script, quotes, preposition;
};

Shape ShapeOf(const std::string& option) {
  Shape s;
  bool digit = false, cyr = false, lat = false;
  auto tokens = Tokens(option);
  for (auto& t : tokens) {
    // Counted before the numeral is skipped, so «Пётр I» has two words while its script stays
    // Cyrillic. A token without letters is not a word: «1945 год» has one.
    if (HasLetter(t)) s.words++;
    if (IsRomanNumeral(t)) continue;  // Пётр I, Георг III: a numeral, not a Latin word
    for (char32_t c : t) {
      digit |= c >= '0' && c <= '9';
      cyr |= IsCyrillic(c) && text::IsLetter(c);
      lat |= IsLatin(c);
    }
  }
  s.digits = digit ? "digits" : "no digits";
  s.script = cyr && lat ? "Cyrillic and Latin letters" : cyr ? "Cyrillic letters" : lat ? "Latin letters" : "no letters";
  s.quotes = !option.empty() && text::StartsWith(option, "«") ? "in «quotes»" : "no quotes";
  s.preposition = !tokens.empty() && Prepositions().count(Fold(tokens[0])) ? "a leading preposition" : "no preposition";
  return s;
}

// Finds the single value that differs while the rest agree: 2, 1, 1, 1 gives index 0. Two against
// two, or three different values, give nothing, and neither do fewer than three values, where
// neither side is the exception.
template <class Value>
std::optional<std::size_t> OddIndex(const std::vector<Value>& values) {
  if (values.size() < 3) return std::nullopt;
  std::map<Value, std::size_t> count;
  for (auto& v : values) count[v]++;
  // With three or more values of exactly two kinds, at most one kind can occur once, so the first
  // single value found below is the only one.
  if (count.size() != 2) return std::nullopt;
  for (std::size_t i = 0; i < values.size(); i++)
    if (count[values[i]] == 1) return i;
  return std::nullopt;
}

std::string WordsLabel(std::size_t n) { return std::to_string(n) + (n == 1 ? " word" : " words"); }

// Each pattern adds at most one finding per field, however often it occurs; the mixed-alphabet
// check adds one for each word concerned. The field name goes in front of the message, because one
// question passes several texts through here.
void CheckTypography(const std::string& value, const std::string& field, const std::string& where,
                     std::vector<Finding>& out) {
  auto add = [&](const std::string& message) { out.push_back({"typography", where, field + ": " + message}); };
  if (value.find('"') != std::string::npos) add("a straight quote: use «ёлочки»");
  if (value.find('\'') != std::string::npos) add("a straight apostrophe: use ’");
  // The hyphen must have spaces around it or open the text, so a compound like «тёмно-синий»
  // passes.
  if (value.find(" - ") != std::string::npos || text::StartsWith(value, "- ") || value.find("--") != std::string::npos)
    add("a hyphen used as a dash: use —");
  if (value.find(" – ") != std::string::npos) add("an en dash between words: use —");
  if (value.find("  ") != std::string::npos) add("two spaces in a row");
  std::u32string word;
  // Any non-letter ends a word, so «USB-кабель» is checked as two words and passes. The word is
  // kept unfolded, so the message shows it as written.
  auto endWord = [&] {
    bool cyr = std::any_of(word.begin(), word.end(), IsCyrillic), lat = std::any_of(word.begin(), word.end(), IsLatin);
    if (cyr && lat) add("Latin letters inside the Russian word «" + Utf8(word) + "»");
    word.clear();
  };
  for (char32_t c : text::ToCodePoints(value)) {
    if (text::IsLetter(c))
      word.push_back(c);
    else
      endWord();
  }
  endWord();
}

}  // namespace

// Compares folded words by their common beginning. Five shared letters are enough; four do if they
// cover the shorter word but for one letter at most. «Волга» and «Волги» share four of five and
// match. The test is loose: «кислород» and «кислота» share «кисло» and match too, where IsFormOf
// would refuse them. A word under four letters matches nothing, not even itself.
bool SharesStem(const std::string& a, const std::string& b) {
  auto wa = Fold(text::ToCodePoints(a)), wb = Fold(text::ToCodePoints(b));
  std::size_t shorter = std::min(wa.size(), wb.size());
  if (shorter < 4) return false;
  std::size_t p = CommonPrefix(wa, wb);
  return p >= 5 || (p >= 4 && p + 1 >= shorter);
}

// Compares the options one property at a time and reports the first with a lone exception: word
// count, then digits, script, quotes and leading preposition. Later properties are not looked at
// once one is found. The returned index refers to the list passed in.
std::optional<OddOption> FindOddOption(const std::vector<std::string>& options) {
  std::vector<Shape> shapes;
  for (auto& o : options) shapes.push_back(ShapeOf(o));
  // Generic over the member, since the word count is a number and the other properties are
  // strings. The values are returned too, because the message quotes them.
  auto pick = [&](auto member) {
    using V = std::decay_t<decltype(shapes[0].*member)>;
    std::vector<V> values;
    for (auto& s : shapes) values.push_back(s.*member);
    return std::make_pair(OddIndex(values), values);
  };
  // All the other options share one value, so the neighbour's value describes them; the modulo
  // wraps from the last option to the first.
  if (auto [i, values] = pick(&Shape::words); i)
    return OddOption{*i, WordsLabel(values[*i]) + ", the others " + std::to_string(values[(*i + 1) % values.size()])};
  for (auto member : {&Shape::digits, &Shape::script, &Shape::quotes, &Shape::preposition})
    if (auto [i, values] = pick(member); i)
      return OddOption{*i, values[*i] + ", the others " + values[(*i + 1) % values.size()]};
  return std::nullopt;
}

// Runs the checks that need only the question itself: typography of its texts, the explanation and
// the difficulty. If there is a right answer with text, it then looks for that answer in the
// question's wording and for an option that stands out. Findings are appended to out, and the
// question is not changed.
void CheckQuestionWording(vornix::Question& q, const std::string& where, std::vector<Finding>& out) {
  CheckTypography(q.text, "the text", where, out);
  CheckTypography(q.desc, "the explanation", where, out);
  std::vector<std::string> options;
  std::optional<std::size_t> rightIndex;
  for (auto& a : q.answers) {
    if (a->text.empty()) continue;
    CheckTypography(a->text, "the answer «" + a->text + "»", where, out);
    // The index counts the options kept, not q.answers, because empty answers are skipped. If
    // several answers are marked right, the first one with text is used.
    if (a->isRightAnswer && !rightIndex) rightIndex = options.size();
    options.push_back(a->text);
  }
  // A second picture or a wiki entry is accepted in place of a written explanation.
  if (q.desc.empty() && q.img2.empty() && q.wiki.empty())
    out.push_back({"explanation", where, "no explanation: write what the player learns in desc"});
  if (q.difficult < 1 || q.difficult > 3)
    out.push_back({"difficulty", where, "difficulty " + std::to_string(q.difficult) + ": use 1 (easy), 2 or 3 (hard)"});
  // Everything below compares with the right answer's text; a question without one has still had
  // the checks above.
  if (!rightIndex) return;

  // A right-answer word that every option shares (Сила тяжести, Сила трения...) tells nothing.
  std::vector<std::vector<std::u32string>> optionWords;
  for (auto& o : options) optionWords.push_back(Words(o));
  auto inEveryOption = [&](const std::u32string& w) {
    return std::all_of(optionWords.begin(), optionWords.end(),
                       [&](auto& ws) { return std::find(ws.begin(), ws.end(), w) != ws.end(); });
  };
  bool named = false;
  for (auto& aw : optionWords[*rightIndex]) {
    // Answer words under four letters are skipped, as are words found in every option. Once one
    // pair is reported the rest are passed over, so a question gets at most one such finding.
    if (named || aw.size() < 4 || inEveryOption(aw)) continue;
    for (auto& qw : Words(q.text)) {
      // Both words are folded code points already; they go back to UTF-8 because SharesStem takes
      // strings.
      if (qw.size() >= 4 && SharesStem(Utf8(qw), Utf8(aw))) {
        out.push_back({"names-answer", where,
                       "the text gives the answer «" + options[*rightIndex] + "» away: «" + Utf8(qw) + "» and «" +
                           Utf8(aw) + "» share a stem"});
        named = true;
        break;
      }
    }
  }

  // An odd wrong option is reported as well as an odd right one, since either narrows the choice.
  // The trailing true makes it a warning.
  if (auto odd = FindOddOption(options)) {
    bool right = odd->index == *rightIndex;
    out.push_back({"odd-option", where,
                   std::string(right ? "the right answer" : "the option") + " «" + options[odd->index] +
                       "» stands out: " + odd->how,
                   true});
  }
}

// Extra rules for questions played on the letter board, where the player sees no options: the text
// must not refer to any, and the answer must not be a phrase.
void CheckLetterBoardWording(const vornix::Question& q, const std::string& where, std::vector<Finding>& out) {
  auto lower = Utf8(Fold(text::ToCodePoints(q.text)));
  // The entries are matched as parts of the folded text, so they must be lower case without ё. The
  // cut ones cover several endings: «из перечисленн» finds «из перечисленных».
  static const std::array<const char*, 7> pointers = {"из этих", "из них", "из этого", "из перечисленн",
                                                      "из следующ", "из предложенн", "из вариант"};
  for (auto* p : pointers) {
    if (lower.find(p) != std::string::npos) {
      out.push_back({"letters", where,
                     std::string("the text points at options («") + p + "…»), which the letter board does not show"});
      break;
    }
  }
  auto right = q.RightAnswer();
  if (!right) return;
  // Tokens splits at spaces only, so «Ростов-на-Дону» stays one name. Words would break it at the
  // hyphens, and the «на» inside would make it look like a phrase.
  for (auto& t : Tokens(right->text)) {
    if (FunctionWords().count(Fold(t))) {
      out.push_back({"letters", where,
                     "the answer «" + right->text + "» is a phrase: on the board it needs one exact name or term"});
      break;
    }
  }
}

namespace {

// Judges by the ending alone and expects a folded word, so a noun such as «герой» counts as an
// adjective too. The word must be longer than the ending.
bool IsAdjective(const std::u32string& w) {
  static const std::array<std::u32string_view, 18> endings = {U"ый", U"ий", U"ой", U"ая", U"яя", U"ое", U"ее", U"ые", U"ие",
                                                              U"ого", U"его", U"ому", U"ему", U"ую", U"юю", U"ых", U"их", U"ым"};
  return std::any_of(endings.begin(), endings.end(), [&](auto e) {
    return w.size() > e.size() && w.compare(w.size() - e.size(), e.size(), e) == 0;
  });
}

// True if lowering changes the first character, so a token that opens with a digit or a quote mark
// is not capitalized.
bool Capitalized(const std::u32string& token) { return !token.empty() && text::ToLower(token[0]) != token[0]; }

// «Туркмения» / «Туркменистан»: one word, the shorter one the longer's beginning but for at most
// its last letter, the longer going on for a short suffix (Метеоры and Метеорология are two
// words). A noun and an adjective of one stem (Лимон,
// Лимонная) are different words, and so are a name and a hyphenated compound of it (Колибри,
// Колибри-пчёлка).
bool SpellingVariants(const std::u32string& a, const std::u32string& b) {
  const auto& shortWord = a.size() <= b.size() ? a : b;
  const auto& longWord = a.size() <= b.size() ? b : a;
  std::size_t p = CommonPrefix(shortWord, longWord);
  // «туркмения» (9 letters) and «туркменистан» (12) share 8: 8 + 1 reaches 9, and 12 lies between
  // 8 + 3 and 9 + 4, so they pass. «метеоры» (7) and «метеорология» (12) share 6, but 12 exceeds 7
  // + 4. The lower bound also keeps out words that differ only by a short ending.
  if (p < 6 || p + 1 < shortWord.size() || longWord.size() < p + 3 || longWord.size() > shortWord.size() + 4) return false;
  // The search starts one letter before the words part, so a hyphen earlier in their common
  // beginning does not rule the pair out.
  if (longWord.find(U'-', p > 0 ? p - 1 : 0) != std::u32string::npos) return false;
  return IsAdjective(shortWord) == IsAdjective(longWord);
}

// «Андерсен» / «Ханс Кристиан Андерсен»: a surname alone and the full name.
bool SurnameAndFullName(const std::vector<std::u32string>& shortTokens, const std::vector<std::u32string>& longTokens) {
  if (shortTokens.size() != 1 || longTokens.size() < 2 || longTokens.size() > 3) return false;
  if (!Capitalized(shortTokens[0]) || !std::all_of(longTokens.begin(), longTokens.end(), Capitalized)) return false;
  // The surname must be the last word of the full name; written surname first, the pair does not
  // match.
  return Fold(shortTokens[0]) == Fold(longTokens.back());
}

// A question that asks for a person: «Кто…», «Чей…». Elsewhere a surname may name a unit (Кулон).
bool AsksForPerson(const vornix::Question& q) {
  // Only the first word decides, so «Какой писатель…» does not count as asking for a person. Words
  // folds its result, which is why the set has «чье» and not «чьё».
  auto words = Words(q.text);
  static const std::set<std::u32string> starts = {U"кто", U"кого", U"кому", U"кем", U"чей", U"чья", U"чье", U"чьи", U"чьим", U"чьей"};
  return !words.empty() && starts.count(words[0]);
}

}  // namespace

// Looks for one name spelled in two ways among the right answers of all the questions given. It
// first collects the distinct answers, then compares each pair once and reports on the later
// question, quoting the earlier one. where turns a question into its label for the message.
void CheckAnswerForms(const std::vector<std::shared_ptr<vornix::Question>>& questions,
                      const std::function<std::string(const vornix::Question&)>& where, std::vector<Finding>& out) {
  struct Answer {
    std::string text;
    std::vector<std::u32string> tokens;
    std::u32string folded;
    // Borrowed: the shared pointers in questions keep the object alive for the whole call.
    const vornix::Question* question;
  };
  std::vector<Answer> answers;
  std::set<std::u32string> seen;
  for (auto& q : questions) {
    auto right = q->RightAnswer();
    if (!right || right->text.empty()) continue;
    auto folded = Fold(text::ToCodePoints(right->text));
    // Answers equal after folding are one spelling, so only the first question with that answer is
    // kept. Its tags and opening word stand for the answer in the comparisons below.
    if (!seen.insert(folded).second) continue;
    answers.push_back({right->text, Tokens(right->text), folded, q.get()});
  }
  for (std::size_t i = 0; i < answers.size(); i++) {
    for (std::size_t j = i + 1; j < answers.size(); j++) {
      auto& a = answers[i];
      auto& b = answers[j];
      bool variants = a.tokens.size() == 1 && b.tokens.size() == 1 && SpellingVariants(a.folded, b.folded);
      // A surname alone may also name a city, a unit or a thing (Вашингтон, Кулон): only people,
      // within one field.
      bool sameField = std::any_of(a.question->list_tags.begin(), a.question->list_tags.end(), [&](auto& t) {
        return std::find(b.question->list_tags.begin(), b.question->list_tags.end(), t) != b.question->list_tags.end();
      });
      // Both orders are tried, because the position in the list does not tell which answer is the
      // full name.
      bool names = sameField && AsksForPerson(*a.question) && AsksForPerson(*b.question) &&
                   (SurnameAndFullName(a.tokens, b.tokens) || SurnameAndFullName(b.tokens, a.tokens));
      if (variants || names)
        out.push_back({"answer-forms", where(*b.question),
                       "the right answer «" + b.text + "» is another form of «" + a.text + "» (" + where(*a.question) +
                           "): give one name one spelling across the set"});
    }
  }
}

}  // namespace packtool

namespace packtool {
namespace {

// An index past the end is simply not a digit, which lets NumberEnd look several places ahead
// without its own bounds checks.
bool IsDigitAt(const std::u32string& cps, std::size_t i) { return i < cps.size() && cps[i] >= '0' && cps[i] <= '9'; }

// The end of the number that begins at i: digits, groups of three after a space (10 000) and
// a decimal part (36,6).
std::size_t NumberEnd(const std::u32string& cps, std::size_t i) {
  auto digit = [&](std::size_t k) { return IsDigitAt(cps, k); };
  auto groupSpace = [&](std::size_t k) {
    return k < cps.size() && (cps[k] == U' ' || cps[k] == U'\u00A0' || cps[k] == U'\u202F');
  };
  // A space is taken only before exactly three digits: «10 000» is one number, while in «5 1234»
  // the number ends at 5. A comma or point needs a digit after it, so the full stop in «1945.»
  // stays outside.
  while (i < cps.size()) {
    if (digit(i))
      i++;
    else if (groupSpace(i) && digit(i + 1) && digit(i + 2) && digit(i + 3) && !digit(i + 4))
      i++;
    else if ((cps[i] == ',' || cps[i] == '.') && digit(i + 1))
      i++;
    else
      break;
  }
  return i;
}

// Words and numbers, folded: «10 000» and «36,6» stay one number each, «60 %» is «60%».
std::vector<std::u32string> Terms(std::string_view s) {
  auto cps = text::ToCodePoints(s);
  std::vector<std::u32string> terms;
  std::size_t i = 0;
  // Subscript digits keep a formula one term: H₂O, C₂H₆O.
  auto inWord = [](char32_t c) { return text::IsLetter(c) || (c >= U'₀' && c <= U'₉'); };
  while (i < cps.size()) {
    if (text::IsLetter(cps[i])) {
      std::u32string word;
      while (i < cps.size() && inWord(cps[i])) word.push_back(cps[i++]);
      terms.push_back(Fold(word));
    } else if (IsDigitAt(cps, i)) {
      std::size_t end = NumberEnd(cps, i);
      std::u32string number;
      // Group spaces are dropped and a point becomes a comma, so «10 000» equals «10000» and
      // «36.6» equals «36,6». IsFormOf compares numbers as plain text and depends on this.
      for (; i < end; i++)
        if (IsDigitAt(cps, i) || cps[i] == ',' || cps[i] == '.') number.push_back(cps[i] == '.' ? ',' : cps[i]);
      // Looks past one space at most for the percent sign. If there is none, i stays put and the
      // space is skipped by the main loop.
      std::size_t j = i < cps.size() && text::IsWhiteSpace(cps[i]) ? i + 1 : i;
      if (j < cps.size() && cps[j] == '%') {
        number.push_back('%');
        i = j + 1;
      }
      terms.push_back(number);
    } else {
      i++;
    }
  }
  return terms;
}

// The first character is enough, since Terms starts a number with a digit and a word with a
// letter.
bool IsNumberTerm(const std::u32string& t) { return !t.empty() && t[0] >= '0' && t[0] <= '9'; }

// Case and number endings of Russian nouns and adjectives.
const std::vector<std::u32string>& Endings() {
  static const std::vector<std::u32string> endings = [] {
    std::vector<std::u32string> e = {U"а",  U"я",  U"о",  U"е",  U"ы",  U"и",   U"у",   U"ю",  U"й",  U"ь",  U"ой",
                                     U"ей", U"ою", U"ею", U"ам", U"ям", U"ами", U"ями", U"ах", U"ях", U"ом", U"ем",
                                     U"ого", U"его", U"ому", U"ему", U"ым", U"им", U"ых", U"их", U"ую", U"юю", U"ая",
                                     U"яя", U"ое", U"ее", U"ые", U"ие", U"ий", U"ый", U"ью", U"ии", U"ию", U"ия",
                                     U"ье", U"ья"};
    std::sort(e.begin(), e.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
    return e;
  }();
  return endings;
}

// Whether word is a form of answerWord: the answer word, or it less an ending, followed by an
// ending or nothing. «кислороду» is a form of «Кислород», «антонимы» of «Антоним»; «кислота»
// is not a form of «Кислород», nor «Ирак» of «Иран».
bool IsFormOf(const std::u32string& word, const std::u32string& answerWord) {
  // Numbers must match whole, so 100 is not taken for a form of 10.
  if (IsNumberTerm(word) || IsNumberTerm(answerWord)) return word == answerWord;
  auto endsWell = [&](std::size_t stem) {
    // The word must begin with the first stem letters of the answer word, and what follows must be
    // empty or a known ending.
    if (word.size() < stem || word.compare(0, stem, answerWord, 0, stem) != 0) return false;
    auto rest = word.substr(stem);
    return rest.empty() || std::find(Endings().begin(), Endings().end(), rest) != Endings().end();
  };
  // First the whole answer word is the stem: «кислород» plus «у». Below, an ending is cut off:
  // «волга» less «а» leaves «волг», and «волги» adds «и». At least three letters must remain, so
  // «оки» does not match «ока». The test is not symmetric, as only answerWord is cut.
  if (endsWell(answerWord.size())) return true;
  for (auto& e : Endings())
    if (answerWord.size() >= e.size() + 3 && answerWord.compare(answerWord.size() - e.size(), e.size(), e) == 0 &&
        endsWell(answerWord.size() - e.size()))
      return true;
  return false;
}

// The words of an answer a player must be told: no prepositions or conjunctions.
std::vector<std::u32string> AnswerTerms(const std::string& answer) {
  std::vector<std::u32string> terms;
  for (auto& t : Terms(answer))
    if (!FunctionWords().count(t)) terms.push_back(t);
  return terms;
}

bool NamesTerms(const std::vector<std::u32string>& explanation, const std::vector<std::u32string>& answer) {
  // all_of is true for an empty range, so without this check a question with no usable answer
  // would count as named by every explanation.
  if (answer.empty()) return false;
  // One digit is in too many explanations to give anything away.
  if (answer.size() == 1 && IsNumberTerm(answer[0]) && answer[0].size() == 1) return false;
  // Each answer word must occur in some form, but in any order and not necessarily side by side.
  return std::all_of(answer.begin(), answer.end(), [&](auto& a) {
    return std::any_of(explanation.begin(), explanation.end(), [&](auto& w) { return IsFormOf(w, a); });
  });
}

// Words of a question text that say nothing about its subject.
const std::set<std::u32string>& ContextStopWords() {
  // Looked up with folded words. Words under four letters need no entry, because
  // CheckExplanationsGiveAway leaves them out by length.
  static const std::set<std::u32string> words = {
      U"какой",  U"какая",  U"какое",  U"какие",  U"каких",    U"каким",    U"какую",    U"каком",   U"какого",
      U"какому", U"сколько", U"который", U"которая", U"которое", U"которые", U"которых", U"называется",
      U"называют", U"называли", U"называет", U"зовут",  U"этот",   U"этой",     U"этого",    U"самый",   U"самая",
      U"самое",  U"самые",  U"самого", U"самой",  U"самым",    U"году",     U"года",     U"годах",   U"было",
      U"были",   U"была",   U"стал",   U"стала",  U"стало",    U"стали",    U"более",    U"менее",   U"всего",
      U"всех",   U"кроме",  U"среди",  U"между",  U"после",    U"перед",    U"когда",    U"почему",  U"тоже",
      U"также",  U"пока",   U"очень",  U"может",  U"можно",  U"есть",     U"чтобы",    U"свой",     U"своей",   U"своих"};
  return words;
}

// A number written as a word. NumericValue compares it with the whole folded option, so «два» has
// a value while «двух» and «два метра» do not.
struct WordNumber {
  std::u32string_view word;
  double value;
};
constexpr WordNumber kWordNumbers[] = {
    {U"ноль", 0},         {U"один", 1},         {U"одна", 1},        {U"два", 2},          {U"две", 2},
    {U"три", 3},          {U"четыре", 4},       {U"пять", 5},        {U"шесть", 6},        {U"семь", 7},
    {U"восемь", 8},       {U"девять", 9},       {U"десять", 10},     {U"одиннадцать", 11}, {U"двенадцать", 12},
    {U"тринадцать", 13},  {U"четырнадцать", 14}, {U"пятнадцать", 15}, {U"шестнадцать", 16}, {U"семнадцать", 17},
    {U"восемнадцать", 18}, {U"девятнадцать", 19}, {U"двадцать", 20},  {U"тридцать", 30},    {U"сорок", 40},
    {U"пятьдесят", 50},   {U"сто", 100}};

// A word after the number that scales it: the word itself (exact) or its beginning (prefix).
struct Scale {
  std::u32string_view word;
  bool prefix;
  double factor;
};
// Lengths come out in metres, masses in kilograms and times in seconds, so values compare sensibly
// only within one kind. Month and year are averages that agree: 12 × 2.63e6 is 3.156e7. The first
// match in the table is used. Short units such as «м» and «т» are exact, because as beginnings
// they would catch «млн» or «тысяч».
constexpr Scale kScales[] = {
    {U"тыс", true, 1e3},         {U"млн", false, 1e6},        {U"миллион", true, 1e6},  {U"млрд", false, 1e9},
    {U"миллиард", true, 1e9},    {U"мм", false, 1e-3},        {U"см", false, 1e-2},     {U"м", false, 1},
    {U"км", false, 1e3},         {U"миллиметр", true, 1e-3},  {U"сантиметр", true, 1e-2}, {U"метр", true, 1},
    {U"километр", true, 1e3},    {U"г", false, 1e-3},         {U"грамм", true, 1e-3},   {U"кг", false, 1},
    {U"килограмм", true, 1},     {U"т", false, 1e3},          {U"тонн", true, 1e3},     {U"секунд", true, 1},
    {U"минут", true, 60},        {U"час", true, 3600},        {U"сут", true, 86400},    {U"день", false, 86400},
    {U"дня", false, 86400},      {U"дней", false, 86400},     {U"недел", true, 604800}, {U"месяц", true, 2.63e6},
    {U"год", true, 3.156e7},     {U"лет", false, 3.156e7}};

}  // namespace

// Reads an option as one number, scaled by the words after it: «10 тысяч км» gives 10 × 1e3 × 1e3
// = 1e7. Returns nothing if there is no number, if there is more than one, or if the digits belong
// to a name.
std::optional<double> NumericValue(const std::string& option) {
  auto trimmed = text::Trim(option);
  // An option that opens with « is a title, even when it holds a number.
  if (trimmed.empty() || text::StartsWith(trimmed, "«")) return std::nullopt;
  auto folded = Fold(text::ToCodePoints(trimmed));
  for (auto& w : kWordNumbers)
    if (folded == w.word) return w.value;

  auto cps = text::ToCodePoints(trimmed);
  std::optional<std::size_t> start, end;
  for (std::size_t i = 0; i < cps.size(); i++) {
    if (!IsDigitAt(cps, i)) continue;
    if (start) return std::nullopt;  // a second number: a range or a compound value
    // A digit joined to a letter or a hyphen after a word is part of a name: К2, «Луна-9».
    if (i > 0 && (text::IsLetter(cps[i - 1]) || (cps[i - 1] == '-' && i > 1 && text::IsLetter(cps[i - 2]))))
      return std::nullopt;
    start = i;
    end = NumberEnd(cps, i);
    // A letter or hyphen directly after the digits means an ordinal, a name or a range: «5-й»,
    // «3D», «10-20».
    if (*end < cps.size() && (text::IsLetter(cps[*end]) || cps[*end] == '-')) return std::nullopt;
    // The loop's own increment then skips the character at end. NumberEnd does not stop on a
    // digit, so no digit is missed.
    i = *end;
  }
  if (!start) return std::nullopt;
  std::string digits;
  for (std::size_t i = *start; i < *end; i++) {
    if (IsDigitAt(cps, i)) digits.push_back(static_cast<char>(cps[i]));
    // from_chars accepts only a point as the decimal mark; group spaces are left out here for the
    // same reason.
    if (cps[i] == ',' || cps[i] == '.') digits.push_back('.');
  }
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Takes the typographic minus or a hyphen directly before the number. A hyphen that joins the
  // digits to a word has already been turned away above.
  if (*start > 0 && (cps[*start - 1] == U'−' || cps[*start - 1] == '-')) value = -value;

  std::u32string rest(cps.begin() + static_cast<std::ptrdiff_t>(*end), cps.end());
  // Only words after the number scale it. Each word applies one factor at most, but several words
  // multiply together, and unknown words leave the value as it is.
  for (auto& w : Words(Utf8(rest))) {
    for (auto& s : kScales) {
      if (s.prefix ? w.compare(0, s.word.size(), s.word) == 0 : w == s.word) {
        value *= s.factor;
        break;
      }
    }
  }
  return value;
}

// The right value's place among four numeric options, from 0 for the smallest to 3 for the
// largest: with 20, 5, 10, 40 and 10 right, the rank is 1. Returns nothing unless all four options
// read as numbers and one is marked right.
std::optional<int> RightValueRank(const vornix::Question& q) {
  if (q.answers.size() != 4) return std::nullopt;
  std::vector<double> values;
  std::optional<double> right;
  for (auto& a : q.answers) {
    auto v = NumericValue(a->text);
    if (!v) return std::nullopt;
    if (a->isRightAnswer) right = v;
    values.push_back(*v);
  }
  std::sort(values.begin(), values.end());
  // Equal values leave no clear rank. They are compared after scaling, so «1 км» and «1000 м»
  // count as equal.
  if (!right || std::adjacent_find(values.begin(), values.end()) != values.end()) return std::nullopt;
  // The exact comparison of doubles is sound here, because right is a copy of one of the values.
  return static_cast<int>(std::find(values.begin(), values.end(), *right) - values.begin());
}

bool ExplanationNamesAnswer(const std::string& explanation, const std::string& answer) {
  return NamesTerms(Terms(explanation), AnswerTerms(answer));
}

// Reports an explanation that gives away the answer of another question in the same category. It
// must name all of that answer's terms and also share a stem with a subject word of the other
// question's text; the name alone is not enough. Each question is broken into terms once and kept
// in seen, since it is compared with every other question of its category.
void CheckExplanationsGiveAway(const std::vector<std::vector<std::shared_ptr<vornix::Question>>>& categories,
                               const std::function<std::string(const vornix::Question&)>& where,
                               std::vector<Finding>& out) {
  struct Seen {
    std::vector<std::u32string> explanation, answer, context;
    std::vector<std::u32string> told;  // what the question itself shows: its text and right answer
  };
  // Keyed by the question's address, so a question listed in several categories is prepared once.
  // It must stay a node-based map: mine is held by reference while of(*other) may insert, and
  // std::map keeps references valid.
  std::map<const vornix::Question*, Seen> seen;
  auto of = [&](const vornix::Question& q) -> Seen& {
    auto [it, fresh] = seen.try_emplace(&q);
    if (fresh) {
      it->second.explanation = Terms(q.desc);
      auto right = q.RightAnswer();
      if (right && !right->text.empty()) it->second.answer = AnswerTerms(right->text);
      it->second.told = Terms(q.text);
      it->second.told.insert(it->second.told.end(), it->second.answer.begin(), it->second.answer.end());
      for (auto& w : Words(q.text)) {
        // Words related to the question's own answer are no context, or the named answer would
        // serve as its own confirmation. IsFormOf is tried both ways because it cuts endings from
        // its second argument only.
        bool answerWord = std::any_of(it->second.answer.begin(), it->second.answer.end(), [&](auto& a) {
          return IsFormOf(w, a) || IsFormOf(a, w) || SharesStem(Utf8(w), Utf8(a));
        });
        if (w.size() >= 4 && !ContextStopWords().count(w) && !answerWord) it->second.context.push_back(w);
      }
    }
    return it->second;
  };

  // Two questions may meet in several categories, and this keeps the finding to one. The pair is
  // ordered, so each of two questions that give the other away is reported.
  std::set<std::pair<const vornix::Question*, const vornix::Question*>> reported;
  for (auto& questions : categories) {
    for (auto& q : questions) {
      auto& mine = of(*q);
      // Without an explanation a question can give nothing away, though it is still compared as
      // other.
      if (mine.explanation.empty()) continue;
      for (auto& other : questions) {
        if (other == q) continue;
        auto& theirs = of(*other);
        // Naming what the question itself showed («Где флаг Франции?», its own answer) tells
        // the player nothing new.
        if (!NamesTerms(mine.explanation, theirs.answer) || NamesTerms(mine.told, theirs.answer)) continue;
        auto context = std::find_if(theirs.context.begin(), theirs.context.end(), [&](auto& c) {
          return std::any_of(mine.explanation.begin(), mine.explanation.end(),
                             [&](auto& w) { return !IsNumberTerm(w) && SharesStem(Utf8(w), Utf8(c)); });
        });
        // The insert comes last, so only pairs that meet all the conditions are recorded as
        // reported.
        if (context == theirs.context.end() || !reported.insert({q.get(), other.get()}).second) continue;
        // RightAnswer is not null here: NamesTerms accepts only a non-empty answer, and of fills
        // that only from a right answer with text.
        out.push_back({"gives-away", where(*q),
                       "the explanation names «" + other->RightAnswer()->text + "», the answer of " + where(*other) +
                           " «" + other->text + "», beside «" + Utf8(*context) + "» of its text: reword it"});
      }
    }
  }
}

}  // namespace packtool
