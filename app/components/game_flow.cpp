// SPDX-License-Identifier: MIT
#include "app/components/game_flow.h"

#include "app/scene/names.h"
#include "core/ui/screen_navigator.h"

namespace brainory {

// Carries the player's choices through the screens into a game session. The list events subscribed
// here call SelectCategory and SelectLevel, and SelectInput sits between them, called directly
// when a category has a single input. The category and input members hold the earlier choices
// until the later steps use them. Each step moves on through Push, which does nothing without a
// manager or navigator.
void GameFlow::ManagerLoaded(vornix::GameManager* m) {
  manager = m;
  if (auto* list = categories.get())
    Subscribe(list->OnItemSelect, [this](std::shared_ptr<vornix::TaxonomyItem> t) { SelectCategory(std::move(t)); });
  if (auto* list = levels.get())
    Subscribe(list->OnItemSelect, [this](std::shared_ptr<vornix::TaxonomyItem> t, int i) { SelectLevel(std::move(t), i); });
}

void GameFlow::Push(const char* screenName) {
  if (auto* m = manager.get())
    if (auto* nav = m->Navigator()) nav->PushScreen(screenName, true);
}

void GameFlow::OpenCategories() { Push(names::kCategories); }

void GameFlow::SelectCategory(std::shared_ptr<vornix::TaxonomyItem> chosen) {
  if (!chosen) return;
  category = std::move(chosen);
  auto inputs = InputsOf(*category);
  if (inputs.size() == 1) {
    SelectInput(inputs.front());
    return;
  }
  if (auto* choice = inputChoice.get()) choice->Show(category);
  Push(names::kInputChoice);
}

void GameFlow::SelectInput(InputKind chosen) {
  input = chosen;
  // The list is filled from the stored category, so SelectCategory has to have run before this.
  if (auto* list = levels.get()) list->FillList(category);
  Push(names::kLevels);
}

void GameFlow::SelectLevel(std::shared_ptr<vornix::TaxonomyItem> chosen, int levelIndex) {
  auto* session = game.get();
  if (!session || !chosen) return;
  // Shown first: the answer input times its set-up on the screen's own object.
  Push(names::kGame);
  // The input kind chosen two steps earlier is given to the session before InitGame and StartGame
  // run.
  session->SetInputKind(input);
  session->InitGame(std::move(chosen), levelIndex);
  session->StartGame();
}

void GameFlow::BackToLevels() {
  if (auto* m = manager.get()) m->GoBack();
}

}  // namespace brainory
