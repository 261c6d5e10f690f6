// SPDX-License-Identifier: MIT
#include "core/content/save_load.h"

#include <set>

#include "core/formats/cipher/cipher.h"
#include "core/services/settings.h"
#include "host/base/text.h"
#include "host/base/web_reader.h"

namespace vornix {
namespace fs = std::filesystem;

namespace {

// Maps file names onto the two storage roots, decodes text, copies entries out of the Android
// package and settles what becomes of a progress file that cannot be used. The roots, first-run
// handlers, held names and last load result share one mutex. It is not recursive, so a method must
// release it before calling another that takes it, such as PersistentPath or Roots. Configure has
// to come before paths are resolved. At start-up ReadUserDataFile classifies the read, KeepDamaged
// or HoldUnreadable deals with a failure, and RememberUserDataLoad stores the outcome; a held name
// then makes WritablePath refuse saves.
struct State {
  std::mutex mutex;
  StorageRoots roots;
  std::vector<std::function<void()>> onAppFirstRun;
  // Files that could not be read at start-up: kept as they are until the next run.
  std::set<std::string, std::less<>> held;
  UserDataLoad lastUserDataLoad;
};

// Built on first use, so it is ready even for a call made during static initialisation, and the
// language makes that first call thread-safe.
State& state() {
  static State s;
  return s;
}

// Pairs bytes into code units whatever the host's byte order: 41 00 read as little-endian gives
// 0x0041, "A". The loop needs two bytes per step, so an odd last byte is dropped.
std::string Utf16ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8));
  return host::text::ToUtf8(units);
}

}  // namespace

void SaveLoad::Configure(StorageRoots roots) {
  std::lock_guard lock(state().mutex);
  state().roots = std::move(roots);
  // Held names and the last result belong to the previous run; clearing them lets saves reach
  // those files again.
  state().held.clear();
  state().lastUserDataLoad = {};
}

StorageRoots SaveLoad::RootsFromSettings(const Settings& settings, const fs::path& shippedAssets) {
  StorageRoots roots;
  roots.shippedAssets = shippedAssets;
  roots.android = settings.Get(Settings::Platform, "desktop") == "android";
  roots.apkPath = settings.Get(Settings::ApkPath);
  auto persistent = settings.Get(Settings::PersistentFolder);
  // An empty setting counts as unset and selects the desktop data folder.
  roots.persistentData = persistent.empty() ? DefaultDesktopDataFolder() : fs::path(persistent);
  roots.cipherKey = settings.Get(Settings::ContentCipherKey);
  return roots;
}

StorageRoots SaveLoad::Roots() {
  std::lock_guard lock(state().mutex);
  return state().roots;
}

fs::path SaveLoad::PersistentPath(std::string_view fileName) {
  std::lock_guard lock(state().mutex);
  return state().roots.persistentData / fs::path(fileName);
}

fs::path SaveLoad::ShippedPath(std::string_view fileName) {
  std::lock_guard lock(state().mutex);
  return state().roots.shippedAssets / fs::path(fileName);
}

fs::path SaveLoad::RootPath(std::string_view fileName, StorageRoot sys) {
  if (sys == StorageRoot::PersistentData) return PersistentPath(fileName);
  // IsAndroid locks the mutex to copy the roots, so RootPath must be entered without it.
  if (IsAndroid()) throw std::runtime_error("the shipped assets are read-only on Android");
  return ShippedPath(fileName);
}

fs::path SaveLoad::WritablePath(std::string_view fileName, StorageRoot sys) {
  if (sys == StorageRoot::PersistentData) {
    // The lock ends with this block because RootPath goes on to lock the same mutex through
    // PersistentPath.
    std::lock_guard lock(state().mutex);
    if (state().held.count(fileName))
      throw std::runtime_error("not written: the file there could not be read at start-up and is kept as it is");
  }
  return RootPath(fileName, sys);
}

fs::path SaveLoad::ResolvePath(std::string_view path, StorageRoot sys) {
  if (sys == StorageRoot::PersistentData) return PersistentPath(path);
  return fs::path(path);
}

void SaveLoad::SubscribeAppFirstRun(std::function<void()> handler) {
  std::lock_guard lock(state().mutex);
  // Empty handlers are dropped here, since calling an empty std::function in RaiseAppFirstRun
  // would throw.
  if (handler) state().onAppFirstRun.push_back(std::move(handler));
}

void SaveLoad::ClearAppFirstRun() {
  std::lock_guard lock(state().mutex);
  state().onAppFirstRun.clear();
}

void SaveLoad::RaiseAppFirstRun() {
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard lock(state().mutex);
    // Works on a copy: a handler subscribed during the calls waits for the next raise, and the
    // stored list is not used up.
    handlers = state().onAppFirstRun;
  }
  // Called outside the lock so that a handler may subscribe.
  for (auto& h : handlers) h();
}

std::vector<std::uint8_t> SaveLoad::ReadAllBytes(const fs::path& path) { return files::ReadRegularFile(path); }

void SaveLoad::WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes, files::Access access) {
  files::WriteAtomic(path, bytes, access);
}

void SaveLoad::WriteTextAtomic(const fs::path& path, const std::function<void(std::ostream&)>& write,
                               files::Access access) {
  files::WriteTextAtomic(path, write, access);
}

std::string SaveLoad::DecodeText(std::span<const std::uint8_t> b) {
  // The size is tested before the bytes, so empty or very short input falls through to the last
  // return. The mark itself is cut off: FF FE 41 00 becomes "A". Text without a mark is passed on
  // byte for byte, with no check that it is valid UTF-8.
  if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    return std::string(reinterpret_cast<const char*>(b.data()) + 3, b.size() - 3);
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return Utf16ToUtf8(b.subspan(2), false);
  if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return Utf16ToUtf8(b.subspan(2), true);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

std::string SaveLoad::AndroidUnzip(std::string_view fileName, std::string_view unzip_postfix) {
  // The package path is escaped: the reader decodes it, and "%41" must not open another file.
  std::string url = "jar:" + host::WebReader::FileUrlFromPath(fs::absolute(Roots().apkPath).string()) + "!/assets/" +
                    std::string(fileName);
  auto target = PersistentPath(std::string(fileName) + std::string(unzip_postfix));
  // Streamed into the copy: an entry is never held whole, and one larger than any file the
  // game reads is refused before the copy replaces anything.
  files::AtomicFile copy(target);
  std::size_t total = 0;
  host::WebReader::ReadTo(url, [&](std::span<const std::uint8_t> piece) {
    // Counted before the write, so the piece that crosses the cap is never written. The throw
    // skips Commit, and the temporary is dropped with the AtomicFile while an earlier copy stays
    // in place. A file of exactly kMaxFileBytes still passes.
    total += piece.size();
    if (total > files::kMaxFileBytes)
      throw host::WebReadError("the shipped " + std::string(fileName) + " is larger than any file the game reads");
    copy.Write(piece);
  });
  copy.Commit();
  return target.string();
}

namespace {
// A path whose status cannot be read (a loop of links, no access) does not exist for the game.
bool Exists(const fs::path& path) {
  // The error_code overload reports a failed status as false instead of throwing.
  std::error_code ec;
  return fs::exists(path, ec);
}
}  // namespace

bool SaveLoad::FileExist(std::string_view fileName, StorageRoot sys) {
  if (sys == StorageRoot::PersistentData) return Exists(PersistentPath(fileName));
  if (IsAndroid()) {
    try {
      // Any failure while copying answers false, not just a missing entry; ReadXML raises for the
      // same failure.
      return Exists(AndroidUnzip(fileName, "_unzipped"));
    } catch (const std::exception&) {
      return false;
    }
  }
  return Exists(ShippedPath(fileName));
}

std::string SaveLoad::ReadXML(std::string_view filename) {
  if (IsAndroid()) return DecodeText(ReadAllBytes(AndroidUnzip(filename, "_unzipped")));
  return DecodeText(ReadAllBytes(ShippedPath(filename)));
}

std::string SaveLoad::ReadString(std::string_view fileName, StorageRoot sys) {
  if (sys == StorageRoot::PersistentData) return DecodeText(ReadAllBytes(PersistentPath(fileName)));
  return ReadXML(fileName);
}

std::string SaveLoad::Decrypt(std::string_view text) {
  if (Roots().cipherKey.empty()) throw std::runtime_error("the content cipher key is not set");
  return cipher::DecryptPackSource(text, Roots().cipherKey);
}

// Looks for savedGames.gd only; it says nothing about the progress in userData.gd.
bool SaveLoad::SavedDataExist() { return Exists(PersistentPath(saveFileName2)); }

void SaveLoad::DoDirForFile(std::string_view path) {
  fs::path p(path);
  // A bare file name has no parent, so there is nothing to create. The path is used as given, not
  // joined to a root.
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
}

void SaveLoad::RemoveStaleTemporaries() {
  auto folder = PersistentPath("");
  if (int n = files::RemoveStaleTemporaries(folder))
    host::Log::Warning("SaveLoad > removed " + std::to_string(n) + " unfinished save(s) from " + folder.string());
}

SaveLoad::UserDataFile SaveLoad::ReadUserDataFile() {
  try {
    // A link in the file's place is never followed: the file is the player's alone.
    return {UserDataLoadStatus::Loaded, files::ReadRegularFile(PersistentPath(userDataName), files::Links::Refuse), {}};
  } catch (const files::ReadError& e) {
    // Only Missing may count as a first run. Any other failure means something is there, and
    // reporting it as Unreadable leads LoadUserData to hold the file so that fresh progress does
    // not overwrite it.
    if (e.Failure() == files::ReadFailure::Missing) return {UserDataLoadStatus::FirstRun, {}, {}};
    return {UserDataLoadStatus::Unreadable, {}, e.what()};
  } catch (const std::exception& e) {
    return {UserDataLoadStatus::Unreadable, {}, e.what()};
  }
}

UserDataLoad SaveLoad::KeepDamaged(const std::string& reason) {
  auto path = PersistentPath(userDataName);
  host::Log::Error("SaveLoad.Load " + path.string() + ": " + reason);
  // The first free numbered copy; when all are taken, the oldest one gives way.
  std::vector<fs::path> copies;
  for (int n = 1; n <= maxDamagedCopies; n++) {
    auto copy = path;
    // The first copy has no number: userData.gd.bad, then userData.gd.bad.2 up to
    // userData.gd.bad.5.
    copy += std::string(damagedSuffix) + (n == 1 ? "" : "." + std::to_string(n));
    copies.push_back(copy);
  }
  fs::path aside;
  // Starts at the largest time so that the first readable copy becomes the candidate.
  auto oldest = fs::file_time_type::max();
  for (auto& copy : copies) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as a taken name.
    auto status = fs::symlink_status(copy, ec);
    // A free name wins at once, even over an older candidate already found: with .bad and .bad.2
    // present, the file goes to .bad.3.
    if (!fs::exists(status)) {
      aside = copy;
      break;
    }
    // Only regular files may give way; a folder or link under one of these names is passed over.
    if (!fs::is_regular_file(status)) continue;
    auto written = fs::last_write_time(copy, ec);
    if (!ec && written < oldest) {
      oldest = written;
      aside = copy;
    }
  }
  std::error_code ec;
  // The rename replaces the oldest copy if no name was free, and it clears the original name for
  // the next save.
  if (!aside.empty()) fs::rename(path, aside, ec);
  if (aside.empty() || ec) {
    host::Log::Error("SaveLoad > could not keep the damaged " + path.string() + (ec ? ": " + ec.message() : ""));
    // The damaged file is still in its place, so it is held; otherwise the next save would replace
    // the only copy. The caller then sees Unreadable, not Damaged.
    return HoldUnreadable(reason);
  }
  host::Log::Warning("SaveLoad > " + path.string() + " is damaged; kept as " + aside.string() +
                     " and starting with fresh progress");
  return {UserDataLoadStatus::Damaged, aside, reason};
}

UserDataLoad SaveLoad::HoldUnreadable(const std::string& reason) {
  auto path = PersistentPath(userDataName);
  {
    std::lock_guard lock(state().mutex);
    // From here WritablePath throws for this name, which Save logs and returns as false, until
    // Configure clears the set.
    state().held.insert(std::string(userDataName));
  }
  host::Log::Error("SaveLoad > " + path.string() + " could not be read (" + reason +
                   "); it is left as it is and not overwritten until the next start, and this run starts with "
                   "fresh progress");
  return {UserDataLoadStatus::Unreadable, {}, reason};
}

void SaveLoad::RememberUserDataLoad(const UserDataLoad& result) {
  std::lock_guard lock(state().mutex);
  state().lastUserDataLoad = result;
}

UserDataLoad SaveLoad::LastUserDataLoad() {
  std::lock_guard lock(state().mutex);
  // Before the first load after Configure this is a default record, whose status reads FirstRun.
  return state().lastUserDataLoad;
}

}  // namespace vornix
