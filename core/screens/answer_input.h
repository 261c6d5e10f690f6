// SPDX-License-Identifier: MIT
#pragma once
// The answer input: for each round it shows the frame of the game's input variant filled with
// the question, and turns clicks (and keys) into events for the game screen. Variant 0: up to
// four picture buttons; 1: the answer spelled on a letter board; 2: up to four text buttons
// under an optional picture and text. It never talks to the game itself.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/image_pack.h"
#include "core/content/question.h"
#include "core/game/input_kind.h"
#include "core/screens/answer_mark.h"
#include "core/screens/letter_board.h"
#include "core/ui/frame.h"
#include "core/ui/game_manager.h"
#include "host/base/event.h"
#include "host/scene/controls.h"

namespace vornix::screens {

class AnswerInput : public host::Component, public ManagerLoadedListener {
 public:
  using Buttons = std::vector<host::Ref<host::Button>>;

  // An answer button was clicked while not paused.
  host::Event<bool, std::shared_ptr<QuestionAnswer>> OnAnswer;
  // Right after OnAnswer, for the same click: the button and all buttons of its variant.
  host::Event<bool, host::Button*, const Buttons&, std::shared_ptr<QuestionAnswer>> OnAnswerButtonClick;
  // The slots hold the right word: true, the right answer's text, the right answer.
  host::Event<bool, const std::string&, std::shared_ptr<QuestionAnswer>> OnWordComplete;
  // Every slot is filled but the word is wrong: false, the letters in the slots.
  host::Event<bool, const std::string&> OnWrongWord;
  // The end of each round's set-up: the frame, its answer buttons (variant 1: the pool's), the variant.
  host::Event<Frame*, const std::vector<host::Button*>&, game::InputKind> OnQuestionFrameConfigured;

  host::Ref<Frame> picturesFrame;
  host::Ref<host::Text> picturesQuestion;
  Buttons pictureButtons;
  host::Ref<Frame> lettersFrame;
  host::Ref<host::Text> lettersQuestion;
  host::Ref<LetterBoard> slotBoard;
  host::Ref<LetterBoard> poolBoard;
  host::Ref<host::Image> lettersPicture;
  // Right or wrong for the spelled word, beside the slots; may be absent.
  host::Ref<AnswerMark> wordMark;
  host::Ref<Frame> textsFrame;
  Buttons textButtons;
  host::Ref<host::Image> textsPicture;
  host::Ref<host::Text> textsQuestion;

  std::vector<host::Ref<Frame>> frames;
  game::InputKind kind = game::InputKind::Pictures;
  std::shared_ptr<Question> currentQuestion;
  std::shared_ptr<QuestionAnswer> rightAnswer;
  std::shared_ptr<ImagePack> imgPack;

  // While true, answer buttons and pool letters ignore clicks.
  bool PAUSE() const { return pause_; }
  void PAUSE(bool value) { pause_ = value; }
  Frame* currentFrame() const;
  // The answer buttons of the current variant (0 and 2).
  const Buttons& CurrentButtons() const { return kind == game::InputKind::Text ? textButtons : pictureButtons; }

  // The Russian alphabet in capitals, ё included.
  static constexpr std::u16string_view ABC = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  static std::vector<std::string> AlphabetLetters();

  void ManagerLoaded(GameManager*) override {}
  void Awake() override;

  // Sets up the input for one round; variant 0, 1 or 2.
  void StartRound(game::InputKind input, std::shared_ptr<Question> question);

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
  void SetVariantFrame(game::InputKind input);
  void SetQuestion(std::shared_ptr<Question> question);
  void AnswerButtonClick(host::Button* button);
  void FocusFirstSlot();

 private:
  void SetUpPictures();
  void SetUpLetters();
  void SetUpTexts();
  void PoolLetterClick(LetterButton* button, char16_t letter);
  void SlotClick(LetterButton* slot);
  std::shared_ptr<host::Sprite> Picture(const std::string& key);
  bool pause_ = false;
};

}  // namespace vornix::screens
