// PostgreSQL through libpq: a pool of connections, each with the statements prepared once;
// values travel as parameters of the prepared statements.
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>

#include "servers/backend/storage.h"
#include "servers/backend/storage_sql.h"

namespace brainory::backend {

namespace {

// A statement under the name Run calls it by; params must equal the number of placeholders in the
// text.
struct Prepared {
  const char* name;
  std::string_view text;
  int params;
};

const Prepared kStatements[] = {
    {"add_session", sql::kAddSession, 5},   {"get_session", sql::kGetSession, 2},
    {"see_player", sql::kSeePlayer, 2},     {"count_online", sql::kCountOnline, 1},
    {"add_letter", sql::kAddLetter, 5},     {"expire_sessions", sql::kExpireSessions, 1},
    {"expire_players", sql::kExpirePlayers, 1}, {"letters", sql::kLetters, 1},
};

// Owns one libpq result and clears it once; copying is off because two owners would free it twice.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int Rows() const { return PQntuples(r_); }
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(r_, row, column), static_cast<std::size_t>(PQgetlength(r_, row, column)));
  }
  // Throws on empty text, which is what libpq gives for NULL, so a column that may be NULL has to
  // be tested first, as Migrate does.
  std::int64_t Int(int row, int column) const { return std::stoll(PQgetvalue(r_, row, column)); }
  PGresult* get() const { return r_; }

 private:
  PGresult* r_;
};

class PostgresStorage : public Storage {
 public:
  // The order matters: the schema is brought up over one connection before any statement is
  // prepared, because preparing fails while the tables are absent.
  explicit PostgresStorage(const StorageOptions& options) : options_(options) {
    std::vector<PGconn*> opened;
    try {
      // At least one connection is opened even for a count of 0 or less; with an empty pool Take
      // would wait for ever.
      for (int i = 0; i < std::max(1, options.connections); i++) opened.push_back(Connect());
      Migrate(opened.front());
      for (auto* c : opened) Prepare(c);
    } catch (...) {
      // The destructor does not run when a constructor throws, so the connections opened so far
      // are closed here.
      for (auto* c : opened) PQfinish(c);
      throw;
    }
    idle_ = std::move(opened);
  }
  // Closes only the connections lying idle, so no call may still hold a lease at this point.
  ~PostgresStorage() override {
    for (auto* c : idle_) PQfinish(c);
  }

  std::int32_t AddSession(const StoredSession& s) override {
    // Numbers travel as text too. Run receives bare pointers, so these strings must live until it
    // returns.
    std::string variant = std::to_string(s.variant), created = std::to_string(s.createdMs);
    std::string participants = sql::ToJsonArray(s.participants), ids = sql::ToJsonArray(s.questionIds);
    auto r = Run("add_session", {s.hostname.c_str(), participants.c_str(), variant.c_str(), ids.c_str(), created.c_str()});
    if (r->Rows() != 1) throw StorageError("PostgreSQL gave the new session no id");
    return static_cast<std::int32_t>(r->Int(0, 0));
  }

  std::optional<StoredSession> GetSession(std::int32_t id, std::int64_t notBeforeMs) override {
    std::string idText = std::to_string(id), since = std::to_string(notBeforeMs);
    auto r = Run("get_session", {idText.c_str(), since.c_str()});
    // No row is an ordinary answer here, which the server turns into a 404, and not a storage
    // error.
    if (r->Rows() == 0) return std::nullopt;
    StoredSession s;
    // Columns are read by position, so the select list of sql::kGetSession must keep this order.
    s.id = static_cast<std::int32_t>(r->Int(0, 0));
    s.hostname = r->Text(0, 1);
    s.participants = sql::StringsFromJson(r->Text(0, 2));
    s.variant = static_cast<std::int32_t>(r->Int(0, 3));
    s.questionIds = sql::IdsFromJson(r->Text(0, 4));
    s.createdMs = r->Int(0, 5);
    return s;
  }

  int ReportOnline(const std::string& playerName, std::int64_t nowMs, std::int64_t sinceMs) override {
    std::string now = std::to_string(nowMs), since = std::to_string(sinceMs);
    // One lease serves both statements. Calling the Run that takes its own lease while holding
    // this one could wait for ever, for instance with a pool of one connection.
    Lease lease(*this);
    Run(lease, "see_player", {playerName.c_str(), now.c_str()});
    // Counted after the player is recorded, so the count can include the one who is reporting.
    auto r = Run(lease, "count_online", {since.c_str()});
    return r->Rows() ? static_cast<int>(r->Int(0, 0)) : 0;
  }

  void AddLetter(const Letter& l) override {
    std::string topic = std::to_string(l.topic), created = std::to_string(l.createdMs);
    Run("add_letter", {l.source.c_str(), topic.c_str(), l.message.c_str(), l.email.c_str(), created.c_str()});
  }

  int Expire(std::int64_t sessionsBeforeMs, std::int64_t playersBeforeMs) override {
    std::string sessions = std::to_string(sessionsBeforeMs), players = std::to_string(playersBeforeMs);
    Lease lease(*this);
    Run(lease, "expire_players", {players.c_str()});
    auto r = Run(lease, "expire_sessions", {sessions.c_str()});
    // The count covers the removed sessions only, not the players. libpq gives it as text, and an
    // empty text becomes 0.
    return std::atoi(PQcmdTuples(r->get()));
  }

  std::vector<Letter> Letters(int limit) override {
    std::string n = std::to_string(limit);
    auto r = Run("letters", {n.c_str()});
    std::vector<Letter> out;
    for (int i = 0; i < r->Rows(); i++)
      out.push_back({r->Text(i, 0), static_cast<std::int32_t>(r->Int(i, 1)), r->Text(i, 2), r->Text(i, 3), r->Int(i, 4)});
    return out;
  }

  std::string Describe() const override { return "PostgreSQL " + WithoutPassword(options_.database); }

 private:
  // One connection taken from the pool for as long as it lives.
  class Lease {
   public:
    // Blocks until a connection is free; the destructor gives it back even when a statement
    // throws.
    explicit Lease(PostgresStorage& pool) : pool_(pool), conn_(pool.Take()) {}
    ~Lease() { pool_.Give(conn_); }
    PGconn*& conn() { return conn_; }

   private:
    PostgresStorage& pool_;
    PGconn* conn_;
  };

  PGconn* Connect() const {
    // dbname holds the whole URL (expanded by libpq); the password, when set, comes beside it.
    std::vector<const char*> keys = {"dbname", "connect_timeout", "client_encoding"};
    std::vector<const char*> values = {options_.database.c_str(), "10", "UTF8"};
    if (!options_.password.empty()) {
      // Added after dbname because libpq lets later keywords win, so this password replaces one
      // inside the URL.
      keys.push_back("password");
      values.push_back(options_.password.c_str());
    }
    // libpq finds the end of both arrays by the null entry.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 1);
    if (PQstatus(c) != CONNECTION_OK) {
      // The connection is null only when libpq had no memory. The message belongs to the
      // connection, so it is copied before PQfinish, which a failed connection needs as well.
      std::string why = c ? PQerrorMessage(c) : "out of memory";
      PQfinish(c);
      throw StorageError("PostgreSQL cannot connect to " + WithoutPassword(options_.database) + ": " + why);
    }
    return c;
  }

  static void Exec(PGconn* c, const std::string& text) {
    Result r(PQexec(c, text.c_str()));
    auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw StorageError("PostgreSQL: " + std::string(PQerrorMessage(c)));
  }

  static void Prepare(PGconn* c) {
    for (const auto& s : kStatements) {
      // The text is copied to a std::string because a string_view need not end in a zero byte. No
      // parameter types are given, so the database infers them from the statement.
      Result r(PQprepare(c, s.name, std::string(s.text).c_str(), s.params, nullptr));
      if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw StorageError("PostgreSQL cannot prepare " + std::string(s.name) + ": " + PQerrorMessage(c));
    }
  }

  // Runs as one transaction, so a failure half-way leaves neither a partial schema nor a version
  // number without its tables.
  void Migrate(PGconn* c) {
    Exec(c, "BEGIN");
    try {
      // Servers starting together do not race each other through the schema.
      Exec(c, "SELECT pg_advisory_xact_lock(3055)");
      // The lock lasts until the transaction ends. A second server therefore waits, then reads the
      // version the first one stored and skips creating the schema.
      Exec(c, std::string(sql::kCreateVersionTable));
      Result current(PQexec(c, std::string(sql::kSchemaVersion).c_str()));
      if (PQresultStatus(current.get()) != PGRES_TUPLES_OK) throw StorageError("PostgreSQL: " + std::string(PQerrorMessage(c)));
      // NULL means no version was ever stored, so a new database counts as version 0 and gets the
      // schema below.
      std::int64_t version = PQgetisnull(current.get(), 0, 0) ? 0 : current.Int(0, 0);
      if (version > kSchemaVersion)
        throw StorageError("the database has schema version " + std::to_string(version) +
                           ", newer than this server's " + std::to_string(kSchemaVersion));
      if (version < 1) {
        for (auto& statement : sql::Schema("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")) Exec(c, statement);
        std::string v = std::to_string(kSchemaVersion);
        const char* params[] = {v.c_str()};
        Result set(PQexecParams(c, std::string(sql::kSetSchemaVersion).c_str(), 1, nullptr, params, nullptr, nullptr, 0));
        if (PQresultStatus(set.get()) != PGRES_COMMAND_OK) throw StorageError("PostgreSQL: " + std::string(PQerrorMessage(c)));
      }
      Exec(c, "COMMIT");
    } catch (...) {
      // The outcome of the rollback is ignored on purpose, so the caller sees the error that
      // caused it.
      PQclear(PQexec(c, "ROLLBACK"));
      throw;
    }
  }

  // Waits without a time limit when all connections are out, so requests beyond the pool size
  // queue here. The connection returned last is handed out first.
  PGconn* Take() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    PGconn* c = idle_.back();
    idle_.pop_back();
    return c;
  }
  void Give(PGconn* c) {
    {
      std::lock_guard lock(mutex_);
      idle_.push_back(c);
    }
    // Notified after the mutex is released, so the woken thread can take it at once; one
    // connection came back, so one waiter is enough.
    available_.notify_one();
  }

  // For calls of a single statement: the lease ends on return, and the result stays usable because
  // it no longer needs the connection.
  std::unique_ptr<Result> Run(const char* name, std::initializer_list<const char*> params) {
    Lease lease(*this);
    return Run(lease, name, params);
  }

  // A connection that broke (the database restarted) is reset and the statement tried once more.
  std::unique_ptr<Result> Run(Lease& lease, const char* name, std::initializer_list<const char*> params) {
    std::vector<const char*> values(params);
    for (int attempt = 0;; attempt++) {
      PGconn* c = lease.conn();
      auto r = std::make_unique<Result>(
          PQexecPrepared(c, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
      auto status = PQresultStatus(r->get());
      if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
      // An error on a healthy connection, such as a violated constraint, is not repeated. Only
      // attempt 0 may reset, so a second failure always throws.
      if (PQstatus(c) == CONNECTION_BAD && attempt == 0) {
        PQreset(c);
        if (PQstatus(c) == CONNECTION_OK) {
          // Prepared statements belong to the database session, and the reset opened a new one
          // that has none.
          Prepare(c);
          continue;
        }
      }
      throw StorageError("PostgreSQL " + std::string(name) + ": " + PQerrorMessage(c));
    }
  }

  StorageOptions options_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<PGconn*> idle_;
};

}  // namespace

std::unique_ptr<Storage> OpenPostgresStorage(const StorageOptions& options) {
  return std::make_unique<PostgresStorage>(options);
}

}  // namespace brainory::backend
