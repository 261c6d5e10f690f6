// SPDX-License-Identifier: MIT
#include "app/devtools/sample_screens.h"

#include <algorithm>

#include "app/feedback/feedback_frame.h"
#include "app/scene/names.h"
#include "app/stats/finished_game.h"
#include "core/game/bot_service.h"
#include "core/game/opened_level.h"
#include "core/screens/answer_button.h"
#include "core/services/dependency_service.h"
#include "core/ui/screen_navigator.h"
#include "host/base/log.h"
#include "host/base/text.h"
#include "host/scene/scene.h"

namespace brainory {

namespace {

// The first category that offers several inputs, or the first one.
std::shared_ptr<vornix::TaxonomyItem> ACategory(GameScene& g, bool severalInputs) {
  // With `severalInputs` false, the comparison picks the first category that offers one input at
  // most. The loop skips null items, but the fallback can still give null, when the list is empty
  // or its first entry is null.
  auto& store = *g.manager->globalStore;
  for (auto& item : store.taxonomy->items)
    if (item && (InputsOf(*item).size() > 1) == severalInputs) return item;
  return store.taxonomy->items.empty() ? nullptr : store.taxonomy->items.front();
}

// Four levels won in the category, in memory only: nothing is saved by a sample.
void SampleProgress(GameScene& g, const vornix::TaxonomyItem& category) {
  // A reference into the live user data, so the records show at once, and each call appends four
  // more.
  auto& levels = g.manager->globalStore->userData->m_levels;
  int stars[] = {3, 2, 3, 1};
  for (int i = 0; i < 4; ++i) {
    auto r = std::make_shared<vornix::game::OpenedLevel>();
    // Level indexes start at 0, so the loop fills 0 to 3 and leaves index 4, the fifth level, as
    // the first without a record. That is the one ToGame starts.
    r->index = i;
    r->stars = stars[i];
    r->taxonomy_id = category.id;
    r->dt_open = host::DateTime::Now();
    levels.push_back(r);
  }
}

// A player's first evenings: games in several categories, by every input and mode, in memory only.
void SampleHistory(GameScene& g) {
  using vornix::game::GameOverType;
  auto& store = *g.manager->globalStore;
  constexpr auto R = vornix::game::AnswerResult::CORRECT_ANSWER;
  constexpr auto W = vornix::game::AnswerResult::INCORRECT;
  constexpr auto T = vornix::game::AnswerResult::TIMEOUT;
  constexpr auto N = vornix::game::AnswerResult::DID_NOT_ANSWER;
  // One row of the table below. The category is held by name and looked up in the taxonomy later,
  // so the table needs no ids.
  struct Played {
    const char* category;
    std::vector<PlayedRound> rounds;
    GameOverType result;
    InputKind input;
    GameMode mode;
  };
  // Fifteen right rounds, of which `wrong` are then turned wrong at indexes 3, 7 and 11, each two
  // seconds slower. won(2, 6) gives wrong answers of 8 seconds at indexes 3 and 7. `wrong` must
  // stay at 3 or less, since a fourth would write to index 15, past the end.
  auto won = [&](int wrong, double seconds) {
    std::vector<PlayedRound> r(15, {R, seconds});
    for (int i = 0; i < wrong; ++i) r[static_cast<std::size_t>(3 + 4 * i)] = {W, seconds + 2};
    return r;
  };
  // The order of the rows is the order in which the games enter the history. Both FAIL rows hold
  // three missed rounds, wrong or timed out, and then one that was never answered, at 0 seconds.
  const std::vector<Played> games = {
      {"Столицы мира", won(0, 4), GameOverType::COMPLETE, InputKind::Text, GameMode::Single},
      {"Столицы мира", won(2, 6), GameOverType::COMPLETE, InputKind::Letters, GameMode::Single},
      {"Флаги стран", won(1, 3), GameOverType::COMPLETE, InputKind::Pictures, GameMode::Single},
      {"Звери", {{R, 5}, {W, 7}, {R, 4}, {T, 20}, {W, 9}, {N, 0}}, GameOverType::FAIL, InputKind::Pictures, GameMode::Single},
      {"Звери", won(1, 5), GameOverType::COMPLETE, InputKind::Pictures, GameMode::Single},
      {"Космос", won(2, 8), GameOverType::COMPLETE, InputKind::Text, GameMode::Single},
      {"История России", {{W, 9}, {R, 6}, {W, 8}, {T, 20}, {N, 0}}, GameOverType::FAIL, InputKind::Text, GameMode::Single},
      {"Кино и мультфильмы", std::vector<PlayedRound>(6, {R, 3}), GameOverType::COMPLETE, InputKind::Text, GameMode::Bots},
      {"Спорт", {{R, 4}, {W, 6}, {R, 3}, {R, 5}, {W, 4}, {R, 2}}, GameOverType::COMPLETE, InputKind::Text, GameMode::Race},
  };
  auto& user = *store.userData;
  for (auto& played : games) {
    std::shared_ptr<vornix::TaxonomyItem> category;
    for (auto& item : store.taxonomy->items)
      if (item && item->name == played.category) category = item;
    // A category pack without this name only makes the history shorter.
    if (!category) continue;
    auto game = FinishedGame(category, played.rounds, played.result, static_cast<int>(played.input), played.mode, 0,
                             store.questionsBase->QuestionsByTax(*category));
    // The score grows together with the list of games, so the total on the stats agrees with the
    // games behind it.
    user.Score += game->Score;
    user.games.push_back(game);
  }
}

// The first category that offers the input, or the first one.
std::shared_ptr<vornix::TaxonomyItem> CategoryWith(GameScene& g, InputKind input) {
  auto& store = *g.manager->globalStore;
  for (auto& item : store.taxonomy->items) {
    if (!item) continue;
    // Kept in a local, so that begin and end below belong to the same container.
    auto inputs = InputsOf(*item);
    if (std::find(inputs.begin(), inputs.end(), input) != inputs.end()) return item;
  }
  // The fallback need not offer the input that was asked for. It only keeps a sample going when no
  // category matches.
  return store.taxonomy->items.empty() ? nullptr : store.taxonomy->items.front();
}

void ToLevels(GameScene& g, std::shared_ptr<vornix::TaxonomyItem> category, InputKind input) {
  // Without a category the flow stays as it was, and no progress is added.
  if (!category) return;
  SampleProgress(g, *category);
  // SelectInput is given no category, so the flow must hold one before the call. The sample sets
  // it directly and so passes over the step where a player picks it.
  g.flow->category = category;
  g.flow->SelectInput(input);
}

// The fifth level of a category that offers the input, started.
void ToGame(GameScene& g, InputKind input) {
  // Text games look for a category with pictures too, so "game" and "game-pictures" are played in
  // the same category.
  auto category = input == InputKind::Text ? CategoryWith(g, InputKind::Pictures) : CategoryWith(g, input);
  ToLevels(g, category, input);
  // The index counts from 0, so 4 is the fifth level, right after the four that SampleProgress
  // marks as won.
  g.flow->SelectLevel(g.flow->category, 4);
}

// The answer input's button for a right (or a wrong) answer, clicked.
void AnswerByButton(vornix::screens::AnswerInput& input, bool right) {
  for (auto& ref : input.CurrentButtons()) {
    auto answer = vornix::screens::AnswerButtons::AnswerOf(ref.get());
    // A button may carry no answer or be switched off, and both kinds are passed over. If no
    // button is left, nothing is clicked and the round stays unanswered.
    if (answer && answer->isRightAnswer == right && ref->Owner()->ActiveSelf()) {
      ref->Click();
      // One click is one answer. Leaving at once also keeps the loop from walking on through
      // buttons that the click may have changed.
      return;
    }
  }
}

// The right answer's letters typed, the first `count` of them (all with count < 0); reversed,
// they fill the slots with a wrong word.
void Spell(vornix::screens::AnswerInput& input, int count, bool reversed) {
  if (!input.rightAnswer) return;
  std::u32string letters;
  // The text is walked by code points, not bytes, because a Cyrillic letter takes two bytes in
  // UTF-8. Whatever is not a letter, such as a space, is not typed.
  for (char32_t cp : host::text::ToCodePoints(input.rightAnswer->text))
    if (host::text::IsLetter(cp)) letters += cp;
  if (reversed) std::reverse(letters.begin(), letters.end());
  // The cut comes after the reversal, so a reversed word would be cut from its far end. A count of
  // 2 leaves two letters out of five, and a count beyond the word leaves it whole.
  if (count >= 0 && count < static_cast<int>(letters.size())) letters.resize(static_cast<std::size_t>(count));
  for (char32_t cp : letters) input.TypeLetter(cp);
}

// A whole game played at once, every round right in two seconds (won with three stars) or
// wrong (lost when the hearts run out); the game-over frame shows its result.
void PlayWholeGame(vornix::screens::GameScreen& screen, vornix::game::GameSession& session, bool win) {
  // Both switches are put back at the end, so that a game played by hand after the sample behaves
  // as before.
  bool card = screen.showExplanation, autostart = session.autostartNextRoundAlone;
  screen.showExplanation = false;
  session.autostartNextRoundAlone = false;
  // The loop moves the game on by itself, with no frames in between. The guard stops it after 100
  // rounds if the game never reports its end.
  for (int guard = 0; session.game && !session.game->IsGameEnd && guard < 100; ++guard) {
    // The time is set before the click, so that the answer is given at two seconds and not at the
    // moment the loop got here.
    session.RoundDuration(host::TimeSpan::FromSeconds(2));
    if (auto* input = screen.answerInput.get()) AnswerByButton(*input, win);
    session.game->NextRound();
  }
  screen.showExplanation = card;
  session.autostartNextRoundAlone = autostart;
}

// The local player of a sample bot game: each round answered a moment after it starts, right
// and wrong in turn (the first right), for the first `rounds` rounds.
class SampleAnswers : public host::Component {
 public:
  host::Ref<vornix::screens::GameScreen> screen;
  host::Ref<vornix::game::GameSession> session;
  // A count, compared with an index that starts at 0: with 2, the rounds at indexes 0 and 1 are
  // answered and the third is left open.
  int rounds = 0;
  // Seconds on the session's own round clock, so the wait starts afresh with each round and needs
  // no timer here.
  double after = 1.5;

  void Update() override {
    Component::Update();
    auto* s = session.get();
    if (!s || !screen || !s->game || s->IsGameEnd() || s->roundIndex() >= rounds) return;
    auto* input = screen->answerInput.get();
    if (!input || input->PAUSE() || s->RoundDuration().TotalSeconds() < after) return;
    // Even indexes are answered right and odd ones wrong: right, wrong, right, and so on.
    AnswerByButton(*input, s->roundIndex() % 2 == 0);
  }
};

// The service may not be there, so callers test the pointer before they use it.
std::shared_ptr<vornix::game::BotService> Bots() { return vornix::DependencyService::GetInstance<vornix::game::BotService>(); }

// A game against bots, its local player answering as above.
void BotGame(GameScene& g, int rounds, double after) {
  g.manager->PlayWithBot();
  // It sits on the manager's object because EndSampleGames looks for it there. Until its fields
  // are set, the empty session makes Update return early.
  auto* player = g.manager->Owner()->AddComponent<SampleAnswers>();
  player->screen = g.game.get();
  player->session = g.session.get();
  player->rounds = rounds;
  player->after = after;
}

// What a sample left running ends before the next one: the search, the bots, the answering.
void EndSampleGames(GameScene& g) {
  if (auto* modal = g.manager->modalFind.get(); modal && modal->Owner()->ActiveSelf()) modal->FrameHide();
  if (auto bots = Bots()) {
    bots->Stop();
    // A sample's quick bots are its own.
    vornix::game::BotService usual;
    // A freshly made service supplies the default delays, so the numbers are not repeated here.
    // Without this, the quick delays of "gameover-bots" would stay on for the next sample with
    // bots.
    bots->minAnswerDelaySeconds = usual.minAnswerDelaySeconds;
    bots->maxAnswerDelaySeconds = usual.maxAnswerDelaySeconds;
  }
  // An answering component left behind would go on clicking in the next sample's game.
  for (auto* player : g.manager->Owner()->GetComponents<SampleAnswers>()) host::Destroy(player);
}

// A game played through at once, every round right in three seconds but the second (wrong) and
// the fifth (out of time); the game-over frame shows.
void PlayMixedGame(vornix::screens::GameScreen& screen, vornix::game::GameSession& session) {
  bool card = screen.showExplanation, autostart = session.autostartNextRoundAlone;
  screen.showExplanation = false;
  session.autostartNextRoundAlone = false;
  for (int guard = 0; session.game && !session.game->IsGameEnd && guard < 100; ++guard) {
    int round = session.roundIndex();
    // Indexes count from 0, so 4 is the fifth round. A category without a time limit cannot run
    // out, and then this round is answered right like the others.
    if (round == 4 && session.category && session.category->time > 0) {
      // One second past the limit: with a limit of 20 the clock is set to 21. The tick is then
      // called by hand, since no frame passes inside this loop to bring it.
      session.RoundDuration(host::TimeSpan::FromSeconds(session.category->time + 1));
      session.game->OnUpdateTick();
    } else {
      session.RoundDuration(host::TimeSpan::FromSeconds(3));
      // Index 1 is the second round, the one wrong answer. FinishSample opens the review at
      // indexes 1 and 4, so these two choices must change together with it.
      if (auto* input = screen.answerInput.get()) AnswerByButton(*input, round != 1);
    }
    session.game->NextRound();
  }
  screen.showExplanation = card;
  session.autostartNextRoundAlone = autostart;
}

void ClickButton(const char* path) {
  // A path that leads nowhere, or to an object without a button, is passed over silently.
  host::GameObject* o = host::Scene::Active()->Find(path);
  if (auto* button = o ? o->GetComponent<host::Button>() : nullptr) button->Click();
}

}  // namespace

const std::vector<SampleScreen>& SampleScreens() {
  // A new sample needs a row here and, unless it starts from the main page as it stands, a branch
  // in ApplySample, which otherwise logs its name as unknown. A row without a third value takes 0
  // seconds.
  static const std::vector<SampleScreen> samples = {
      {"loading", "the loading page while a first start unpacks the pictures"},
      {"loading-error", "the loading page after the category pack failed to load"},
      {"main", "the main page"},
      {"race-search", "the main page looking for an opponent of a race"},
      {"categories", "the category list, first page"},
      {"categories-2", "the category list, second page"},
      {"input", "the choice of input of a category that offers several"},
      {"levels", "a level list with stars and locked levels"},
      {"game", "a round of text answers well under way (its time is turning red)"},
      {"game-pictures", "a round of picture answers well under way"},
      {"game-letters", "a round on the letter board, half spelled"},
      {"game-right", "a right picture answer: its tick, and the explanation"},
      {"game-wrong", "a wrong text answer: its cross, and the explanation waiting for \"Дальше\""},
      {"game-mistake", "the letter board filled with a wrong word: its cross"},
      {"gameover-won", "the game-over frame of a level won with three stars"},
      {"gameover-lost", "the game-over frame of a level lost by hearts"},
      {"review", "the review of a game of text answers: its second question, answered wrong"},
      {"review-pictures", "the review of a game of picture answers: its fifth question, out of time"},
      {"report", "a wrong answer's explanation and the report of its question, a line typed"},
      {"settings", "the settings"},
      {"settings-reset", "the settings asking whether to reset the progress"},
      {"feedback", "the feedback frame over the settings, a message typed and its send failed"},
      {"stats", "the stats of a player after a few games"},
      {"stats-empty", "the stats before the first game"},
      {"about", "about the game: its version and the credits of its pictures"},
      {"findgame", "the quick game's search before a game against bots"},
      {"game-bots", "a game against four bots in its third round: the players' marks and trails", 7.5},
      {"gameover-bots", "the end of a game against four bots: the three best players", 30},
  };
  return samples;
}

double SampleSeconds(const std::string& name) {
  for (auto& s : SampleScreens())
    if (s.name == name) return s.seconds;
  return 0;
}

void PrepareSample(GameScene& g, const std::string& name) {
  if (name == "loading") g.manager->DevHoldLoadingAtStep = 4;
}

bool ApplySample(GameScene& g, const std::string& name) {
  if (name == "loading" || name == "loading-error") return false;
  // Samples may follow one another in one run, so the last one's bots and search end before the
  // new scene is set up.
  EndSampleGames(g);
  if (name == "findgame") {
    g.manager->PlayWithBotAfterSearch();
  } else if (name == "game-bots") {
    // Two rounds answered, 1.5 seconds into each, which leaves the third one open for the picture.
    BotGame(g, 2, 1.5);
  } else if (name == "gameover-bots") {
    // Quick bots and a quick player, for the whole game (the bots draw a delay every round).
    if (auto bots = Bots()) {
      // Set before the game starts, so that its first round is quick too. The next ApplySample
      // puts the usual delays back through EndSampleGames.
      bots->minAnswerDelaySeconds = 0.4f;
      bots->maxAnswerDelaySeconds = 1.2f;
    }
    BotGame(g, 10, 0.6);
  } else if (name == "categories" || name == "categories-2") {
    g.flow->OpenCategories();
  } else if (name == "input") {
    g.flow->SelectCategory(ACategory(g, true));
  } else if (name == "levels") {
    ToLevels(g, ACategory(g, false), InputKind::Text);
  } else if (name == "game-pictures" || name == "game-right") {
    ToGame(g, InputKind::Pictures);
  } else if (name == "game-letters" || name == "game-mistake") {
    ToGame(g, InputKind::Letters);
  } else if (name == "game" || name == "game-wrong" || name.rfind("gameover", 0) == 0 || name == "review" ||
             name == "report") {
    // The prefix test would also match "gameover-bots", which is why the branch for that name has
    // to come earlier.
    ToGame(g, InputKind::Text);
  } else if (name == "review-pictures") {
    ToGame(g, InputKind::Pictures);
  } else if (name == "settings" || name == "settings-reset" || name == "feedback") {
    g.manager->Navigator()->PushScreen(names::kSettings, true);
  } else if (name == "stats" || name == "stats-empty") {
    // The games go in before the screen is pushed, so that it opens on them.
    if (name == "stats") SampleHistory(g);
    g.manager->Navigator()->PushScreen(names::kStats, true);
  } else if (name == "about") {
    g.manager->Navigator()->PushScreen(names::kAbout, true);
  } else if (name != "main" && name != "race-search") {
    // An unknown name is only logged, and the result is still true, because false is kept for the
    // samples of the loading page.
    host::Log::Error("No sample screen \"" + name + "\"");
  }
  return true;
}

void FinishSample(GameScene& g, const std::string& name) {
  if (name == "categories-2") g.categoryPager->NextPage();
  if (name == "race-search" && g.game && g.game->findGame) g.game->findGame->FrameShow();
  if (name == "settings-reset" && g.resetModal) g.manager->Navigator()->PushModal(g.resetModal.get(), true);
  if (name == "feedback" && g.feedback) {
    g.feedback->Show();
    if (auto* message = g.feedback->message.get()) message->SetText("В вопросе про столицу Австралии правильный ответ — Канберра.");
    // This comes after Show, because the frame clears its status line whenever it is shown. Only
    // the failure is reported here, and no message is sent.
    g.feedback->OnSendFailed("Could not connect to server");
  }
  auto* screen = g.game.get();
  auto* session = g.session.get();
  auto* input = screen ? screen->answerInput.get() : nullptr;
  if (screen && session && session->game && (name == "review" || name == "review-pictures")) {
    PlayMixedGame(*screen, *session);
    ClickButton(names::kGameOverReview);
    if (g.review) g.review->ShowItem(name == "review" ? 1 : 4);
    return;
  }
  if (screen && input && name == "report") {
    AnswerByButton(*input, false);
    ClickButton(names::kGameCardReport);
    auto* letter = g.questionReport ? g.questionReport->frame.get() : nullptr;
    // The line is added to the text already in the field, since the report's opening must stay at
    // the start for FeedbackForm::Send to tell the player's line from it.
    if (auto* message = letter ? letter->message.get() : nullptr)
      message->SetText(message->GetText() + "Здесь два верных ответа, а отмечен один.");
    return;
  }
  // What follows is for names that begin with "game", and it needs a running game with a category,
  // whose time sets the clock. With 20 seconds a round, the clock goes to 14.
  if (!screen || !session || !input || !session->game || !session->category || name.rfind("game", 0) != 0) return;
  // Seven tenths of the round's time gone: the disc is turning red.
  session->RoundDuration(host::TimeSpan::FromSeconds(0.7 * session->category->time));
  // Half the length of the answer, rounded down: a length of 7 types three letters.
  if (name == "game-letters") Spell(*input, static_cast<int>(host::text::Length(input->rightAnswer ? input->rightAnswer->text : "")) / 2, false);
  if (name == "game-mistake") Spell(*input, -1, true);
  if (name == "game-right") AnswerByButton(*input, true);
  if (name == "game-wrong") AnswerByButton(*input, false);
  // PlayWholeGame sets the clock anew in each round, so the time set above does not count for the
  // first one.
  if (name == "gameover-won") PlayWholeGame(*screen, *session, true);
  if (name == "gameover-lost") PlayWholeGame(*screen, *session, false);
}

}  // namespace brainory
