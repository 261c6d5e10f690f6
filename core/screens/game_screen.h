// SPDX-License-Identifier: MIT
#pragma once
// The screen on which a quiz game is played: the view of a game session. It follows the
// session's events (each round's question into the answer input, the timer ring, the marks and
// sounds of an answer, the explanation card, the answer frame sliding out and in between rounds)
// and hands the session the player's input (answers, a word spelled, an explanation held). The
// rules, the pacing and the other players are the session's.
#include <functional>
#include <memory>
#include <string>

#include "core/content/image_pack.h"
#include "core/game/game_session.h"
#include "core/screens/answer_input.h"
#include "core/screens/explanation_card.h"
#include "core/screens/find_game_modal.h"
#include "core/screens/timer_ring.h"
#include "core/ui/game_manager_ref.h"
#include "core/ui/screen.h"
#include "host/scene/audio.h"

namespace vornix::screens {

class GameScreen : public Screen {
 public:
  // The scene's name for this screen object.
  static constexpr const char* kObjectName = "Screen_Game";

  // The game played here; the session on the same object when not set.
  host::Ref<game::GameSession> session;
  host::Ref<TimerRing> timer;
  // Shown while a race looks for an opponent; its cancel leaves the search.
  host::Ref<FindGameModal> findGame;
  std::shared_ptr<host::AudioClip> rightSound;
  std::shared_ptr<host::AudioClip> wrongSound;
  // Part of the configuration; this class does not play them.
  std::shared_ptr<host::AudioClip> gameCompleteSound;
  std::shared_ptr<host::AudioClip> gameFailSound;
  // Plays a sound effect over whatever plays; set by the scene.
  std::function<void(const std::shared_ptr<host::AudioClip>&)> playSound;
  // The answer input on the same object.
  host::Ref<AnswerInput> answerInput;
  // After a wrong answer button, also mark the right one.
  bool showRightAnswerAfterMistake = false;
  GameManagerRef manager;
  // The explanation's pictures.
  std::shared_ptr<ImagePack> imagePack;

  // The explanation card after a round, and its switch (on by default). Off, the rounds are
  // paced as they always were and no card shows.
  host::Ref<ExplanationCard> explanationCard;
  bool showExplanation = true;
  void SetShowExplanation(bool on) { showExplanation = on; }

  // A race: the find-game frame, then a quick game.
  void FindRace();
  // The find-game frame goes and the race's room is left.
  void CancelFindGame();
  // A game at once: text answers of the first category, shown.
  void QuickStartForDevelopers();

  void Awake() override;
  // Hands the session the local player's profile and its services.
  void ManagerLoaded(GameManager* manager) override;
  void Update() override;
  // The back key has no effect on this screen.
  void OnBackButtonClick() override {}

 private:
  game::GameSession* Session() const { return session.get(); }
  void Follow(game::GameSession& game);
  void AnswerGiven(std::shared_ptr<QuestionAnswer> answer);
  void AnswerButtonClicked(bool isCorrectAnswer, host::Button* btn, const AnswerInput::Buttons& allBtns,
                           std::shared_ptr<QuestionAnswer> answer);
  void WordSpelled(std::shared_ptr<QuestionAnswer> answer);
  void WrongWordSpelled();
  void RoundStarted(std::shared_ptr<Question> question);
  void RoundEnded(game::AnswerResult answerResult);
  void Paced(game::PacingStep step);
  // Shows the card for the round just over; it waits for its "Дальше" after a mistake alone.
  void PresentExplanation(game::AnswerResult answerResult, bool alone);
  void PlayClip(const std::shared_ptr<host::AudioClip>& clip) const;
  // The animation and the mark of a right or wrong answer on a button.
  static void MarkButton(host::Button* button, bool correct);
  void MarkWord(bool correct);
  void PauseInput(bool paused);
};

}  // namespace vornix::screens
