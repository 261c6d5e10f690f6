/*
 * Exercises the storage layer against a temporary folder: saving and loading records, the player's
 * progress, text files, shipped files inside an Android package, and deciphering. The fixture's
 * Use() points the static SaveLoad at that folder, and a test calls it again to switch to Android
 * over the same files. Failures come in two forms: Load() returns false and keeps the caller's
 * variable, while LoadBin() and the text readers throw. Progress has its own path, in which a
 * missing file means a first run and an unreadable one is set aside.
 */
#include "core/content/save_load.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/content/q_pack_info.h"
#include "core/formats/cipher/cipher.h"
#include "core/game/user_data.h"
#include "platform/apk/packaged_assets.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace vornix;
using vornix::game::UserData;

namespace {

class Storage : public ::testing::Test {
 protected:
  void SetUp() override { Use(false); }
  // A test may subscribe a lambda that refers to its own local counter. The subscription is
  // static, so it has to go before another test can trigger it.
  void TearDown() override { SaveLoad::ClearAppFirstRun(); }
  void Use(bool android) {
    StorageRoots roots;
    roots.shippedAssets = dir / "shipped";
    roots.persistentData = dir / "persistent";
    roots.android = android;
    roots.apkPath = dir / "base.apk";
    // The decipher test enciphers with this same key; the two must be changed together.
    roots.cipherKey = "0123456789abcdef";
    fs::create_directories(roots.shippedAssets);
    fs::create_directories(roots.persistentData);
    SaveLoad::Configure(roots);
  }
  std::shared_ptr<SPackInfo> Info(std::string uid) {
    auto info = std::make_shared<SPackInfo>();
    info->uid = std::move(uid);
    return info;
  }
  fixtures::TempFolder dir;
  host::LogCapture log;
};

}  // namespace

TEST_F(Storage, SaveAndLoadRoundTripWithoutLeftovers) {
  SaveLoad::Save(Info("pack-001"), "info.bf", APPDIRsystem::PersistentData);
  auto loaded = std::make_shared<SPackInfo>();
  EXPECT_TRUE(SaveLoad::Load(loaded, "info.bf"));
  EXPECT_EQ(loaded->uid, "pack-001");
  EXPECT_EQ(SaveLoad::LoadBin<std::shared_ptr<SPackInfo>>("info.bf", APPDIRsystem::PersistentData)->uid, "pack-001");
  int files = 0;
  // is_regular_file() counts as 0 or 1, so the sum is the number of files and folders are left
  // out.
  for (auto& e : fs::directory_iterator(dir / "persistent")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file left beside it
}

TEST_F(Storage, LoadFailuresLeaveTheVariableAndLog) {
  // Three failures follow, a missing file, a record of another class and a stored null, and after
  // each the variable must still hold its old value. A caller can thus set a default first and
  // ignore the result.
  auto keep = Info("keep-me");
  EXPECT_FALSE(SaveLoad::Load(keep, "missing.bf"));
  EXPECT_EQ(keep->uid, "keep-me");

  SaveLoad::Save(UserData{}, "other.bf", APPDIRsystem::PersistentData);
  EXPECT_FALSE(SaveLoad::Load(keep, "other.bf"));  // a record of another class
  EXPECT_EQ(keep->uid, "keep-me");
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "other.bf"));

  SaveLoad::Save(std::shared_ptr<SPackInfo>(), "null.bf", APPDIRsystem::PersistentData);
  EXPECT_FALSE(SaveLoad::Load(keep, "null.bf"));
  EXPECT_EQ(keep->uid, "keep-me");

  EXPECT_ANY_THROW(SaveLoad::LoadBin<std::shared_ptr<SPackInfo>>("missing.bf", APPDIRsystem::PersistentData));
}

TEST_F(Storage, ShippedFolderIsReadOnlyOnAndroid) {
  Use(true);
  // Save() does not throw here: the refusal is only logged, and no file appears.
  SaveLoad::Save(Info("pack-001"), "x.compiled", APPDIRsystem::ShippedAssets);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "read-only"));
  EXPECT_FALSE(fs::exists(dir / "shipped" / "x.compiled"));
}

TEST_F(Storage, UserDataFirstStartReadableAndDamagedFiles) {
  int firstRuns = 0;
  SaveLoad::SubscribeAppFirstRun([&] { firstRuns++; });

  auto fresh = std::make_shared<UserData>();
  // The second pointer shows that a first start leaves the caller's object in place instead of
  // swapping in another.
  auto original = fresh;
  SaveLoad::LoadUserData(fresh);
  EXPECT_EQ(fresh, original);
  EXPECT_EQ(firstRuns, 1);

  fresh->Score = 1234;
  SaveLoad::SaveUserData(fresh);
  auto next = std::make_shared<UserData>();
  SaveLoad::LoadUserData(next);
  EXPECT_EQ(next->Score, 1234);
  EXPECT_EQ(firstRuns, 1);

  // A .bad file from earlier damage is already there. The newly damaged file must replace it, so
  // only the latest copy is kept.
  fixtures::WriteText(dir / "persistent" / "userData.gd.bad", "an older damaged file");
  // The length of 9 is given because the text begins with a zero byte; without it the string would
  // end before its first character.
  fixtures::WriteText(dir / "persistent" / "userData.gd", std::string("\x00\x01garbage", 9));
  auto afterDamage = std::make_shared<UserData>();
  SaveLoad::LoadUserData(afterDamage);
  EXPECT_EQ(afterDamage->Score, 0);  // fresh progress
  EXPECT_EQ(firstRuns, 1);           // a damaged file is not a first start
  EXPECT_FALSE(fs::exists(dir / "persistent" / "userData.gd"));
  EXPECT_EQ(fixtures::ReadText(dir / "persistent" / "userData.gd.bad"), std::string("\x00\x01garbage", 9));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "userData.gd.bad"));

  afterDamage->Score = 5;
  SaveLoad::SaveUserData(afterDamage);  // the next save does not touch the kept file
  EXPECT_EQ(fixtures::ReadText(dir / "persistent" / "userData.gd.bad"), std::string("\x00\x01garbage", 9));
}

TEST_F(Storage, KillingTheProcessMidSaveNeverLeavesAHalfWrittenFile) {
  auto big = std::make_shared<UserData>();
  // 3000 levels with 50-character titles make at least 150,000 characters, so that a save takes
  // long enough for the kill to land inside it.
  for (int i = 0; i < 3000; i++) {
    auto level = std::make_shared<game::QOpenLevel>();
    level->index = i;
    level->title = std::string(50, 'x');
    big->m_levels.push_back(level);
  }
  // One complete save comes before the first fork, so there is a readable file even if a child
  // dies before finishing its own.
  SaveLoad::SaveUserData(big);
  for (int attempt = 0; attempt < 12; attempt++) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test; only the
      // parent's kill ends it.
      for (int n = 0;; n++) {
        big->Score = n;
        SaveLoad::SaveUserData(big);
      }
    }
    // The wait grows from 3 to 25 ms over the twelve attempts, so the kill falls at different
    // points of a save.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + attempt * 2));
    kill(child, SIGKILL);
    // Waiting reaps the child and makes sure the writer is gone before the file is read.
    waitpid(child, nullptr, 0);
    auto back = std::make_shared<UserData>();
    ASSERT_TRUE(SaveLoad::Load(back, "userData.gd")) << "attempt " << attempt;
    // The score is not checked, because whichever save finished last is acceptable as long as it
    // is whole.
    EXPECT_EQ(back->m_levels.size(), 3000u);
  }
}

TEST_F(Storage, TextReadingDetectsByteOrderMarks) {
  fixtures::WriteText(dir / "shipped" / "utf8bom", "\xEF\xBB\xBF<a>ё</a>");
  // The length of 8 is the two-byte mark plus three characters of two bytes each. The embedded
  // zeros would otherwise cut the string short.
  fixtures::WriteText(dir / "shipped" / "utf16le", std::string("\xFF\xFE<\0a\0>\0", 8));
  fixtures::WriteText(dir / "persistent" / "plain", "<b/>");
  EXPECT_EQ(SaveLoad::ReadXML("utf8bom"), "<a>ё</a>");
  EXPECT_EQ(SaveLoad::ReadXML("utf16le"), "<a>");
  EXPECT_EQ(SaveLoad::ReadString("plain", APPDIRsystem::PersistentData), "<b/>");
  EXPECT_ANY_THROW(SaveLoad::ReadXML("missing"));
}

TEST_F(Storage, AndroidReadsShippedFilesThroughThePackage) {
  platform::RegisterJarScheme();
  platform::WritePackage((dir / "base.apk").string(), {{"assets/cat", {'<', 'x', '/', '>'}}});
  Use(true);
  // Asking whether a shipped file exists unpacks it into the persistent folder under the suffix
  // "_unzipped". An absent entry gives false here, whereas AndroidUnzip() throws for it.
  EXPECT_TRUE(SaveLoad::FileExist("cat", APPDIRsystem::ShippedAssets));
  EXPECT_TRUE(fs::exists(dir / "persistent" / "cat_unzipped"));  // the side effect of asking
  EXPECT_FALSE(SaveLoad::FileExist("nothing", APPDIRsystem::ShippedAssets));
  EXPECT_EQ(SaveLoad::ReadXML("cat"), "<x/>");
  // The second argument is a suffix for the copy's name: "cat" and "p" give "catp".
  EXPECT_EQ(SaveLoad::AndroidUnzip("cat", "p"), (dir / "persistent" / "catp").string());
  EXPECT_ANY_THROW(SaveLoad::AndroidUnzip("nothing", ""));
}

TEST_F(Storage, DecryptFindsTheDocumentBehindTheLeadIn) {
  auto source = cipher::EncipherPackSource("<SPackInfo><uid>abcdef</uid></SPackInfo>", "0123456789abcdef");
  // The text comes back exactly, without the lead-in that enciphering puts before it.
  EXPECT_EQ(SaveLoad::Decrypt(source), "<SPackInfo><uid>abcdef</uid></SPackInfo>");
  EXPECT_ANY_THROW(SaveLoad::Decrypt("not base64 at all!"));
}
