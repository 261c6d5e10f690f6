#pragma once
// The answer input: for each round it shows the frame of the game's input variant filled with
// the question, and turns clicks (and keys) into events for the game screen. Variant 0: up to
// four picture buttons; 1: the answer spelled on a letter board; 2: up to four text buttons
// under an optional picture and text. It never talks to the game itself.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/q_img_pack.h"
#include "core/content/question.h"
#include "core/quiz/answer_mark.h"
#include "core/quiz/qc_letter_board.h"
#include "core/services/i_manager_loaded.h"
#include "core/ui/q_frame.h"
#include "host/base/event.h"
#include "host/scene/controls.h"

namespace vornix::quiz {

class QC_GiveAnswerMgr : public host::Component, public IManagerLoaded {
 public:
  using Buttons = std::vector<host::Ref<host::Button>>;

  // An answer button was clicked while not paused.
  host::Event<bool, std::shared_ptr<QuestionAnswer>> OnGiveAnswer;
  // Right after OnGiveAnswer, for the same click: the button and all buttons of its variant.
  host::Event<bool, host::Button*, const Buttons&, std::shared_ptr<QuestionAnswer>> OnAnswerButtonClick;
  // The slots hold the right word: true, the right answer's text, the right answer.
  host::Event<bool, const std::string&, std::shared_ptr<QuestionAnswer>> On_v2_WordComplete;
  // Every slot is filled but the word is wrong: false, the letters in the slots.
  host::Event<bool, const std::string&> On_v2_MistakeWordGived;
  // The end of each round's set-up: the frame, its answer buttons (variant 1: the pool's), the variant.
  host::Event<QFrame*, const std::vector<host::Button*>&, int> OnQuestionFrameConfigured;

  host::Ref<QFrame> m_v1_frame;
  host::Ref<host::Text> m_v1_text;
  Buttons m_v1_imgbtns;
  host::Ref<QFrame> m_v2_frame;
  host::Ref<host::Text> m_v2_text;
  host::Ref<QC_LetterBoard> m_v2_board_question;
  host::Ref<QC_LetterBoard> m_v2_board_answer;
  host::Ref<host::Image> m_v2_image;
  // Right or wrong for the spelled word, beside the slots; may be absent.
  host::Ref<AnswerMark> m_v2_mark;
  host::Ref<QFrame> m_v3_frame;
  Buttons m_v3_btns;
  host::Ref<host::Image> m_v3_image;
  host::Ref<host::Text> m_v3_text;

  std::vector<host::Ref<QFrame>> m_frames;
  int m_variant = 0;
  std::shared_ptr<Question> m_question;
  std::shared_ptr<QuestionAnswer> m_rightAnswer;
  std::shared_ptr<QImgPack> imgPack;
  std::map<int, void (QC_GiveAnswerMgr::*)()> variantInitiators;

  // While true, answer buttons and pool letters ignore clicks.
  bool PAUSE() const { return pause_; }
  void PAUSE(bool value) { pause_ = value; }
  QFrame* currentFrame() const;
  // The answer buttons of the current variant (0 and 2).
  const Buttons& CurrentButtons() const { return m_variant == 2 ? m_v3_btns : m_v1_imgbtns; }

  // The Russian alphabet in capitals, ё included.
  static constexpr std::u16string_view ABC = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  static std::vector<std::string> ABC2();

  void ManagerLoaded(IGameManager*) override {}
  void Awake() override;

  // Sets up the input for one round; variant 0, 1 or 2.
  void G_Start(int variant, std::shared_ptr<Question> question);

  // Keys. The n-th shown answer button (from 0) is clicked.
  bool PressShownAnswer(int n);
  // The first open pool letter equal to the typed letter (any case; ё and е differ) is picked.
  bool TypeLetter(char32_t letter);
  // The last filled slot gives its letter back to the pool.
  bool GiveBackLastLetter();

  // The picture of an answer button: the first image under it that is neither its own
  // background nor a mark.
  static host::Image* AnswerPicture(host::Button* button);

 protected:
  void SetVariantFrame(int variant);
  void SetQuestion(std::shared_ptr<Question> question);
  void AnswerButtonClick(host::Button* button);
  void LazyUpdate();

 private:
  void v1_init();
  void v2_init();
  void v3_init();
  void PoolLetterClick(QC_LetterBoardButton* button, char16_t letter);
  void SlotClick(QC_LetterBoardButton* slot);
  std::shared_ptr<host::Sprite> Picture(const std::string& key);
  bool pause_ = false;
};

}  // namespace vornix::quiz
