// SPDX-License-Identifier: MIT
#pragma once
// All file access of the game and its two roots: the shipped assets (read-only; inside the
// application package on Android) and the persistent data folder.
//
// Binary object files are MS-NRBF streams of one record. Saves are atomic: the bytes go to a
// temporary file beside the target (created exclusively, never through a link), are flushed,
// and replace the target by a rename, so a crash mid-save never leaves a half-written file.
// Reads take regular files only, up to files::kMaxFileBytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/content/safe_files.h"
#include "core/formats/nrbf/nrbf.h"
#include "core/formats/xml/xml_document.h"
#include "host/base/log.h"

namespace vornix {

enum class StorageRoot : std::int32_t { ShippedAssets = 0, PersistentData = 1 };

class Settings;

// How the start-up's read of the player's progress went.
enum class UserDataLoadStatus {
  Loaded,      // the stored progress is in use
  FirstRun,    // there was no file
  Damaged,     // read whole and not a progress record: moved aside as keptAs, fresh progress
  Unreadable,  // could not be read (no descriptor, not a regular file, ...): left as it is and
               // not overwritten during this run; fresh progress until the next start
};

struct UserDataLoad {
  UserDataLoadStatus status = UserDataLoadStatus::FirstRun;
  std::filesystem::path keptAs;  // the damaged file's copy
  std::string reason;            // what went wrong, for the log
  // The player starts without the stored progress although a file was there.
  bool ProgressSetAside() const {
    return status == UserDataLoadStatus::Damaged || status == UserDataLoadStatus::Unreadable;
  }
};

// Where the two roots are and how the shipped one is reached.
struct StorageRoots {
  std::filesystem::path shippedAssets;
  std::filesystem::path persistentData;
  bool android = false;
  std::filesystem::path apkPath;  // the application package, on Android
  std::string cipherKey;          // the text cipher's key string
};

class SaveLoad {
 public:
  static constexpr std::string_view saveFileName = "savedGames.gd";
  static constexpr std::string_view saveFileName2 = "savedGames.gd";
  static constexpr std::string_view userDataName = "userData.gd";
  static constexpr std::string_view damagedSuffix = ".bad";
  // Damaged copies kept: "userData.gd.bad", then ".bad.2" and on; the oldest gives way.
  static constexpr int maxDamagedCopies = 5;

  // Also starts a new run for the files held back by LoadUserData.
  static void Configure(StorageRoots roots);
  // From the run settings: platform, apk_path, persistent_folder (default: the desktop data
  // folder), the content cipher key; the shipped folder is given by the caller.
  static StorageRoots RootsFromSettings(const Settings& settings, const std::filesystem::path& shippedAssets);
  // A copy: the roots may be configured from another thread.
  static StorageRoots Roots();
  static bool IsAndroid() { return Roots().android; }
  static std::filesystem::path PersistentPath(std::string_view fileName);
  static std::filesystem::path ShippedPath(std::string_view fileName);

  // Raised by LoadUserData on a first start. Subscription is safe from any thread.
  static void SubscribeAppFirstRun(std::function<void()> handler);
  static void ClearAppFirstRun();

  // Writes the record as a binary object file; failures are logged, never raised. Returns
  // whether the file was written.
  template <class T>
  static bool Save(const T& objectToSave, std::string_view fileName, StorageRoot sys) {
    try {
      auto target = WritablePath(fileName, sys);
      WriteFileAtomic(target, nrbf::Serialize(objectToSave), AccessOf(sys));
      return true;
    } catch (const std::exception& e) {
      host::Log::Error("SaveLoad.Save " + std::string(fileName) + ": " + e.what());
      return false;
    }
  }

  // Reads persistent/fileName into the variable when the file exists; failures are logged and
  // the variable keeps its value. A file holding a null record counts as unreadable.
  template <class T>
  static bool Load(T& toLoadObjectTarget, std::string_view fileName) {
    auto path = PersistentPath(fileName);
    try {
      toLoadObjectTarget = ParseRecord<T>(files::ReadRegularFile(path));
      return true;
    } catch (const files::ReadError& e) {
      if (e.Failure() != files::ReadFailure::Missing) host::Log::Error("SaveLoad.Load " + path.string() + ": " + e.what());
      return false;
    } catch (const std::exception& e) {
      host::Log::Error("SaveLoad.Load " + path.string() + ": " + e.what());
      return false;
    }
  }

  // Relative to persistent with PersistentData, else a full path. Failures are raised.
  template <class T>
  static T LoadBin(std::string_view path, StorageRoot sys) {
    return nrbf::Deserialize<T>(ReadAllBytes(ResolvePath(path, sys)));
  }

  // Writes the record as an XML document (relative to persistent with PersistentData, else a
  // full path); logs "<path> saved!" and returns true, or logs the failure and returns false.
  template <class T>
  static bool SaveFile(std::string_view path, const T& data, StorageRoot sys) {
    auto target = ResolvePath(path, sys);
    try {
      WriteTextAtomic(target, [&](std::ostream& out) { xml::WriteDocument(out, data); }, AccessOf(sys));
      host::Log::Info(target.string() + " saved!");
      return true;
    } catch (const std::exception& e) {
      host::Log::Error("SaveLoad.SaveFile " + target.string() + ": " + e.what());
      return false;
    }
  }

  // Reads an XML document of the record; logs "<path> loaded!", or logs the failure and
  // returns none.
  template <class T>
  static std::shared_ptr<T> LoadFile(std::string_view path, StorageRoot sys) {
    auto source = ResolvePath(path, sys);
    try {
      auto record = std::make_shared<T>(xml::ReadDocument<T>(DecodeText(ReadAllBytes(source))));
      host::Log::Info(source.string() + " loaded!");
      return record;
    } catch (const std::exception& e) {
      host::Log::Error("SaveLoad.LoadFile " + source.string() + ": " + e.what());
      return nullptr;
    }
  }

  // Whether the file exists. Asking for a shipped file on Android copies it to
  // persistent/fileName + "_unzipped" first and answers for the copy.
  static bool FileExist(std::string_view fileName, StorageRoot sys);

  // The whole text of a shipped file (on Android read from its fresh "_unzipped" copy).
  // A byte-order mark selects UTF-8 or UTF-16; otherwise UTF-8. Failures are raised.
  static std::string ReadXML(std::string_view filename);
  static std::string ReadString(std::string_view fileName, StorageRoot sys);
  static std::string TryReadString(std::string_view fileName, StorageRoot sys) { return ReadString(fileName, sys); }

  // Copies the shipped file's bytes out of the package to persistent/fileName + postfix and
  // returns the copy's full path. Failures are raised.
  static std::string AndroidUnzip(std::string_view fileName, std::string_view unzip_postfix);

  // The XML document inside an enciphered pack source; raises when there is none.
  static std::string Decrypt(std::string_view text);

  static bool SavedDataExist();
  static void DoDirForFile(std::string_view path);

  template <class T>
  static bool SaveUserData(const T& userData) {
    return Save(userData, userDataName, StorageRoot::PersistentData);
  }

  // Reads the player's progress at start-up, after removing what crashed saves left behind.
  // A first start (no file) keeps the caller's fresh object and raises the first-run event. A
  // file read whole that holds no progress record is damaged: it is moved aside to a numbered
  // ".bad" copy (earlier copies stay). A file that could not be read at all is left as it is and
  // not overwritten during this run. Either way the caller's fresh object stays; the result,
  // also kept for LastUserDataLoad, says which of these happened.
  template <class T>
  static UserDataLoad LoadUserData(T& userData) {
    RemoveStaleTemporaries();
    auto read = ReadUserDataFile();
    UserDataLoad result;
    if (read.status == UserDataLoadStatus::Loaded) {
      try {
        // The history's records are never changed once read: equal answers become one object.
        userData = ParseRecord<T>(read.bytes, nrbf::ReadOptions{.shareEqualRecords = true});
        result.status = UserDataLoadStatus::Loaded;
      } catch (const formats::FormatError& e) {
        result = KeepDamaged(e.what());
      } catch (const std::exception& e) {
        result = HoldUnreadable(e.what());
      }
    } else if (read.status == UserDataLoadStatus::FirstRun) {
      result.status = UserDataLoadStatus::FirstRun;
    } else {
      result = HoldUnreadable(read.reason);
    }
    RememberUserDataLoad(result);
    if (result.status == UserDataLoadStatus::FirstRun) RaiseAppFirstRun();
    return result;
  }
  // The outcome of the last LoadUserData since the roots were configured.
  static UserDataLoad LastUserDataLoad();

  // Removes the temporaries of earlier saves that never finished from the persistent folder.
  static void RemoveStaleTemporaries();

  // Low-level pieces, also used by the image cache and the tools.
  static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);
  static void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                              files::Access access = files::Access::OwnerOnly);
  // The same for a writer that streams its text.
  static void WriteTextAtomic(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write,
                              files::Access access = files::Access::OwnerOnly);
  static std::string DecodeText(std::span<const std::uint8_t> bytes);
  // persistent/path with PersistentData, else the path unchanged.
  static std::filesystem::path ResolvePath(std::string_view path, StorageRoot sys);

 private:
  // root(sys)/fileName; the shipped root cannot be written on Android.
  static std::filesystem::path RootPath(std::string_view fileName, StorageRoot sys);
  // RootPath, refusing a file held back by LoadUserData.
  static std::filesystem::path WritablePath(std::string_view fileName, StorageRoot sys);
  static files::Access AccessOf(StorageRoot sys) {
    return sys == StorageRoot::PersistentData ? files::Access::OwnerOnly : files::Access::Shared;
  }
  template <class T>
  static T ParseRecord(std::span<const std::uint8_t> bytes, const nrbf::ReadOptions& options = {}) {
    T loaded = nrbf::Deserialize<T>(bytes, options);
    if constexpr (requires { loaded == nullptr; }) {
      if (loaded == nullptr) throw formats::FormatError("the file holds no object");
    }
    return loaded;
  }
  struct UserDataFile {
    UserDataLoadStatus status;  // Loaded (bytes read whole), FirstRun (none) or Unreadable
    std::vector<std::uint8_t> bytes;
    std::string reason;
  };
  static UserDataFile ReadUserDataFile();
  static UserDataLoad KeepDamaged(const std::string& reason);
  static UserDataLoad HoldUnreadable(const std::string& reason);
  static void RememberUserDataLoad(const UserDataLoad& result);
  static void RaiseAppFirstRun();
};

}  // namespace vornix
