#include "core/content/save_load.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "core/formats/cipher/cipher.h"
#include "core/services/settings.h"
#include "host/base/text.h"
#include "host/base/web_reader.h"

namespace vornix {
namespace fs = std::filesystem;

namespace {

struct State {
  std::mutex mutex;
  StorageRoots roots;
  std::vector<std::function<void()>> onAppFirstRun;
};

State& state() {
  static State s;
  return s;
}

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
}

StorageRoots SaveLoad::RootsFromSettings(const Settings& settings, const fs::path& shippedAssets) {
  StorageRoots roots;
  roots.shippedAssets = shippedAssets;
  roots.android = settings.Get(Settings::Platform, "desktop") == "android";
  roots.apkPath = settings.Get(Settings::ApkPath);
  auto persistent = settings.Get(Settings::PersistentFolder);
  roots.persistentData = persistent.empty() ? DefaultDesktopDataFolder() : fs::path(persistent);
  roots.cipherKey = settings.Get(Settings::ContentCipherKey);
  return roots;
}

const StorageRoots& SaveLoad::Roots() { return state().roots; }

fs::path SaveLoad::PersistentPath(std::string_view fileName) { return Roots().persistentData / fs::path(fileName); }
fs::path SaveLoad::ShippedPath(std::string_view fileName) { return Roots().shippedAssets / fs::path(fileName); }

fs::path SaveLoad::RootPath(std::string_view fileName, APPDIRsystem sys) {
  if (sys == APPDIRsystem::PersistentData) return PersistentPath(fileName);
  if (IsAndroid()) throw std::runtime_error("the shipped assets are read-only on Android");
  return ShippedPath(fileName);
}

fs::path SaveLoad::ResolvePath(std::string_view path, APPDIRsystem sys) {
  if (sys == APPDIRsystem::PersistentData) return PersistentPath(path);
  return fs::path(path);
}

void SaveLoad::SubscribeAppFirstRun(std::function<void()> handler) {
  std::lock_guard lock(state().mutex);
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
    handlers = state().onAppFirstRun;
  }
  // Called outside the lock so that a handler may subscribe.
  for (auto& h : handlers) h();
}

std::vector<std::uint8_t> SaveLoad::ReadAllBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) throw std::runtime_error("cannot read " + path.string());
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

void SaveLoad::WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + temp.string());
  std::size_t done = 0;
  while (done < bytes.size()) {
    auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      fs::remove(temp);
      throw std::runtime_error("cannot write " + temp.string());
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    fs::remove(temp);
    throw std::runtime_error("cannot flush " + temp.string());
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp);
    throw std::runtime_error("cannot replace " + path.string() + ": " + ec.message());
  }
}

void SaveLoad::WriteTextAtomic(const fs::path& path, const std::function<void(std::ostream&)>& write) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  try {
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot create " + temp.string());
      write(out);
      out.flush();
      if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    fs::rename(temp, path);
  } catch (...) {
    std::error_code ec;
    fs::remove(temp, ec);
    throw;
  }
}

std::string SaveLoad::DecodeText(std::span<const std::uint8_t> b) {
  if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    return std::string(reinterpret_cast<const char*>(b.data()) + 3, b.size() - 3);
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return Utf16ToUtf8(b.subspan(2), false);
  if (b.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return Utf16ToUtf8(b.subspan(2), true);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

std::string SaveLoad::AndroidUnzip(std::string_view fileName, std::string_view unzip_postfix) {
  std::string url = "jar:file://" + Roots().apkPath.string() + "!/assets/" + std::string(fileName);
  auto bytes = host::WebReader::ReadAll(url);
  auto target = PersistentPath(std::string(fileName) + std::string(unzip_postfix));
  WriteFileAtomic(target, bytes);
  return target.string();
}

bool SaveLoad::FileExist(std::string_view fileName, APPDIRsystem sys) {
  if (sys == APPDIRsystem::PersistentData) return fs::exists(PersistentPath(fileName));
  if (IsAndroid()) {
    try {
      return fs::exists(AndroidUnzip(fileName, "_unzipped"));
    } catch (const std::exception&) {
      return false;
    }
  }
  return fs::exists(ShippedPath(fileName));
}

std::string SaveLoad::ReadXML(std::string_view filename) {
  if (IsAndroid()) return DecodeText(ReadAllBytes(AndroidUnzip(filename, "_unzipped")));
  return DecodeText(ReadAllBytes(ShippedPath(filename)));
}

std::string SaveLoad::ReadString(std::string_view fileName, APPDIRsystem sys) {
  if (sys == APPDIRsystem::PersistentData) return DecodeText(ReadAllBytes(PersistentPath(fileName)));
  return ReadXML(fileName);
}

std::string SaveLoad::Decrypt(std::string_view text) {
  if (Roots().cipherKey.empty()) throw std::runtime_error("the content cipher key is not set");
  return cipher::DecryptPackSource(text, Roots().cipherKey);
}

bool SaveLoad::SavedDataExist() { return fs::exists(PersistentPath(saveFileName2)); }

void SaveLoad::DoDirForFile(std::string_view path) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
}

void SaveLoad::MoveAsideDamaged(std::string_view fileName) {
  auto path = PersistentPath(fileName);
  auto aside = path;
  aside += std::string(damagedSuffix);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    host::Log::Error("SaveLoad > could not keep the damaged " + path.string() + ": " + ec.message());
  } else {
    host::Log::Warning("SaveLoad > " + path.string() + " is unreadable; kept as " + aside.string() +
                       " and starting with fresh progress");
  }
}

}  // namespace vornix
