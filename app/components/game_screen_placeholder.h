#pragma once
// "Screen_Game" until the real game screen arrives: it sets up a real game of the chosen
// category, level and input, so the header and the timer circle follow a running round, and
// it can end the game with an example result to show the game-over frame. Nothing is saved.
#include <memory>
#include <string>

#include "core/content/q_questions_pack.h"
#include "core/content/q_taxonomy_pack.h"
#include "core/game/q_level_open_system.h"
#include "core/game/quiz_game.h"
#include "core/quiz/frame_game_over.h"
#include "core/quiz/i_quiz_game_screen.h"
#include "core/quiz/qc_timer_circle.h"
#include "core/ui/q_screen.h"

namespace brainory {

class QS_GameScreenPlaceholder : public vornix::QScreen, public vornix::quiz::IQuizGameScreen {
 public:
  host::Ref<vornix::quiz::QC_TimerCircle> timer;
  host::Ref<vornix::quiz::FrameGameOver> gameOver;
  host::Ref<host::Text> info;

  std::shared_ptr<vornix::TaxonomyItem> option_taxonomy;
  int option_levelIndex = 0;
  int option_variant = 2;
  std::shared_ptr<vornix::game::QuizGame> game;

  std::shared_ptr<vornix::QQuestionsPack> questionsPack;
  std::shared_ptr<vornix::QTaxonomyPack> taxonomyPack;
  std::shared_ptr<vornix::game::QLevelOpenSystem> levelOpenSystem;

  void ManagerLoaded(vornix::IGameManager* manager) override;
  void Update() override;

  void InitGame_TaxonomyAndLevelIndex(std::shared_ptr<vornix::TaxonomyItem> taxonomy, int levelIndex);
  void SetOptionVariant(int variant) { option_variant = variant; }
  void InitGame();
  void StartGame();
  // Ends the game with an example result, won or lost, and shows the game-over frame.
  void FinishExample(bool won);

  std::shared_ptr<vornix::game::BrainoryGameSave_v1> GetGameSaveItem() override { return result_; }
  std::vector<std::shared_ptr<vornix::quiz::RemotePlayer>> AllPlayers2() override { return {}; }
  std::shared_ptr<host::IUserProfile> m_MyUserProfile() override;
  void NextLevel() override;
  void RestartGame() override;

  static std::string InputName(int variant);

 private:
  void HideGameOver();
  std::shared_ptr<vornix::game::BrainoryGameSave_v1> result_;
};

}  // namespace brainory
