/*
 * Runs the answer input of a round. Awake wires the clicks once; G_Start then switches to the
 * variant's frame, stores the question and calls the matching init method, which fills the
 * controls and reports them through OnQuestionFrameConfigured. Choice buttons carry their answer
 * with them, so a click reads it back and raises the answer events. In the spelling variant a pool
 * letter moves into the selected slot, and the slot board's events report a right or wrong word.
 * Key presses go through the same click paths, so they obey the same pause flag.
 */
#include "core/quiz/qc_give_answer_mgr.h"

#include "core/content/tools.h"
#include "core/quiz/qc_give_answer__answer_btn.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/base/text.h"

namespace vornix::quiz {

namespace {

constexpr int kAnswerButtons = 4;
// The pool holds at least this many letters.
constexpr int kPoolSize = 14;

void SetShown(host::Component* c, bool shown) {
  if (c) c->Owner()->SetActive(shown);
}

void ClearMarks(const QC_GiveAnswerMgr::Buttons& buttons) {
  for (auto& ref : buttons)
    if (auto* b = ref.get())
      for (auto* mark : b->Owner()->GetComponentsInChildren<AnswerMark>(true)) mark->Clear();
}

}  // namespace

std::vector<std::string> QC_GiveAnswerMgr::ABC2() {
  std::vector<std::string> letters;
  for (char16_t c : ABC) letters.push_back(host::text::ToUtf8(c));
  return letters;
}

QFrame* QC_GiveAnswerMgr::currentFrame() const {
  if (m_variant < 0 || m_variant >= static_cast<int>(m_frames.size())) return nullptr;
  return m_frames[static_cast<std::size_t>(m_variant)].get();
}

void QC_GiveAnswerMgr::Awake() {
  Component::Awake();
  // The position in this list is the variant number: m_v1_frame is variant 0 and m_v3_frame is
  // variant 2. The keys of variantInitiators must keep to the same numbering.
  m_frames = {m_v1_frame, m_v2_frame, m_v3_frame};
  host::Ref<QC_GiveAnswerMgr> self(this);
  // Choice buttons are wired only here, so they must be in the lists before Awake. Letter buttons
  // are made anew for each word, which is why the boards' own events are used for them.
  for (Buttons* list : {&m_v1_imgbtns, &m_v3_btns})
    for (auto& ref : *list)
      if (auto* b = ref.get()) {
        host::Ref<host::Button> button(b);
        b->onClick += [self, button] {
          if (self && button) self->AnswerButtonClick(button.get());
        };
      }
  if (auto* pool = m_v2_board_answer.get())
    Subscribe(pool->OnLetterClick, [this](QC_LetterBoardButton* b, char16_t c) { PoolLetterClick(b, c); });
  if (auto* slots = m_v2_board_question.get()) {
    // Subscribers get the answer's text as the question holds it, not the word from the board.
    Subscribe(slots->OnWordComplete, [this](const std::string&) {
      On_v2_WordComplete(true, m_rightAnswer ? m_rightAnswer->text : std::string(), m_rightAnswer);
    });
    Subscribe(slots->OnMistakeWorkApply, [this](const std::string& word) { On_v2_MistakeWordGived(false, word); });
    Subscribe(slots->OnLetterClick, [this](QC_LetterBoardButton* b, char16_t) { SlotClick(b); });
  }
  variantInitiators = {{2, &QC_GiveAnswerMgr::v3_init}, {1, &QC_GiveAnswerMgr::v2_init}, {0, &QC_GiveAnswerMgr::v1_init}};
}

void QC_GiveAnswerMgr::G_Start(int variant, std::shared_ptr<Question> question) {
  if (!imgPack) imgPack = DependencyService::GetInstance<QImgPack>();
  // Looked up before anything changes, so an unknown variant leaves the current frame and question
  // as they were.
  auto init = variantInitiators.find(variant);
  if (init == variantInitiators.end()) {
    host::Log::Error("QC_GiveAnswerMgr: no input variant " + std::to_string(variant));
    return;
  }
  SetVariantFrame(variant);
  SetQuestion(std::move(question));
  host::EventSystem::SetSelectedGameObject(nullptr);
  // The init methods read m_question without a test. With a null question the frame is shown but
  // not filled, and OnQuestionFrameConfigured is not raised.
  if (m_question) (this->*(init->second))();
}

void QC_GiveAnswerMgr::SetVariantFrame(int variant) {
  // The current frame is switched off too, so a round with the same variant still goes through a
  // full show.
  for (auto& f : m_frames)
    if (auto* frame = f.get()) frame->Owner()->SetActive(false);
  m_variant = variant;
  if (auto* frame = currentFrame()) {
    frame->Owner()->SetActive(true);
    frame->FrameShow();
  }
}

void QC_GiveAnswerMgr::SetQuestion(std::shared_ptr<Question> question) {
  m_question = std::move(question);
  // Kept beside the question so that the spelling variant and its word event use the same answer.
  m_rightAnswer = m_question ? m_question->RightAnswer() : nullptr;
}

std::shared_ptr<host::Sprite> QC_GiveAnswerMgr::Picture(const std::string& key) {
  if (key.empty() || !imgPack) return nullptr;
  return imgPack->GetByUrl(key);
}

host::Image* QC_GiveAnswerMgr::AnswerPicture(host::Button* button) {
  if (!button) return nullptr;
  const host::Graphic* background = button->TargetGraphic();
  // Inactive children are asked for as well, because v3_init may have switched the picture off in
  // an earlier round.
  for (auto* image : button->Owner()->GetComponentsInChildren<host::Image>(true)) {
    if (image == background || image->Owner() == button->Owner() || image->GetComponent<AnswerMark>()) continue;
    return image;
  }
  return nullptr;
}

void QC_GiveAnswerMgr::v1_init() {
  // Hiding all the buttons first means that only those given an answer come back: with three
  // answers the fourth stays hidden.
  for (auto& b : m_v1_imgbtns) SetShown(b.get(), false);
  ClearMarks(m_v1_imgbtns);
  if (auto* t = m_v1_text.get()) t->SetText(m_question->text);
  std::vector<host::Button*> shown;
  for (int i = 0; i < kAnswerButtons && i < static_cast<int>(m_question->answers.size()); ++i) {
    if (i >= static_cast<int>(m_v1_imgbtns.size())) break;
    host::Button* button = m_v1_imgbtns[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    auto& answer = m_question->answers[static_cast<std::size_t>(i)];
    if (auto sprite = Picture(answer->imgKey))
      if (auto* picture = AnswerPicture(button)) picture->sprite = sprite;
    SetShown(button, true);
    GiveAnswerMgr_Extensions::QAppendAnswer(button, answer, i);
  }
  // The event gets the whole list in order, with hidden buttons and null entries included, so
  // positions match btnIndex and a subscriber must test each pointer.
  for (auto& b : m_v1_imgbtns) shown.push_back(b.get());
  OnQuestionFrameConfigured(currentFrame(), shown, m_variant);
}

void QC_GiveAnswerMgr::v3_init() {
  for (auto& b : m_v3_btns) SetShown(b.get(), false);
  ClearMarks(m_v3_btns);
  for (int i = 0; i < kAnswerButtons && i < static_cast<int>(m_question->answers.size()); ++i) {
    if (i >= static_cast<int>(m_v3_btns.size())) break;
    host::Button* button = m_v3_btns[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    auto& answer = m_question->answers[static_cast<std::size_t>(i)];
    if (auto* text = button->Owner()->GetComponentInChildren<host::Text>(true)) text->SetText(answer->text);
    SetShown(button, true);
    GiveAnswerMgr_Extensions::QAppendAnswer(button, answer, i);
    if (auto* picture = AnswerPicture(button)) {
      auto sprite = Picture(answer->imgKey);
      if (sprite) picture->sprite = sprite;
      // An answer without a picture hides the image, so the picture of an earlier round does not
      // stay on the button.
      SetShown(picture, sprite != nullptr);
    }
  }
  if (auto* image = m_v3_image.get()) {
    if (m_question->img1.empty()) {
      SetShown(image, false);
    } else if (auto sprite = Picture(m_question->img1)) {
      image->sprite = sprite;
      SetShown(image, true);
    } else {
      host::Log::Error("v3_init: img not found bu key " + m_question->img1);
    }
  }
  if (auto* t = m_v3_text.get()) {
    // Texts of four characters or fewer are not shown here; "img", with three, is hidden.
    bool shown = host::text::Length(m_question->text) > 4;
    if (shown) t->SetText(m_question->text);
    SetShown(t, shown);
  }
  std::vector<host::Button*> buttons;
  for (auto& b : m_v3_btns) buttons.push_back(b.get());
  OnQuestionFrameConfigured(currentFrame(), buttons, m_variant);
}

void QC_GiveAnswerMgr::v2_init() {
  if (auto* t = m_v2_text.get()) {
    bool shown = !m_question->text.empty() && m_question->text != "img";
    if (shown) t->SetText(m_question->text);
    SetShown(t, shown);
  }
  if (auto* image = m_v2_image.get()) {
    SetShown(image, !m_question->img1.empty());
    if (auto sprite = Picture(m_question->img1)) image->sprite = sprite;
  }
  if (auto* mark = m_v2_mark.get()) mark->Clear();
  QC_LetterBoard* slots = m_v2_board_question.get();
  QC_LetterBoard* pool = m_v2_board_answer.get();
  if (!slots || !pool) return;
  if (!m_rightAnswer || m_rightAnswer->text.empty()) {
    // Nothing to spell: the boards are emptied rather than left with the last word.
    host::Log::Error("QC_GiveAnswerMgr: question " + std::to_string(m_question->id) + " has no right answer to spell");
    // Done by hand because SetWord returns early on an empty word and would keep the old buttons.
    slots->Clear();
    slots->buttons.clear();
    pool->Clear();
    pool->buttons.clear();
    return;
  }
  slots->SetWord(m_rightAnswer->text, ELetterBoard_btnState::Close);
  slots->HideSelect();
  // The first slot is selected after a delay because SetSelect copies the slot's position, and the
  // slots have only just been created.
  Invoke([this] { LazyUpdate(); }, 0.1);

  std::vector<std::string> letters;
  // Spaces and hyphens get no pool letter; the pool offers only what the player has to place.
  for (char32_t cp : host::text::ToCodePoints(m_rightAnswer->text))
    if (host::text::IsLetter(cp)) letters.push_back(host::text::FromCodePoint(cp));
  // A three-letter answer gets 11 fillers to make 14; an answer of 14 letters or more gets none.
  int fillers = kPoolSize - static_cast<int>(letters.size());
  if (fillers > 0) {
    std::vector<std::string> alphabet = ABC2();
    // Two copies of the 33 letters give 66 entries to draw from, each letter being there twice.
    std::vector<std::string> twice = alphabet;
    twice.insert(twice.end(), alphabet.begin(), alphabet.end());
    for (auto& f : Tools::TakeRandomRange(twice, fillers)) letters.push_back(f);
  }
  pool->SetWord(Tools::Shuffle(letters), ELetterBoard_btnState::Open);
  std::vector<host::Button*> buttons;
  // Collected only after SetWord, which replaces the pool's buttons.
  for (auto& b : pool->buttons)
    if (b) buttons.push_back(b->btn.get());
  OnQuestionFrameConfigured(currentFrame(), buttons, m_variant);
}

void QC_GiveAnswerMgr::LazyUpdate() {
  if (auto* slots = m_v2_board_question.get()) slots->SetSelect(0);
}

void QC_GiveAnswerMgr::AnswerButtonClick(host::Button* button) {
  if (pause_) return;
  auto answer = GiveAnswerMgr_Extensions::QGetAnswerItem(button);
  if (!answer) return;
  // The pause is tested once, before both events, so a subscriber that pauses the input in the
  // first does not stop the second.
  OnGiveAnswer(answer->isRightAnswer, answer);
  OnAnswerButtonClick(answer->isRightAnswer, button, m_variant == 2 ? m_v3_btns : m_v1_imgbtns, answer);
}

void QC_GiveAnswerMgr::PoolLetterClick(QC_LetterBoardButton* button, char16_t letter) {
  if (pause_ || !button) return;
  QC_LetterBoard* slots = m_v2_board_question.get();
  if (!slots) return;
  if (auto* mark = m_v2_mark.get()) mark->Clear();
  // Tested again after the slot calls, so the letter is hidden only if its button still exists.
  // Hiding takes it out of play until its slot gives it back.
  host::Ref<QC_LetterBoardButton> used(button);
  slots->SetFocusedButtonLetter(letter, button);
  slots->SelectNext();
  if (used) used->State(ELetterBoard_btnState::Hidden);
}

void QC_GiveAnswerMgr::SlotClick(QC_LetterBoardButton* slot) {
  QC_LetterBoard* slots = m_v2_board_question.get();
  if (!slot || !slots) return;
  // A slot can be emptied during a pause too, but the mark then stays, so a verdict on show is not
  // wiped.
  if (auto* mark = m_v2_mark.get(); mark && !pause_) mark->Clear();
  slot->ReleaseDiscoveredButton();
  // Given back once: the pool letter may go into another slot, and must not come back from this one.
  slot->forRealeseButton = nullptr;
  slot->State(ELetterBoard_btnState::Close);
  slots->SetSelect(slot);
}

bool QC_GiveAnswerMgr::PressShownAnswer(int n) {
  // Variant 1 is refused because CurrentButtons would return the buttons of variant 0 for it.
  if (pause_ || m_variant == 1 || n < 0) return false;
  int shown = 0;
  for (auto& ref : CurrentButtons()) {
    host::Button* b = ref.get();
    if (!b || !b->Owner()->ActiveInHierarchy()) continue;
    // Only active buttons are counted: if the first is hidden and the next two are shown, n = 1
    // clicks the third.
    if (shown++ == n) {
      b->Click();
      return true;
    }
  }
  return false;
}

bool QC_GiveAnswerMgr::TypeLetter(char32_t letter) {
  QC_LetterBoard* pool = m_v2_board_answer.get();
  if (pause_ || m_variant != 1 || !pool) return false;
  // The board stores its letters in capitals, so the typed one is raised before comparing.
  char32_t upper = host::text::ToUpper(letter);
  for (auto& ref : pool->buttons) {
    QC_LetterBoardButton* b = ref.get();
    // Letters already used are not open, so typing the same letter again picks the next copy of
    // it.
    if (!b || !b->isOpen() || static_cast<char32_t>(b->originalLetter) != upper) continue;
    if (auto* button = b->btn.get()) button->Click();
    return true;
  }
  return false;
}

bool QC_GiveAnswerMgr::GiveBackLastLetter() {
  QC_LetterBoard* slots = m_v2_board_question.get();
  if (pause_ || m_variant != 1 || !slots) return false;
  // Searched from the right: with slots 0 and 2 filled and 1 empty, slot 2 is given back and
  // selected. Separators are hidden rather than open, so they are passed over.
  for (int i = slots->Count() - 1; i >= 0; --i) {
    QC_LetterBoardButton* slot = slots->ButtonAt(i);
    if (!slot || slot->State() != ELetterBoard_btnState::Open) continue;
    SlotClick(slot);
    return true;
  }
  return false;
}

}  // namespace vornix::quiz
