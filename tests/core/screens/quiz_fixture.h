// SPDX-License-Identifier: MIT
#pragma once
// The registered services of a small game on the headless host: a taxonomy of three categories,
// a pack of 120 questions in the first, a level-open system over a fresh level list, and plain
// cell templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/content/image_pack.h"
#include "core/game/level_open_system.h"
#include "core/screens/list_cells.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/controls.h"
#include "tests/support/content_fixtures.h"

namespace quiz_test {

// The texture is the same plain white square each time. Only the name tells two pictures apart,
// and that is what the tests compare.
inline std::shared_ptr<host::Sprite> Picture(const char* name) {
  auto sprite = host::Sprite::Create(std::make_shared<host::Texture>(2, 2, host::Color::White()));
  sprite->name = name;
  return sprite;
}

// Inside this namespace the name CategoryCell means this function, so the component has to be
// written with its full namespace. The picture starts without a sprite, and a test relies on that
// to see that an unknown image leaves the cell as it was.
inline host::Prefab CategoryCell() {
  return {"Cell", [](host::GameObject& root) {
            root.AddComponent<host::Image>();
            root.AddComponent<host::Button>();
            auto* item = root.AddComponent<vornix::screens::CategoryCell>();
            item->title = host::GameObject::Create("Title", &root)->AddComponent<host::Text>();
            item->subtitle = host::GameObject::Create("Subtitle", &root)->AddComponent<host::Text>();
            item->image = host::GameObject::Create("Picture", &root)->AddComponent<host::Image>();
          }};
}

// Adds the cell's parts but no button, so the game-over frame can use it for its result, while
// LevelCell below adds what a clickable list cell needs.
inline void AddStarCell(host::GameObject& root) {
  auto* item = root.AddComponent<vornix::screens::LevelCell>();
  item->title = host::GameObject::Create("Number", &root)->AddComponent<host::RichText>();
  item->subtitle = host::GameObject::Create("Subtitle", &root)->AddComponent<host::RichText>();
  for (int i = 0; i < 3; ++i)
    item->stars.emplace_back(host::GameObject::Create("Star " + std::to_string(i), &root)->AddComponent<host::Image>());
  // StarsOf recognises a star by these two names, so they must change together with it.
  item->star_active = Picture("on");
  item->star_inactive = Picture("off");
}

inline host::Prefab LevelCell() {
  return {"Level", [](host::GameObject& root) {
            root.AddComponent<host::Image>();
            root.AddComponent<host::Button>();
            AddStarCell(root);
          }};
}

// Stars a cell shows: "on" and "off" in order.
inline std::string StarsOf(const vornix::screens::LevelCell& cell) {
  std::string out;
  // A star without a sprite gives "?", so "..." means the cell has set all three to inactive, not
  // that it was never filled.
  for (auto& s : cell.stars) out += s->sprite ? (s->sprite->name == "on" ? '*' : '.') : '?';
  return out;
}

// The base of the screen tests. The registry gets the same objects that these fields point to, so
// a test can change a category, a pack or the records after SetUp and the screens see it. The host
// is declared first and is therefore destroyed last, after everything that follows it.
class QuizScene : public ::testing::Test {
 protected:
  host::headless::HeadlessHost host;
  host::LogCapture log;
  std::shared_ptr<vornix::TaxonomyPack> taxonomy = std::make_shared<vornix::TaxonomyPack>();
  std::shared_ptr<vornix::QuestionPack> questions = fixtures::PackOf(120);
  std::shared_ptr<vornix::ImagePack> images = std::make_shared<vornix::ImagePack>();
  std::shared_ptr<std::vector<std::shared_ptr<vornix::game::OpenedLevel>>> levels =
      std::make_shared<std::vector<std::shared_ptr<vornix::game::OpenedLevel>>>();
  std::shared_ptr<vornix::game::LevelOpenSystem> opened = std::make_shared<vornix::game::LevelOpenSystem>();

  void SetUp() override {
    // The registry is reached through static calls and is shared by all tests of the process, so
    // it is emptied before this test registers its own services.
    vornix::DependencyService::Cleanup();
    for (auto [name, tags] : {std::pair{"Флаги", "t"}, std::pair{"Звери", "x"}, std::pair{"Космос", "y"}}) {
      auto c = fixtures::Category(name, {tags});
      // Taken before the item is appended, so each id equals the item's index: 0, 1 and 2.
      c->id = static_cast<int>(taxonomy->items.size());
      taxonomy->items.push_back(c);
    }
    opened->levels = levels;
    vornix::DependencyService::Register(taxonomy);
    vornix::DependencyService::Register(questions);
    vornix::DependencyService::Register(images);
    // One object is registered under two types, so a lookup of either the interface or the
    // concrete class reaches the same records.
    vornix::DependencyService::Register<vornix::game::LevelOpening>(opened);
    vornix::DependencyService::Register(opened);
  }
  void TearDown() override {
    host::LogCapture quiet;
    vornix::DependencyService::Cleanup();
  }

  // Records a completed level. Each call adds another record, even for a level already won, and
  // the number of records affects which levels are open. Both category and level are zero-based.
  void Won(int category, int level, int stars) {
    vornix::game::BrainoryGameSave save;
    save.taxonomy = taxonomy->items[static_cast<std::size_t>(category)];
    save.LevelIndex = level;
    save.Stars = stars;
    save.Result = vornix::game::GameOverType::COMPLETE;
    opened->AddCompletedGameForOpenLevel(save);
  }
};

}  // namespace quiz_test
