// SPDX-License-Identifier: MIT
#pragma once
// The way from the main page to a game: the category list, the choice of input where a
// category offers several, the level list, and the game screen.
#include <memory>

#include "app/components/input_choice.h"
#include "core/game/game_session.h"
#include "core/screens/category_list.h"
#include "core/screens/level_list.h"
#include "core/ui/game_manager.h"
#include "core/ui/game_manager_ref.h"

namespace brainory {

class GameFlow : public host::Component, public vornix::ManagerLoadedListener {
 public:
  host::Ref<vornix::screens::CategoryList> categories;
  host::Ref<InputChoice> inputChoice;
  host::Ref<vornix::screens::LevelList> levels;
  // The game the chosen level is played in.
  host::Ref<vornix::game::GameSession> game;
  vornix::GameManagerRef manager;

  std::shared_ptr<vornix::TaxonomyItem> category;
  InputKind input = InputKind::Text;

  void ManagerLoaded(vornix::GameManager* m) override;

  void OpenCategories();
  // The level list straight away when the category has one input, else the choice of input.
  void SelectCategory(std::shared_ptr<vornix::TaxonomyItem> chosen);
  void SelectInput(InputKind chosen);
  void SelectLevel(std::shared_ptr<vornix::TaxonomyItem> chosen, int levelIndex);
  // From the game-over frame back to the level list.
  void BackToLevels();

 private:
  void Push(const char* screenName);
};

}  // namespace brainory
