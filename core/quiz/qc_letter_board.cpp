/*
 * Builds a row of letter buttons from a word and serves both as the answer's slots and as the pool
 * of letters. SetWord replaces the old buttons and gives each new one its letter and state; clicks
 * come out as OnLetterClick. On a slot board, selectorIndex names the slot that takes the next
 * letter, and the selection frame marks it. CheckIsWordComplete compares the slots with their
 * original letters and raises the event for a right or a wrong word.
 */
#include "core/quiz/qc_letter_board.h"

#include <algorithm>

#include "host/base/text.h"

namespace vornix::quiz {

// Characters found here act as separators: they are filled from the start, stay hidden and are
// skipped by the selection.
bool QC_LetterBoard::isAllowed(char16_t c) { return AllowedChars.find(c) != std::u16string_view::npos; }

void QC_LetterBoard::Awake() {
  Component::Awake();
  if (auto* frame = conture.get(); frame && !conturePos) conturePos = std::make_unique<BoxPosition>(frame->Owner());
}

void QC_LetterBoard::Update() {
  Component::Update();
  // Drives the frame's movement that SetSelect starts.
  if (conturePos) conturePos->Tick();
}

QC_LetterBoardButton* QC_LetterBoard::ButtonAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return buttons[static_cast<std::size_t>(index)].get();
}

void QC_LetterBoard::SetWord(const std::vector<std::string>& word, ELetterBoard_btnState state) {
  std::string joined;
  for (auto& part : word) joined += part;
  SetWord(joined, state);
}

void QC_LetterBoard::SetWord(const std::string& word, ELetterBoard_btnState state) {
  originalWord = word;
  isHiddetBoard = state == ELetterBoard_btnState::Hidden;
  // An empty word is recorded but leaves the present buttons alone; a caller that wants an empty
  // board must clear it itself.
  if (word.empty()) return;
  std::u16string worked = host::text::ToUtf16(host::text::ToUpper(host::text::Trim(word)));
  // Must come before the loop, since it destroys every child but the selection frame and would
  // take the new buttons too.
  Clear();
  buttons.clear();
  host::Ref<QC_LetterBoard> self(this);
  for (char16_t c : worked) {
    host::GameObject* o = host::Instantiate(buttonTemplate, Owner());
    auto* b = o ? o->GetComponent<QC_LetterBoardButton>() : nullptr;
    if (!b) continue;
    b->board = this;
    b->originalLetter = c;
    bool separator = isAllowed(c);
    // A separator holds its value at once, while a letter starts without one even when its button
    // is open.
    b->value = separator ? std::optional<char16_t>(c) : std::nullopt;
    if (!b->label) b->label = o->GetComponentInChildren<host::Text>(true);
    if (auto* text = b->label.get()) text->SetText(host::text::ToUtf8(c));
    b->State(separator ? ELetterBoard_btnState::Hidden : state);
    buttons.emplace_back(b);
    if (!b->btn) b->btn = o->GetComponent<host::Button>();
    if (auto* button = b->btn.get()) {
      host::Ref<QC_LetterBoardButton> ref(b);
      button->onClick += [self, ref, c] {
        // Hidden buttons raise nothing, which keeps used pool letters and separators out of play.
        if (self && ref && ref->State() != ELetterBoard_btnState::Hidden) self->OnLetterClick(ref.get(), c);
      };
    }
  }
  // The selection frame draws over the new buttons.
  if (auto* frame = conture.get()) frame->Owner()->SetSiblingIndex(static_cast<int>(Owner()->Children().size()) - 1);
}

void QC_LetterBoard::Clear() {
  HideSelect();
  // The selection frame may sit among the letter buttons and is reused for the next word, so it
  // must survive.
  host::GameObject* keep = conture ? conture->Owner() : nullptr;
  for (host::GameObject* child : Owner()->Children()) {
    if (child == keep) continue;
    // Destroy takes effect at the frame's end: meanwhile the old buttons take no place in the layout.
    child->SetActive(false);
    host::Destroy(child);
  }
}

void QC_LetterBoard::HideSelect() {
  if (auto* frame = conture.get()) frame->Owner()->SetActive(false);
}

void QC_LetterBoard::SetSelect(int index) {
  if (index < 0 || index > Count()) return;
  // One past the last slot is accepted and means no selection: the frame is hidden and
  // selectorIndex keeps its value.
  if (index == Count()) {
    HideSelect();
    return;
  }
  QC_LetterBoardButton* b = ButtonAt(index);
  if (!b || !b->btn) {
    HideSelect();
    return;
  }
  if (auto* frame = conture.get()) {
    host::Vector3 p = b->Transform().localPosition;
    frame->Transform().localPosition = {p.x, p.y, 0};
    frame->Owner()->SetActive(true);
    if (conturePos) conturePos->MoveInTime(frame->Transform().localPosition, 100, nullptr);
  }
  selectorIndex = index;
}

void QC_LetterBoard::SetSelect(QC_LetterBoardButton* btn) {
  for (int i = 0; i < Count(); ++i)
    if (ButtonAt(i) == btn) {
      SetSelect(i);
      return;
    }
}

void QC_LetterBoard::SelectNext() {
  int n = Count();
  if (n == 0) return;
  int index = selectorIndex;
  for (int step = 0; step < n; ++step) {
    // Wraps past the end: in a board of three whose middle is a separator, 0 leads to 2 and 2
    // leads back to 0. The step limit ends the search when there are only separators. Filled slots
    // are not skipped.
    index = index + 1 >= n ? 0 : index + 1;
    if (auto* b = ButtonAt(index); b && !isAllowed(b->originalLetter)) {
      SetSelect(index);
      return;
    }
  }
}

void QC_LetterBoard::SetFocusedButtonLetter(char16_t c, QC_LetterBoardButton* releaseButton) {
  QC_LetterBoardButton* focused = ButtonAt(selectorIndex);
  if (!focused) return;
  // The slot's former letter is released before SetLetter hands it the new pool button; the other
  // way round, the new button would be the one released.
  focused->ReleaseDiscoveredButton();
  focused->SetLetter(c, releaseButton);
}

bool QC_LetterBoard::OpenLetter(char16_t c) {
  // Opens one button per call, so a letter that occurs twice needs two calls.
  for (auto& ref : buttons) {
    QC_LetterBoardButton* b = ref.get();
    if (!b || b->originalLetter != c || b->isOpen()) continue;
    b->State(ELetterBoard_btnState::Open);
    CheckIsWordComplete();
    return true;
  }
  return false;
}

void QC_LetterBoard::OpenFocusedLetter() {
  if (QC_LetterBoardButton* b = ButtonAt(selectorIndex)) {
    b->State(ELetterBoard_btnState::Open);
    CheckIsWordComplete();
  }
}

std::optional<char16_t> QC_LetterBoard::GetFocusedLetter() const {
  QC_LetterBoardButton* b = ButtonAt(selectorIndex);
  return b ? std::optional<char16_t>(b->originalLetter) : std::nullopt;
}

void QC_LetterBoard::CheckIsWordComplete() {
  // For a three-letter word, three open slots with the right letters are complete, three with a
  // wrong one are only filled, and an empty slot makes both false, so no event is raised.
  bool complete = true, filled = true;
  std::u16string letters;
  for (auto& ref : buttons) {
    QC_LetterBoardButton* b = ref.get();
    if (!b) continue;
    bool separator = isAllowed(b->originalLetter);
    // A closed slot keeps its old letter but shows none: it does not count as holding it.
    if (!separator && !(b->isOpen() && b->value == b->originalLetter)) complete = false;
    if (!separator && !b->isOpen()) filled = false;
    // Separators add their own character, so a wrong word is reported with its spaces or hyphens
    // in place.
    if (b->value) letters += *b->value;
  }
  if (complete) {
    // Passes the word as SetWord received it, before trimming and capitals.
    OnWordComplete(originalWord);
  } else if (filled) {
    OnMistakeWorkApply(host::text::ToUtf8(letters));
  }
}

}  // namespace vornix::quiz
