// SPDX-License-Identifier: MIT
#pragma once
// Where the backend keeps its sessions, the players seen online and the letters: one small
// interface over SQLite (the default: one file) and PostgreSQL (when one machine is not enough),
// with the same schema and the same statements, every value bound, never spliced into SQL.
// Every operation may be called from any worker thread; failures raise StorageError, and none
// takes much longer than the time-out, whatever the database does.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brainory::backend {

class StorageError : public std::runtime_error {
 public:
  explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

struct StoredSession {
  std::int32_t id = 0;
  std::string hostname;
  std::vector<std::string> participants;  // in racer order
  std::int32_t variant = 0;
  std::vector<std::int32_t> questionIds;  // in the order of play
  std::int64_t createdMs = 0;             // Unix time
};

struct Letter {
  std::string source;
  std::int32_t topic = 0;
  std::string message;
  std::string email;
  std::int64_t createdMs = 0;
};

class Storage {
 public:
  static constexpr int kSchemaVersion = 1;

  virtual ~Storage() = default;

  // Stores a new session (its id is ignored) and returns the id given to it. Ids are never
  // reused, not even after sessions expire.
  virtual std::int32_t AddSession(const StoredSession& session) = 0;
  // The session, unless it is unknown or was created before notBeforeMs.
  virtual std::optional<StoredSession> GetSession(std::int32_t id, std::int64_t notBeforeMs) = 0;
  // Notes the player as seen at nowMs and returns how many distinct players were seen since sinceMs.
  virtual int ReportOnline(const std::string& playerName, std::int64_t nowMs, std::int64_t sinceMs) = 0;
  virtual void AddLetter(const Letter& letter) = 0;
  // Deletes sessions created and players last seen before the given times; returns the
  // sessions deleted.
  virtual int Expire(std::int64_t sessionsBeforeMs, std::int64_t playersBeforeMs) = 0;
  // The newest letters first.
  virtual std::vector<Letter> Letters(int limit) = 0;
  // "SQLite file ..." or "PostgreSQL ..." without any password.
  virtual std::string Describe() const = 0;
};

struct StorageOptions {
  // A file path for SQLite, or a PostgreSQL URL (postgresql://, postgres://) or keyword string.
  std::string database;
  // PostgreSQL only: kept out of the URL so it is never shown; also PGPASSWORD or ~/.pgpass.
  std::string password;
  int connections = 8;  // PostgreSQL: the pool's size; SQLite: its readers
  // For each call: to connect, to wait for a statement's answer, to wait for SQLite's lock.
  std::chrono::milliseconds timeout{5000};
};

// Opens (and on a first start creates) the database with the current schema. A database of a
// newer schema than this program knows is refused.
std::unique_ptr<Storage> OpenStorage(const StorageOptions& options);

}  // namespace brainory::backend
