/*
 * Puts a running scene into a named state for display, working on the real flow, navigator and
 * user data. One name travels through three steps. PrepareSample sets what loading must find, so
 * it has to run before loading gets that far; ApplySample fills the in-memory data and navigates;
 * FinishSample changes objects on the screen that navigation opened, so it relies on ApplySample
 * having run with the same name. The names are plain strings compared in all three, so a new
 * sample needs its entry in the list and a matching branch.
 */
#include "app/scene/sample_screens.h"

#include <algorithm>

#include "app/feedback/feedback_frame.h"
#include "app/scene/names.h"
#include "app/stats/finished_game.h"
#include "core/ui/q_navigator.h"
#include "core/game/q_open_level.h"
#include "host/base/log.h"

namespace brainory {

namespace {

// The first category that offers several inputs, or the first one.
std::shared_ptr<vornix::TaxonomyItem> ACategory(GameScene& g, bool severalInputs) {
  // True looks for more than one input, false for one at most. If nothing matches, the front item
  // is returned whatever its inputs, and an empty list gives null, so callers have to expect null.
  auto& store = *g.manager->globalStore;
  for (auto& item : store.taxonomy->items)
    if (item && (InputsOf(*item).size() > 1) == severalInputs) return item;
  return store.taxonomy->items.empty() ? nullptr : store.taxonomy->items.front();
}

// Four levels won in the category, in memory only: nothing is saved by a sample.
void SampleProgress(GameScene& g, const vornix::TaxonomyItem& category) {
  // Records are appended to whatever the player already has, with indices 0 to 3, so the next
  // level to play has index 4. Calling this twice would leave two records per level.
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

// A player's first evenings: games in several categories, by every input and mode, in memory only.
void SampleHistory(GameScene& g) {
  using vornix::game::EGameOverType;
  auto& store = *g.manager->globalStore;
  constexpr auto R = vornix::game::EPlayerGiveAnswer::CORRECT_ANSWER;
  constexpr auto W = vornix::game::EPlayerGiveAnswer::INCORRECT;
  constexpr auto T = vornix::game::EPlayerGiveAnswer::TIMEOUT;
  constexpr auto N = vornix::game::EPlayerGiveAnswer::DID_NOT_ANSWER;
  struct Played {
    const char* category;
    std::vector<PlayedRound> rounds;
    EGameOverType result;
    AnswerInput input;
    GameMode mode;
  };
  // Builds 15 right answers and turns rounds 3, 7, 11 into wrong ones that took two seconds
  // longer. won(2, 6) gives 13 right answers at 6 s and wrong ones at 8 s in rounds 3 and 7. More
  // than three wrong would index past the end, since the fourth would be round 15.
  auto won = [&](int wrong, double seconds) {
    std::vector<PlayedRound> r(15, {R, seconds});
    for (int i = 0; i < wrong; ++i) r[static_cast<std::size_t>(3 + 4 * i)] = {W, seconds + 2};
    return r;
  };
  const std::vector<Played> games = {
      {"Столицы мира", won(0, 4), EGameOverType::COMPLETE, AnswerInput::Text, GameMode::Single},
      {"Столицы мира", won(2, 6), EGameOverType::COMPLETE, AnswerInput::Letters, GameMode::Single},
      {"Флаги стран", won(1, 3), EGameOverType::COMPLETE, AnswerInput::Pictures, GameMode::Single},
      {"Звери", {{R, 5}, {W, 7}, {R, 4}, {T, 20}, {W, 9}, {N, 0}}, EGameOverType::FAIL, AnswerInput::Pictures, GameMode::Single},
      {"Звери", won(1, 5), EGameOverType::COMPLETE, AnswerInput::Pictures, GameMode::Single},
      {"Космос", won(2, 8), EGameOverType::COMPLETE, AnswerInput::Text, GameMode::Single},
      {"История России", {{W, 9}, {R, 6}, {W, 8}, {T, 20}, {N, 0}}, EGameOverType::FAIL, AnswerInput::Text, GameMode::Single},
      {"Кино и мультфильмы", std::vector<PlayedRound>(6, {R, 3}), EGameOverType::COMPLETE, AnswerInput::Text, GameMode::Bots},
      {"Спорт", {{R, 4}, {W, 6}, {R, 3}, {R, 5}, {W, 4}, {R, 2}}, EGameOverType::COMPLETE, AnswerInput::Text, GameMode::Race},
  };
  auto& user = *store.userData;
  // Games are added in the order of the table. A category is found by its exact name, and a game
  // whose category the loaded pack lacks is skipped, so the history may be shorter than the table.
  for (auto& played : games) {
    std::shared_ptr<vornix::TaxonomyItem> category;
    for (auto& item : store.taxonomy->items)
      if (item && item->name == played.category) category = item;
    if (!category) continue;
    auto game = FinishedGame(category, played.rounds, played.result, static_cast<int>(played.input), played.mode, 0,
                             store.questionsBase->QuestionsByTax(*category));
    // The total is kept apart from the list of games, so both have to grow together or the stats
    // would disagree.
    user.Score += game->Score;
    user.games.push_back(game);
  }
}

// The records go in before SelectInput, which leads to the level list, so the list finds its
// stars. The category is set first too, because SelectInput is given only the input. Without a
// category nothing is changed.
void ToLevels(GameScene& g, AnswerInput input) {
  auto category = ACategory(g, false);
  if (!category) return;
  SampleProgress(g, *category);
  g.flow->category = category;
  g.flow->SelectInput(input);
}

}  // namespace

const std::vector<SampleScreen>& SampleScreens() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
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
      {"settings-reset", "the settings asking whether to reset the progress"},
      {"feedback", "the feedback frame over the settings, a message typed and its send failed"},
      {"stats", "the stats of a player after a few games"},
      {"stats-empty", "the stats before the first game"},
      {"about", "about the game: its version and the credits of its pictures"},
  };
  return samples;
}

void PrepareSample(GameScene& g, const std::string& name) {
  if (name == "loading") g.manager->DevHoldLoadingAtStep = 4;
}

// False means that the loading page itself is the sample and nothing was navigated. Other names
// give true, including an unknown one, which is logged and leaves the current page as it is.
bool ApplySample(GameScene& g, const std::string& name) {
  if (name == "loading" || name == "loading-error") return false;
  if (name == "categories" || name == "categories-2") {
    // Both category samples open the same list; FinishSample turns the page for the second.
    g.flow->OpenCategories();
  } else if (name == "input") {
    g.flow->SelectCategory(ACategory(g, true));
  } else if (name == "levels") {
    ToLevels(g, AnswerInput::Text);
  } else if (name == "game" || name == "gameover-won" || name == "gameover-lost") {
    ToLevels(g, AnswerInput::Pictures);
    // Index 4 comes right after the four won levels, 0 to 3, that ToLevels has just recorded.
    g.flow->SelectLevel(g.flow->category, 4);
  } else if (name == "settings" || name == "settings-reset" || name == "feedback") {
    g.manager->Navigator()->PushScreen(names::kSettings, true);
  } else if (name == "stats" || name == "stats-empty") {
    // The games are added before the screen is pushed, so that the view has them when it opens.
    // The empty variant takes the same path without them.
    if (name == "stats") SampleHistory(g);
    g.manager->Navigator()->PushScreen(names::kStats, true);
  } else if (name == "about") {
    g.manager->Navigator()->PushScreen(names::kAbout, true);
  } else if (name != "main") {
    host::Log::Error("No sample screen \"" + name + "\"");
  }
  return true;
}

void FinishSample(GameScene& g, const std::string& name) {
  if (name == "categories-2") g.categoryPager->NextPage();
  if (name == "settings-reset" && g.resetModal) g.manager->Navigator()->PushModal(g.resetModal.get(), true);
  if (name == "feedback" && g.feedback) {
    // The frame is shown first, then filled in. Calling the error handler directly gives the look
    // of a failed send without sending anything.
    g.feedback->Show();
    if (auto* message = g.feedback->message.get()) message->SetText("В вопросе про столицу Австралии правильный ответ — Канберра.");
    g.feedback->OnSend_Error("Could not connect to server");
  }
  auto* game = g.game.get();
  // rfind with position 0 tests for a prefix, so both game-over samples pass through here as well.
  // The category's round time is needed for the sum: a 20 s round is set to 14 s.
  if ((name == "game" || name.rfind("gameover", 0) == 0) && game && game->game && game->option_taxonomy) {
    // Seven tenths of the round's time gone: the disc is turning red.
    game->game->RoundDuration(host::TimeSpan::FromSeconds(0.7 * game->option_taxonomy->time));
  }
  if (name == "gameover-won") game->FinishExample(true);
  if (name == "gameover-lost") game->FinishExample(false);
}

}  // namespace brainory
