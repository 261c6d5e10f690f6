// SPDX-License-Identifier: MIT
#pragma once
// The statements both databases run, word for word. Values are always parameters $1, $2, ...
// (each used once, in order), never text spliced into the statement.
#include <string>
#include <string_view>
#include <vector>

namespace brainory::backend::sql {

// Lists (participants, question ids) are stored as JSON arrays in text columns.
std::string ToJsonArray(const std::vector<std::string>& items);
std::string ToJsonArray(const std::vector<std::int32_t>& items);
std::vector<std::string> StringsFromJson(const std::string& text);
std::vector<std::int32_t> IdsFromJson(const std::string& text);

// The schema of version 1; idColumn is the database's own never-reused integer key.
inline std::vector<std::string> Schema(std::string_view idColumn) {
  // The same key definition serves game_sessions and letters, the two tables whose ids the
  // database assigns.
  std::string id(idColumn);
  return {
      "CREATE TABLE IF NOT EXISTS game_sessions (id " + id +
          ", hostname TEXT NOT NULL, participants TEXT NOT NULL, variant INTEGER NOT NULL,"
          " questions_ids TEXT NOT NULL, created_ms BIGINT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS game_sessions_created ON game_sessions (created_ms)",
      "CREATE TABLE IF NOT EXISTS players_online (player_name TEXT PRIMARY KEY, last_seen_ms BIGINT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS players_online_seen ON players_online (last_seen_ms)",
      "CREATE TABLE IF NOT EXISTS letters (id " + id +
          ", source TEXT NOT NULL, topic INTEGER NOT NULL, message TEXT NOT NULL, email TEXT NOT NULL,"
          " created_ms BIGINT NOT NULL)",
  };
}

inline constexpr std::string_view kCreateVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
// On an empty table MAX still gives one row, holding NULL, which SQLite's integer read turns into
// 0: a new database counts as version 0 and gets the schema.
inline constexpr std::string_view kSchemaVersion = "SELECT MAX(version) FROM schema_version";
// Adds a row instead of changing one, which is why the version is read with MAX.
inline constexpr std::string_view kSetSchemaVersion = "INSERT INTO schema_version (version) VALUES ($1)";

// RETURNING makes the insert yield a row, so the new id arrives without a second query.
inline constexpr std::string_view kAddSession =
    "INSERT INTO game_sessions (hostname, participants, variant, questions_ids, created_ms)"
    " VALUES ($1, $2, $3, $4, $5) RETURNING id";
// SessionFrom reads these columns by position, so their order must change together with it. The
// time bound is inclusive: with $2 = 5000, a session created at 5000 is found and one from 4999 is
// not.
inline constexpr std::string_view kGetSession =
    "SELECT id, hostname, participants, variant, questions_ids, created_ms FROM game_sessions"
    " WHERE id = $1 AND created_ms >= $2";
// Keeps one row per player name: a repeated report overwrites the time, even with an earlier one.
inline constexpr std::string_view kSeePlayer =
    "INSERT INTO players_online (player_name, last_seen_ms) VALUES ($1, $2)"
    " ON CONFLICT (player_name) DO UPDATE SET last_seen_ms = excluded.last_seen_ms";
// Counting rows counts distinct players, since the name is the primary key.
inline constexpr std::string_view kCountOnline = "SELECT COUNT(*) FROM players_online WHERE last_seen_ms >= $1";
inline constexpr std::string_view kAddLetter =
    "INSERT INTO letters (source, topic, message, email, created_ms) VALUES ($1, $2, $3, $4, $5)";
// Strictly before the bound, the exact complement of kGetSession's test. SQLite's Expire runs this
// after kExpirePlayers because sqlite3_changes reports only the latest delete.
inline constexpr std::string_view kExpireSessions = "DELETE FROM game_sessions WHERE created_ms < $1";
inline constexpr std::string_view kExpirePlayers = "DELETE FROM players_online WHERE last_seen_ms < $1";
// Newest means highest id, not latest created_ms. The columns follow the field order of Letter,
// which is filled by position.
inline constexpr std::string_view kLetters =
    "SELECT source, topic, message, email, created_ms FROM letters ORDER BY id DESC LIMIT $1";

}  // namespace brainory::backend::sql
