// SPDX-License-Identifier: MIT
#include "servers/backend/storage.h"

#include <nlohmann/json.hpp>

#include "servers/backend/database_address.h"
#include "servers/backend/storage_sql.h"

namespace brainory::backend {

// Picks the database behind Storage from the form of the configured address, and converts the
// lists that sessions keep in text columns to JSON and back. An address not recognized as
// PostgreSQL goes to SQLite with the options unchanged.
std::unique_ptr<Storage> OpenSqliteStorage(const StorageOptions& options);
std::unique_ptr<Storage> OpenPostgresStorage(const StorageOptions& options, const DatabaseAddress& address);

std::unique_ptr<Storage> OpenStorage(const StorageOptions& options) {
  if (options.database.empty()) throw StorageError("no database is set");
  auto address = ParseDatabaseAddress(options.database);
  if (address.kind == DatabaseAddress::Kind::Postgres) return OpenPostgresStorage(options, address);
  return OpenSqliteStorage(options);
}

namespace sql {

std::string ToJsonArray(const std::vector<std::string>& items) {
  // Compact output on one line. The replace handler puts U+FFFD in place of invalid UTF-8, where
  // the default handler would throw.
  return nlohmann::json(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ToJsonArray(const std::vector<std::int32_t>& items) { return nlohmann::json(items).dump(); }

std::vector<std::string> StringsFromJson(const std::string& text) {
  try {
    // Text that is not JSON and JSON of the wrong shape both throw a subclass of this exception,
    // so callers see only StorageError.
    return nlohmann::json::parse(text).get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception& e) {
    throw StorageError(std::string("a stored list is damaged: ") + e.what());
  }
}

std::vector<std::int32_t> IdsFromJson(const std::string& text) {
  try {
    return nlohmann::json::parse(text).get<std::vector<std::int32_t>>();
  } catch (const nlohmann::json::exception& e) {
    throw StorageError(std::string("a stored list is damaged: ") + e.what());
  }
}

}  // namespace sql

}  // namespace brainory::backend
