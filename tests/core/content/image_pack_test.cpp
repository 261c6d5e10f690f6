// SPDX-License-Identifier: MIT
#include "core/content/image_pack.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "core/content/pack_info.h"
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

// These tests drive the image cache from a compiled pack of Base64 PNGs to the pictures it
// returns. ImagePack::Load unpacks the pack into a folder of generated file names and stores a map
// from key to file name, which later loads read instead of the pack. The fixture's folder, pack
// and log outlive each Start call, so several calls in one test act as successive launches over
// the same disk state. Start configures storage and registers a PackInfo before loading, and the
// tests then compare files, map, log text and pictures. Two tests call the static helpers
// ReadFilesParallel and HiddenFileName without the fixture.
std::string PngBase64(int w, int h) {
  host::Texture t(w, h, host::Color{1, 0, 0, 1});
  return cipher::Base64Encode(host::EncodePng(t));
}

// A set makes two listings comparable whatever order the directory iterator yields, and a folder
// that was never created gives an empty set instead of an exception.
std::set<std::string> FilesIn(const fs::path& dir) {
  std::set<std::string> names;
  if (fs::exists(dir))
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class ImageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RegisterJarScheme();
    pack.uid = "img-1";
    // The keys cover a lower-case extension, an upper-case one, none at all, and an empty key.
    // Each picture has its own width, so a test can tell which one it got: width 5 can only be
    // Big.PNG.
    for (auto [key, w] : {std::pair{"flag_fr.png", 3}, {"Big.PNG", 5}, {"noext", 2}, {"", 1}}) {
      auto item = std::make_shared<ImagePackFileItem>();
      item->key = key;
      item->bytes = PngBase64(w, 2);
      pack.items.push_back(item);
    }
  }
  // Services are registered process-wide, so one left behind would be visible to the next test.
  void TearDown() override {
    host::LogCapture quiet;
    DependencyService::Cleanup();
  }

  // Starts the image cache as a launch does, with the given regeneration decision.
  std::shared_ptr<ImagePack> Start(bool needRegenerate, bool android = false) {
    fs::create_directories(dir / "shipped");
    // The values go by position: shipped folder, persistent folder, Android flag, package path,
    // cipher key.
    SaveLoad::Configure({dir / "shipped", dir / "persistent", android, dir / "base.apk", {}});
    // The pack is written again on each desktop start, so a test may edit it between launches.
    // With android set nothing is written here, and the test must have put the pack into base.apk
    // beforehand.
    if (!android) SaveLoad::SaveFile((dir / "shipped" / "imgPack1.compiled").string(), pack, StorageRoot::ShippedAssets);
    {
      host::LogCapture quiet;
      // Drops what an earlier Start registered, so that the PackInfo below is the one the new
      // launch finds.
      DependencyService::Cleanup();
    }
    auto info = std::make_shared<PackInfo>();
    // The decision is set by hand and PackInfo is never loaded, which spares these tests a version
    // record on disk.
    info->NeedRegenerate = needRegenerate;
    DependencyService::Register(info);
    // The pack is returned but not registered; a test that wants it found through
    // DependencyService has to register it.
    auto images = std::make_shared<ImagePack>();
    images->Load();
    return images;
  }

  // The folder lies two levels below the persistent root, so a link can be planted at either
  // level.
  fs::path Folder() { return dir / "persistent" / "base" / "images"; }

  fixtures::TempFolder dir;
  ImagePackFile pack;
  // Captures across all Start calls of a test. A check that a later start did not log something
  // needs a Clear first.
  host::LogCapture log;
};

}  // namespace

// Three launches show what triggers unpacking: the regeneration flag, neither cause, and then a
// missing map with the flag off.
TEST_F(ImageCache, FirstStartUnpacksAndLaterStartsReadTheMapOnly) {
  auto first = Start(true);
  auto files = FilesIn(Folder());
  ASSERT_EQ(files.size(), 3u);  // the item without a key is skipped
  EXPECT_TRUE(fs::exists(dir / "persistent" / "imgMap.bf"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, ">>MAP images was Regenerated"));
  ASSERT_TRUE(first->Map());
  for (auto& m : first->Map()->items) {
    EXPECT_TRUE(files.count(m->guidFileName)) << m->guidFileName;
    // Skipping the 36 generated characters leaves the key's own extension, case kept, followed by
    // .hide.
    EXPECT_EQ(m->guidFileName.substr(36), m->key == "flag_fr.png" ? ".png.hide" : m->key == "Big.PNG" ? ".PNG.hide" : ".hide");
    // The flag follows the exact lower-case extension: Big.PNG is not marked, yet it still loads
    // as a picture further down.
    EXPECT_EQ(m->isPNG, m->key == "flag_fr.png");
  }
  for (auto& item : first->items) EXPECT_TRUE(item->bytes.empty());  // Base64 dropped after unpacking

  auto second = Start(false);
  EXPECT_EQ(FilesIn(Folder()), files);  // untouched
  ASSERT_EQ(second->items.size(), 3u);
  // After a start from the map the items stand in the map's order, index for index.
  for (std::size_t i = 0; i < 3; i++) EXPECT_EQ(second->items[i]->key, second->Map()->items[i]->key);
  auto sprite = second->GetByUrl("Big.PNG");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture->Width(), 5);

  // The generated names cannot be worked out from the keys, so losing the map forces a new
  // unpacking even with the flag off. Three files with no old name among them show that the folder
  // was emptied first; leftovers would make six.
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
  // With the files gone, the next lookup can succeed only from the picture already built, hence
  // the comparison of pointers rather than of contents.
  for (auto& e : fs::directory_iterator(Folder())) fs::remove(e.path());  // the file is read once
  EXPECT_EQ(images->GetByUrl("flag_fr.png"), a);
  EXPECT_EQ(images->GetByUrl("missing.png"), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Item key is null"));
  EXPECT_EQ(images->GetByUrl("noext"), nullptr);  // its file is gone now: no picture, no crash
}

// Of the three requested keys "unknown" is not in the map, so two files are queued and the log
// reports a count of 2.
TEST_F(ImageCache, PreloadReadsFilesInParallel) {
  auto images = Start(true);
  images->PreloadImages({"flag_fr.png", "noext", "unknown"});
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Parallel >>> all complete!"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "preImgFiles.Count = 2"));
  // Removing the files proves that both pictures come from the bytes read by the preload.
  for (auto& e : fs::directory_iterator(Folder())) fs::remove(e.path());
  EXPECT_TRUE(images->GetByUrl("flag_fr.png"));
  EXPECT_TRUE(images->GetByUrl("noext"));
}

TEST_F(ImageCache, AMissingPackLeavesNoPicturesAndNoMap) {
  fs::create_directories(dir / "shipped");
  auto images = Start(true);
  // Start has just written both files, so they are removed afterwards. The second pack is then
  // built directly, because another Start would write the compiled file again.
  fs::remove(dir / "shipped" / "imgPack1.compiled");
  fs::remove(dir / "persistent" / "imgMap.bf");
  auto broken = std::make_shared<ImagePack>();
  broken->Load();
  EXPECT_TRUE(broken->items.empty());
  EXPECT_EQ(broken->Map(), nullptr);
  EXPECT_EQ(broken->GetByUrl("flag_fr.png"), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "ImagePack.Load"));
  EXPECT_FALSE(fs::exists(dir / "persistent" / "imgMap.bf"));  // the next start tries again
}

TEST_F(ImageCache, AndroidUnpacksFromThePackageAndRemovesItsCopy) {
  fixtures::TempFolder staging;
  // The pack is serialised in a separate folder first, because the package needs its raw bytes
  // under the assets/ prefix.
  SaveLoad::SaveFile((staging / "imgPack1.compiled").string(), pack, StorageRoot::ShippedAssets);
  auto bytes = SaveLoad::ReadAllBytes(staging / "imgPack1.compiled");
  platform::WritePackage((dir / "base.apk").string(), {{"assets/imgPack1.compiled", bytes}});
  auto images = Start(true, true);
  EXPECT_EQ(FilesIn(Folder()).size(), 3u);
  // The compiled pack is copied out of the package only for the unpacking and must not stay in
  // persistent storage.
  EXPECT_FALSE(fs::exists(dir / "persistent" / "imgPack1.compiled"));
  EXPECT_TRUE(images->GetByUrl("noext"));
}

TEST_F(ImageCache, MapEntriesNamingAnythingButAFileOfTheFolderAreRefused) {
  auto first = Start(true);
  ASSERT_TRUE(first->Map());
  // A readable picture outside the image folder, and map entries that point at it or at the folder.
  auto outside = dir / "persistent" / "outside.png";
  auto png = cipher::Base64Decode(PngBase64(4, 4));
  fixtures::WriteText(outside, std::string(png.begin(), png.end()));
  SavedGuidMap tampered;
  auto entry = [&](std::string key, std::string file) {
    auto m = std::make_shared<SavedGuidMapItem>();
    m->key = std::move(key);
    m->guidFileName = std::move(file);
    tampered.items.push_back(m);
  };
  entry("absolute", outside.string());
  entry("up", "../outside.png");
  entry("deeper", "x/../../outside.png");
  entry("empty", "");
  // An empty name and a dot both lead to the folder itself, not to a file in it.
  entry("dot", ".");
  // The genuine entries go in last, so the test also shows that a refused entry does not spoil
  // those after it.
  for (auto& m : first->Map()->items) entry(m->key, m->guidFileName);
  // Replaces the genuine map; the following start has the flag off and therefore reads this one
  // without unpacking.
  SaveLoad::Save(tampered, "imgMap.bf", StorageRoot::PersistentData);

  auto images = Start(false);
  for (auto key : {"absolute", "up", "deeper", "empty", "dot"}) EXPECT_EQ(images->GetByUrl(key), nullptr) << key;
  images->PreloadImages({"absolute", "up"});
  // Preloading applies the same refusal as single lookups, so neither name reaches the reading
  // stage.
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "preImgFiles.Count = 0"));
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "names no file of the image folder"));
  EXPECT_TRUE(images->GetByUrl("flag_fr.png"));  // the sound entries still work
  // Eight entries were stored and five refused, which leaves three items.
  EXPECT_EQ(images->items.size(), 3u);
}

TEST_F(ImageCache, ClearingTheCacheNeverFollowsALink) {
  // The link stands first for the image folder itself and then for its parent; in both cases
  // Folder() leads into the foreign images folder.
  for (std::string linked : {"base/images", "base"}) {
    SCOPED_TRACE(linked);
    fs::remove_all(dir / "persistent");
    // The length of the name gives each pass its own target, elsewhere-11 and elsewhere-4, without
    // a slash in the folder name.
    auto elsewhere = dir / ("elsewhere-" + std::to_string(linked.size()));
    fixtures::WriteText(elsewhere / "images" / "keep.txt", "someone else's");
    fixtures::WriteText(elsewhere / "keep.txt", "someone else's");
    // A link can be created only in an existing folder: persistent/base for the first pass,
    // persistent for the second.
    fs::create_directories((dir / "persistent" / linked).parent_path());
    fs::create_directory_symlink(linked == "base" ? elsewhere : elsewhere / "images", dir / "persistent" / linked);
    Start(true);
    EXPECT_TRUE(fs::exists(elsewhere / "images" / "keep.txt"));
    EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
    // The link must have been replaced by a real folder, otherwise the three pictures would have
    // landed in the foreign one.
    EXPECT_FALSE(fs::is_symlink(dir / "persistent" / linked));
    EXPECT_EQ(FilesIn(Folder()).size(), 3u);
  }
  // A link inside the folder goes as a link.
  fixtures::WriteText(dir / "target" / "keep.txt", "someone else's");
  fs::create_directory_symlink(dir / "target", Folder() / "link");
  Start(true);
  EXPECT_TRUE(fs::exists(dir / "target" / "keep.txt"));
  EXPECT_EQ(FilesIn(Folder()).size(), 3u);
}

TEST_F(ImageCache, ABadPictureIsSkippedAndTheRestAreKept) {
  auto bad = [&](std::string key, std::string bytes) {
    auto item = std::make_shared<ImagePackFileItem>();
    item->key = std::move(key);
    item->bytes = std::move(bytes);
    // Inserting at index 1 puts the bad items between good ones, so the three surviving files
    // prove that unpacking goes on after a failure.
    pack.items.insert(pack.items.begin() + 1, item);
  };
  bad("broken.png", "this is not base64!");
  // The extension is kept in the file name, giving 36 + 301 + 5 = 342 characters. The Base64 is
  // valid, so this item fails at writing, whereas broken.png fails at decoding.
  bad("long." + std::string(300, 'x'), PngBase64(1, 1));  // no file system takes such a name
  auto first = Start(true);
  EXPECT_EQ(FilesIn(Folder()).size(), 3u);
  ASSERT_TRUE(first->Map());
  EXPECT_EQ(first->Map()->items.size(), 3u);
  EXPECT_TRUE(first->GetByUrl("flag_fr.png"));
  EXPECT_EQ(first->GetByUrl("broken.png"), nullptr);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "skipped the picture \"broken.png\""));

  // The first start logged the regeneration message, which would defeat the check for its absence.
  log.Clear();
  auto second = Start(false);  // what was written is kept: no unpacking on the next start
  EXPECT_FALSE(log.Contains(">>MAP images was Regenerated"));
  EXPECT_EQ(second->items.size(), 3u);

  // Nothing written at all: no map, so the next start tries again.
  for (auto& item : pack.items) item->bytes = "%%%";
  fs::remove(dir / "persistent" / "imgMap.bf");
  auto none = Start(false);
  EXPECT_TRUE(none->items.empty());
  EXPECT_FALSE(fs::exists(dir / "persistent" / "imgMap.bf"));
}

TEST(ImagePreload, ReadsOnAPoolOfOneThreadPerCore) {
  fixtures::TempFolder dir;
  fixtures::WriteText(dir / "a.hide", "A");
  fixtures::WriteText(dir / "b.hide", "B");
  std::vector<std::string> names = {"a.hide", "b.hide"};
  // Missing files are what makes the reading threads log, and 30000 of them give every thread
  // plenty of chances to show up.
  for (int i = 0; i < 30000; i++) names.push_back("missing-" + std::to_string(i));
  std::mutex mutex;
  std::set<std::thread::id> readers;
  host::LogCapture quiet;
  auto sink = host::Log::AddSink([&](host::LogLevel, std::string_view text) {
    if (text.find("ReadFilesParallel") == std::string_view::npos) return;
    // The sink may run on several reading threads at once, and the set is shared between them.
    std::lock_guard lock(mutex);
    readers.insert(std::this_thread::get_id());
  });
  auto files = ImagePack::ReadFilesParallel(names, dir.path().string());
  // The sink refers to locals of this test by reference, so it has to go before they do.
  host::Log::RemoveSink(sink);
  // A name that cannot be read leaves no entry, so only the two real files remain.
  EXPECT_EQ(files.size(), 2u);
  EXPECT_GE(readers.size(), 1u);
  // hardware_concurrency may return 0 when the count is unknown, so the bound is at least one
  // thread.
  EXPECT_LE(readers.size(), std::max(1u, std::thread::hardware_concurrency()));
}

TEST(ImageFileNames, FollowTheKeysExtension) {
  SaveLoad::Configure({"/s", "/p", false, {}, {}});
  struct Case {
    const char* key;
    // Only the last extension survives, with its case: x.tar.gz ends in .gz.hide, and the folder
    // part of dir/b.JPG is dropped.
    const char* tail;
  } cases[] = {{"a.png", ".png.hide"}, {"dir/b.JPG", ".JPG.hide"}, {"plain", ".hide"}, {"x.tar.gz", ".gz.hide"}};
  for (auto& c : cases) {
    auto name = ImagePack::HiddenFileName(c.key);
    EXPECT_EQ(name.size(), 36 + std::string(c.tail).size()) << c.key;
    EXPECT_EQ(name.substr(36), c.tail) << c.key;
  }
  // Even the same key gets a new name each time, so the stored map is the only way from a key back
  // to its file.
  EXPECT_NE(ImagePack::HiddenFileName("a.png"), ImagePack::HiddenFileName("a.png"));
}

TEST_F(ImageCache, ACategoryPictureComesFromTheGivenPackOrTheRegisteredOne) {
  auto images = Start(true);
  vornix::TaxonomyItem flags;
  flags.img = "flag_fr.png";
  auto picture = flags.GetImageFromDS(images.get());
  ASSERT_TRUE(picture);
  EXPECT_EQ(flags.GetImageFromDS(), nullptr);  // nothing registered yet
  DependencyService::Register(images);
  // Pointer equality shows that the registered pack hands out the picture it had already built.
  EXPECT_EQ(flags.GetImageFromDS(), picture);
  flags.img = "missing.png";
  EXPECT_EQ(flags.GetImageFromDS(images.get()), nullptr);
}
