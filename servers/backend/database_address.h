// SPDX-License-Identifier: MIT
#pragma once
// What backend_database names: an SQLite file, or a PostgreSQL server as a URL
// (postgresql://...) or as libpq's keyword=value pairs. libpq's own parser reads the second
// kind, so that what is shown in the log is what libpq will use, with every password hidden.
#include <string>

namespace brainory::backend {

struct DatabaseAddress {
  enum class Kind { Sqlite, Postgres };
  Kind kind = Kind::Sqlite;
  std::string text;      // as given, for libpq or SQLite
  std::string shown;     // for the log: the file, or libpq's keywords with any password as ***
  std::string password;  // the one it holds, if any, to keep out of libpq's messages
};

// Throws StorageError, never quoting the text, for a PostgreSQL address that libpq cannot read
// or that libpq would read differently from what was meant (a raw '/' or '@' in the user or
// password of a URL puts part of it into the host or the database name).
DatabaseAddress ParseDatabaseAddress(const std::string& database);

// Text with every occurrence of each secret replaced by ***.
std::string Scrub(std::string text, const std::string& secret);

}  // namespace brainory::backend
