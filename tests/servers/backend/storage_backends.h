// SPDX-License-Identifier: MIT
#pragma once
// The storages the backend's tests run on: an SQLite file in a temporary folder, and a
// throwaway PostgreSQL cluster.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "servers/backend/storage.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/temp_folder.h"

namespace fixtures {

enum class StorageKind { Sqlite, Postgres };

inline void PrintTo(StorageKind kind, std::ostream* os) { *os << (kind == StorageKind::Sqlite ? "SQLite" : "PostgreSQL"); }

inline std::string StorageKindName(const ::testing::TestParamInfo<StorageKind>& info) {
  return info.param == StorageKind::Sqlite ? "SQLite" : "PostgreSQL";
}

// One database of the kind for one test; Open may be called again to reopen it.
class TestDatabase {
 public:
  explicit TestDatabase(StorageKind kind) : kind_(kind) {
    if (kind == StorageKind::Postgres) cluster_ = std::make_unique<PostgresCluster>();
  }
  // Empty when the database could not be made; the test then fails with the reason.
  std::string Problem() const { return cluster_ && !cluster_->Ok() ? cluster_->Why() : ""; }
  brainory::backend::StorageOptions Options() const {
    brainory::backend::StorageOptions o;
    o.database = kind_ == StorageKind::Sqlite ? (folder_ / "db" / "backend.sqlite").string() : cluster_->Url();
    o.connections = 4;
    return o;
  }
  std::unique_ptr<brainory::backend::Storage> Open() const { return brainory::backend::OpenStorage(Options()); }
  // Runs a statement straight on the database, past the storage; true when it succeeded.
  bool Exec(const std::string& statement) const {
    if (kind_ == StorageKind::Sqlite) {
      sqlite3* db = nullptr;
      bool ok = sqlite3_open(Options().database.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
      sqlite3_close(db);
      return ok;
    }
    PGconn* c = PQconnectdb(cluster_->Url().c_str());
    PGresult* r = PQexec(c, statement.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    PQfinish(c);
    return ok;
  }

 private:
  StorageKind kind_;
  TempFolder folder_;
  std::unique_ptr<PostgresCluster> cluster_;
};

}  // namespace fixtures
