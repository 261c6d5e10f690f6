// SPDX-License-Identifier: MIT
#pragma once
// The file operations under SaveLoad and the image cache, written so that what is found on
// disk cannot turn a read or a write into something else: reads take regular files only and
// never more than a cap, writes create their files exclusively and never through a link, and
// clearing a folder never follows one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vornix::files {

// Larger files are refused unread: no file of the game comes near it.
inline constexpr std::size_t kMaxFileBytes = 256u * 1024 * 1024;

// Why a read failed. Only a file that was read whole says anything about its content; every
// other failure says nothing about it.
enum class ReadFailure { Missing, NotRegular, TooLarge, CannotOpen, CannotRead };

class ReadError : public std::runtime_error {
 public:
  ReadError(ReadFailure failure, const std::string& what) : std::runtime_error(what), failure_(failure) {}
  ReadFailure Failure() const { return failure_; }

 private:
  ReadFailure failure_;
};

enum class Links { Follow, Refuse };

// The whole content of a regular file. A FIFO, device, folder or (with Links::Refuse) a link is
// refused without waiting on it; throws ReadError.
std::vector<std::uint8_t> ReadRegularFile(const std::filesystem::path& path, Links links = Links::Follow,
                                          std::size_t maxBytes = kMaxFileBytes);

// Who may read a written file: the player's own files are the owner's alone; shipped files
// (written by the tools) are readable by everyone.
enum class Access { OwnerOnly, Shared };

// A file written beside its target under an unpredictable name, created exclusively and not
// through a link, and put in place by a rename on Commit. Dropped if never committed.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target, Access access = Access::OwnerOnly);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::span<const std::uint8_t> bytes);
  // Flushes to the disk and replaces the target.
  void Commit();
  const std::filesystem::path& TempPath() const { return temp_; }

 private:
  void Abandon();
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
};

void WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 Access access = Access::OwnerOnly);
// The same for a writer that streams its text.
void WriteTextAtomic(const std::filesystem::path& path, const std::function<void(std::ostream&)>& write,
                     Access access = Access::OwnerOnly);
// A new file that must not exist yet (no fsync: the caller's map is what commits it).
void WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The temporaries of saves that never finished (their process is gone, or they are a day old);
// links among them are removed, never followed. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Makes the folder exist and be empty. Nothing below it is followed: a link found in its place,
// or in the place of one of its parents below stopAt, is removed and replaced by a real folder,
// and links inside it are removed as links.
void MakeEmptyFolder(const std::filesystem::path& folder, const std::filesystem::path& stopAt);

// A name that stays inside the folder it is joined to: not empty, not "." or "..", no separators.
bool IsPlainFileName(std::string_view name);

}  // namespace vornix::files
