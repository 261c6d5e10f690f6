// SPDX-License-Identifier: MIT
// The backend's storage, the same cases on SQLite and on PostgreSQL.
#include "servers/backend/storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "servers/backend/database_address.h"
#include "tests/servers/backend/storage_backends.h"

namespace {

using brainory::backend::Letter;
using brainory::backend::StorageError;
using brainory::backend::StoredSession;
using fixtures::StorageKind;

const std::string kInjection = "Robert'); DROP TABLE game_sessions; --";

StoredSession Session(std::vector<std::string> racers, std::vector<std::int32_t> ids, std::int64_t createdMs) {
  StoredSession s;
  s.hostname = racers.front();
  s.participants = std::move(racers);
  s.variant = 1;
  s.questionIds = std::move(ids);
  s.createdMs = createdMs;
  return s;
}

class StorageTest : public ::testing::TestWithParam<StorageKind> {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Problem(), "");
    storage = db.Open();
  }
  fixtures::TestDatabase db{GetParam()};
  std::unique_ptr<brainory::backend::Storage> storage;
};

TEST_P(StorageTest, ASessionComesBackAsStoredWithTextsVerbatim) {
  auto first = storage->AddSession(Session({"Аня", kInjection, "O'Brien \"quoted\""}, {7, 3, 9}, 1000));
  auto second = storage->AddSession(Session({"B"}, {1}, 1000));
  EXPECT_NE(first, second);
  auto s = storage->GetSession(first, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->id, first);
  EXPECT_EQ(s->hostname, "Аня");
  EXPECT_EQ(s->participants, (std::vector<std::string>{"Аня", kInjection, "O'Brien \"quoted\""}));
  EXPECT_EQ(s->questionIds, (std::vector<std::int32_t>{7, 3, 9}));
  EXPECT_EQ(s->variant, 1);
  EXPECT_EQ(s->createdMs, 1000);
  EXPECT_TRUE(storage->GetSession(second, 0)) << "the text in a name changed what SQL did";
  EXPECT_FALSE(storage->GetSession(second + 1000, 0));
}

TEST_P(StorageTest, ExpiredSessionsAreNotServedAndTheirIdsNeverReturn) {
  auto old = storage->AddSession(Session({"A"}, {1}, 1000));
  auto fresh = storage->AddSession(Session({"A"}, {2}, 5000));
  EXPECT_FALSE(storage->GetSession(old, 2000));
  EXPECT_TRUE(storage->GetSession(fresh, 2000));
  EXPECT_EQ(storage->Expire(2000, 0), 1);
  EXPECT_FALSE(storage->GetSession(old, 0));
  EXPECT_EQ(storage->Expire(9000, 0), 1);  // now the newest one is gone too
  auto next = storage->AddSession(Session({"A"}, {3}, 9000));
  EXPECT_GT(next, fresh);
}

TEST_P(StorageTest, OnlineCountsDistinctPlayersSeenInTheWindow) {
  EXPECT_EQ(storage->ReportOnline("A", 1000, 0), 1);
  EXPECT_EQ(storage->ReportOnline("A", 2000, 0), 1);
  EXPECT_EQ(storage->ReportOnline(kInjection, 3000, 0), 2);
  EXPECT_EQ(storage->ReportOnline("B", 10'000, 2500), 2);  // A was last seen at 2000
  storage->Expire(0, 5000);
  EXPECT_EQ(storage->ReportOnline("B", 11'000, 0), 1);
}

TEST_P(StorageTest, LettersAreKeptVerbatimNewestFirst) {
  storage->AddLetter({"brainory", 2, "Вопрос 12: ответ неверный'; DELETE FROM letters; --", "me@example.org", 100});
  storage->AddLetter({"brainory", 0, "second", "", 200});
  auto letters = storage->Letters(10);
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0].message, "second");
  EXPECT_EQ(letters[1].message, "Вопрос 12: ответ неверный'; DELETE FROM letters; --");
  EXPECT_EQ(letters[1].topic, 2);
  EXPECT_EQ(letters[1].email, "me@example.org");
  EXPECT_EQ(letters[1].createdMs, 100);
  EXPECT_EQ(storage->Letters(1).size(), 1u);
}

TEST_P(StorageTest, ReopeningKeepsTheDataAndTheSchema) {
  auto id = storage->AddSession(Session({"A", "B"}, {4, 5}, 1000));
  storage->AddLetter({"brainory", 1, "kept", "", 1});
  storage.reset();
  auto again = db.Open();
  ASSERT_TRUE(again->GetSession(id, 0));
  EXPECT_EQ(again->GetSession(id, 0)->questionIds, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(again->Letters(10).size(), 1u);
  EXPECT_NE(again->Describe().find(GetParam() == StorageKind::Sqlite ? "SQLite" : "PostgreSQL"), std::string::npos);
}

TEST_P(StorageTest, ADatabaseOfANewerSchemaIsRefused) {
  storage.reset();
  ASSERT_TRUE(db.Exec("INSERT INTO schema_version (version) VALUES (99)"));
  try {
    db.Open();
    ADD_FAILURE() << "opened a database of schema 99";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find("schema version 99"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, StorageTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         fixtures::StorageKindName);

TEST(SqliteStorage, TheLogStaysShortUnderLoad) {
  fixtures::TestDatabase db(StorageKind::Sqlite);
  auto storage = db.Open();
  std::filesystem::path log = db.Options().database + "-wal";
  std::atomic<bool> done{false};
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; w++)
    writers.emplace_back([&, w] {
      for (int i = 0; i < 5'000; i++)
        storage->AddSession(Session({"Racer" + std::to_string(w), std::string(200, 'x')}, {1, 2, 3, 4, 5, 6}, i));
    });
  std::uintmax_t largest = 0;
  std::thread watch([&] {
    while (!done) {
      std::error_code ec;
      largest = std::max(largest, std::filesystem::file_size(log, ec));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  for (auto& w : writers) w.join();
  done = true;
  watch.join();
  // 20,000 sessions write about 80 MB of log; checkpoints keep it near four times their 4 MiB.
  EXPECT_LT(largest, 32u << 20) << largest;
  EXPECT_TRUE(storage->GetSession(20'000, 0));
}

// Every way a password can come in the database setting; none shows in what is logged or raised.
TEST(DatabaseAddress, NoFormOfPasswordIsEverShown) {
  using brainory::backend::DatabaseAddress;
  struct Case {
    std::string database;
    bool refused;  // libpq cannot read it, or would read part of the password as a host or name
  };
  const Case cases[] = {
      {"postgresql://user:s3cret@db.example.org:5432/brainory", false},
      {"postgres://user@db.example.org/brainory?password=s3cret", false},
      {"host=db.example.org user=brainory password=s3cret dbname=brainory", false},
      {"postgresql://user:s3cr/et@db.example.org/brainory", true},
      {"postgresql://user:s3c@ret@db.example.org/brainory", true},
      {"postgresql://user:s3c%zzret@db.example.org/brainory", true},
      {"host=db.example.org password='s3cret", true},
  };
  for (const auto& c : cases) {
    try {
      auto a = brainory::backend::ParseDatabaseAddress(c.database);
      EXPECT_FALSE(c.refused) << a.shown;
      EXPECT_EQ(a.kind, DatabaseAddress::Kind::Postgres) << a.shown;
      EXPECT_NE(a.shown.find("db.example.org"), std::string::npos) << a.shown;
      EXPECT_NE(a.shown.find("password=***"), std::string::npos) << a.shown;
      for (const char* piece : {"s3c", "ret"}) EXPECT_EQ(a.shown.find(piece), std::string::npos) << a.shown;
    } catch (const StorageError& e) {
      EXPECT_TRUE(c.refused) << c.database << ": " << e.what();
      for (const char* piece : {"s3c", "ret", "zz"}) EXPECT_EQ(std::string(e.what()).find(piece), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(brainory::backend::ParseDatabaseAddress("/var/lib/b=1/backend.sqlite").kind, DatabaseAddress::Kind::Sqlite);
}

TEST(DatabaseAddress, AFailedConnectionNamesNoPasswordAndMakesNoFile) {
  fixtures::TempFolder folder;
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  brainory::backend::StorageOptions o;
  o.timeout = std::chrono::seconds(2);
  for (std::string database : {"postgresql://user:s3cret@/nodb?host=/nonexistent-socket-dir",
                               "postgresql://user@/nodb?host=/nonexistent-socket-dir&password=s3cret",
                               "host=/nonexistent-socket-dir user=brainory password=s3cret dbname=nodb"}) {
    o.database = database;
    try {
      brainory::backend::OpenStorage(o);
      ADD_FAILURE() << "connected to nothing";
    } catch (const StorageError& e) {
      EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
    }
  }
  // A keyword string is PostgreSQL's, never the name of an SQLite file.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  std::filesystem::current_path(cwd);
  o.database = "";
  EXPECT_THROW(brainory::backend::OpenStorage(o), StorageError);
}

}  // namespace
