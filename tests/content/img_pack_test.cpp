/*
 * Checks how a shipped pack of Base64 pictures becomes a folder of hidden files plus a map from
 * keys to file names, and how sprites are then served by key. The fixture builds a small pack, and
 * Start() plays one launch: it sets the storage roots, ships the pack, registers the regeneration
 * decision and loads the cache. The temporary folder lasts for the whole test, so a second Start()
 * is a later launch over the files of the first. Several tests delete files on purpose, to tell
 * what comes from memory from what is read from disk.
 */
#include "core/content/q_img_pack.h"

#include <gtest/gtest.h>

#include <set>

#include "core/content/q_pack_info.h"
#include "core/content/save_load.h"
#include "core/content/taxonomy_item.h"
#include "core/formats/cipher/cipher.h"
#include "core/services/dependency_service.h"
#include "host/scene/pictures.h"
#include "platform/apk/packaged_assets.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace vornix;

namespace {

// Each picture gets its own width, which later tells which one was loaded: a sprite 5 wide can
// only be "Big.PNG".
std::string PngBase64(int w, int h) {
  host::Texture t(w, h, host::Color{1, 0, 0, 1});
  return cipher::Base64Encode(host::EncodePng(t));
}

std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  // A folder that does not exist yet counts as empty; without this check the directory iterator
  // would throw.
  if (fs::exists(dir))
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class ImageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterJarScheme();
    pack.uid = "img-1";
    // The keys cover a lower-case extension, an upper-case one, none at all, and an empty key,
    // which must not produce a file.
    for (auto [key, w] : {std::pair{"flag_fr.png", 3}, {"Big.PNG", 5}, {"noext", 2}, {"", 1}}) {
      auto item = std::make_shared<SImgPackItem>();
      item->key = key;
      item->bytes = PngBase64(w, 2);
      pack.items.push_back(item);
    }
  }
  void TearDown() override {
    host::LogCapture quiet;
    // Services are registered process-wide, so they are cleared here; otherwise the next test
    // could find this one's pack.
    DependencyService::Cleanup();
  }

  // Starts the image cache as a launch does, with the given regeneration decision.
  std::shared_ptr<QImgPack> Start(bool needRegenerate, bool android = false) {
    fs::create_directories(dir / "shipped");
    SaveLoad::Configure({dir / "shipped", dir / "persistent", android, dir / "base.apk", {}});
    // On Android nothing is shipped as a loose file. The test has to write base.apk itself before
    // calling Start().
    if (!android) SaveLoad::SaveFile((dir / "shipped" / "imgPack1.compiled").string(), pack, APPDIRsystem::ShippedAssets);
    {
      host::LogCapture quiet;
      DependencyService::Cleanup();
    }
    auto info = std::make_shared<QPackInfo>();
    info->NeedRegenerate = needRegenerate;
    // The decision is registered before Load(), which depends on it. The returned cache is not
    // registered; a test that needs that does it itself.
    DependencyService::Register(info);
    auto images = std::make_shared<QImgPack>();
    images->Load();
    return images;
  }

  fs::path Folder() { return dir / "persistent" / "base" / "images"; }

  fixtures::TempFolder dir;
  SImgPack pack;
  host::LogCapture log;
};

}  // namespace

TEST_F(ImageCache, FirstStartUnpacksAndLaterStartsReadTheMapOnly) {
  auto first = Start(true);
  auto files = FilesIn(Folder());
  ASSERT_EQ(files.size(), 3u);  // the item without a key is skipped
  EXPECT_TRUE(fs::exists(dir / "persistent" / "imgMap.bf"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, ">>MAP images was Regenerated"));
  ASSERT_TRUE(first->Map());
  for (auto& m : first->Map()->items) {
    EXPECT_TRUE(files.count(m->guidFileName)) << m->guidFileName;
    // A file name is 36 generated characters, then the key's extension in its own case, then
    // ".hide". Cutting at 36 leaves just the tail.
    EXPECT_EQ(m->guidFileName.substr(36), m->key == "flag_fr.png" ? ".png.hide" : m->key == "Big.PNG" ? ".PNG.hide" : ".hide");
    // The flag goes by the exact lower-case ".png", so "Big.PNG" is not flagged although its
    // content is a PNG.
    EXPECT_EQ(m->isPNG, m->key == "flag_fr.png");
  }
  for (auto& item : first->items) EXPECT_TRUE(item->bytes.empty());  // Base64 dropped after unpacking

  auto second = Start(false);
  // Names are generated anew on each unpacking, so an unchanged set shows that nothing was
  // unpacked again.
  EXPECT_EQ(FilesIn(Folder()), files);  // untouched
  ASSERT_EQ(second->items.size(), 3u);
  for (std::size_t i = 0; i < 3; i++) EXPECT_EQ(second->items[i]->key, second->Map()->items[i]->key);
  auto sprite = second->GetByUrl("Big.PNG");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture->Width(), 5);

  // Without the map the files cannot be matched to keys, so the pictures are unpacked again even
  // though regeneration was not asked for. The count stays at 3 because the old files are removed.
  fs::remove(dir / "persistent" / "imgMap.bf");
  Start(false);
  auto renamed = FilesIn(Folder());
  EXPECT_EQ(renamed.size(), 3u);
  for (auto& name : renamed) EXPECT_FALSE(files.count(name)) << "kept an old name " << name;
}

TEST_F(ImageCache, PicturesAreBuiltOnceAndUnknownKeysGiveNone) {
  auto images = Start(true);
  auto a = images->GetByUrl("flag_fr.png");
  ASSERT_TRUE(a);
  for (auto& e : fs::directory_iterator(Folder())) fs::remove(e.path());  // the file is read once
  EXPECT_EQ(images->GetByUrl("flag_fr.png"), a);
  EXPECT_EQ(images->GetByUrl("missing.png"), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Item key is null"));
  EXPECT_EQ(images->GetByUrl("noext"), nullptr);  // its file is gone now: no picture, no crash
}

TEST_F(ImageCache, PreloadReadsFilesInParallel) {
  auto images = Start(true);
  images->PreloadImages({"flag_fr.png", "noext", "unknown"});
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Parallel >>> all complete!"));
  // Three keys are asked for and "unknown" is not in the map, so two files are read.
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "preImgFiles.Count = 2"));
  // With the files gone, both pictures can only be built from the preloaded bytes.
  for (auto& e : fs::directory_iterator(Folder())) fs::remove(e.path());
  EXPECT_TRUE(images->GetByUrl("flag_fr.png"));
  EXPECT_TRUE(images->GetByUrl("noext"));
}

TEST_F(ImageCache, AMissingPackLeavesNoPicturesAndNoMap) {
  fs::create_directories(dir / "shipped");
  auto images = Start(true);
  fs::remove(dir / "shipped" / "imgPack1.compiled");
  fs::remove(dir / "persistent" / "imgMap.bf");
  // The pack info registered by Start() is still in place and still asks for regeneration, so this
  // load has to look for the pack that was just removed.
  auto broken = std::make_shared<QImgPack>();
  broken->Load();
  EXPECT_TRUE(broken->items.empty());
  EXPECT_EQ(broken->Map(), nullptr);
  EXPECT_EQ(broken->GetByUrl("flag_fr.png"), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "QImgPack.Load"));
  EXPECT_FALSE(fs::exists(dir / "persistent" / "imgMap.bf"));  // the next start tries again
}

TEST_F(ImageCache, AndroidUnpacksFromThePackageAndRemovesItsCopy) {
  // The pack is prepared in a separate folder, so the package is the only place the launch can get
  // it from.
  fixtures::TempFolder staging;
  SaveLoad::SaveFile((staging / "imgPack1.compiled").string(), pack, APPDIRsystem::ShippedAssets);
  auto bytes = SaveLoad::ReadAllBytes(staging / "imgPack1.compiled");
  platform::WritePackage((dir / "base.apk").string(), {{"assets/imgPack1.compiled", bytes}});
  auto images = Start(true, true);
  EXPECT_EQ(FilesIn(Folder()).size(), 3u);
  EXPECT_FALSE(fs::exists(dir / "persistent" / "imgPack1.compiled"));
  EXPECT_TRUE(images->GetByUrl("noext"));
}

TEST(ImageFileNames, FollowTheKeysExtension) {
  SaveLoad::Configure({"/s", "/p", false, {}, {}});
  // Only the last extension counts, so "x.tar.gz" gives ".gz.hide", and a folder in the key leaves
  // no trace. For "a.png" the length is 36 + 9 = 45.
  struct Case {
    const char* key;
    const char* tail;
  } cases[] = {{"a.png", ".png.hide"}, {"dir/b.JPG", ".JPG.hide"}, {"plain", ".hide"}, {"x.tar.gz", ".gz.hide"}};
  for (auto& c : cases) {
    auto name = QImgPack::HiddenFileName(c.key);
    EXPECT_EQ(name.size(), 36 + std::string(c.tail).size()) << c.key;
    EXPECT_EQ(name.substr(36), c.tail) << c.key;
  }
  EXPECT_NE(QImgPack::HiddenFileName("a.png"), QImgPack::HiddenFileName("a.png"));
}

TEST_F(ImageCache, ACategoryPictureComesFromTheGivenPackOrTheRegisteredOne) {
  auto images = Start(true);
  vornix::TaxonomyItem flags;
  flags.img = "flag_fr.png";
  auto picture = flags.GetImageFromDS(images.get());
  ASSERT_TRUE(picture);
  EXPECT_EQ(flags.GetImageFromDS(), nullptr);  // nothing registered yet
  DependencyService::Register(images);
  // The same sprite comes back through the registry, since the cache builds each picture once.
  EXPECT_EQ(flags.GetImageFromDS(), picture);
  flags.img = "missing.png";
  EXPECT_EQ(flags.GetImageFromDS(images.get()), nullptr);
}
