// SPDX-License-Identifier: MIT
#include "core/content/save_load.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "core/content/pack_info.h"
#include "core/formats/cipher/cipher.h"
#include "core/game/user_data.h"
#include "platform/apk/packaged_assets.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using namespace vornix;
using vornix::game::UserData;

namespace {

// These tests check the storage layer against real files: saving and loading records, keeping the
// player's progress through damage and read failures, cleaning up after crashes, and reading
// shipped files from a folder or a package. The fixture gives each test its own shipped and
// persistent folders and points SaveLoad at them. SaveLoad keeps its state process-wide, so
// calling Use again reconfigures it and stands for the start of a new run. Several tests rely on
// this, because progress that could not be read blocks saving until the next configuration.
class Storage : public ::testing::Test {
 protected:
  void SetUp() override { Use(false); }
  // A subscribed callback may capture locals of its test, so it must not survive into the next
  // one.
  void TearDown() override { SaveLoad::ClearAppFirstRun(); }
  void Use(bool android) {
    StorageRoots roots;
    roots.shippedAssets = dir / "shipped";
    roots.persistentData = dir / "persistent";
    roots.android = android;
    roots.apkPath = dir / "base.apk";
    roots.cipherKey = "0123456789abcdef";
    // Both folders exist before any test acts, so tests can plant files directly and iterate over
    // them.
    fs::create_directories(roots.shippedAssets);
    fs::create_directories(roots.persistentData);
    SaveLoad::Configure(roots);
  }
  std::shared_ptr<PackInfoFile> Info(std::string uid) {
    auto info = std::make_shared<PackInfoFile>();
    info->uid = std::move(uid);
    return info;
  }
  fixtures::TempFolder dir;
  host::LogCapture log;
};

}  // namespace

TEST_F(Storage, SaveAndLoadRoundTripWithoutLeftovers) {
  SaveLoad::Save(Info("pack-001"), "info.bf", StorageRoot::PersistentData);
  auto loaded = std::make_shared<PackInfoFile>();
  // Load reports failure through its result and fills a variable the caller owns, whereas LoadBin
  // returns the record and throws when it cannot.
  EXPECT_TRUE(SaveLoad::Load(loaded, "info.bf"));
  EXPECT_EQ(loaded->uid, "pack-001");
  EXPECT_EQ(SaveLoad::LoadBin<std::shared_ptr<PackInfoFile>>("info.bf", StorageRoot::PersistentData)->uid, "pack-001");
  int files = 0;
  for (auto& e : fs::directory_iterator(dir / "persistent")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary file left beside it
}

TEST_F(Storage, LoadFailuresLeaveTheVariableAndLog) {
  auto keep = Info("keep-me");
  EXPECT_FALSE(SaveLoad::Load(keep, "missing.bf"));
  EXPECT_EQ(keep->uid, "keep-me");

  SaveLoad::Save(UserData{}, "other.bf", StorageRoot::PersistentData);
  EXPECT_FALSE(SaveLoad::Load(keep, "other.bf"));  // a record of another class
  EXPECT_EQ(keep->uid, "keep-me");
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "other.bf"));

  // A file can be well formed and still hold a null record. Load treats that as a failure, so the
  // caller's pointer is never replaced by null.
  SaveLoad::Save(std::shared_ptr<PackInfoFile>(), "null.bf", StorageRoot::PersistentData);
  EXPECT_FALSE(SaveLoad::Load(keep, "null.bf"));
  EXPECT_EQ(keep->uid, "keep-me");

  EXPECT_ANY_THROW(SaveLoad::LoadBin<std::shared_ptr<PackInfoFile>>("missing.bf", StorageRoot::PersistentData));
}

TEST_F(Storage, ShippedFolderIsReadOnlyOnAndroid) {
  // Switches to Android, where shipped files live inside the package; the save is logged as an
  // error and writes nothing.
  Use(true);
  SaveLoad::Save(Info("pack-001"), "x.compiled", StorageRoot::ShippedAssets);
  EXPECT_TRUE(log.Contains(host::LogLevel::Error, "read-only"));
  EXPECT_FALSE(fs::exists(dir / "shipped" / "x.compiled"));
}

TEST_F(Storage, UserDataFirstStartReadableAndDamagedFiles) {
  int firstRuns = 0;
  SaveLoad::SubscribeAppFirstRun([&] { firstRuns++; });

  auto fresh = std::make_shared<UserData>();
  auto original = fresh;
  SaveLoad::LoadUserData(fresh);
  // On a first start the caller's object stays in place rather than being replaced, and the
  // subscriber is told exactly once.
  EXPECT_EQ(fresh, original);
  EXPECT_EQ(firstRuns, 1);

  fresh->Score = 1234;
  SaveLoad::SaveUserData(fresh);
  auto next = std::make_shared<UserData>();
  SaveLoad::LoadUserData(next);
  EXPECT_EQ(next->Score, 1234);
  EXPECT_EQ(firstRuns, 1);

  // A file read whole that holds no progress is damaged: it goes to the first free numbered
  // copy, and the copies of earlier damage stay.
  fixtures::WriteText(dir / "persistent" / "userData.gd.bad", "an older damaged file");
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end.
  fixtures::WriteText(dir / "persistent" / "userData.gd", std::string("\x00\x01garbage", 9));
  auto afterDamage = std::make_shared<UserData>();
  SaveLoad::LoadUserData(afterDamage);
  EXPECT_EQ(afterDamage->Score, 0);  // fresh progress
  EXPECT_EQ(firstRuns, 1);           // a damaged file is not a first start
  EXPECT_FALSE(fs::exists(dir / "persistent" / "userData.gd"));
  EXPECT_EQ(fixtures::ReadText(dir / "persistent" / "userData.gd.bad"), "an older damaged file");
  EXPECT_EQ(fixtures::ReadText(dir / "persistent" / "userData.gd.bad.2"), std::string("\x00\x01garbage", 9));
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "userData.gd.bad.2"));
  EXPECT_EQ(SaveLoad::LastUserDataLoad().status, UserDataLoadStatus::Damaged);
  // The path of the kept copy is available after the load, so a caller can say where the damaged
  // file went.
  EXPECT_EQ(SaveLoad::LastUserDataLoad().keptAs, dir / "persistent" / "userData.gd.bad.2");

  afterDamage->Score = 5;
  SaveLoad::SaveUserData(afterDamage);  // the next save does not touch the kept files
  EXPECT_EQ(fixtures::ReadText(dir / "persistent" / "userData.gd.bad.2"), std::string("\x00\x01garbage", 9));
}

TEST_F(Storage, DamagedCopiesAreKeptUpToAFewTheOldestGivingWay) {
  // The first copy has no number and the later ones do: copy(1) is userData.gd.bad and copy(2) is
  // userData.gd.bad.2.
  auto copy = [&](int n) { return dir / "persistent" / ("userData.gd.bad" + (n == 1 ? "" : "." + std::to_string(n))); };
  for (int n = 1; n <= SaveLoad::maxDamagedCopies + 1; n++) {
    fixtures::WriteText(dir / "persistent" / "userData.gd", "damage " + std::to_string(n));
    // Gives each damaged file a distinct age, from 99 hours for the first down to 94 for the
    // sixth, so the oldest copy is unambiguous however fast the loop runs.
    fs::last_write_time(dir / "persistent" / "userData.gd", fs::file_time_type::clock::now() - std::chrono::hours(100 - n));
    auto fresh = std::make_shared<UserData>();
    EXPECT_EQ(SaveLoad::LoadUserData(fresh).status, UserDataLoadStatus::Damaged) << n;
  }
  // The sixth damage replaced the first, the oldest.
  EXPECT_EQ(fixtures::ReadText(copy(1)), "damage 6");
  for (int n = 2; n <= SaveLoad::maxDamagedCopies; n++) EXPECT_EQ(fixtures::ReadText(copy(n)), "damage " + std::to_string(n));
  // The limit holds: the extra damage reuses a name instead of adding another copy.
  EXPECT_FALSE(fs::exists(copy(SaveLoad::maxDamagedCopies + 1)));
}

namespace {

// Holds every free file descriptor of the process (with a lowered limit) while it lives.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    // The old limit is kept so that the destructor can restore it.
    getrlimit(RLIMIT_NOFILE, &old_);
    rlimit low = old_;
    // Only the soft limit is lowered, which may be raised again without privileges, and the low
    // value keeps the loop below short.
    low.rlim_cur = 256;
    setrlimit(RLIMIT_NOFILE, &low);
    // Opens until the first failure, at which point no further file can be opened by this process.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fds_.push_back(fd);
  }
  ~DescriptorsExhausted() {
    // The descriptors are closed by hand since they are plain integers; without this the rest of
    // the test run would have none left.
    for (int fd : fds_) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &old_);
  }

 private:
  rlimit old_{};
  std::vector<int> fds_;
};

}  // namespace

TEST_F(Storage, ProgressThatCannotBeReadIsLeftAsItIsForTheWholeRun) {
  auto file = dir / "persistent" / "userData.gd";
  auto stored = std::make_shared<UserData>();
  stored->Score = 777;
  // Each case prepares the progress file in a state that prevents a normal read; make runs after
  // the folders are set up afresh.
  struct Case {
    const char* what;
    std::function<void()> make;
    bool exhaustDescriptors = false;
  } cases[] = {
      {"a loop of links", [&] { fs::create_symlink(file, file); }},
      {"a folder", [&] { fs::create_directories(file / "inside"); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a link to good progress", [&] {
         SaveLoad::SaveUserData(stored);
         fs::rename(file, dir / "elsewhere.gd");
         fs::create_symlink(dir / "elsewhere.gd", file);
       }},
      {"no free descriptor", [&] { SaveLoad::SaveUserData(stored); }, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "persistent");
    // Recreates the folders just removed and begins a new run, which lifts the refusal to save
    // left by the previous case.
    Use(false);
    c.make();
    // symlink_status looks at the link itself, so a link replaced by a regular file would be
    // noticed.
    auto before = fs::symlink_status(file).type();
    auto fresh = std::make_shared<UserData>();
    auto original = fresh;
    UserDataLoad result;
    {
      // The shortage lasts for the load alone. Once the block ends descriptors are free again, so
      // the refused save below is due to the remembered load result and not to the shortage.
      std::optional<DescriptorsExhausted> exhausted;
      if (c.exhaustDescriptors) exhausted.emplace();
      result = SaveLoad::LoadUserData(fresh);
    }
    EXPECT_EQ(result.status, UserDataLoadStatus::Unreadable);
    EXPECT_TRUE(result.ProgressSetAside());
    EXPECT_EQ(fresh, original);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "not overwritten"));
    // Kept where it is, never moved aside as damage, and not replaced by this run's saves.
    fresh->Score = 1;
    // Saving over a file that could not be read would destroy progress that may still be good, so
    // the whole run refuses.
    EXPECT_FALSE(SaveLoad::SaveUserData(fresh));
    EXPECT_EQ(fs::symlink_status(file).type(), before);
    EXPECT_FALSE(fs::exists(dir / "persistent" / "userData.gd.bad"));
    if (c.exhaustDescriptors) {
      // The next run reads it again.
      Use(false);
      auto next = std::make_shared<UserData>();
      EXPECT_EQ(SaveLoad::LoadUserData(next).status, UserDataLoadStatus::Loaded);
      EXPECT_EQ(next->Score, 777);
    }
  }
}

TEST_F(Storage, SavesNeverWriteThroughAPlantedLinkAndAreTheOwnersAlone) {
  // Every name an earlier writer would have picked for its temporary points at another file.
  auto victim = dir / "victim.txt";
  fixtures::WriteText(victim, "not the game's");
  auto target = dir / "persistent" / "userData.gd";
  // Both naming patterns use this process's id and a counter from 0 to 15, so a writer with such
  // predictable names would open one of the links and overwrite the victim.
  for (int n = 0; n < 16; n++) {
    fs::create_symlink(victim, target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::create_symlink(victim, target.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n));
  }
  auto progress = std::make_shared<UserData>();
  progress->Score = 42;
  EXPECT_TRUE(SaveLoad::SaveUserData(progress));
  EXPECT_EQ(fixtures::ReadText(victim), "not the game's");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  // Masking with all permission bits demands exactly 0600: the owner may read and write, and
  // nobody else has access.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  auto back = std::make_shared<UserData>();
  EXPECT_TRUE(SaveLoad::Load(back, "userData.gd"));
  EXPECT_EQ(back->Score, 42);
}

TEST_F(Storage, StartUpRemovesWhatCrashedSavesLeftBehind) {
  auto p = dir / "persistent";
  const std::string gone = "99999999";  // no such process
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  // Each entry pairs a file name with the expected outcome; aged ones get a modification time two
  // days back.
  struct Entry {
    std::string name;
    bool removed;
    bool aged = false;
  } entries[] = {
      {"userData.gd.tmp." + gone + ".0123456789abcdef", true},
      {"imgMap.bf.tmp" + gone + "-3", true},  // the form earlier versions wrote
      {"userData.gd.tmp.1.0123456789abcdef", false},  // a live process: maybe still saving
      {"packInfo.compiled.tmp.1.fedcba9876543210", true, true},  // ... but not for two days
      {"userData.gd.tmp." + std::to_string(::getpid()) + ".00112233445566ff", false},  // ours
      {"notes.tmp.txt", false},
      {"userData.gd.tmp.99999999.short", false},
  };
  for (auto& e : entries) {
    fixtures::WriteText(p / e.name, "partial");
    if (e.aged) fs::last_write_time(p / e.name, old);
  }
  fs::create_directories(dir / "target-dir");
  // The process id belongs to a live process and the entry is new, which would spare a regular
  // file of that form. A link is removed all the same, and the folder it points to must survive.
  fs::create_symlink(dir / "target-dir", p / ("userData.gd.tmp.1.aaaaaaaaaaaaaaaa"));  // planted: removed as a link
  auto fresh = std::make_shared<UserData>();
  // Loading the progress is what sets off the clean-up; there is no separate call for it.
  SaveLoad::LoadUserData(fresh);
  for (auto& e : entries) EXPECT_EQ(fs::exists(p / e.name), !e.removed) << e.name;
  EXPECT_FALSE(fs::exists(fs::symlink_status(p / "userData.gd.tmp.1.aaaaaaaaaaaaaaaa")));
  EXPECT_TRUE(fs::is_directory(dir / "target-dir"));
}

TEST_F(Storage, KillingTheProcessMidSaveNeverLeavesAHalfWrittenFile) {
  auto big = std::make_shared<UserData>();
  // Thousands of levels make each save long enough for the kill to have a good chance of landing
  // in the middle of one.
  for (int i = 0; i < 3000; i++) {
    auto level = std::make_shared<game::OpenedLevel>();
    level->index = i;
    level->title = std::string(50, 'x');
    big->m_levels.push_back(level);
  }
  // A complete file must exist before the first child runs, because that child may be killed
  // before finishing a single save.
  SaveLoad::SaveUserData(big);
  for (int attempt = 0; attempt < 12; attempt++) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves without end and never returns into the test framework; only the signal
      // stops it.
      for (int n = 0;; n++) {
        big->Score = n;
        SaveLoad::SaveUserData(big);
      }
    }
    // The delay grows from 3 to 25 milliseconds over the twelve attempts, so the kills fall at
    // different points of a save.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + attempt * 2));
    kill(child, SIGKILL);
    // Waits until the child is really gone, so nothing is still writing when the file is read, and
    // no zombie remains.
    waitpid(child, nullptr, 0);
    auto back = std::make_shared<UserData>();
    ASSERT_TRUE(SaveLoad::Load(back, "userData.gd")) << "attempt " << attempt;
    // Either the previous or the newest save may be found, so the score is left open and only
    // completeness is checked.
    EXPECT_EQ(back->m_levels.size(), 3000u);
  }
}

TEST_F(Storage, RootsMayBeReadWhileAnotherThreadConfiguresThem) {
  std::atomic<bool> stop{false};
  // The reader checks only what holds under both configurations, since it cannot know which of
  // them is current.
  std::thread reader([&] {
    while (!stop) {
      auto path = SaveLoad::PersistentPath("userData.gd");
      EXPECT_EQ(path.filename(), "userData.gd");
      EXPECT_FALSE(SaveLoad::Roots().persistentData.empty());
    }
  });
  // Alternates between Android and desktop roots, so the shared configuration really changes under
  // the reader.
  for (int i = 0; i < 2000; i++) Use(i % 2 == 0);
  // The flag must be set before the join, or the reader would loop forever.
  stop = true;
  reader.join();
}

TEST_F(Storage, TextReadingDetectsByteOrderMarks) {
  fixtures::WriteText(dir / "shipped" / "utf8bom", "\xEF\xBB\xBF<a>ё</a>");
  // The two mark bytes are followed by three characters of two bytes each, little end first. The
  // length of 8 is explicit because the text contains zero bytes.
  fixtures::WriteText(dir / "shipped" / "utf16le", std::string("\xFF\xFE<\0a\0>\0", 8));
  fixtures::WriteText(dir / "persistent" / "plain", "<b/>");
  // The mark is dropped and the text comes back as UTF-8, whatever encoding it was stored in.
  EXPECT_EQ(SaveLoad::ReadXML("utf8bom"), "<a>ё</a>");
  EXPECT_EQ(SaveLoad::ReadXML("utf16le"), "<a>");
  EXPECT_EQ(SaveLoad::ReadString("plain", StorageRoot::PersistentData), "<b/>");
  EXPECT_ANY_THROW(SaveLoad::ReadXML("missing"));
}

TEST_F(Storage, AndroidReadsShippedFilesThroughThePackage) {
  platform::RegisterJarScheme();
  // Entries lie under assets/ in the package, while callers ask for them by the bare name.
  platform::WritePackage((dir / "base.apk").string(), {{"assets/cat", {'<', 'x', '/', '>'}}});
  Use(true);
  EXPECT_TRUE(SaveLoad::FileExist("cat", StorageRoot::ShippedAssets));
  EXPECT_TRUE(fs::exists(dir / "persistent" / "cat_unzipped"));  // the side effect of asking
  EXPECT_FALSE(SaveLoad::FileExist("nothing", StorageRoot::ShippedAssets));
  EXPECT_EQ(SaveLoad::ReadXML("cat"), "<x/>");
  // The second argument is appended to the name of the unpacked copy, so "cat" with "p" becomes
  // "catp".
  EXPECT_EQ(SaveLoad::AndroidUnzip("cat", "p"), (dir / "persistent" / "catp").string());
  EXPECT_ANY_THROW(SaveLoad::AndroidUnzip("nothing", ""));
}

TEST_F(Storage, AndroidOpensExactlyThePackageItNames) {
  // A package path that reads as an escape must not open the file the escape spells.
  platform::RegisterJarScheme();
  platform::WritePackage((dir / "b%41se.apk").string(), {{"assets/cat", {'<', 'r', '/', '>'}}});
  platform::WritePackage((dir / "bAse.apk").string(), {{"assets/cat", {'<', 'w', '/', '>'}}});
  // In a URL %41 spells the letter A, so a package path decoded once too often would become
  // bAse.apk. The two packages hold different documents, and getting r rather than w shows that
  // the literal name was opened.
  SaveLoad::Configure({dir / "shipped", dir / "persistent", true, dir / "b%41se.apk", "0123456789abcdef"});
  EXPECT_EQ(SaveLoad::ReadXML("cat"), "<r/>");
}

TEST_F(Storage, AndroidRefusesOversizedEntriesAndWritesNothing) {
  platform::RegisterJarScheme();
  // A zip bomb: a small package whose entry inflates past what any shipped file needs.
  std::vector<std::uint8_t> zeros(platform::kMaxEntryBytes + 1, 0);
  // The entry is a single byte over the limit, so this tests the boundary itself.
  platform::WritePackage((dir / "bomb.apk").string(), {{"assets/z1.compiled", zeros}});
  // Releases the large buffer before the unpacking starts.
  zeros = {};
  // Confirms that the package itself is small, so the refusal must come from the inflated size and
  // not from the size of the file.
  ASSERT_LT(fs::file_size(dir / "bomb.apk"), 1024u * 1024);
  SaveLoad::Configure({dir / "shipped", dir / "persistent", true, dir / "bomb.apk", "0123456789abcdef"});
  EXPECT_ANY_THROW(SaveLoad::AndroidUnzip("z1.compiled", ""));
  EXPECT_TRUE(fs::is_empty(dir / "persistent"));  // neither the copy nor a temporary
}

TEST_F(Storage, DecryptFindsTheDocumentBehindTheLeadIn) {
  // EncipherPackSource puts a lead-in before the document, and Decrypt must return the XML without
  // it. The key matches the one set by Use.
  auto source = cipher::EncipherPackSource("<SPackInfo><uid>abcdef</uid></SPackInfo>", "0123456789abcdef");
  EXPECT_EQ(SaveLoad::Decrypt(source), "<SPackInfo><uid>abcdef</uid></SPackInfo>");
  // Text that is not Base64 throws instead of giving an empty document.
  EXPECT_ANY_THROW(SaveLoad::Decrypt("not base64 at all!"));
}
