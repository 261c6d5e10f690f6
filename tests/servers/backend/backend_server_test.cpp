// SPDX-License-Identifier: MIT
// The backend over real sockets: what the game's client gets, and what bad clients cannot do.
#include "servers/backend/backend_server.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "core/content/question_pack.h"
#include "core/content/save_load.h"
#include "core/net/quiz_server.h"
#include "host/base/log.h"
#include "tests/support/local_http_server.h"
#include "tests/servers/backend/http_client.h"
#include "tests/servers/backend/running_backend.h"

namespace {

using fixtures::StorageKind;
using vornix::server_responses::GameSessionWithQuestions;
using vornix::server_responses::AddGameSessionParams;
using vornix::server_responses::GetGameSessionParams;

// The quote and parenthesis would close a string literal inside a value list, and the trailing
// dashes would comment out the rest, so this text drops a table if it is ever pasted into a
// statement instead of being bound as a parameter.
const std::string kInjection = "Robert'); DROP TABLE game_sessions; --";

// Each test runs once per StorageKind against a backend built for that test, and talks to it in
// two ways: through QuizServer, as the game does, and through Post or a bare HttpClient when the
// status or the exact bytes matter. The tests also reach behind the sockets, to the storage, the
// database and the clock, to check what a request left behind.
class BackendServerTest : public ::testing::TestWithParam<StorageKind> {
 protected:
  // A failed assertion here makes gtest skip the test body, so no test runs against a backend that
  // did not start. The address is taken only after that check.
  void SetUp() override {
    ASSERT_EQ(backend.Problem(), "");
    host::MainThread::BindToCurrentThread();
    quiz.BackendUrl = backend.Url();
  }
  // Needs at least one racer, since the first one becomes the host. The host name is copied before
  // the vector is moved from; the other order would read an emptied vector. The result is null
  // when the session was not created.
  std::shared_ptr<GameSessionWithQuestions> Create(std::vector<std::string> racers) {
    AddGameSessionParams p;
    p.hostname = racers.front();
    p.participants = std::move(racers);
    return fixtures::Await(quiz.AddGameSessionAndGet(p)).Value();
  }
  // The default name is the second racer in most sessions here, so a plain Fetch is the other
  // player joining. Tests read a null result as "not found".
  std::shared_ptr<GameSessionWithQuestions> Fetch(std::int32_t id, std::string who = "B") {
    GetGameSessionParams p;
    p.username = std::move(who);
    p.id = id;
    return fixtures::Await(quiz.GetGameSession(p)).Value();
  }
  // On a connection of its own.
  std::optional<fixtures::HttpAnswer> Post(const std::string& path, const std::string& body) {
    // A fresh connection for each call keeps one refusal, which may close its connection, from
    // affecting the next request. An empty result means that no complete answer came.
    fixtures::HttpClient client(backend.Port());
    return client.Post(path, body);
  }
  // Reads the shipped pack directly from disk, so that the backend's questions are compared with
  // their source and not with its own copy. For a repeated id, emplace keeps the first question.
  static std::map<std::int32_t, std::shared_ptr<vornix::Question>> Pack() {
    auto pack = vornix::SaveLoad::LoadBin<vornix::QuestionPack>((fixtures::AssetsDir() / "z1.compiled").string(),
                                                                   vornix::StorageRoot::ShippedAssets);
    std::map<std::int32_t, std::shared_ptr<vornix::Question>> byId;
    for (auto& q : pack.questions) byId.emplace(q->id, q);
    return byId;
  }

  // Declared before the client so that it is destroyed after it: members are torn down in reverse
  // order, and the client never outlives the server it points to.
  fixtures::RunningBackend backend{GetParam()};
  vornix::QuizServer quiz;
};

TEST_P(BackendServerTest, ASecondRacerGetsTheSameQuestionsInTheSameOrder) {
  auto created = Create({"Аня", "Борис"});
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->questions_ids.size(), 6u);
  // Six ids that still make six after going through a set hold no repeat.
  EXPECT_EQ(std::set<std::int32_t>(created->questions_ids.begin(), created->questions_ids.end()).size(), 6u);
  EXPECT_EQ(created->participants, (std::vector<std::string>{"Аня", "Борис"}));
  EXPECT_EQ(vornix::QuizServer::SessionProblem(*created), "");

  auto fetched = Fetch(created->id);
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->questions_ids, created->questions_ids);
  // Comparing the serialized forms covers every field that is written out, not just the ids
  // checked above.
  EXPECT_EQ(vornix::json::Write(*fetched), vornix::json::Write(*created));

  // Each id is a question of the shipped pack, played as the pack has it.
  auto pack = Pack();
  for (auto& sq : fetched->questions) {
    auto played = sq->Convert();
    // This check has to stop the test before the lookup below: operator[] on a missing id would
    // insert a null pointer, which is then dereferenced.
    ASSERT_TRUE(pack.count(played->id)) << played->id;
    auto& original = *pack[played->id];
    EXPECT_EQ(played->text, original.text);
    EXPECT_TRUE(played->IsTextAnswers());
    ASSERT_EQ(played->answers.size(), original.answers.size());
    ASSERT_NE(original.RightAnswer(), nullptr);
    EXPECT_EQ(played->RightAnswer()->text, original.RightAnswer()->text);
    // Answer order may differ between the pack and the race, so only the contents are compared. A
    // multiset also notices a repeated or lost duplicate, which a set would hide.
    std::multiset<std::string> want, got;
    for (auto& a : original.answers) want.insert(a->text);
    for (auto& a : played->answers) got.insert(a->text);
    EXPECT_EQ(got, want) << played->id;
  }
  // Another session is drawn on its own.
  auto other = Create({"A", "B"});
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->id, created->id);
}

TEST_P(BackendServerTest, BadRequestsGetAJsonErrorAndChangeNothing) {
  // The id of this session is the baseline: the session created at the end must get the very next
  // id.
  auto before = Create({"A", "B"});
  ASSERT_NE(before, nullptr);
  struct Case {
    const char* path;
    std::string body;
    int status;
  };
  // The rows cover bodies that are not a JSON object, fields of the wrong type, an empty racer
  // list, an unsupported variant, and ids that are not whole or do not fit 32 bits (99999999999 is
  // above 2147483647). The last row has a valid body but an unknown path, hence 404 and not 400.
  const Case cases[] = {
      {"/api/quiz/addGameSession", "not json", 400},
      {"/api/quiz/addGameSession", "", 400},
      {"/api/quiz/addGameSession", R"([1,2])", 400},
      {"/api/quiz/addGameSession", R"({"hostname":"A","participants":"A","variant":1})", 400},
      {"/api/quiz/addGameSession", R"({"hostname":5,"participants":["A"],"variant":1})", 400},
      {"/api/quiz/addGameSession", R"({"hostname":"A","participants":["A",7],"variant":1})", 400},
      {"/api/quiz/addGameSession", R"({"hostname":"A","participants":[],"variant":1})", 400},
      {"/api/quiz/addGameSession", R"({"hostname":"A","participants":["A"],"variant":2})", 400},
      {"/api/quiz/addGameSession", R"({"hostname":"A","participants":["A"],"variant":"1"})", 400},
      {"/api/quiz/getGameSession", R"({"username":"B","id":"1"})", 400},
      {"/api/quiz/getGameSession", R"({"username":"B","id":1.5})", 400},
      {"/api/quiz/getGameSession", R"({"username":"B","id":99999999999})", 400},
      {"/api/quiz/reportOnline", R"({"player_name":7})", 400},
      {"/api/quiz/reportOnline", R"({})", 400},
      {"/api/letters/feedback", R"({"source":"brainory","topic":"1","message":"hello","email":""})", 400},
      {"/api/letters/feedback", R"({"source":"brainory","topic":1,"message":"   ","email":""})", 400},
      {"/api/quiz/nothingHere", R"({})", 404},
  };
  for (const auto& c : cases) {
    auto r = Post(c.path, c.body);
    ASSERT_TRUE(r) << c.path << " " << c.body;
    EXPECT_EQ(r->status, c.status) << c.body;
    // With exceptions turned off, a malformed body parses to a discarded value. Calling value() on
    // anything but an object throws, so an answer that is not a JSON object fails the test as
    // well.
    auto error = nlohmann::json::parse(r->body, nullptr, false);
    EXPECT_EQ(error.value("Result", ""), "error") << r->body;
    EXPECT_FALSE(error.value("Message", "").empty()) << r->body;
  }
  // Post can only send POST, so this request is written by hand. A known path asked for with the
  // wrong method is answered like an unknown one.
  fixtures::HttpClient get(backend.Port());
  get.Send("GET /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\n\r\n");
  auto got = get.Read();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 404);

  auto after = Create({"A", "B"});
  ASSERT_NE(after, nullptr);
  // If any refused request had taken an id, the gap would be larger: with a first id of 1, one
  // stray session would make this one 3 instead of 2.
  EXPECT_EQ(after->id, before->id + 1) << "a refused request stored a session";
  EXPECT_TRUE(backend.Storage().Letters(10).empty());
}

TEST_P(BackendServerTest, ATenMegabyteBodyIsRefusedUnreadAndOthersAreStillServed) {
  fixtures::HttpClient raw(backend.Port());
  ASSERT_TRUE(raw.Connected());
  // The header announces 10 MiB (10 * 1024 * 1024 = 10485760) but only 64 KiB follow, so a server
  // waiting for the whole body would never answer. The 413 must come from the announced length
  // alone. The brackets would be deeply nested arrays if they were parsed.
  raw.Send("POST /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
           "Content-Length: 10485760\r\n\r\n" + std::string(65536, '['));
  auto answer = raw.Read();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 413);
  EXPECT_NE(answer->body.find(R"("Result":"error")"), std::string::npos);
  // The connection cannot be reused, because the rest of the announced body could not be told
  // apart from a next request.
  EXPECT_TRUE(raw.ClosedWithin(5));

  // This time the body really is sent in full, so the server may close while the client is still
  // writing. Post then returns nothing, which is why a missing answer is accepted here.
  std::string huge(10 * 1024 * 1024, ' ');
  huge.front() = '{';
  auto r = Post("/api/quiz/addGameSession", huge);
  if (r) EXPECT_EQ(r->status, 413);  // or the server closed the connection while it was written
  EXPECT_NE(Create({"A", "B"}), nullptr);
}

TEST_P(BackendServerTest, ANameThatLooksLikeSqlIsStoredVerbatim) {
  auto first = Create({"A", "B"});
  auto tricky = Create({kInjection, "O'Brien"});
  ASSERT_NE(tricky, nullptr);
  EXPECT_EQ(tricky->hostname, kInjection);
  // The text goes through the lookup as the user name too, so reading is tested as well as
  // writing.
  auto again = Fetch(tricky->id, kInjection);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->participants, (std::vector<std::string>{kInjection, "O'Brien"}));
  ASSERT_NE(Fetch(first->id), nullptr) << "the other sessions are gone";
}

TEST_P(BackendServerTest, UnknownExpiredAndUnservableSessionsAreNotFound) {
  host::LogCapture log;
  EXPECT_EQ(Fetch(424242), nullptr);
  auto r = Post("/api/quiz/getGameSession", R"({"username":"B","id":424242})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);

  auto session = Create({"A", "B"});
  ASSERT_NE(session, nullptr);
  // The two steps bracket the lifetime: found after 179 minutes, gone after 181. The fetch in
  // between must not renew the session, or it would be only two minutes old at the second check.
  backend.AdvanceMinutes(179);
  EXPECT_NE(Fetch(session->id), nullptr);
  backend.AdvanceMinutes(2);
  EXPECT_EQ(Fetch(session->id), nullptr);

  // A session whose questions the pack no longer has is never sent without them.
  brainory::backend::StoredSession stale;
  // Written straight to the storage, because the API draws its own questions and could not produce
  // such a session. One id is from the shipped pack and the other is not.
  stale.hostname = "A";
  stale.participants = {"A", "B"};
  stale.variant = 1;
  stale.questionIds = {fixtures::ShippedQuestions()->Draw(1).front(), -77};
  // 181 is the 179 + 2 minutes advanced so far, which makes the session new by the test's clock.
  // It is therefore refused for its questions and not for its age.
  stale.createdMs = 1'700'000'000'000 + 181 * 60'000;
  auto id = backend.Storage().AddSession(stale);
  // Sent raw because the client shows only a null session, while 410 has to be told apart from the
  // 404 of an unknown or expired one.
  auto gone = Post("/api/quiz/getGameSession", R"({"username":"B","id":)" + std::to_string(id) + "}");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 410);
}

TEST_P(BackendServerTest, OnlineCountsDistinctPlayersOfTheLastMinutes) {
  // The reporting player is counted in its own answer, so the first caller sees 1. A second report
  // from A adds no one.
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("A")).Value(), 1);
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("B")).Value(), 2);
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("A")).Value(), 2);
  backend.AdvanceMinutes(4);
  // A and B were last seen four minutes ago and still count, which with C makes 3. Two minutes
  // later they have dropped out, so the window ends somewhere between four and six minutes.
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("C")).Value(), 3);
  backend.AdvanceMinutes(2);  // A and B were last seen six minutes ago
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("C")).Value(), 1);
}

TEST_P(BackendServerTest, ALetterIsStoredAndNeverLogged) {
  // Starts before the first request so that nothing logged while handling either letter is missed.
  host::LogCapture log;
  auto r = Post("/api/letters/feedback",
                R"({"source":"brainory","topic":3,"message":"Секретное сообщение","email":"me@example.org"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // Refused because its topic is not a number. Rejected input is easily quoted in a warning, so
  // its text must stay out of the log too.
  Post("/api/letters/feedback", R"({"source":"brainory","topic":"x","message":"Второе секретное","email":"you@example.org"})");
  auto letters = backend.Storage().Letters(10);
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].message, "Секретное сообщение");
  EXPECT_EQ(letters[0].email, "me@example.org");
  EXPECT_EQ(letters[0].topic, 3);
  // Both spellings are needed: the stored letter begins with the capitalized word, and the refused
  // one has it in lower case in the middle.
  for (const char* secret : {"Секретное", "секретное", "me@example.org", "you@example.org"})
    EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_P(BackendServerTest, TextsHoldingANulAreRefusedOnBothDatabases) {
  // PostgreSQL would store the text cut at the NUL, SQLite whole: neither stores it.
  const std::pair<const char*, std::string> cases[] = {
      {"/api/quiz/addGameSession", R"({"hostname":"A\u0000B","participants":["A"],"variant":1})"},
      {"/api/quiz/addGameSession", R"({"hostname":"A","participants":["A","B\u0000"],"variant":1})"},
      {"/api/quiz/reportOnline", R"({"player_name":"\u0000"})"},
      {"/api/letters/feedback", R"({"source":"brainory","topic":1,"message":"cut\u0000here","email":""})"},
      {"/api/letters/feedback", R"({"source":"brainory","topic":1,"message":"hello","email":"a\u0000@b"})"},
  };
  // As with other refused requests, consecutive ids around the loop show that no session was
  // stored.
  auto before = Create({"A", "B"});
  ASSERT_NE(before, nullptr);
  for (const auto& [path, body] : cases) {
    auto r = Post(path, body);
    ASSERT_TRUE(r) << body;
    EXPECT_EQ(r->status, 400) << body;
    // The bodies carry the NUL as a JSON escape, so it appears only after parsing. Looking for the
    // word in the answer makes sure that the refusal is for this reason and not for another bad
    // field.
    EXPECT_NE(r->body.find("NUL"), std::string::npos) << r->body;
  }
  auto after = Create({"A", "B"});
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->id, before->id + 1);
  EXPECT_TRUE(backend.Storage().Letters(10).empty());
  // The count is 1, C alone, so the refused player name was not recorded as online.
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("C")).Value(), 1);
}

TEST_P(BackendServerTest, AFloodOfRefusedRequestsLogsOnlyAFewLines) {
  host::LogCapture log;
  // 2,000 refusals in all, 500 on each of four connections. The bound below is on their total, so
  // a limit kept separately for each connection could exceed it.
  for (int connection = 0; connection < 4; connection++) {
    fixtures::HttpClient flood(backend.Port());
    for (int i = 0; i < 500; i++) {
      auto r = flood.Post("/api/quiz/addGameSession", "not json");
      ASSERT_TRUE(r);
      ASSERT_EQ(r->status, 400);
    }
  }
  // Each comparison adds 0 or 1, so the result is the number of warning lines holding the phrase.
  auto refused = [&] {
    std::size_t n = 0;
    for (auto& line : log.Texts(host::LogLevel::Warning)) n += line.find("refused with 400") != std::string::npos;
    return n;
  };
  // The count of the rest comes when the window ends (the limiter's own test).
  EXPECT_LE(refused(), 10u);
}

TEST_P(BackendServerTest, ItsMetricsCountRequestsByEndpointAndStatusTheirTimesAndDatabaseErrors) {
  host::LogCapture log;
  auto created = Create({"A", "B"});
  ASSERT_TRUE(created);
  Post("/api/quiz/addGameSession", "not JSON");
  Post("/api/quiz/getGameSession", R"({"username":"B","id":999999})");
  // The path is chosen by the client. It must be counted under "other", or each new path would add
  // a label of its own to the metrics.
  Post("/api/quiz/DROP%20TABLE%20game_sessions", "{}");
  fixtures::HttpClient(backend.Port()).Post("/api/letters/feedback", std::string(100'000, 'x'));  // over the limit
  // Removing the table makes the next valid letter fail inside the database, which gives both the
  // 503 and the single database error expected below.
  ASSERT_TRUE(backend.Database().Exec("DROP TABLE letters"));
  auto failed = Post("/api/letters/feedback", R"({"source":"brainory","topic":1,"message":"hi","email":""})");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 503);

  std::string text = backend.Server().Metrics();
  const std::string requests = "brainory_backend_requests_total";
  // Each expected text ends in a newline, so a value of 1 cannot match 10 or 12. The two
  // addGameSession requests, one 200 and one 400, share a duration count of 2, and reportOnline
  // has its histogram at 0 without ever being called. The plain literals are wrapped in
  // std::string because a braced list needs one element type.
  for (const std::string& line : {
           "# TYPE " + requests + " counter\n",
           requests + "{endpoint=\"/api/quiz/addGameSession\",status=\"200\"} 1\n",
           requests + "{endpoint=\"/api/quiz/addGameSession\",status=\"400\"} 1\n",
           requests + "{endpoint=\"/api/quiz/getGameSession\",status=\"404\"} 1\n",
           requests + "{endpoint=\"/api/letters/feedback\",status=\"503\"} 1\n",
           // No such path, and a body over the limit refused before it reached one.
           requests + "{endpoint=\"other\",status=\"404\"} 1\n",
           requests + "{endpoint=\"other\",status=\"413\"} 1\n",
           std::string("# TYPE brainory_backend_request_duration_seconds histogram\n"),
           std::string("brainory_backend_request_duration_seconds_count{endpoint=\"/api/quiz/addGameSession\"} 2\n"),
           std::string("brainory_backend_request_duration_seconds_bucket{endpoint=\"/api/quiz/reportOnline\",le=\"+Inf\"} 0\n"),
           std::string("brainory_backend_database_errors_total 1\n"),
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
  EXPECT_EQ(text.find("DROP"), std::string::npos) << "a path the client chose became a label";
}

INSTANTIATE_TEST_SUITE_P(Databases, BackendServerTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         fixtures::StorageKindName);

// Every process of the throwaway cluster behind the URL, stopped or let go on.
void SignalCluster(const std::string& url, int signal) {
  // Takes everything after "host=" (five characters), so the host must be the last part of the
  // URL. That directory also holds the cluster's data directory.
  std::string dir = url.substr(url.find("host=") + 5);
  std::ifstream pidFile(dir + "/data/postmaster.pid");
  pid_t postmaster = 0;
  // PostgreSQL writes the postmaster's process id on the first line of this file.
  pidFile >> postmaster;
  // An unread pid stays 0, and kill with 0 would signal the test's own process group.
  ASSERT_GT(postmaster, 0);
  ::kill(postmaster, signal);
  // The postmaster was signalled first, so once stopped it cannot start new children during this
  // scan.
  for (auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last one. In "12 (a b) S 7", skipping two characters leaves "S 7": the
    // state and the parent's id. A process that has ended meanwhile gives no text and is skipped.
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    char state;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent == postmaster) ::kill(std::stoi(name), signal);
  }
}

TEST(FrozenDatabase, RequestsGet503InTimeAndServiceComesBackWithTheDatabase) {
  auto options = fixtures::RunningBackend::Quick();
  options.databaseTimeout = std::chrono::seconds(1);
  fixtures::RunningBackend backend(StorageKind::Postgres, options);
  ASSERT_EQ(backend.Problem(), "");
  const std::string create = R"({"hostname":"A","participants":["A","B"],"variant":1})";
  // Kept before the freeze, as both the freezing and the thawing need it.
  std::string url = backend.Database().Options().database;
  // A load balancer's check follows the database.
  auto health = [&] {
    fixtures::HttpClient client(backend.Port());
    client.Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    auto answer = client.Read(15);
    // 0 stands for no answer within 15 seconds, which no expected status equals.
    return answer ? answer->status : 0;
  };
  EXPECT_EQ(health(), 200);
  // Stopped processes keep their sockets open but never reply, so the backend sees silence and not
  // a refused connection. Only a time-out can end such a wait.
  SignalCluster(url, SIGSTOP);
  // Lets the cluster go on even if an assertion leaves the test early. It is declared after the
  // backend, so it runs before the backend is torn down. Continuing processes that already run
  // changes nothing.
  struct Thaw {
    std::string url;
    ~Thaw() { SignalCluster(url, SIGCONT); }
  } thaw{url};
  std::vector<std::unique_ptr<fixtures::HttpClient>> clients;
  // All three requests are sent before any answer is read, so they wait on the frozen database
  // together.
  for (int i = 0; i < 3; i++) {
    clients.push_back(std::make_unique<fixtures::HttpClient>(backend.Port()));
    clients.back()->Send(fixtures::HttpClient::PostBytes("/api/quiz/addGameSession", create));
  }
  for (auto& c : clients) {
    // The storage's own time-out is 5 s; without one the request would wait as long as the freeze.
    auto answer = c->Read(15);
    EXPECT_TRUE(answer && answer->status == 503) << (answer ? answer->body : "no answer");
  }
  EXPECT_EQ(health(), 503);
  SignalCluster(url, SIGCONT);
  bool served = false;
  // Recovery need not be immediate, so up to 20 attempts are made with 200 ms between them, each
  // on a new connection.
  for (int i = 0; i < 20 && !served; i++) {
    fixtures::HttpClient again(backend.Port());
    auto answer = again.Post("/api/quiz/addGameSession", create, 15);
    served = answer && answer->status == 200;
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(served);
  EXPECT_EQ(health(), 200);
}

}  // namespace
