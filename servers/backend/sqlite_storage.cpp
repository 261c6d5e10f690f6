// SPDX-License-Identifier: MIT
// SQLite: one file in write-ahead-log mode. Writes go through one connection under a lock,
// session reads through a few connections of their own (readers never wait for the writer in
// WAL mode), and a thread of its own checkpoints the log, so that no request waits for the disk:
// every second, and at once when a commit finds the log long. A log copied back whole starts
// over at the next commit and is cut back to its size limit then.
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "servers/backend/storage.h"
#include "servers/backend/storage_sql.h"
#include "servers/common/server_log.h"

namespace brainory::backend {

namespace {

// Owns one prepared statement on a borrowed connection, which must outlive it. A use runs in the
// order bind, step, read the columns while the row is current, then reset. It has no lock of its
// own, so callers hold the mutex that guards its connection.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view text) : db_(db) {
    // If this fails the destructor does not run, but SQLite has then set stmt_ to null, so there
    // is nothing to finalize.
    if (sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK)
      throw StorageError("SQLite cannot prepare a statement: " + std::string(sqlite3_errmsg(db)));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same sqlite3_stmt a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds $1, $2, ... by name, so the order of first use in the text does not matter.
  Statement& Bind(int n, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes. Callers bind temporaries, such as the JSON
    // text in AddSession, that are gone before the statement is stepped.
    Check(sqlite3_bind_text(stmt_, Index(n), value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int n, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, Index(n), value));
    return *this;
  }
  // One step: true while a row is there.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StorageError("SQLite: " + std::string(sqlite3_errmsg(db_)));
  }
  void Run() {
    while (Step()) {
    }
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    // The text is asked for before its byte count, because fetching it may convert the value and
    // change the length. A NULL column becomes an empty string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  // Ready for the next use, whatever happened in this one.
  void Reset() {
    // The result is dropped on purpose: sqlite3_reset only repeats the error of the last step,
    // which Step has already thrown.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  int Index(int n) {
    std::string name = "$" + std::to_string(n);
    int i = sqlite3_bind_parameter_index(stmt_, name.c_str());
    // SQLite numbers parameters from 1, so 0 can only mean that the name is absent.
    if (i == 0) throw StorageError("SQLite: the statement has no parameter " + name);
    return i;
  }
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StorageError("SQLite cannot bind a value: " + std::string(sqlite3_errmsg(db_)));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets the statement when the use ends.
struct Use {
  explicit Use(Statement& s) : s(s) {}
  // Also runs on exceptions and early returns. Callers declare the Use after their lock, so it is
  // destroyed first and the reset still happens under the mutex.
  ~Use() { s.Reset(); }
  Statement& s;
};

// Pages in the log that make a checkpoint due (4 MiB of 4 KiB pages), and the log's size limit.
constexpr int kCheckpointPages = 1000;
constexpr std::int64_t kLogLimitBytes = 4 << 20;

sqlite3* OpenConnection(const std::string& path, std::chrono::milliseconds timeout) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StorageError("SQLite cannot open " + path + ": " + why);
  }
  // Waits for another connection or process on the same file, no longer.
  sqlite3_busy_timeout(db, static_cast<int>(timeout.count()));
  return db;
}

void Exec(sqlite3* db, const std::string& text) {
  char* error = nullptr;
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The text belongs to SQLite, so it is copied before sqlite3_free.
    std::string why = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw StorageError("SQLite: " + why);
  }
}

// A connection for session and letter reads.
struct Reader {
  sqlite3* db = nullptr;
  std::mutex mutex;
  std::unique_ptr<Statement> getSession, letters;
  // The statements go first by hand, since members are destroyed only after this body and
  // sqlite3_close refuses a connection that still has statements.
  ~Reader() {
    getSession.reset();
    letters.reset();
    if (db) sqlite3_close(db);
  }
};

// The column numbers follow the SELECT list of kGetSession, so the two change together. Everything
// is copied out, because the row is gone after the reset.
StoredSession SessionFrom(const Statement& s) {
  StoredSession out;
  out.id = static_cast<std::int32_t>(s.Int(0));
  out.hostname = s.Text(1);
  out.participants = sql::StringsFromJson(s.Text(2));
  out.variant = static_cast<std::int32_t>(s.Int(3));
  out.questionIds = sql::IdsFromJson(s.Text(4));
  out.createdMs = s.Int(5);
  return out;
}

class SqliteStorage : public Storage {
 public:
  SqliteStorage(const std::string& path, int readers, std::chrono::milliseconds timeout) : path_(path) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    try {
      db_ = OpenConnection(path, timeout);
      Exec(db_, "PRAGMA journal_mode=WAL");
      Exec(db_, "PRAGMA synchronous=NORMAL");  // with WAL: no fsync per commit, still never corrupt
      Exec(db_, "PRAGMA wal_autocheckpoint=0");  // the checkpointer's job
      Exec(db_, "PRAGMA journal_size_limit=" + std::to_string(kLogLimitBytes));
      sqlite3_wal_hook(db_, &SqliteStorage::Committed, this);
      Migrate();
      addSession_ = std::make_unique<Statement>(db_, sql::kAddSession);
      seePlayer_ = std::make_unique<Statement>(db_, sql::kSeePlayer);
      countOnline_ = std::make_unique<Statement>(db_, sql::kCountOnline);
      addLetter_ = std::make_unique<Statement>(db_, sql::kAddLetter);
      expireSessions_ = std::make_unique<Statement>(db_, sql::kExpireSessions);
      expirePlayers_ = std::make_unique<Statement>(db_, sql::kExpirePlayers);
      for (int i = 0; i < std::max(1, readers); i++) {
        auto r = std::make_unique<Reader>();
        r->db = OpenConnection(path, timeout);
        r->getSession = std::make_unique<Statement>(r->db, sql::kGetSession);
        r->letters = std::make_unique<Statement>(r->db, sql::kLetters);
        readers_.push_back(std::move(r));
      }
      checkpointDb_ = OpenConnection(path, timeout);
      // A connection that has never read has not opened the log: its checkpoints do nothing.
      Exec(checkpointDb_, "SELECT COUNT(*) FROM sqlite_master");
    } catch (...) {
      Close();
      throw;
    }
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
  }
  ~SqliteStorage() override {
    {
      std::lock_guard lock(checkpointMutex_);
      stopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    Close();
  }

  std::int32_t AddSession(const StoredSession& s) override {
    std::lock_guard lock(mutex_);
    Use use(*addSession_);
    addSession_->Bind(1, s.hostname)
        .Bind(2, sql::ToJsonArray(s.participants))
        .Bind(3, std::int64_t{s.variant})
        .Bind(4, sql::ToJsonArray(s.questionIds))
        .Bind(5, s.createdMs);
    if (!addSession_->Step()) throw StorageError("SQLite gave the new session no id");
    std::int64_t id = addSession_->Int(0);
    // Steps past the returned row to the end of the statement. The insert commits only when the
    // statement finishes, so a failing commit raises here instead of giving out an id that was not
    // stored.
    addSession_->Run();
    // The column holds 64 bits but callers get 32, so 2147483647 is the last id that can be
    // returned.
    if (id <= 0 || id > INT32_MAX) throw StorageError("session ids are used up");
    return static_cast<std::int32_t>(id);
  }

  std::optional<StoredSession> GetSession(std::int32_t id, std::int64_t notBeforeMs) override {
    Reader& r = TakeReader();
    // TakeReader has already locked the mutex; adopt_lock only takes over the unlocking.
    std::lock_guard lock(r.mutex, std::adopt_lock);
    Use use(*r.getSession);
    r.getSession->Bind(1, std::int64_t{id}).Bind(2, notBeforeMs);
    if (!r.getSession->Step()) return std::nullopt;
    return SessionFrom(*r.getSession);
  }

  int ReportOnline(const std::string& playerName, std::int64_t nowMs, std::int64_t sinceMs) override {
    std::lock_guard lock(mutex_);
    {
      // The inner scope resets the first statement before the count starts. With nowMs 100000 and
      // sinceMs 40000, the player just stored is part of the count.
      Use use(*seePlayer_);
      seePlayer_->Bind(1, playerName).Bind(2, nowMs).Run();
    }
    Use use(*countOnline_);
    countOnline_->Bind(1, sinceMs);
    return countOnline_->Step() ? static_cast<int>(countOnline_->Int(0)) : 0;
  }

  void AddLetter(const Letter& l) override {
    std::lock_guard lock(mutex_);
    Use use(*addLetter_);
    addLetter_->Bind(1, l.source).Bind(2, std::int64_t{l.topic}).Bind(3, l.message).Bind(4, l.email).Bind(5, l.createdMs);
    addLetter_->Run();
  }

  int Expire(std::int64_t sessionsBeforeMs, std::int64_t playersBeforeMs) override {
    std::lock_guard lock(mutex_);
    {
      // Players go first because sqlite3_changes reports only the latest finished statement, and
      // the caller wants the number of sessions.
      Use use(*expirePlayers_);
      expirePlayers_->Bind(1, playersBeforeMs).Run();
    }
    Use use(*expireSessions_);
    expireSessions_->Bind(1, sessionsBeforeMs).Run();
    return sqlite3_changes(db_);
  }

  std::vector<Letter> Letters(int limit) override {
    Reader& r = TakeReader();
    std::lock_guard lock(r.mutex, std::adopt_lock);
    Use use(*r.letters);
    r.letters->Bind(1, std::int64_t{limit});
    std::vector<Letter> out;
    while (r.letters->Step())
      out.push_back({r.letters->Text(0), static_cast<std::int32_t>(r.letters->Int(1)), r.letters->Text(2),
                     r.letters->Text(3), r.letters->Int(4)});
    return out;
  }

  std::string Describe() const override { return "SQLite file " + path_; }

 private:
  // A free reader if there is one, else the next in turn; returned locked.
  Reader& TakeReader() {
    for (auto& r : readers_)
      if (r->mutex.try_lock()) return *r;
    // All readers are busy, so callers queue up in rotation: with 4 readers and next_ at 5, this
    // waits for reader 1. next_ is atomic because callers get here without a common lock.
    Reader& r = *readers_[next_++ % readers_.size()];
    r.mutex.lock();
    return r;
  }

  // On the writer's commit (under its lock), with the pages now in the log. A log copied back
  // whole starts over only at a commit that finds no reader on it, which steady traffic seldom
  // leaves; so the writer itself makes it start over, which costs little once the checkpointer
  // has copied the bulk, and does so at once when the checkpointer falls far behind.
  static int Committed(void* self, sqlite3* db, const char*, int pages) {
    auto* storage = static_cast<SqliteStorage*>(self);
    if (storage->restartDue_.exchange(false) || pages >= 4 * kCheckpointPages) {
      int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
      if (rc != SQLITE_OK && rc != SQLITE_BUSY) storage->CheckpointFailed(sqlite3_errmsg(db));
    } else if (pages >= kCheckpointPages) {
      storage->checkpointDue_ = true;
      storage->checkpointWake_.notify_one();
    }
    return SQLITE_OK;
  }

  void CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
      checkpointWake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_ || checkpointDue_; });
      checkpointDue_ = false;
      lock.unlock();
      Checkpoint();
      lock.lock();
    }
  }

  void Checkpoint() {
    int log = -1, copied = -1;
    // Passive: copies what no reader still needs, never waits for the writer or readers.
    int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    if (rc == SQLITE_OK && log < 0) return CheckpointFailed("the database is not in WAL mode");
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) return CheckpointFailed(sqlite3_errmsg(checkpointDb_));
    if (rc == SQLITE_OK && log >= kCheckpointPages) restartDue_ = true;
  }

  void CheckpointFailed(const std::string& why) {
    servers::Log(host::LogLevel::Error, "backend: checkpoint failed", "backend: SQLite cannot checkpoint its log: " + why);
  }

  void Migrate() {
    // Takes the write lock at the start. If two processes start on the same new file, the second
    // waits, then reads the version the first one stored instead of creating the schema again.
    Exec(db_, "BEGIN IMMEDIATE");
    try {
      Exec(db_, std::string(sql::kCreateVersionTable));
      std::int64_t version = 0;
      {
        // MAX over an empty table still gives one row, holding NULL, which Int reads as 0: a new
        // database. The scope finalizes the query before the commit.
        Statement current(db_, sql::kSchemaVersion);
        if (current.Step()) version = current.Int(0);
      }
      if (version > kSchemaVersion)
        throw StorageError("the database has schema version " + std::to_string(version) +
                           ", newer than this server's " + std::to_string(kSchemaVersion));
      if (version < 1) {
        for (auto& statement : sql::Schema("INTEGER PRIMARY KEY AUTOINCREMENT")) Exec(db_, statement);
        Statement set(db_, sql::kSetSchemaVersion);
        set.Bind(1, std::int64_t{kSchemaVersion}).Run();
      }
      Exec(db_, "COMMIT");
    } catch (...) {
      // Called directly rather than through Exec, which could throw and hide the error being
      // passed on.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  // Also works on a half-built object, as each part may still be null. The readers close first, so
  // none of them holds back the last checkpoint, which empties the log file; the writer's
  // statements are finalized before its connection closes.
  void Close() {
    readers_.clear();
    if (checkpointDb_) {
      sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      sqlite3_close(checkpointDb_);
      checkpointDb_ = nullptr;
    }
    addSession_.reset();
    seePlayer_.reset();
    countOnline_.reset();
    addLetter_.reset();
    expireSessions_.reset();
    expirePlayers_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  std::string path_;
  sqlite3* db_ = nullptr;  // the writer
  std::mutex mutex_;
  std::unique_ptr<Statement> addSession_, seePlayer_, countOnline_, addLetter_, expireSessions_, expirePlayers_;
  std::vector<std::unique_ptr<Reader>> readers_;
  std::atomic<std::size_t> next_{0};
  sqlite3* checkpointDb_ = nullptr;
  std::thread checkpointer_;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  std::atomic<bool> checkpointDue_{false}, restartDue_{false};
  bool stopping_ = false;
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const StorageOptions& options) {
  return std::make_unique<SqliteStorage>(options.database, options.connections, options.timeout);
}

}  // namespace brainory::backend
