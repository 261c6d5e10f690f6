#pragma once
// The way from the main page to a game: the category list, the choice of input where a
// category offers several, the level list, and the game screen.
#include <memory>

#include "app/components/input_choice.h"
#include "core/quiz/qc_taxonomy_levels_list.h"
#include "core/quiz/qc_taxonomy_list.h"
#include "core/quiz/qs_screen_quiz_game_v1.h"
#include "core/services/i_manager_loaded.h"
#include "core/ui/game_manager_ref.h"

namespace brainory {

class GameFlow : public host::Component, public vornix::IManagerLoaded {
 public:
  host::Ref<vornix::quiz::QC_TaxonomyList> categories;
  host::Ref<QC_InputChoice> inputChoice;
  host::Ref<vornix::quiz::QC_TaxonomyLevelsList> levels;
  host::Ref<vornix::quiz::QS_Screen_QuizGame_v1> game;
  vornix::GameManagerRef manager;

  std::shared_ptr<vornix::TaxonomyItem> category;
  AnswerInput input = AnswerInput::Text;

  void ManagerLoaded(vornix::IGameManager* m) override;

  void OpenCategories();
  // The level list straight away when the category has one input, else the choice of input.
  void SelectCategory(std::shared_ptr<vornix::TaxonomyItem> chosen);
  void SelectInput(AnswerInput chosen);
  void SelectLevel(std::shared_ptr<vornix::TaxonomyItem> chosen, int levelIndex);
  // From the game-over frame back to the level list.
  void BackToLevels();

 private:
  void Push(const char* screenName);
};

}  // namespace brainory
