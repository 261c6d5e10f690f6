// SPDX-License-Identifier: MIT
#include "servers/common/journal.h"

#include <sys/stat.h>
#include <systemd/sd-daemon.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace brainory::servers {

bool StderrIsJournal() {
  const char* stream = std::getenv("JOURNAL_STREAM");
  if (stream == nullptr) return false;
  unsigned long long device = 0, inode = 0;
  char rest = 0;
  if (std::sscanf(stream, "%llu:%llu%c", &device, &inode, &rest) != 2) return false;
  struct stat st {};
  if (fstat(STDERR_FILENO, &st) != 0) return false;
  return static_cast<unsigned long long>(st.st_dev) == device && static_cast<unsigned long long>(st.st_ino) == inode;
}

std::string JournalLines(host::LogLevel level, std::string_view text) {
  std::string_view priority = level == host::LogLevel::Error     ? SD_ERR
                              : level == host::LogLevel::Warning ? SD_WARNING
                                                                 : SD_INFO;
  std::string out;
  out.reserve(text.size() + priority.size() + 1);
  // journald takes each line for an entry of its own: a continuation without the prefix would
  // be read as information.
  for (;;) {
    auto end = text.find('\n');
    out += priority;
    out += text.substr(0, end);
    out += '\n';
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

bool LogWithJournalPriorities() {
  if (!StderrIsJournal()) return false;
  host::Log::SetConsoleEnabled(false);
  host::Log::AddSink([](host::LogLevel level, std::string_view text) {
    // One write per entry, so that lines of threads logging at once never interleave.
    std::string lines = JournalLines(level, text);
    for (std::size_t done = 0; done < lines.size();) {
      ssize_t n = ::write(STDERR_FILENO, lines.data() + done, lines.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  });
  return true;
}

}  // namespace brainory::servers
