// SPDX-License-Identifier: MIT
// The packs the build compiled from content/ load as the game loads them.
#include <gtest/gtest.h>

#include "core/content/image_pack.h"
#include "core/content/pack_info.h"
#include "core/content/question_pack.h"
#include "core/content/taxonomy_pack.h"
#include "core/content/save_load.h"
#include "core/services/dependency_service.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"
#include "host/scene/texture.h"
#include "tools/pack_tool/content_lint.h"
#include "tools/pack_tool/content_set.h"
#include "tools/pack_tool/pack_build.h"

namespace fs = std::filesystem;
using namespace vornix;

// Checks the packs of the build's assets folder against the content folder they came from. One
// test loads them through the game's own classes and compares the taxonomy and questions with
// LoadContentFolder; another unpacks the pictures and looks them up by name. The remaining two
// encipher and decipher one source and lint the whole content. SaveLoad and DependencyService hold
// state shared by the tests, so each test that loads packs configures them for itself first.
TEST(ShippedPacks, LoadLikeTheGameAndMatchTheContentFolder) {
  fs::path assets = fixtures::AssetsDir();
  fs::path content = fixtures::SourceDir() / "content";
  fixtures::TempFolder persistent;
  SaveLoad::Configure({assets, persistent.path(), false, {}, {}});
  host::LogCapture quiet;

  auto info = std::make_shared<PackInfo>();
  DependencyService::Register(info);
  info->Load();
  ASSERT_TRUE(info->packStreaming);
  EXPECT_GE(info->packStreaming->uid.size(), 6u);
  TaxonomyPack taxonomy;
  taxonomy.Load();
  QuestionPack questions;
  questions.Load();

  auto expected = packtool::LoadContentFolder(content);
  EXPECT_EQ(taxonomy.NamesAsArray(), expected.taxonomy->NamesAsArray());
  EXPECT_EQ(questions.questions.size(), expected.questions->questions.size());
  for (std::size_t i = 0; i < taxonomy.items.size(); i++) {
    // An item's id is its position in the list: the sixth item must have id 5.
    EXPECT_EQ(taxonomy.items[i]->id, static_cast<int>(i));
    EXPECT_EQ(taxonomy.items[i]->parentId, expected.taxonomy->items[i]->parentId);
  }
  // Loading must leave the persistent folder untouched; a copy or cache written by the loads above
  // would fail here.
  EXPECT_TRUE(fs::is_empty(persistent.path()));
}

TEST(ShippedPacks, SourcesDecipherBackToTheirDocuments) {
  fs::path content = fixtures::SourceDir() / "content";
  fixtures::TempFolder dir;
  const std::string key = "a-test-key-16chr";
  packtool::EncipherFile(content / "packinfo.xml", dir / "packInfo", key);
  packtool::DecipherFile(dir / "packInfo", dir / "back.xml", key);
  EXPECT_EQ(packtool::ReadTextFile(dir / "back.xml"), packtool::ReadTextFile(content / "packinfo.xml"));
  // The wrong key is 16 characters long like the right one, so its length cannot be what makes
  // this throw.
  EXPECT_ANY_THROW(packtool::DecipherFile(dir / "packInfo", dir / "wrong.xml", "another-key-16ch"));
}

TEST(ShippedContent, LintsClean) {
  host::LogCapture quiet;
  auto content = packtool::LoadContentFolder(fixtures::SourceDir() / "content");
  auto findings = packtool::Lint(content);
  EXPECT_TRUE(findings.empty()) << packtool::FormatFindings(findings);
  EXPECT_GE(content.questions->questions.size(), 2000u);
  EXPECT_GE(content.imageKeys.size(), 200u);
}

TEST(ShippedPacks, ImagePackUnpacksEveryPicture) {
  fixtures::TempFolder persistent;
  SaveLoad::Configure({fixtures::AssetsDir(), persistent.path(), false, {}, {}});
  host::LogCapture quiet;
  // The first test registers a PackInfo and leaves it there, so this one clears the services
  // before registering its own.
  DependencyService::Cleanup();
  auto info = std::make_shared<PackInfo>();
  info->NeedRegenerate = false;  // the missing map alone makes the first start unpack
  DependencyService::Register(info);
  ImagePack images;
  images.Load();
  auto content = packtool::LoadContentFolder(fixtures::SourceDir() / "content");
  EXPECT_EQ(images.items.size(), content.imageKeys.size());
  auto flag = images.GetByUrl("flag_fr.png");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->texture->Width(), 320);
  EXPECT_EQ(flag->texture->Height(), 240);
  // There is no exception for an empty name: a category without a picture fails here too.
  for (auto& item : content.taxonomy->items) EXPECT_TRUE(images.GetByUrl(item->img)) << item->img;
  DependencyService::Cleanup();
}
