// SPDX-License-Identifier: MIT
// The category and level lists: cells, subtitles, pictures, pages, stars and what can be clicked.
#include <gtest/gtest.h>

#include "core/screens/category_list.h"
#include "core/screens/level_list.h"
#include "core/ui/scene_helpers.h"
#include "tests/core/screens/quiz_fixture.h"

using vornix::SceneHelpers;
using vornix::screens::CategoryCell;
using vornix::screens::LevelCell;
using vornix::screens::LevelList;
using vornix::screens::CategoryList;

namespace {

// Both lists sit on one root, and each fills its own panel. The cells take their state when
// FillList runs, so a test records its wins with Won first, fills the list, and only then reads or
// clicks the cells.
class Lists : public quiz_test::QuizScene {
 protected:
  CategoryList* categories = nullptr;
  LevelList* levelList = nullptr;

  void SetUp() override {
    QuizScene::SetUp();
    auto* root = host::GameObject::Create("Screen");
    root->AddComponent<host::Canvas>();
    root->Transform().sizeDelta = {1080, 1920};
    categories = root->AddComponent<CategoryList>();
    categories->cellTemplate = quiz_test::CategoryCell();
    categories->panel = host::GameObject::Create("Categories", root);
    levelList = root->AddComponent<LevelList>();
    levelList->cellTemplate = quiz_test::LevelCell();
    levelList->panel = host::GameObject::Create("Levels", root);
    // Looks up the registered services and logs the ones it cannot find, so it has to come after
    // QuizScene::SetUp, which registers them.
    categories->ManagerLoaded(nullptr);
    host.Frame();
  }

  // Reads the panel anew on every call. Filling or turning a page replaces the cells, so a list
  // fetched earlier must not be used after that.
  std::vector<LevelCell*> LevelCells() {
    return SceneHelpers::Children<LevelCell>(levelList->panel.get());
  }
  // One entry for each cell on the current page: its number, then "+" if it can be clicked or "-"
  // if it is locked, then a space.
  std::string Numbers() {
    std::string out;
    for (auto* c : LevelCells()) out += c->title->text + (c->GetComponent<host::Button>()->interactable ? "+ " : "- ");
    return out;
  }
};

}  // namespace

TEST_F(Lists, CategoryCellsShowNamesOpenAndTotalAndTheirPicture) {
  Won(0, 0, 3);
  Won(0, 0, 1);  // the same level twice: two records
  // The pack is changed after ManagerLoaded has run. The list shares the same pack object, so the
  // next FillList finds the new picture.
  images->items.push_back(std::make_shared<vornix::ImagePackItem>(vornix::ImagePackItem{"flags.png", quiz_test::Picture("flags"), ""}));
  taxonomy->items[0]->img = "flags.png";
  taxonomy->items[1]->img = "unknown.png";  // keeps the template's picture
  categories->FillList();
  categories->FillList();  // a refill replaces the cells

  auto cells = SceneHelpers::Children<CategoryCell>(categories->panel.get());
  // No frame runs between the two fills and this count, so the first fill's cells must already be
  // out of the result, or there would be six.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0]->title->text, "Флаги");
  // The first number counts records, not different levels, so one level won twice gives 2. The
  // second counts the questions of the category, all 120 of the pack here and none for the next
  // category.
  EXPECT_EQ(cells[0]->subtitle->text, "2/120");
  EXPECT_EQ(cells[1]->subtitle->text, "0/0");
  EXPECT_EQ(cells[0]->image->sprite->name, "flags");
  EXPECT_EQ(cells[1]->image->sprite, nullptr);

  std::shared_ptr<vornix::TaxonomyItem> picked;
  categories->OnItemSelect += [&](std::shared_ptr<vornix::TaxonomyItem> t) { picked = t; };
  cells[2]->GetComponent<host::Button>()->Click();
  EXPECT_EQ(picked, taxonomy->items[2]);
  EXPECT_TRUE(log.Contains(host::LogLevel::Info, "sel tax = Космос"));
}

TEST_F(Lists, MissingServicesAreEachLoggedAndTheListStillFills) {
  vornix::DependencyService::Cleanup();
  // Only the taxonomy is put back, so the second ManagerLoaded finds that one and has to log each
  // of the other three by name.
  vornix::DependencyService::Register(taxonomy);
  categories->ManagerLoaded(nullptr);
  for (const char* name : {"QQuestionsPack", "QImgPack", "ILevelOpenSystem"})
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, std::string("DependencyService > ") + name + " not Found!")) << name;
  categories->FillList();
  EXPECT_EQ(SceneHelpers::Children(categories->panel.get()).size(), 3u);

  levelList->FillList(taxonomy->items[0]);  // the level list needs them all: it leaves its panel
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "DependencyService > QQuestionsPack not Found!"));
  EXPECT_TRUE(SceneHelpers::Children(levelList->panel.get()).empty());
}

TEST_F(Lists, AFreshProfileOpensTheFirstLevelOnly) {
  levelList->FillList(taxonomy->items[0]);
  EXPECT_EQ(Numbers(), "1+ 2- 3- 4- 5- 6- 7- 8- 9- 10- 11- 12- ");
  for (auto* c : LevelCells()) EXPECT_EQ(quiz_test::StarsOf(*c), "...");
}

TEST_F(Lists, CompletedLevelsShowTheirStarsAndOpenTheNextOne) {
  Won(0, 0, 3);
  Won(0, 1, 1);
  Won(1, 5, 2);  // another category's records stay there
  levelList->FillList(taxonomy->items[0]);
  // Two records open the levels at index 0 and 1 and the one after them, index 2, which is shown
  // as number 3. The record at index 5 belongs to category 1 and must not open number 6 here.
  EXPECT_EQ(Numbers(), "1+ 2+ 3+ 4- 5- 6- 7- 8- 9- 10- 11- 12- ");
  auto cells = LevelCells();
  EXPECT_EQ(quiz_test::StarsOf(*cells[0]), "***");
  EXPECT_EQ(quiz_test::StarsOf(*cells[1]), "*..");
  EXPECT_EQ(quiz_test::StarsOf(*cells[2]), "...");
}

TEST_F(Lists, ALevelWonAfterOneWithoutStarsStillShowsItsStars) {
  Won(0, 0, 2);
  Won(0, 2, 3);  // level 2 was reached without a star on level 1: two records, index 2
  levelList->FillList(taxonomy->items[0]);
  auto cells = LevelCells();
  EXPECT_EQ(quiz_test::StarsOf(*cells[2]), "***");
  // Number 2 has no record and stays locked, while number 3 opens through its own stars and number
  // 4 as the one after it. Each of these entries is three characters long, so 12 characters cover
  // the first four cells.
  EXPECT_EQ(Numbers().substr(0, 12), "1+ 2- 3+ 4+ ");
}

TEST_F(Lists, ThirteenLevelsTakeTwoPagesAndPagingStaysInRange) {
  levelList->levelsCount = 13;
  // Pages count from 0, so 13 levels at 12 per page end on page 1, which holds a single cell.
  EXPECT_EQ(levelList->LastPage(), 1);
  levelList->FillList(taxonomy->items[0]);
  EXPECT_EQ(LevelCells().size(), 12u);
  levelList->NextPage();
  EXPECT_EQ(Numbers(), "13- ");
  levelList->NextPage();  // already on the last page
  levelList->ToPage(5);
  // Neither a step past the end nor a jump to page 5 moves the list off its last page.
  EXPECT_EQ(levelList->currentPage, 1);
  levelList->PrevPage();
  EXPECT_EQ(LevelCells().front()->title->text, "1");
  levelList->PrevPage();
  EXPECT_EQ(levelList->currentPage, 0);

  struct Case {
    int count, perPage, lastPage;
  };
  // The last page is the number of levels divided by the page size, rounded up, minus one: 13 / 12
  // gives 2 pages, so 1, while 24 / 12 fits exactly and also gives 1. With no levels the result is
  // -1, so it cannot be taken as a valid page index.
  for (auto c : {Case{12, 12, 0}, Case{13, 12, 1}, Case{0, 12, -1}, Case{24, 12, 1}, Case{5, 1, 4}}) {
    levelList->levelsCount = c.count;
    levelList->cellsPerPage = c.perPage;
    EXPECT_EQ(levelList->LastPage(), c.lastPage) << c.count << " per " << c.perPage;
  }
}

TEST_F(Lists, AClickOnTheFifthCellRaisesTheFourthIndex) {
  // Four wins, at index 0 to 3, open the fifth cell, index 4, and leave the seventh, index 6,
  // locked.
  Won(0, 0, 1);
  Won(0, 1, 1);
  Won(0, 2, 1);
  Won(0, 3, 1);
  levelList->FillList(taxonomy->items[0]);
  std::vector<int> picked;
  // The handler gets the category and the zero-based level index, one less than the number printed
  // on the cell.
  levelList->OnItemSelect += [&](std::shared_ptr<vornix::TaxonomyItem> t, int index) {
    EXPECT_EQ(t, taxonomy->items[0]);
    picked.push_back(index);
  };
  LevelCells()[4]->GetComponent<host::Button>()->Click();
  LevelCells()[6]->GetComponent<host::Button>()->Click();  // locked: nothing
  EXPECT_EQ(picked, (std::vector<int>{4}));
}
