// SPDX-License-Identifier: MIT
#pragma once
// Games on the game's own scene: the way to a level by clicks, the answer buttons and letters
// found where the player sees them, and the waits between rounds.
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/components/input_choice.h"
#include "app/scene/names.h"
#include "core/content/save_load.h"
#include "core/screens/answer_button.h"
#include "core/screens/game_screen.h"
#include "core/screens/list_cells.h"
#include "core/ui/scene_helpers.h"
#include "host/base/text.h"
#include "tests/app/scene/game_scene_fixture.h"

namespace app_test {

namespace names = brainory::names;
using brainory::InputKind;
using vornix::game::GameOverType;
using vornix::game::AnswerResult;

class GamePlay : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Start();
  }
  // Builds the scene and loads it (again, over the same persistent folder, for a restart).
  void Start() {
    host.reset();
    Build();
    Load();
    Settle();
  }

  vornix::screens::GameScreen& Screen() { return *scene.game; }
  vornix::game::GameSession& Session() { return *scene.session; }
  vornix::screens::AnswerInput& Input() { return *Screen().answerInput; }
  vornix::screens::ExplanationCard& Card() { return *Screen().explanationCard; }
  vornix::game::QuizGame& Game() { return *Session().game; }

  // The category cell with this name on either page of the list.
  host::GameObject* CategoryCell(const std::string& name) {
    for (int page = 0; page < 2; ++page) {
      for (auto* cell : vornix::SceneHelpers::Children<vornix::screens::CategoryCell>(host->Find(names::kCategoryCells)))
        if (cell->title->text == name && cell->Owner()->ActiveSelf()) return cell->Owner();
      if (page == 0) Click(names::kCategoryNext);
    }
    return nullptr;
  }
  host::GameObject* LevelCell(int number) {
    auto cells = vornix::SceneHelpers::Children(host->Find(names::kLevelCells));
    return number - 1 < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(number - 1)] : nullptr;
  }
  // From the main page to level `number` of the category, by clicks; the input is chosen when asked.
  void OpenLevel(const std::string& category, InputKind input, int number) {
    Click(names::kPlayButton);
    Click(CategoryCell(category));
    if (ActiveName() == names::kInputChoice) {
      const char* options[] = {names::kInputPictures, names::kInputLetters, names::kInputText};
      Click(options[static_cast<int>(input)]);
    }
    Click(LevelCell(number));
    ASSERT_EQ(ActiveName(), names::kGame);
  }

  // The path of a shown answer button whose answer is right (or wrong).
  std::string AnswerPath(bool right) {
    const char* list = Session().inputKind == vornix::game::InputKind::Pictures ? names::kGamePictureAnswers : names::kGameTextAnswers;
    for (int i = 1; i <= 4; ++i) {
      std::string path = std::string(list) + "/" + names::kAnswerButton + std::to_string(i);
      host::GameObject* o = host->Find(path);
      if (!o || !o->ActiveInHierarchy()) continue;
      auto answer = vornix::screens::AnswerButtons::AnswerOf(o->GetComponent<host::Button>());
      if (answer && answer->isRightAnswer == right) return path;
    }
    return "no such answer";
  }
  // Its number in the shown order, from 1.
  int AnswerKey(bool right) {
    std::string path = AnswerPath(right);
    return path.back() - '0';
  }

  // The right answer's letters, in order.
  std::u32string RightLetters() {
    std::u32string letters;
    for (char32_t cp : host::text::ToCodePoints(Input().rightAnswer->text))
      if (host::text::IsLetter(cp)) letters += host::text::ToUpper(cp);
    return letters;
  }
  // The first open pool letter, or slot, showing this letter.
  host::GameObject* PoolLetter(char32_t letter) {
    for (auto& b : Input().poolBoard->buttons)
      if (b && b->isOpen() && static_cast<char32_t>(b->originalLetter) == letter) return b->Owner();
    return nullptr;
  }
  host::GameObject* Slot(int index) { return Input().slotBoard->ButtonAt(index)->Owner(); }
  // The letter slots, without the separators.
  std::vector<int> LetterSlots() {
    std::vector<int> out;
    auto* slots = Input().slotBoard.get();
    for (int i = 0; i < slots->Count(); ++i)
      if (slots->ButtonAt(i)->State() != vornix::screens::LetterState::Hidden) out.push_back(i);
    return out;
  }

  // After an answer: frames until the next question has slid in, or the game is over and its
  // frame has come. A waiting explanation is read and closed with "Дальше".
  void AwaitNextQuestion() {
    int index = Session().roundIndex();
    for (int i = 0; i < 1200 && !Session().IsGameEnd() && Session().roundIndex() == index; ++i) {
      if (Card().Waiting() && !Card().InTransition()) Click(names::kGameCardNext);
      host->Frame();
    }
    Settle();
  }
  // One round by a click on a right (or wrong) answer button.
  void AnswerByClick(bool right) {
    Click(AnswerPath(right));
    AwaitNextQuestion();
  }
  // One round spelled on the letter board by clicks.
  void SpellByClicks() {
    for (char32_t letter : RightLetters()) Click(PoolLetter(letter));
    AwaitNextQuestion();
  }

  int Hearts() { return std::stoi(host->ShownText(names::kGameHearts).value_or("-1")); }
  bool GameOverShown() { return host->IsShown(names::kGameOverTitle); }
  std::optional<std::string> GameOverTitle() { return host->ShownText(names::kGameOverTitle); }

  // The progress as the file holds it.
  std::shared_ptr<vornix::game::UserData> Saved() {
    std::shared_ptr<vornix::game::UserData> data;
    vornix::SaveLoad::LoadUserData(data);
    return data;
  }

  // A category like a shipped one with other limits, started on the game screen straight away.
  std::shared_ptr<vornix::TaxonomyItem> StartCustom(const std::string& like, int variant, int hearts, int time, int qcount) {
    std::shared_ptr<vornix::TaxonomyItem> item;
    for (auto& t : scene.manager->globalStore->taxonomy->items)
      if (t->name == like) item = std::make_shared<vornix::TaxonomyItem>(*t);
    if (!item) throw std::invalid_argument("no shipped category " + like);
    item->hearts = hearts;
    item->time = time;
    item->qcount = qcount;
    Nav().PushScreen(names::kGame, true);
    Session().SetInputKind(static_cast<vornix::game::InputKind>(variant));
    Session().InitGame(item, 0);
    Session().StartGame();
    Settle();
    return item;
  }
};

}  // namespace app_test
