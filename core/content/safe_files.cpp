// SPDX-License-Identifier: MIT
#include "core/content/safe_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <random>
#include <streambuf>

namespace vornix::files {
namespace fs = std::filesystem;

namespace {

// Shared by the code that names temporaries and the code that recognizes them; changing it would
// leave older ones unrecognized.
constexpr std::string_view kTempMark = ".tmp";

std::string Why(int error) { return std::strerror(error); }

// One draw serves up to 8 digits, 4 bits each, so 16 digits take two draws.
std::string RandomHex(std::size_t digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string out;
  while (out.size() < digits) {
    auto r = device();
    for (int i = 0; i < 8 && out.size() < digits; i++, r >>= 4) out += kHex[r & 0xF];
  }
  return out;
}

// Empty text is refused, so a name with no process id between its marks is no temporary.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "<target>.tmp.<pid>.<hex>" as written now, or "<target>.tmp<pid>-<n>" as written before:
// the writer's process id, or 0 when the name is no temporary.
long TemporaryOwner(std::string_view name) {
  // The last mark counts, so a target whose own name contains ".tmp" still parses. A name that
  // starts with its last mark has no target and is refused.
  auto at = name.rfind(kTempMark);
  if (at == std::string_view::npos || at == 0) return 0;
  std::string_view rest = name.substr(at + kTempMark.size());
  std::string_view pid;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    auto dot = rest.find('.');
    // 16 is the length the AtomicFile constructor asks of RandomHex.
    // "a.bin.tmp.4242.0123456789abcdef" gives 4242, and so does the older form "a.bin.tmp4242-7".
    if (dot == std::string_view::npos || rest.size() - dot - 1 != 16) return 0;
    pid = rest.substr(0, dot);
  } else {
    auto dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(dash + 1))) return 0;
    pid = rest.substr(0, dash);
  }
  // Nine digits stay below 2^31, so neither stol nor the later cast to pid_t can overflow.
  if (!AllDigits(pid) || pid.size() > 9) return 0;
  return std::stol(std::string(pid));
}

// Signal 0 delivers nothing and only checks that the process exists. A refusal for lack of
// permission means it does exist, so only ESRCH counts as gone.
bool ProcessIsGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// write may take fewer bytes than it was given, so the loop goes on from where it stopped. A call
// interrupted by a signal is repeated.
void WriteAll(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot write " + path.string() + ": " + Why(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

// O_EXCL makes the call fail when anything, even a link, already has the name. The caller gets -1
// and reads errno.
int CreateExclusive(const fs::path& path, mode_t mode) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Buffers a text writer's output into an atomic file.
class AtomicFileBuffer final : public std::streambuf {
 public:
  explicit AtomicFileBuffer(AtomicFile& file) : file_(file) { setp(buffer_, buffer_ + sizeof buffer_); }
  // Hands the text to the file but does not force it to disk; Commit does that.
  int sync() override {
    Drain();
    return 0;
  }

 protected:
  // Called when the buffer is full. Draining makes room for c; an eof argument asks only for the
  // drain, and not_eof reports success for it.
  int_type overflow(int_type c) override {
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    // A block of 65536 bytes or more skips the buffer. What is already buffered must go out first
    // to keep the order.
    if (n >= static_cast<std::streamsize>(sizeof buffer_)) {
      Drain();
      file_.Write({reinterpret_cast<const std::uint8_t*>(s), static_cast<std::size_t>(n)});
      return n;
    }
    return std::streambuf::xsputn(s, n);
  }

 private:
  void Drain() {
    auto n = pptr() - pbase();
    if (n > 0) file_.Write({reinterpret_cast<const std::uint8_t*>(pbase()), static_cast<std::size_t>(n)});
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  AtomicFile& file_;
  char buffer_[64 * 1024];
};

}  // namespace

// The checks use the open descriptor, not the path, so the file that was checked is the one that
// is read, even if the path is replaced meanwhile.
std::vector<std::uint8_t> ReadRegularFile(const fs::path& path, Links links, std::size_t maxBytes) {
  // Non-blocking, so that a FIFO in the file's place cannot hold the caller; a regular file
  // reads the same either way.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    // Saved at once, because building the message may change errno.
    int e = errno;
    if (e == ENOENT) throw ReadError(ReadFailure::Missing, "no file " + path.string());
    if (e == ELOOP && links == Links::Refuse)
      throw ReadError(ReadFailure::NotRegular, path.string() + " is a link, not a file");
    throw ReadError(ReadFailure::CannotOpen, "cannot open " + path.string() + ": " + Why(e));
  }
  // Closes the descriptor on the normal return and on each throw below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw ReadError(ReadFailure::CannotRead, "cannot read " + path.string() + ": " + Why(errno));
  if (!S_ISREG(st.st_mode)) throw ReadError(ReadFailure::NotRegular, path.string() + " is not a regular file");
  // Checked before the buffer is allocated. A file of exactly maxBytes is accepted.
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes)
    throw ReadError(ReadFailure::TooLarge, path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  // The size is fixed here: bytes appended later are not read, and a file that shrinks raises an
  // error.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    auto n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ReadError(ReadFailure::CannotRead, "cannot read " + path.string() + ": " + Why(errno));
    if (n == 0) throw ReadError(ReadFailure::CannotRead, path.string() + " became shorter while it was read");
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

AtomicFile::AtomicFile(fs::path target, Access access) : target_(std::move(target)) {
  if (target_.has_parent_path()) fs::create_directories(target_.parent_path());
  // Owner-only while it is written; a shared file is opened up only once it is complete.
  for (int attempt = 0; attempt < 8 && fd_ < 0; attempt++) {
    // The temporary sits beside the target, so the final rename stays within one file system, as
    // rename requires.
    temp_ = target_;
    temp_ += std::string(kTempMark) + "." + std::to_string(::getpid()) + "." + RandomHex(16);
    fd_ = CreateExclusive(temp_, 0600);
    // Only a name already taken is worth another try with new random digits, up to 8 in all.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) throw std::runtime_error("cannot create " + temp_.string() + ": " + Why(errno));
  if (access == Access::Shared && ::fchmod(fd_, 0644) != 0) {
    // Kept before Abandon, whose close and unlink may change errno.
    int e = errno;
    Abandon();
    throw std::runtime_error("cannot set the access of " + temp_.string() + ": " + Why(e));
  }
}

// Removes the temporary unless Commit was reached; after Commit fd_ is -1 and nothing happens.
AtomicFile::~AtomicFile() { Abandon(); }

void AtomicFile::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
}

void AtomicFile::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) throw std::runtime_error("cannot write " + temp_.string() + ": the file is closed");
  WriteAll(fd_, bytes, temp_);
}

// The order matters: data is flushed and the file closed before rename gives it the target's name,
// so the target does not name unflushed contents. Each failure removes the temporary and leaves
// the target as it was. The object cannot be written to or committed again.
void AtomicFile::Commit() {
  if (fd_ < 0) throw std::runtime_error("cannot write " + temp_.string() + ": the file is closed");
  if (::fsync(fd_) != 0) {
    int e = errno;
    Abandon();
    throw std::runtime_error("cannot flush " + temp_.string() + ": " + Why(e));
  }
  int fd = fd_;
  // Cleared before close, so the destructor cannot close the same number twice. Abandon does
  // nothing from here on, which is why the failures below unlink by themselves.
  fd_ = -1;
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(temp_.c_str());
    throw std::runtime_error("cannot flush " + temp_.string() + ": " + Why(e));
  }
  // rename replaces a link in the target's place instead of writing through it.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    int e = errno;
    ::unlink(temp_.c_str());
    throw std::runtime_error("cannot replace " + target_.string() + ": " + Why(e));
  }
}

void WriteAtomic(const fs::path& path, std::span<const std::uint8_t> bytes, Access access) {
  AtomicFile file(path, access);
  file.Write(bytes);
  file.Commit();
}

// If the writer throws, Commit is not reached and the target keeps its old contents.
void WriteTextAtomic(const fs::path& path, const std::function<void(std::ostream&)>& write, Access access) {
  AtomicFile file(path, access);
  AtomicFileBuffer buffer(file);
  std::ostream out(&buffer);
  // A stream swallows exceptions from its buffer and only sets badbit. With this mask they are
  // rethrown, so a failed write cannot be followed by a Commit of a truncated file.
  out.exceptions(std::ios::badbit);
  write(out);
  // Commit knows nothing of the stream buffer; without the flush the last part of the text would
  // be missing.
  out.flush();
  file.Commit();
}

// Refuses an existing path instead of replacing it. The file is written in place, so others may
// see it partly written.
void WriteNewFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  int fd = CreateExclusive(path, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string() + ": " + Why(errno));
  try {
    // The file was created by this call, so removing it on failure cannot delete someone else's.
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(path.c_str());
    throw std::runtime_error("cannot write " + path.string() + ": " + Why(e));
  }
}

// Returns how many files were removed. A folder that cannot be listed gives 0, and a file that
// cannot be removed is not counted.
int RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return 0;
  const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
  int removed = 0;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    long owner = TemporaryOwner(it->path().filename().string());
    // This process may have a save under way, so its own temporaries are left alone.
    if (owner <= 0 || owner == ::getpid()) continue;
    auto status = it->symlink_status(ec);
    if (ec || !(fs::is_regular_file(status) || fs::is_symlink(status))) continue;
    // A save never writes through a link, so one with a temporary's name was planted.
    bool planted = fs::is_symlink(status);
    std::error_code timeError;
    // last_write_time returns the earliest possible time on failure, which would look old; the
    // error check prevents that.
    bool old = !planted && it->last_write_time(timeError) <= dayAgo && !timeError;
    // A live process id may have been reused, so age decides as well. A regular file 3 hours old
    // goes only if its owner is gone; at 25 hours it goes either way.
    if (planted || old || ProcessIsGone(owner))
      if (fs::remove(it->path(), ec)) removed++;
  }
  return removed;
}

// Walks down from stopAt and makes sure each part is a real folder before the contents are
// deleted. For "/d/a/b" under "/d" it checks "/d/a", then "/d/a/b". stopAt itself is not checked
// for being a link.
void MakeEmptyFolder(const fs::path& folder, const fs::path& stopAt) {
  fs::create_directories(stopAt);
  fs::path at = stopAt;
  // Compares the paths as text, without the disk. "/e" against "/d" gives "../e", which is refused
  // in the loop.
  auto inside = folder.lexically_relative(stopAt);
  if (inside.empty()) throw std::runtime_error(folder.string() + " is not inside " + stopAt.string());
  for (auto& part : inside) {
    if (part == "." || part.empty()) continue;
    if (part == "..") throw std::runtime_error(folder.string() + " is not inside " + stopAt.string());
    at /= part;
    // Does not follow links, so a link to a folder is not taken for a folder and gets replaced.
    auto status = fs::symlink_status(at);
    if (fs::is_directory(status)) continue;
    if (fs::exists(status) || fs::is_symlink(status)) fs::remove(at);  // a link or a file: never followed
    fs::create_directory(at);
  }
  // remove_all deletes a link itself and not what it points to.
  for (auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// Both slash kinds are refused on any platform, and so is a NUL, which would cut the name short in
// system calls. Dots inside a name, as in "a..b", are allowed.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace vornix::files
