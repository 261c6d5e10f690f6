#include "app/scene/sample_screens.h"

#include <algorithm>

#include "app/scene/names.h"
#include "core/ui/q_navigator.h"
#include "core/game/q_open_level.h"
#include "host/base/log.h"

namespace brainory {

namespace {

// The first category that offers several inputs, or the first one.
std::shared_ptr<vornix::TaxonomyItem> ACategory(GameScene& g, bool severalInputs) {
  auto& store = *g.manager->globalStore;
  for (auto& item : store.taxonomy->items)
    if (item && (InputsOf(*item).size() > 1) == severalInputs) return item;
  return store.taxonomy->items.empty() ? nullptr : store.taxonomy->items.front();
}

// Four levels won in the category, in memory only: nothing is saved by a sample.
void SampleProgress(GameScene& g, const vornix::TaxonomyItem& category) {
  auto& levels = g.manager->globalStore->userData->m_levels;
  int stars[] = {3, 2, 3, 1};
  for (int i = 0; i < 4; ++i) {
    auto r = std::make_shared<vornix::game::QOpenLevel>();
    r->index = i;
    r->stars = stars[i];
    r->taxonomy_id = category.id;
    r->dt_open = host::DateTime::Now();
    levels.push_back(r);
  }
}

void ToLevels(GameScene& g, AnswerInput input) {
  auto category = ACategory(g, false);
  if (!category) return;
  SampleProgress(g, *category);
  g.flow->category = category;
  g.flow->SelectInput(input);
}

}  // namespace

const std::vector<SampleScreen>& SampleScreens() {
  static const std::vector<SampleScreen> samples = {
      {"loading", "the loading page while a first start unpacks the pictures"},
      {"loading-error", "the loading page after the category pack failed to load"},
      {"main", "the main page"},
      {"categories", "the category list, first page"},
      {"categories-2", "the category list, second page"},
      {"input", "the choice of input of a category that offers several"},
      {"levels", "a level list with stars and locked levels"},
      {"game", "the game screen with a round well under way"},
      {"gameover-won", "the game-over frame of a won level"},
      {"gameover-lost", "the game-over frame of a lost level"},
      {"settings", "the settings"},
      {"about", "about the game: its version and the credits of its pictures"},
  };
  return samples;
}

void PrepareSample(GameScene& g, const std::string& name) {
  if (name == "loading") g.manager->DevHoldLoadingAtStep = 4;
}

bool ApplySample(GameScene& g, const std::string& name) {
  if (name == "loading" || name == "loading-error") return false;
  if (name == "categories" || name == "categories-2") {
    g.flow->OpenCategories();
  } else if (name == "input") {
    g.flow->SelectCategory(ACategory(g, true));
  } else if (name == "levels") {
    ToLevels(g, AnswerInput::Text);
  } else if (name == "game" || name == "gameover-won" || name == "gameover-lost") {
    ToLevels(g, AnswerInput::Pictures);
    g.flow->SelectLevel(g.flow->category, 4);
  } else if (name == "settings") {
    g.manager->Navigator()->PushScreen(names::kSettings, true);
  } else if (name == "about") {
    g.manager->Navigator()->PushScreen(names::kAbout, true);
  } else if (name != "main") {
    host::Log::Error("No sample screen \"" + name + "\"");
  }
  return true;
}

void FinishSample(GameScene& g, const std::string& name) {
  if (name == "categories-2") g.categoryPager->NextPage();
  auto* game = g.game.get();
  if ((name == "game" || name.rfind("gameover", 0) == 0) && game && game->game && game->option_taxonomy) {
    // Seven tenths of the round's time gone: the disc is turning red.
    game->game->RoundDuration(host::TimeSpan::FromSeconds(0.7 * game->option_taxonomy->time));
  }
  if (name == "gameover-won") game->FinishExample(true);
  if (name == "gameover-lost") game->FinishExample(false);
}

}  // namespace brainory
