/*
 * Runs a real QuizGame from a chosen taxonomy, level and variant, and can end it with a fixed
 * score. The options are stored first, InitGame builds the game from them, StartGame starts it,
 * and Update drives it frame by frame. FinishExample fills result_, which the game-over side reads
 * through GetGameSaveItem. NextLevel and RestartGame go through InitGame and StartGame again.
 */
#include "app/components/game_screen_placeholder.h"

#include "core/game/calc_quiz_score_strategy.h"
#include "core/game/questions_select_strategy_default.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"

namespace brainory {

using vornix::DependencyService;

void QS_GameScreenPlaceholder::ManagerLoaded(vornix::IGameManager* manager) {
  QScreen::ManagerLoaded(manager);
  questionsPack = DependencyService::GetInstance<vornix::QQuestionsPack>();
  taxonomyPack = DependencyService::GetInstance<vornix::QTaxonomyPack>();
  levelOpenSystem = DependencyService::GetInstance<vornix::game::QLevelOpenSystem>();
  if (!questionsPack || !taxonomyPack || !levelOpenSystem)
    host::Log::Error("Game > DependencyService > the packs or QLevelOpenSystem not Found!");
}

std::string QS_GameScreenPlaceholder::InputName(int variant) {
  switch (variant) {
    case 0: return "ответы картинками";
    case 1: return "слово из букв";
    default: return "ответы текстом";
  }
}

// The variant is not a parameter here: SetOptionVariant has to be called before, as InitGame reads
// option_variant when it selects the questions.
void QS_GameScreenPlaceholder::InitGame_TaxonomyAndLevelIndex(std::shared_ptr<vornix::TaxonomyItem> taxonomy,
                                                              int levelIndex) {
  option_levelIndex = levelIndex;
  option_taxonomy = std::move(taxonomy);
  InitGame();
}

void QS_GameScreenPlaceholder::InitGame() {
  // Without a pack or a taxonomy nothing is touched: an earlier game and its result stay.
  if (!questionsPack || !option_taxonomy) return;
  game = std::make_shared<vornix::game::QuizGame>(questionsPack);
  game->AutostartNextRoundAfterAnswerGived(false);
  if (auto* t = timer.get()) t->Set("0", 0);
  vornix::game::QuestionsSelectStrategyDefault selection;
  game->GameInit(option_taxonomy,
                 selection.GetQuestions(*questionsPack, *option_taxonomy, option_variant, option_levelIndex, 0));
  // Drops the previous game's result, so GetGameSaveItem returns null until this game is finished.
  result_ = nullptr;
  // The level index counts from zero, so index 0 is shown as "уровень 1".
  if (auto* t = info.get())
    t->SetText("«" + option_taxonomy->name + "»\nуровень " + std::to_string(option_levelIndex + 1) + ", " +
               InputName(option_variant));
  OnInitGame(game);
}

void QS_GameScreenPlaceholder::StartGame() {
  HideGameOver();
  // With an empty question selection the game is left unstarted, though the game-over frame has
  // still been told to hide.
  if (game && !game->questions().empty()) game->GameStart();
}

void QS_GameScreenPlaceholder::Update() {
  QScreen::Update();
  if (!game) return;
  // Ticked before the timer is read, so the circle shows this frame's progress. While the game is
  // paused the circle keeps its last value.
  game->OnUpdateTick();
  if (!game->PAUSE())
    if (auto* t = timer.get()) t->SetTimespanSecond(game->RoundDuration(), game->RoundProgressInTime());
}

void QS_GameScreenPlaceholder::FinishExample(bool won) {
  if (!game) return;
  game->GameOver(won ? vornix::game::EGameOverType::COMPLETE : vornix::game::EGameOverType::FAIL);
  auto save = game->GetGameSaveItem();
  int score = won ? 10400 : 2400;
  // The stars are derived from the score rather than set by hand, so the two agree. The result is
  // stored before the frame is shown, because the frame's data comes from this screen.
  result_ = std::make_shared<vornix::game::BrainoryGameSave_v1>(
      *save, score, option_levelIndex, vornix::game::CalcQuizScoreStrategy::StarsOfScore(score), option_variant, false,
      false);
  if (auto* frame = gameOver.get()) frame->ShowAni();
}

std::shared_ptr<host::IUserProfile> QS_GameScreenPlaceholder::m_MyUserProfile() {
  return m_manager ? m_manager->GetMyUserProfile() : nullptr;
}

void QS_GameScreenPlaceholder::NextLevel() {
  if (!levelOpenSystem || !taxonomyPack || !option_taxonomy) return;
  // The next level may belong to another taxonomy, hence the lookup by id. Both lookups come
  // before the options change, so when there is no next level the current choice stays whole.
  auto next = levelOpenSystem->NextLevel(*option_taxonomy, option_levelIndex, *taxonomyPack);
  if (!next) return;
  auto item = taxonomyPack->FindById(next->taxonomy_id);
  if (!item) return;
  option_taxonomy = item;
  option_levelIndex = next->index;
  InitGame();
  StartGame();
}

void QS_GameScreenPlaceholder::RestartGame() {
  // Needs a game set up earlier; the stored taxonomy, level and variant are used again, but the
  // questions are selected afresh.
  if (!game) return;
  InitGame();
  StartGame();
}

void QS_GameScreenPlaceholder::HideGameOver() {
  if (auto* frame = gameOver.get(); frame && frame->Owner()->ActiveSelf()) frame->HideAni();
}

}  // namespace brainory
