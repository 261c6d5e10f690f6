// SPDX-License-Identifier: MIT
// The way through the game's screens by clicks: main page, categories (two pages), the choice
// of input, levels, and the game screen with its header.
#include <gtest/gtest.h>

#include "app/components/input_choice.h"
#include "app/scene/names.h"
#include "core/screens/list_cells.h"
#include "core/ui/scene_helpers.h"
#include "tests/app/scene/game_scene_fixture.h"

using app_test::GameSceneTest;
using brainory::InputKind;
namespace names = brainory::names;

namespace {

// Walks the game's real scene by clicks and checks after each one which screen is active, what it
// shows and what the session holds. SetUp builds and loads the scene and lets it settle, so each
// test starts from the main page on a fresh scene. CategoryCell and LevelCell search the live
// scene when called, so they must be asked after the click that brings their screen up. Both give
// nullptr when nothing fits, which the paging test uses as its proof of absence.
class Flow : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    Build();
    Load();
    Settle();
  }
  // The category cell with this name on the current page.
  host::GameObject* CategoryCell(const std::string& name) {
    // The title alone is not enough: an inactive cell with the same text is passed over, and a
    // category of the other page is not found.
    for (auto* cell : vornix::SceneHelpers::Children<vornix::screens::CategoryCell>(host->Find(names::kCategoryCells)))
      if (cell->title->text == name && cell->Owner()->ActiveSelf()) return cell->Owner();
    return nullptr;
  }
  host::GameObject* LevelCell(int number) {
    auto cells = vornix::SceneHelpers::Children(host->Find(names::kLevelCells));
    // Levels count from 1 and cells from 0, so LevelCell(2) takes cells[1]. Only the upper end is
    // checked: number must be 1 or more.
    return number - 1 < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(number - 1)] : nullptr;
  }
};

}  // namespace

TEST(Inputs, ACategoryTypeNamesItsInputsInAFixedOrder) {
  struct Case {
    const char* type;
    std::vector<InputKind> inputs;
  };
  // The order in the type string does not matter: "text,images,letters" still gives Pictures,
  // Text, Letters. A space after the comma is ignored, and an empty or unknown type falls back to
  // Text.
  for (const Case& c : {Case{"text", {InputKind::Text}},
                        Case{"letters, text", {InputKind::Text, InputKind::Letters}},
                        Case{"text,images,letters", {InputKind::Pictures, InputKind::Text, InputKind::Letters}},
                        Case{"", {InputKind::Text}}, Case{"video", {InputKind::Text}}}) {
    vornix::TaxonomyItem item;
    item.type = c.type;
    EXPECT_EQ(brainory::InputsOf(item), c.inputs) << c.type;
  }
}

TEST_F(Flow, MainPageToCategoriesToALevelReachesTheGameScreen) {
  Click(names::kPlayButton);
  EXPECT_EQ(ActiveName(), names::kCategories);
  EXPECT_EQ(host->ShownText(names::kCategoryPage), std::optional<std::string>("1 / 2"));
  Click(CategoryCell("География"));  // text only: straight to the levels
  EXPECT_EQ(ActiveName(), names::kLevels);
  EXPECT_EQ(host->ShownText(names::kLevelTitle), std::optional<std::string>("География"));
  Click(LevelCell(2));  // locked on a fresh profile
  EXPECT_EQ(ActiveName(), names::kLevels);
  Click(LevelCell(1));
  EXPECT_EQ(ActiveName(), names::kGame);
  EXPECT_EQ(host->ShownText(names::kGameQuestionCount), std::optional<std::string>("1/15"));
  EXPECT_EQ(host->ShownText(names::kGameHearts), std::optional<std::string>("3"));
  EXPECT_EQ(scene.session->inputKind, InputKind::Text);
  // The session counts levels from 0, so the cell of level 1 gives index 0.
  EXPECT_EQ(scene.session->levelIndex, 0);

  // The game asks before it is left: a first back press only says so, a second goes back.
  for (int press = 0; press < 2; ++press) {
    // The key is held for one frame and released for one, so the second round of the loop counts
    // as a new press.
    host->PressBack();
    host->Frame();
    host->ReleaseBack();
    host->Frame();
    if (press == 0) {
      EXPECT_EQ(ActiveName(), names::kGame);
    }
  }
  Settle();
  EXPECT_EQ(ActiveName(), names::kLevels);
}

TEST_F(Flow, ACategoryWithSeveralInputsAsksHowToAnswerFirst) {
  Click(names::kPlayButton);
  Click(CategoryCell("Флаги стран"));  // images and text
  EXPECT_EQ(ActiveName(), names::kInputChoice);
  EXPECT_EQ(host->ShownText(names::kInputTitle), std::optional<std::string>("Флаги стран"));
  auto shown = [&](const char* option) { return host->IsShown(std::string(option) + "/Caption"); };
  EXPECT_TRUE(shown(names::kInputPictures));
  EXPECT_TRUE(shown(names::kInputText));
  EXPECT_FALSE(shown(names::kInputLetters));
  Click(names::kInputPictures);
  EXPECT_EQ(ActiveName(), names::kLevels);
  Click(LevelCell(1));
  // The input picked before the levels is carried through to the session.
  EXPECT_EQ(scene.session->inputKind, InputKind::Pictures);
}

TEST_F(Flow, TheSecondPageOfCategoriesAndBack) {
  Click(names::kPlayButton);
  EXPECT_EQ(CategoryCell("Космос"), nullptr);
  Click(names::kCategoryNext);
  EXPECT_EQ(host->ShownText(names::kCategoryPage), std::optional<std::string>("2 / 2"));
  EXPECT_NE(CategoryCell("Космос"), nullptr);
  // The new page replaces the cells of the first one instead of adding to them.
  EXPECT_EQ(CategoryCell("География"), nullptr);
  // Back leaves the categories from either page; it does not step to page one.
  Click(names::kCategoryBack);
  EXPECT_EQ(ActiveName(), names::kMainPage);
}

TEST_F(Flow, FullScreenFromTheSettingsAndBackTwiceOnTheMainPageLeaves) {
  Click(names::kSettingsButton);
  EXPECT_EQ(ActiveName(), names::kSettings);
  // The test compares with the state it finds, so it holds whether the run starts windowed or not.
  bool before = host::Screen::FullScreen();
  Click(names::kFullScreenButton);
  EXPECT_NE(host::Screen::FullScreen(), before);
  host::Screen::SetFullScreen(false);
  Click(names::kSettingsBack);

  // Back twice on the main page leaves the game.
  host->PressBack();
  host->Frame();
  host->ReleaseBack();
  host->Frame();
  // The first press must not quit; the release above is what lets the next one count.
  EXPECT_FALSE(host::Application::QuitRequested());
  host->PressBack();
  host->Frame();
  EXPECT_TRUE(host::Application::QuitRequested());
}
