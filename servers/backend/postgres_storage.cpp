// SPDX-License-Identifier: MIT
// PostgreSQL through libpq: a pool of connections, each with the statements prepared once;
// values travel as parameters of the prepared statements. Every call is bounded: libpq's
// asynchronous calls wait on the socket no longer than the time-out, the server cancels a
// statement that runs longer (statement_timeout), and a connection that did not answer in time
// is dropped and made anew by a later call.
#include <libpq-fe.h>
#include <poll.h>

#include <condition_variable>
#include <mutex>

#include "servers/backend/database_address.h"
#include "servers/backend/storage.h"
#include "servers/backend/storage_sql.h"

namespace brainory::backend {

namespace {

using Clock = std::chrono::steady_clock;

// One entry per statement. Run finds it by name in the connection's session, so a name passed to
// Run must stand in the table below.
struct Prepared {
  const char* name;
  std::string_view text;
  int params;
};

// The third value is the number of parameters and has to match the list the calling method hands
// to Run: add_session takes 5, get_session 2.
const Prepared kStatements[] = {
    {"add_session", sql::kAddSession, 5},   {"get_session", sql::kGetSession, 2},
    {"see_player", sql::kSeePlayer, 2},     {"count_online", sql::kCountOnline, 1},
    {"add_letter", sql::kAddLetter, 5},     {"expire_sessions", sql::kExpireSessions, 1},
    {"expire_players", sql::kExpirePlayers, 1}, {"letters", sql::kLetters, 1},
};

// Owns one PGresult and frees it exactly once, hence no copies. Await hands it out in a
// unique_ptr, so early returns and exceptions free it too.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int Rows() const { return PQntuples(r_); }
  // Copies the bytes out, since PQgetvalue points into memory that goes with the Result.
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(r_, row, column), static_cast<std::size_t>(PQgetlength(r_, row, column)));
  }
  // Results arrive as text, so numbers are parsed here. A NULL reads as empty text, on which stoll
  // throws; where NULL can be expected, ask Null first, as Migrate does.
  std::int64_t Int(int row, int column) const { return std::stoll(PQgetvalue(r_, row, column)); }
  bool Null(int row, int column) const { return PQgetisnull(r_, row, column); }
  PGresult* get() const { return r_; }

 private:
  PGresult* r_;
};

// The server did not answer in time: the connection is in an unknown state and goes.
struct TimedOut {};

// Waits until the socket is ready for events or the deadline passes.
bool WaitFor(PGconn* c, short events, Clock::time_point deadline) {
  for (;;) {
    // Rounded down to whole milliseconds: with 0.6 ms left this is 0 and counts as too late. The
    // deadline is fixed, so a wait cut short by a signal does not start over.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{PQsocket(c), events, 0};
    // poll takes an int, so one wait is capped at a minute and the loop does the rest: 90 s left
    // means a poll of 60 s, then one of 30 s.
    int n = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 60'000)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // libpq's next call reports the fault
  }
}

// Each public call takes a Lease on one pooled connection, runs its prepared statements through
// Run and gives the slot back when the Lease ends. Calls from several threads therefore never
// share a connection, and a call beyond the pool's size waits its turn.
class PostgresStorage : public Storage {
 public:
  PostgresStorage(const StorageOptions& options, const DatabaseAddress& address) : options_(options), address_(address) {
    // The password can come from the options or from within the address; both are kept so that
    // either is scrubbed from error texts.
    if (!options_.password.empty()) secrets_.push_back(options_.password);
    if (!address_.password.empty()) secrets_.push_back(address_.password);
    std::vector<PGconn*> opened;
    try {
      // The statements need the tables: the first connection makes them before it prepares.
      opened.push_back(Connect(Clock::now() + options_.timeout, false));
      Migrate(opened.front(), Clock::now() + options_.timeout);
      // Connecting, migrating and preparing each get a full time-out here, unlike a later call,
      // where one deadline covers everything.
      Prepare(opened.front(), Clock::now() + options_.timeout);
      for (int i = 1; i < std::max(1, options.connections); i++) opened.push_back(Connect(Clock::now() + options_.timeout));
    } catch (const TimedOut&) {
      for (auto* c : opened) PQfinish(c);
      throw StorageError("PostgreSQL did not answer within " + Seconds() + " (" + address_.shown + ")");
    } catch (...) {
      // The destructor does not run when a constructor throws, so the connections opened so far
      // are closed here.
      for (auto* c : opened) PQfinish(c);
      throw;
    }
    slots_ = std::move(opened);
  }
  ~PostgresStorage() override {
    for (auto* c : slots_) PQfinish(c);
  }

  std::int32_t AddSession(const StoredSession& s) override {
    // These strings must outlive Run, which passes only their pointers to libpq and may pass them
    // a second time after a reconnect.
    std::string variant = std::to_string(s.variant), created = std::to_string(s.createdMs);
    std::string participants = sql::ToJsonArray(s.participants), ids = sql::ToJsonArray(s.questionIds);
    Lease lease(*this);
    auto r = Run(lease, "add_session", {s.hostname.c_str(), participants.c_str(), variant.c_str(), ids.c_str(), created.c_str()});
    if (r->Rows() != 1) throw StorageError("PostgreSQL gave the new session no id");
    return static_cast<std::int32_t>(r->Int(0, 0));
  }

  std::optional<StoredSession> GetSession(std::int32_t id, std::int64_t notBeforeMs) override {
    std::string idText = std::to_string(id), since = std::to_string(notBeforeMs);
    Lease lease(*this);
    auto r = Run(lease, "get_session", {idText.c_str(), since.c_str()});
    if (r->Rows() == 0) return std::nullopt;
    StoredSession s;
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
    Lease lease(*this);
    // Both statements run on one lease and share its deadline. There is no transaction around
    // them: the player stays recorded even if the count then fails.
    Run(lease, "see_player", {playerName.c_str(), now.c_str()});
    auto r = Run(lease, "count_online", {since.c_str()});
    return r->Rows() ? static_cast<int>(r->Int(0, 0)) : 0;
  }

  void AddLetter(const Letter& l) override {
    std::string topic = std::to_string(l.topic), created = std::to_string(l.createdMs);
    Lease lease(*this);
    Run(lease, "add_letter", {l.source.c_str(), topic.c_str(), l.message.c_str(), l.email.c_str(), created.c_str()});
  }

  int Expire(std::int64_t sessionsBeforeMs, std::int64_t playersBeforeMs) override {
    std::string sessions = std::to_string(sessionsBeforeMs), players = std::to_string(playersBeforeMs);
    Lease lease(*this);
    Run(lease, "expire_players", {players.c_str()});
    auto r = Run(lease, "expire_sessions", {sessions.c_str()});
    // Only the sessions are counted, not the players. PQcmdTuples gives the count as text, "12"
    // for 12 rows; empty text becomes 0.
    return std::atoi(PQcmdTuples(r->get()));
  }

  std::vector<Letter> Letters(int limit) override {
    std::string n = std::to_string(limit);
    Lease lease(*this);
    auto r = Run(lease, "letters", {n.c_str()});
    std::vector<Letter> out;
    for (int i = 0; i < r->Rows(); i++)
      out.push_back({r->Text(i, 0), static_cast<std::int32_t>(r->Int(i, 1)), r->Text(i, 2), r->Text(i, 3), r->Int(i, 4)});
    return out;
  }

  std::string Describe() const override { return address_.shown; }

 private:
  // One connection slot taken from the pool for one call, with the call's deadline; a slot whose
  // connection went is given back empty and connected again by its next user.
  class Lease {
   public:
    // The clock starts before the wait for a free slot: with a time-out of 5 s, 3 s spent waiting
    // leave 2 s for the statements. If Take throws, the destructor does not run and nothing is
    // given back.
    explicit Lease(PostgresStorage& pool) : pool_(pool), deadline_(Clock::now() + pool.options_.timeout) {
      conn_ = pool.Take(deadline_);
    }
    ~Lease() { pool_.Give(conn_); }
    // A reference, so that Run can replace or null the very pointer the destructor returns to the
    // pool.
    PGconn*& conn() { return conn_; }
    Clock::time_point deadline() const { return deadline_; }

   private:
    PostgresStorage& pool_;
    Clock::time_point deadline_;
    PGconn* conn_;
  };

  // Cuts the number to four characters: 2500 ms reads "2.50 s", 12500 ms "12.5 s".
  std::string Seconds() const { return std::to_string(options_.timeout.count() / 1000.0).substr(0, 4) + " s"; }

  // libpq's messages may quote what it was given.
  std::string Why(PGconn* c) const {
    std::string why = c ? PQerrorMessage(c) : "out of memory";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    for (auto& s : secrets_) why = Scrub(why, s);
    return why;
  }

  PGconn* Connect(Clock::time_point deadline, bool prepare = true) const {
    // dbname holds the whole address (libpq expands it); the password, when set, comes beside it.
    std::string statementTimeout = "-c statement_timeout=" + std::to_string(options_.timeout.count());
    std::vector<const char*> keys = {"dbname", "client_encoding", "options"};
    // Pairs with keys by position, and a null ends both arrays. Entries after dbname override what
    // the address says about the same key, so the password from the options wins over one in the
    // address.
    std::vector<const char*> values = {options_.database.c_str(), "UTF8", statementTimeout.c_str()};
    if (!options_.password.empty()) {
      keys.push_back("password");
      values.push_back(options_.password.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectStartParams(keys.data(), values.data(), 1);
    // libpq asks for this start: wait until the socket is writable before the first PQconnectPoll,
    // then for whatever each poll returns.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (c && PQstatus(c) != CONNECTION_BAD && state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
      if (!WaitFor(c, state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
        PQfinish(c);
        throw TimedOut{};
      }
      state = PQconnectPoll(c);
    }
    if (!c || PQstatus(c) != CONNECTION_OK) {
      std::string why = Why(c);
      PQfinish(c);
      throw StorageError("PostgreSQL cannot connect (" + address_.shown + "): " + why);
    }
    // From here on a send never blocks on a full socket; what is left over goes out in Await's
    // flush loop, under the deadline.
    PQsetnonblocking(c, 1);
    try {
      if (prepare) Prepare(c, deadline);
    } catch (...) {
      // The caller has not received the pointer yet, so nobody else could close it.
      PQfinish(c);
      throw;
    }
    return c;
  }

  void Prepare(PGconn* c, Clock::time_point deadline) const {
    // Prepared statements belong to one session, so every new connection needs them all again.
    // They go one at a time, as each must be finished before the next is sent.
    for (const auto& s : kStatements) {
      if (!PQsendPrepare(c, s.name, std::string(s.text).c_str(), s.params, nullptr))
        throw StorageError("PostgreSQL cannot prepare " + std::string(s.name) + ": " + Why(c));
      Await(c, deadline, s.name);
    }
  }

  // The last result of what was sent; throws StorageError for a failed statement, TimedOut.
  std::unique_ptr<Result> Await(PGconn* c, Clock::time_point deadline, const char* what) const {
    for (;;) {
      int flushed = PQflush(c);
      if (flushed == 0) break;
      if (flushed < 0) throw StorageError(std::string("PostgreSQL ") + what + ": " + Why(c));
      // Reading matters while sending too: a server stuck on its own output may not take more
      // input until that output is read.
      if (!WaitFor(c, POLLIN | POLLOUT, deadline)) throw TimedOut{};
      if (!PQconsumeInput(c)) throw StorageError(std::string("PostgreSQL ") + what + ": " + Why(c));
    }
    std::unique_ptr<Result> last;
    // libpq accepts a new command only after PQgetResult has returned null, so results are drained
    // to the end and the last one is kept. TimedOut leaves them undrained, which is why whoever
    // catches it closes the connection.
    for (;;) {
      while (PQisBusy(c)) {
        if (!WaitFor(c, POLLIN, deadline)) throw TimedOut{};
        if (!PQconsumeInput(c)) throw StorageError(std::string("PostgreSQL ") + what + ": " + Why(c));
      }
      PGresult* r = PQgetResult(c);
      if (!r) break;
      last = std::make_unique<Result>(r);
    }
    auto status = last ? PQresultStatus(last->get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string why = last ? PQresultErrorMessage(last->get()) : Why(c);
      while (!why.empty() && why.back() == '\n') why.pop_back();
      for (auto& s : secrets_) why = Scrub(why, s);
      throw StorageError(std::string("PostgreSQL ") + what + ": " + why);
    }
    return last;
  }

  std::unique_ptr<Result> Exec(PGconn* c, const std::string& text, Clock::time_point deadline) const {
    if (!PQsendQuery(c, text.c_str())) throw StorageError("PostgreSQL: " + Why(c));
    return Await(c, deadline, "schema");
  }

  // The whole schema step is one transaction, and its end releases the lock. A second server
  // waiting there then reads the version the first one wrote and creates nothing.
  void Migrate(PGconn* c, Clock::time_point deadline) {
    Exec(c, "BEGIN", deadline);
    try {
      // Servers starting together do not race each other through the schema.
      Exec(c, "SELECT pg_advisory_xact_lock(3055)", deadline);
      Exec(c, std::string(sql::kCreateVersionTable), deadline);
      auto current = Exec(c, std::string(sql::kSchemaVersion), deadline);
      // No version recorded yet counts as 0, which leads to the tables being created below.
      std::int64_t version = current->Null(0, 0) ? 0 : current->Int(0, 0);
      if (version > kSchemaVersion)
        throw StorageError("the database has schema version " + std::to_string(version) +
                           ", newer than this server's " + std::to_string(kSchemaVersion));
      if (version < 1) {
        for (auto& statement : sql::Schema("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"))
          Exec(c, statement, deadline);
        Exec(c, "INSERT INTO schema_version (version) VALUES (" + std::to_string(kSchemaVersion) + ")", deadline);
      }
      Exec(c, "COMMIT", deadline);
    } catch (const StorageError&) {
      // Only for StorageError: after TimedOut the constructor closes the connection, which ends
      // the open transaction as well.
      PQclear(PQexec(c, "ROLLBACK"));
      throw;
    }
  }

  PGconn* Take(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // A null slot counts as free too; Run connects it.
    if (!available_.wait_until(lock, deadline, [this] { return !slots_.empty(); }))
      throw StorageError("no PostgreSQL connection was free within " + Seconds());
    PGconn* c = slots_.back();
    slots_.pop_back();
    return c;
  }
  void Give(PGconn* c) {
    {
      std::lock_guard lock(mutex_);
      // The pool never holds more slots than the constructor made, so this needs no new memory and
      // cannot throw out of ~Lease.
      slots_.push_back(c);
    }
    available_.notify_one();
  }

  // A connection that broke (the database restarted) is made anew and the statement tried once
  // more; one that did not answer in time is dropped.
  std::unique_ptr<Result> Run(Lease& lease, const char* name, std::initializer_list<const char*> params) {
    std::vector<const char*> values(params);
    PGconn*& c = lease.conn();
    try {
      for (int attempt = 0;; attempt++) {
        if (!c || PQstatus(c) != CONNECTION_OK) {
          PQfinish(c);
          // Nulled before Connect, which may throw: otherwise the Lease would give a closed
          // connection back to the pool.
          c = nullptr;
          c = Connect(lease.deadline());
        }
        try {
          if (!PQsendQueryPrepared(c, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0))
            throw StorageError("PostgreSQL " + std::string(name) + ": " + Why(c));
          return Await(c, lease.deadline(), name);
        } catch (const StorageError&) {
          // A connection that is still OK means the statement itself failed, and repeating it
          // would not help. Only a broken one gets a second round, within the same deadline; a
          // failure of Connect lies outside this try and is not repeated.
          if (PQstatus(c) == CONNECTION_OK || attempt > 0) throw;
        }
      }
    } catch (const TimedOut&) {
      PQfinish(c);
      c = nullptr;
      throw StorageError("PostgreSQL " + std::string(name) + ": no answer within " + Seconds());
    }
  }

  StorageOptions options_;
  DatabaseAddress address_;
  std::vector<std::string> secrets_;
  // Guards slots_ alone. A connection taken out is used without the lock, and the options, address
  // and secrets do not change after construction.
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<PGconn*> slots_;  // null: connect at the next use
};

}  // namespace

// Connects, migrates and prepares before it returns, so an unreachable database shows up here as a
// StorageError and not at the first call.
std::unique_ptr<Storage> OpenPostgresStorage(const StorageOptions& options, const DatabaseAddress& address) {
  return std::make_unique<PostgresStorage>(options, address);
}

}  // namespace brainory::backend
