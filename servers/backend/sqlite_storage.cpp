// SQLite: one file in write-ahead-log mode, one connection whose statements are prepared once
// and used under a lock.
#include <sqlite3.h>

#include <filesystem>
#include <mutex>

#include "servers/backend/storage.h"
#include "servers/backend/storage_sql.h"

namespace brainory::backend {

namespace {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view text) : db_(db) {
    if (sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr) != SQLITE_OK)
      throw StorageError("SQLite cannot prepare a statement: " + std::string(sqlite3_errmsg(db)));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds $1, $2, ... by name, so the order of first use in the text does not matter.
  Statement& Bind(int n, std::string_view value) {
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
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  // Ready for the next use, whatever happened in this one.
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  int Index(int n) {
    std::string name = "$" + std::to_string(n);
    int i = sqlite3_bind_parameter_index(stmt_, name.c_str());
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
  ~Use() { s.Reset(); }
  Statement& s;
};

class SqliteStorage : public Storage {
 public:
  explicit SqliteStorage(const std::string& path) : path_(path) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StorageError("SQLite cannot open " + path + ": " + why);
    }
    try {
      Exec("PRAGMA journal_mode=WAL");
      Exec("PRAGMA synchronous=NORMAL");  // with WAL: no fsync per commit, still never corrupt
      sqlite3_busy_timeout(db_, 5000);    // another process on the same file
      Migrate();
      addSession_ = std::make_unique<Statement>(db_, sql::kAddSession);
      getSession_ = std::make_unique<Statement>(db_, sql::kGetSession);
      seePlayer_ = std::make_unique<Statement>(db_, sql::kSeePlayer);
      countOnline_ = std::make_unique<Statement>(db_, sql::kCountOnline);
      addLetter_ = std::make_unique<Statement>(db_, sql::kAddLetter);
      expireSessions_ = std::make_unique<Statement>(db_, sql::kExpireSessions);
      expirePlayers_ = std::make_unique<Statement>(db_, sql::kExpirePlayers);
      letters_ = std::make_unique<Statement>(db_, sql::kLetters);
    } catch (...) {
      Close();
      throw;
    }
  }
  ~SqliteStorage() override { Close(); }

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
    addSession_->Run();
    if (id <= 0 || id > INT32_MAX) throw StorageError("session ids are used up");
    return static_cast<std::int32_t>(id);
  }

  std::optional<StoredSession> GetSession(std::int32_t id, std::int64_t notBeforeMs) override {
    std::lock_guard lock(mutex_);
    Use use(*getSession_);
    getSession_->Bind(1, std::int64_t{id}).Bind(2, notBeforeMs);
    if (!getSession_->Step()) return std::nullopt;
    StoredSession s;
    s.id = static_cast<std::int32_t>(getSession_->Int(0));
    s.hostname = getSession_->Text(1);
    s.participants = sql::StringsFromJson(getSession_->Text(2));
    s.variant = static_cast<std::int32_t>(getSession_->Int(3));
    s.questionIds = sql::IdsFromJson(getSession_->Text(4));
    s.createdMs = getSession_->Int(5);
    return s;
  }

  int ReportOnline(const std::string& playerName, std::int64_t nowMs, std::int64_t sinceMs) override {
    std::lock_guard lock(mutex_);
    {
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
      Use use(*expirePlayers_);
      expirePlayers_->Bind(1, playersBeforeMs).Run();
    }
    Use use(*expireSessions_);
    expireSessions_->Bind(1, sessionsBeforeMs).Run();
    return sqlite3_changes(db_);
  }

  std::vector<Letter> Letters(int limit) override {
    std::lock_guard lock(mutex_);
    Use use(*letters_);
    letters_->Bind(1, std::int64_t{limit});
    std::vector<Letter> out;
    while (letters_->Step())
      out.push_back({letters_->Text(0), static_cast<std::int32_t>(letters_->Int(1)), letters_->Text(2),
                     letters_->Text(3), letters_->Int(4)});
    return out;
  }

  std::string Describe() const override { return "SQLite file " + path_; }

 private:
  void Exec(const std::string& text) {
    char* error = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw StorageError("SQLite: " + why);
    }
  }

  void Migrate() {
    Exec("BEGIN IMMEDIATE");
    try {
      Exec(std::string(sql::kCreateVersionTable));
      std::int64_t version = 0;
      {
        Statement current(db_, sql::kSchemaVersion);
        if (current.Step()) version = current.Int(0);
      }
      if (version > kSchemaVersion)
        throw StorageError("the database has schema version " + std::to_string(version) +
                           ", newer than this server's " + std::to_string(kSchemaVersion));
      if (version < 1) {
        for (auto& statement : sql::Schema("INTEGER PRIMARY KEY AUTOINCREMENT")) Exec(statement);
        Statement set(db_, sql::kSetSchemaVersion);
        set.Bind(1, std::int64_t{kSchemaVersion}).Run();
      }
      Exec("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  void Close() {
    addSession_.reset();
    getSession_.reset();
    seePlayer_.reset();
    countOnline_.reset();
    addLetter_.reset();
    expireSessions_.reset();
    expirePlayers_.reset();
    letters_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::unique_ptr<Statement> addSession_, getSession_, seePlayer_, countOnline_, addLetter_, expireSessions_,
      expirePlayers_, letters_;
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const StorageOptions& options) {
  return std::make_unique<SqliteStorage>(options.database);
}

}  // namespace brainory::backend
