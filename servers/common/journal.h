// SPDX-License-Identifier: MIT
#pragma once
// Log lines that reach journald carry their priority. A service's standard error is the
// journal when JOURNAL_STREAM names its device and inode; journald then reads a leading "<N>"
// as the line's priority, so `journalctl -p err` finds the errors. Anywhere else (a terminal,
// a file, a pipe that merely inherited the variable) lines stay as they were.
#include <string>
#include <string_view>

#include "host/base/log.h"

namespace brainory::servers {

// Standard error is the stream JOURNAL_STREAM names.
bool StderrIsJournal();

// The text as journald reads it: every line of it with the level's syslog priority in front.
std::string JournalLines(host::LogLevel level, std::string_view text);

// Called first in main: when standard error is the journal, the log writes there with
// priorities instead of its own "[level]" lines. True when it does.
bool LogWithJournalPriorities();

}  // namespace brainory::servers
