/*
 * Chooses the database from the form of the setting: a PostgreSQL URL goes to one implementation,
 * any other text is taken as a SQLite file path. It also masks the password in such a URL, and
 * turns lists into the JSON text the tables hold and back, reporting damaged text as StorageError.
 */
#include "servers/backend/storage.h"

#include <nlohmann/json.hpp>

#include "servers/backend/storage_sql.h"

namespace brainory::backend {

std::unique_ptr<Storage> OpenSqliteStorage(const StorageOptions& options);
std::unique_ptr<Storage> OpenPostgresStorage(const StorageOptions& options);

namespace {

bool IsPostgresUrl(const std::string& database) {
  // rfind with position 0 can match only at the start, so this is a prefix test; it is
  // case-sensitive.
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

}  // namespace

std::unique_ptr<Storage> OpenStorage(const StorageOptions& options) {
  if (options.database.empty()) throw StorageError("no database is set");
  if (IsPostgresUrl(options.database)) return OpenPostgresStorage(options);
  return OpenSqliteStorage(options);
}

std::string WithoutPassword(const std::string& database) {
  if (!IsPostgresUrl(database)) return database;
  auto scheme = database.find("://") + 3;
  auto at = database.find('@', scheme);
  auto slash = database.find('/', scheme);
  // An @ after the first slash belongs to the path, so there is no user part to mask.
  if (at == std::string::npos || (slash != std::string::npos && slash < at)) return database;
  auto colon = database.find(':', scheme);
  // A colon after the @ introduces the port. In u:pw@host:5432/db the first colon comes before the
  // @, giving u:***@host:5432/db.
  if (colon == std::string::npos || colon > at) return database;
  return database.substr(0, colon + 1) + "***" + database.substr(at);
}

namespace sql {

std::string ToJsonArray(const std::vector<std::string>& items) {
  // Bytes that are not valid UTF-8 become the replacement character; the default handler would
  // throw a JSON exception instead.
  return nlohmann::json(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ToJsonArray(const std::vector<std::int32_t>& items) { return nlohmann::json(items).dump(); }

std::vector<std::string> StringsFromJson(const std::string& text) {
  try {
    // Text that does not parse and JSON of the wrong type both throw a json::exception, so both
    // end as StorageError.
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
