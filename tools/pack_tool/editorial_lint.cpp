/*
 * Judges how questions are worded. CheckQuestionWording handles one question at a time,
 * CheckLetterBoardWording adds what matters when the answer is spelled out, and CheckAnswerForms
 * compares right answers across all questions. They share helpers that cut text into Words, folded
 * and without marks, or into Tokens, which keep case and punctuation; swapping one for the other
 * changes what matches. Each check appends to the caller's vector, and only the odd-option finding
 * is a warning.
 */
#include "tools/pack_tool/editorial_lint.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "host/base/text.h"

namespace packtool {
namespace {

namespace text = host::text;

bool IsCyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
bool IsLatin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Lower case with ё read as е, so «Ёж» and «еж» compare equal.
std::u32string Fold(std::u32string_view word) {
  std::u32string out;
  for (char32_t c : word) {
    c = text::ToLower(c);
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
  if (!word.empty()) words.push_back(Fold(word));
  return words;
}

// Pieces between spaces.
std::vector<std::u32string> Tokens(std::string_view s) {
  // Unlike Words this keeps case, hyphens and punctuation: «Ростов-на-Дону» stays one token, and
  // Capitalized can still see the first letter.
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

std::size_t CommonPrefix(const std::u32string& a, const std::u32string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) n++;
  return n;
}

// Prepositions, conjunctions and particles: an answer holding one is a phrase, not a name.
const std::set<std::u32string>& FunctionWords() {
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

// Checks the letters and the length, not the order: «XVIII» passes, and so does any run of up to
// six of these capitals. An attached comma makes it fail.
bool IsRomanNumeral(const std::u32string& token) {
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
    // Counted before the numeral test, so «Пётр I» has two words yet stays purely Cyrillic. Bare
    // numbers do not count: «1812 год» is one word with digits.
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

// Finds the single value that differs from all the rest: {1, 1, 2, 1} gives index 2, while {1, 1,
// 2, 2} and {1, 2, 3} give nothing. Fewer than three values have no majority to differ from.
template <class Value>
std::optional<std::size_t> OddIndex(const std::vector<Value>& values) {
  if (values.size() < 3) return std::nullopt;
  std::map<Value, std::size_t> count;
  for (auto& v : values) count[v]++;
  if (count.size() != 2) return std::nullopt;
  for (std::size_t i = 0; i < values.size(); i++)
    if (count[values[i]] == 1) return i;
  return std::nullopt;
}

std::string WordsLabel(std::size_t n) { return std::to_string(n) + (n == 1 ? " word" : " words"); }

// The substring tests report once per field however often the mark occurs; the mixed-alphabet test
// reports each word.
void CheckTypography(const std::string& value, const std::string& field, const std::string& where,
                     std::vector<Finding>& out) {
  auto add = [&](const std::string& message) { out.push_back({"typography", where, field + ": " + message}); };
  if (value.find('"') != std::string::npos) add("a straight quote: use «ёлочки»");
  if (value.find('\'') != std::string::npos) add("a straight apostrophe: use ’");
  if (value.find(" - ") != std::string::npos || text::StartsWith(value, "- ") || value.find("--") != std::string::npos)
    add("a hyphen used as a dash: use —");
  if (value.find(" – ") != std::string::npos) add("an en dash between words: use —");
  if (value.find("  ") != std::string::npos) add("two spaces in a row");
  std::u32string word;
  // Runs at every non-letter, also with word empty, when both flags stay false. A hyphen ends the
  // word too, so «IT-отдел» is not mixed.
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

// Needs five shared first letters, or four when at most one letter of the shorter word is left
// over. «озеро» and «озера» share 4 of 5 and match; «москва» and «московский» share 4 of 6 and do
// not.
bool SharesStem(const std::string& a, const std::string& b) {
  auto wa = Fold(text::ToCodePoints(a)), wb = Fold(text::ToCodePoints(b));
  std::size_t shorter = std::min(wa.size(), wb.size());
  if (shorter < 4) return false;
  std::size_t p = CommonPrefix(wa, wb);
  return p >= 5 || (p >= 4 && p + 1 >= shorter);
}

// Turns options into shapes and tries word count first, then digits, script, quotes and
// preposition. Only the first property with an odd one out is reported.
std::optional<OddOption> FindOddOption(const std::vector<std::string>& options) {
  std::vector<Shape> shapes;
  for (auto& o : options) shapes.push_back(ShapeOf(o));
  auto pick = [&](auto member) {
    using V = std::decay_t<decltype(shapes[0].*member)>;
    std::vector<V> values;
    for (auto& s : shapes) values.push_back(s.*member);
    return std::make_pair(OddIndex(values), values);
  };
  // Only option i differs, so its neighbour holds the common value; the modulo wraps the last
  // option to the first. Word counts 1, 1, 2 give i = 2, neighbour 0, and "2 words, the others 1".
  if (auto [i, values] = pick(&Shape::words); i)
    return OddOption{*i, WordsLabel(values[*i]) + ", the others " + std::to_string(values[(*i + 1) % values.size()])};
  for (auto member : {&Shape::digits, &Shape::script, &Shape::quotes, &Shape::preposition})
    if (auto [i, values] = pick(member); i)
      return OddOption{*i, values[*i] + ", the others " + values[(*i + 1) % values.size()]};
  return std::nullopt;
}

void CheckQuestionWording(vornix::Question& q, const std::string& where, std::vector<Finding>& out) {
  CheckTypography(q.text, "the text", where, out);
  CheckTypography(q.desc, "the explanation", where, out);
  std::vector<std::string> options;
  std::optional<std::size_t> rightIndex;
  for (auto& a : q.answers) {
    // Picture answers are skipped, so rightIndex is a position in options, not in q.answers.
    if (a->text.empty()) continue;
    CheckTypography(a->text, "the answer «" + a->text + "»", where, out);
    if (a->isRightAnswer && !rightIndex) rightIndex = options.size();
    options.push_back(a->text);
  }
  if (q.desc.empty() && q.img2.empty() && q.wiki.empty())
    out.push_back({"explanation", where, "no explanation: write what the player learns in desc"});
  if (q.difficult < 1 || q.difficult > 3)
    out.push_back({"difficulty", where, "difficulty " + std::to_string(q.difficult) + ": use 1 (easy), 2 or 3 (hard)"});
  // The remaining checks index options by the right answer, so a question without a right answer
  // in text ends here.
  if (!rightIndex) return;

  // A right-answer word that every option shares (Сила тяжести, Сила трения...) tells nothing.
  std::vector<std::vector<std::u32string>> optionWords;
  for (auto& o : options) optionWords.push_back(Words(o));
  // Whole folded words are compared, not stems, so another case ending in one option makes the
  // word count as not shared.
  auto inEveryOption = [&](const std::u32string& w) {
    return std::all_of(optionWords.begin(), optionWords.end(),
                       [&](auto& ws) { return std::find(ws.begin(), ws.end(), w) != ws.end(); });
  };
  bool named = false;
  for (auto& aw : optionWords[*rightIndex]) {
    if (named || aw.size() < 4 || inEveryOption(aw)) continue;
    for (auto& qw : Words(q.text)) {
      // «Эйфелеву» in the text and the answer «Эйфель» share «эйфел», five letters, which is
      // enough.
      if (qw.size() >= 4 && SharesStem(Utf8(qw), Utf8(aw))) {
        out.push_back({"names-answer", where,
                       "the text gives the answer «" + options[*rightIndex] + "» away: «" + Utf8(qw) + "» and «" +
                           Utf8(aw) + "» share a stem"});
        named = true;
        break;
      }
    }
  }

  if (auto odd = FindOddOption(options)) {
    bool right = odd->index == *rightIndex;
    // The trailing true sets warning, so this finding fails the check only when strict.
    out.push_back({"odd-option", where,
                   std::string(right ? "the right answer" : "the option") + " «" + options[odd->index] +
                       "» stands out: " + odd->how,
                   true});
  }
}

void CheckLetterBoardWording(const vornix::Question& q, const std::string& where, std::vector<Finding>& out) {
  // The folded text has no capitals and no ё, so the pointers must be written that way. Several
  // are cut before the ending: «из перечисленн» finds both «из перечисленных» and «из
  // перечисленного».
  auto lower = Utf8(Fold(text::ToCodePoints(q.text)));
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
  for (auto& t : Tokens(right->text)) {
    // Whole tokens are compared: «Война и мир» is caught by «и», while the «на» in
    // «Ростов-на-Дону» is not seen.
    if (FunctionWords().count(Fold(t))) {
      out.push_back({"letters", where,
                     "the answer «" + right->text + "» is a phrase: on the board it needs one exact name or term"});
      break;
    }
  }
}

namespace {

bool IsAdjective(const std::u32string& w) {
  static const std::array<std::u32string_view, 18> endings = {U"ый", U"ий", U"ой", U"ая", U"яя", U"ое", U"ее", U"ые", U"ие",
                                                              U"ого", U"его", U"ому", U"ему", U"ую", U"юю", U"ых", U"их", U"ым"};
  return std::any_of(endings.begin(), endings.end(), [&](auto e) {
    return w.size() > e.size() && w.compare(w.size() - e.size(), e.size(), e) == 0;
  });
}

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
  // «туркмения» (9) and «туркменистан» (12) share 8 letters: 8 + 1 reaches 9, and 12 is at least 8
  // + 3 and at most 9 + 4, so they pass. The minimum of three further letters keeps plain
  // inflections such as «карандаш» and «карандаши» out.
  if (p < 6 || p + 1 < shortWord.size() || longWord.size() < p + 3 || longWord.size() > shortWord.size() + 4) return false;
  if (longWord.find(U'-', p > 0 ? p - 1 : 0) != std::u32string::npos) return false;
  // «апельсин» and «апельсиновый» meet the length limits, but only one is an adjective, so they
  // stay apart.
  return IsAdjective(shortWord) == IsAdjective(longWord);
}

// «Андерсен» / «Ханс Кристиан Андерсен»: a surname alone and the full name.
bool SurnameAndFullName(const std::vector<std::u32string>& shortTokens, const std::vector<std::u32string>& longTokens) {
  // The surname must come last in a full name of two or three tokens. Tokens must arrive unfolded,
  // or Capitalized would refuse them all.
  if (shortTokens.size() != 1 || longTokens.size() < 2 || longTokens.size() > 3) return false;
  if (!Capitalized(shortTokens[0]) || !std::all_of(longTokens.begin(), longTokens.end(), Capitalized)) return false;
  return Fold(shortTokens[0]) == Fold(longTokens.back());
}

// A question that asks for a person: «Кто…», «Чей…». Elsewhere a surname may name a unit (Кулон).
bool AsksForPerson(const vornix::Question& q) {
  auto words = Words(q.text);
  // «чье» is spelled with е because Words folds ё away. Only the first word of the question is
  // looked at.
  static const std::set<std::u32string> starts = {U"кто", U"кого", U"кому", U"кем", U"чей", U"чья", U"чье", U"чьи", U"чьим", U"чьей"};
  return !words.empty() && starts.count(words[0]);
}

}  // namespace

void CheckAnswerForms(const std::vector<std::shared_ptr<vornix::Question>>& questions,
                      const std::function<std::string(const vornix::Question&)>& where, std::vector<Finding>& out) {
  // tokens keep their case for the name test, while folded serves the spelling test. The question
  // pointer is borrowed from questions, which outlives this list.
  struct Answer {
    std::string text;
    std::vector<std::u32string> tokens;
    std::u32string folded;
    const vornix::Question* question;
  };
  std::vector<Answer> answers;
  std::set<std::u32string> seen;
  for (auto& q : questions) {
    auto right = q->RightAnswer();
    if (!right || right->text.empty()) continue;
    auto folded = Fold(text::ToCodePoints(right->text));
    // Answers equal but for case and ё are kept once, so the pairs below differ in more than that;
    // the first question stands for the later ones, tags included.
    if (!seen.insert(folded).second) continue;
    answers.push_back({right->text, Tokens(right->text), folded, q.get()});
  }
  for (std::size_t i = 0; i < answers.size(); i++) {
    // Each pair is compared once, and the later question is reported against the earlier one. The
    // work grows with the square of the distinct answers: 1000 make 499,500 pairs.
    for (std::size_t j = i + 1; j < answers.size(); j++) {
      auto& a = answers[i];
      auto& b = answers[j];
      bool variants = a.tokens.size() == 1 && b.tokens.size() == 1 && SpellingVariants(a.folded, b.folded);
      // A surname alone may also name a city, a unit or a thing (Вашингтон, Кулон): only people,
      // within one field.
      bool sameField = std::any_of(a.question->list_tags.begin(), a.question->list_tags.end(), [&](auto& t) {
        return std::find(b.question->list_tags.begin(), b.question->list_tags.end(), t) != b.question->list_tags.end();
      });
      // Tried both ways round, since either the surname or the full name may come first in the
      // set.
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
