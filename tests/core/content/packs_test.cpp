// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/content/pack_info.h"
#include "core/content/question_pack.h"
#include "core/content/save_load.h"
#include "core/content/taxonomy_pack.h"
#include "core/content/tools_formats.h"
#include "core/formats/cipher/cipher.h"
#include "core/formats/nrbf/nrbf.h"
#include "core/services/dependency_service.h"
#include "platform/apk/packaged_assets.h"
#include "tests/support/content_fixtures.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace vornix;

namespace {

// These tests check how the compiled packs are shipped, copied, loaded, cloned and compiled. The
// Launch fixture writes an application package with recognisable contents and then runs the
// version record, category and question loaders over it. Its folder persists between Start calls,
// so a test can ship a second package and see which contents come from the new package and which
// from older copies. The remaining tests cover the filtering of a received version record, deep
// copying, and the building of a compiled category pack from its enciphered source.
std::shared_ptr<PackInfoFile> Info(std::string uid) {
  auto info = std::make_shared<PackInfoFile>();
  info->uid = std::move(uid);
  return info;
}

TaxonomyPack Taxonomy(std::string firstName) {
  TaxonomyPack pack;
  pack.uid = "cat-uid";
  auto item = fixtures::Category(std::move(firstName), {"t"});
  pack.items.push_back(item);
  return pack;
}

// Builds application packages whose compiled files carry recognisable contents, and starts
// the game's loaders over them as a launch would.
class Launch : public ::testing::Test {
 protected:
  // The scheme is needed for reading out of a package, and the cleanup removes services that an
  // earlier test may have registered.
  void SetUp() override {
    platform::RegisterJarScheme();
    host::LogCapture quiet;
    DependencyService::Cleanup();
  }
  void TearDown() override {
    host::LogCapture quiet;
    DependencyService::Cleanup();
  }

  // Replaces base.apk as a whole but leaves the persistent copies alone, as an update would. The
  // category name and the number of questions act as markers that show which release a loaded pack
  // came from.
  void Ship(const std::string& uid, const std::string& categoryName, int questions) {
    auto q = fixtures::PackOf(questions);
    platform::WritePackage((dir / "base.apk").string(),
                           {{"assets/packInfo.compiled", nrbf::Serialize(Info(uid))},
                            {"assets/cat.compiled", nrbf::Serialize(Taxonomy(categoryName))},
                            {"assets/z1.compiled", nrbf::Serialize(*q)}});
  }

  // What one launch saw, copied out so that it stays valid after the loaders are gone.
  struct Loaded {
    bool needRegenerate;
    std::string firstCategory;
    std::size_t questions;
  };

  Loaded Start(bool android = true) {
    StorageRoots roots;
    roots.shippedAssets = dir / "shipped";
    roots.persistentData = dir / "persistent";
    roots.android = android;
    roots.apkPath = dir / "base.apk";
    fs::create_directories(roots.persistentData);
    SaveLoad::Configure(roots);
    {
      // Removes the PackInfo of the previous launch before a new one is registered.
      host::LogCapture quiet;
      DependencyService::Cleanup();
    }
    auto info = std::make_shared<PackInfo>();
    DependencyService::Register(info);
    // The version record has to load first: its NeedRegenerate result decides whether the loaders
    // below replace their copies or keep them.
    info->Load();
    TaxonomyPack taxonomy;
    taxonomy.Load();
    QuestionPack questions;
    questions.Load();
    // An empty category pack gives an empty name here instead of an index past the end.
    return {info->NeedRegenerate, taxonomy.items.empty() ? "" : taxonomy.items[0]->name, questions.questions.size()};
  }

  bool Persistent(const std::string& name) { return fs::exists(dir / "persistent" / name); }

  fixtures::TempFolder dir;
  host::LogCapture log;
};

}  // namespace

TEST_F(Launch, FirstSecondAndUpdatedStartsOnAndroid) {
  Ship("release-1", "Первая", 3);
  auto first = Start();
  EXPECT_TRUE(first.needRegenerate);
  // packInfo.compiledp is the record unpacked with a suffix, as AndroidUnzip does with its second
  // argument, so it can lie beside packInfo.compiled without overwriting it.
  for (auto* name : {"packInfo.compiledp", "packInfo.compiled", "cat.compiled", "z1.compiled"})
    EXPECT_TRUE(Persistent(name)) << name;
  EXPECT_EQ(first.firstCategory, "Первая");
  EXPECT_EQ(first.questions, 3u);

  // Same content again: nothing is copied, so a package with changed packs but the same uid
  // keeps the old copies in use.
  Ship("release-1", "Изменённая", 5);
  auto second = Start();
  EXPECT_FALSE(second.needRegenerate);
  EXPECT_EQ(second.firstCategory, "Первая");
  EXPECT_EQ(second.questions, 3u);

  // A deleted copy alone is restored even though nothing needs regenerating.
  fs::remove(dir / "persistent" / "z1.compiled");
  auto restored = Start();
  EXPECT_FALSE(restored.needRegenerate);
  EXPECT_EQ(restored.questions, 5u);
  EXPECT_EQ(restored.firstCategory, "Первая");

  // An update with another uid refreshes every copy and stores the new version record.
  Ship("release-2", "Вторая", 7);
  auto updated = Start();
  EXPECT_TRUE(updated.needRegenerate);
  EXPECT_EQ(updated.firstCategory, "Вторая");
  EXPECT_EQ(updated.questions, 7u);
  // The stored record must carry the new uid; with the old one, every later start would regenerate
  // again.
  EXPECT_EQ(SaveLoad::LoadBin<std::shared_ptr<PackInfoFile>>("packInfo.compiled", StorageRoot::PersistentData)->uid,
            "release-2");
}

TEST_F(Launch, OffAndroidNothingIsWrittenToThePersistentFolder) {
  fs::create_directories(dir / "shipped");
  // The roots are set before saving because the relative names below are resolved against them.
  SaveLoad::Configure({dir / "shipped", dir / "persistent", false, {}, {}});
  SaveLoad::Save(Info("release-1"), "packInfo.compiled", StorageRoot::ShippedAssets);
  SaveLoad::Save(Taxonomy("Настольная"), "cat.compiled", StorageRoot::ShippedAssets);
  SaveLoad::Save(*fixtures::PackOf(2), "z1.compiled", StorageRoot::ShippedAssets);
  auto loaded = Start(false);
  EXPECT_FALSE(loaded.needRegenerate);
  EXPECT_EQ(loaded.firstCategory, "Настольная");
  EXPECT_EQ(loaded.questions, 2u);
  // Start creates this folder itself, so the check is for emptiness, not absence.
  EXPECT_TRUE(fs::is_empty(dir / "persistent"));
}

TEST_F(Launch, ABrokenCompiledPackRaises) {
  fs::create_directories(dir / "shipped");
  SaveLoad::Configure({dir / "shipped", dir / "persistent", false, {}, {}});
  // Two kinds of damage are covered: bytes that are no record at all, and further down a
  // well-formed record of the wrong class. Both must throw instead of giving an empty pack.
  fixtures::WriteText(dir / "shipped" / "cat.compiled", "broken");
  TaxonomyPack taxonomy;
  EXPECT_ANY_THROW(taxonomy.Load());
  SaveLoad::Save(Info("release-1"), "z1.compiled", StorageRoot::ShippedAssets);  // another record
  QuestionPack questions;
  EXPECT_ANY_THROW(questions.Load());
}

TEST(PackInfo, AssignTakesLongUidsAndValidItemsOnly) {
  std::shared_ptr<PackInfoFile> field;
  // Five characters are too few for a uid and leave the field null, while the six of "123456" are
  // accepted.
  PackInfo::Assign(field, Info("12345"));
  EXPECT_EQ(field, nullptr);
  auto response = Info("123456");
  // Each rejected item breaks one rule: "A" is a one-letter name, and "short" is a five-letter
  // uid. Only item-02, with a two-letter name, passes both.
  for (auto [uid, name] : {std::pair{"item-01", "A"}, {"item-02", "AB"}, {"short", "Long name"}}) {
    auto item = std::make_shared<PackInfoItem>();
    item->uid = uid;
    item->name = name;
    response->items.push_back(item);
  }
  PackInfo::Assign(field, response);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->uid, "123456");
  ASSERT_EQ(field->items.size(), 1u);
  EXPECT_EQ(field->items[0]->name, "AB");
  // A null response keeps what was assigned before.
  PackInfo::Assign(field, nullptr);
  EXPECT_EQ(field->uid, "123456");
}

TEST(QuestionsPackClone, IsEqualButIndependent) {
  auto pack = fixtures::PackOf(3);
  pack->uid = "z1";
  auto copy = pack->Clone();
  ASSERT_EQ(copy->questions.size(), 3u);
  EXPECT_EQ(copy->uid, "z1");
  EXPECT_NE(copy->questions[0], pack->questions[0]);
  EXPECT_EQ(copy->questions[1]->text, pack->questions[1]->text);
  // The change is made two levels down, in an answer of a question, so a clone sharing either
  // level would alter the original too.
  copy->questions[0]->answers[0]->text = "changed";
  copy->questions.pop_back();
  EXPECT_EQ(pack->questions[0]->answers[0]->text, "верно 1");
  EXPECT_EQ(pack->questions.size(), 3u);
}

TEST(TaxonomySource, ParentIdElementsAreSkippedAndComputed) {
  fixtures::TempFolder dir;
  // The same key must encipher the source and be configured below, or Compile could not read it.
  const std::string key = "0123456789abcdef";
  auto xml = R"(<?xml version="1.0" encoding="utf-8"?>
<QTaxonomyPack>
  <uid>cat-uid</uid>
  <items>
    <TaxonomyItem><name>Наука</name><time>20</time><parentId>55</parentId></TaxonomyItem>
    <TaxonomyItem><name>Физика</name><time>20</time><sub>true</sub><parentId>77</parentId></TaxonomyItem>
  </items>
</QTaxonomyPack>)";
  fixtures::WriteText(dir / "cat", cipher::EncipherPackSource(xml, key));
  SaveLoad::Configure({dir.path(), dir / "persistent", false, {}, key});
  host::LogCapture quiet;
  TaxonomyPack compiled;
  // Reads the enciphered "cat" from the shipped root and writes cat.compiled beside it, which the
  // next line loads back.
  compiled.Compile();
  auto back = SaveLoad::LoadBin<std::shared_ptr<TaxonomyPack>>((dir / "cat.compiled").string(), StorageRoot::ShippedAssets);
  ASSERT_EQ(back->items.size(), 2u);
  // The 55 and 77 in the source are ignored. A top-level item gets -1, and an item marked sub gets
  // the index of the category it follows, here 0.
  EXPECT_EQ(back->items[0]->parentId, -1);
  EXPECT_EQ(back->items[1]->parentId, 0);
}
