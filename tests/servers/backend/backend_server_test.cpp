// The backend over real sockets: what the game's client gets, and what bad clients cannot do.
#include "servers/backend/backend_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/content/question_pack.h"
#include "core/content/save_load.h"
#include "core/net/quiz_server.h"
#include "host/base/log.h"
#include "tests/support/local_http_server.h"
#include "tests/servers/backend/running_backend.h"

namespace {

using fixtures::StorageKind;
using vornix::server_responses::GameSessionWithQuestions;
using vornix::server_responses::AddGameSessionParams;
using vornix::server_responses::GetGameSessionParams;

const std::string kInjection = "Robert'); DROP TABLE game_sessions; --";

// A connected loopback socket for requests written by hand.
class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    timeval tv{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~RawClient() { ::close(fd_); }
  bool Connected() const { return connected_; }
  void Send(const std::string& bytes) { (void)::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Everything the server sends until it closes the connection (or 10 s pass).
  std::string ReadToClose() {
    std::string all;
    char buffer[4096];
    for (;;) {
      auto n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return all;
      all.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

class BackendServerTest : public ::testing::TestWithParam<StorageKind> {
 protected:
  void SetUp() override {
    ASSERT_EQ(backend.Problem(), "");
    host::MainThread::BindToCurrentThread();
    quiz.BackendUrl = backend.Url();
  }
  std::shared_ptr<GameSessionWithQuestions> Create(std::vector<std::string> racers) {
    AddGameSessionParams p;
    p.hostname = racers.front();
    p.participants = std::move(racers);
    return fixtures::Await(quiz.AddGameSessionAndGet(p)).Value();
  }
  std::shared_ptr<GameSessionWithQuestions> Fetch(std::int32_t id, std::string who = "B") {
    GetGameSessionParams p;
    p.username = std::move(who);
    p.id = id;
    return fixtures::Await(quiz.GetGameSession(p)).Value();
  }
  httplib::Result Post(const std::string& path, const std::string& body) {
    return client.Post(path.c_str(), body, "application/json");
  }
  static std::map<std::int32_t, std::shared_ptr<vornix::Question>> Pack() {
    auto pack = vornix::SaveLoad::LoadBin<vornix::QuestionPack>((fixtures::AssetsDir() / "z1.compiled").string(),
                                                                   vornix::StorageRoot::ShippedAssets);
    std::map<std::int32_t, std::shared_ptr<vornix::Question>> byId;
    for (auto& q : pack.questions) byId.emplace(q->id, q);
    return byId;
  }

  fixtures::RunningBackend backend{GetParam()};
  vornix::QuizServer quiz;
  httplib::Client client{"127.0.0.1", backend.Port()};
};

TEST_P(BackendServerTest, ASecondRacerGetsTheSameQuestionsInTheSameOrder) {
  auto created = Create({"Аня", "Борис"});
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->questions_ids.size(), 6u);
  EXPECT_EQ(std::set<std::int32_t>(created->questions_ids.begin(), created->questions_ids.end()).size(), 6u);
  EXPECT_EQ(created->participants, (std::vector<std::string>{"Аня", "Борис"}));
  EXPECT_EQ(vornix::QuizServer::SessionProblem(*created), "");

  auto fetched = Fetch(created->id);
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->questions_ids, created->questions_ids);
  EXPECT_EQ(vornix::json::Write(*fetched), vornix::json::Write(*created));

  // Each id is a question of the shipped pack, played as the pack has it.
  auto pack = Pack();
  for (auto& sq : fetched->questions) {
    auto played = sq->Convert();
    ASSERT_TRUE(pack.count(played->id)) << played->id;
    auto& original = *pack[played->id];
    EXPECT_EQ(played->text, original.text);
    EXPECT_TRUE(played->IsTextAnswers());
    ASSERT_EQ(played->answers.size(), original.answers.size());
    ASSERT_NE(original.RightAnswer(), nullptr);
    EXPECT_EQ(played->RightAnswer()->text, original.RightAnswer()->text);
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
  auto before = Create({"A", "B"});
  ASSERT_NE(before, nullptr);
  struct Case {
    const char* path;
    std::string body;
    int status;
  };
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
    auto error = nlohmann::json::parse(r->body, nullptr, false);
    EXPECT_EQ(error.value("Result", ""), "error") << r->body;
    EXPECT_FALSE(error.value("Message", "").empty()) << r->body;
  }
  auto get = client.Get("/api/quiz/addGameSession");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 404);

  auto after = Create({"A", "B"});
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->id, before->id + 1) << "a refused request stored a session";
  EXPECT_TRUE(backend.Storage().Letters(10).empty());
}

TEST_P(BackendServerTest, ATenMegabyteBodyIsRefusedUnreadAndOthersAreStillServed) {
  RawClient raw(backend.Port());
  ASSERT_TRUE(raw.Connected());
  raw.Send("POST /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
           "Content-Length: 10485760\r\n\r\n" + std::string(65536, '['));
  std::string answer = raw.ReadToClose();
  EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 80);
  EXPECT_NE(answer.find(R"("Result":"error")"), std::string::npos);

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
  backend.AdvanceMinutes(179);
  EXPECT_NE(Fetch(session->id), nullptr);
  backend.AdvanceMinutes(2);
  EXPECT_EQ(Fetch(session->id), nullptr);

  // A session whose questions the pack no longer has is never sent without them.
  brainory::backend::StoredSession stale;
  stale.hostname = "A";
  stale.participants = {"A", "B"};
  stale.variant = 1;
  stale.questionIds = {fixtures::ShippedQuestions()->Draw(1).front(), -77};
  stale.createdMs = 1'700'000'000'000 + 181 * 60'000;
  auto id = backend.Storage().AddSession(stale);
  auto gone = Post("/api/quiz/getGameSession", R"({"username":"B","id":)" + std::to_string(id) + "}");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 410);
}

TEST_P(BackendServerTest, OnlineCountsDistinctPlayersOfTheLastMinutes) {
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("A")).Value(), 1);
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("B")).Value(), 2);
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("A")).Value(), 2);
  backend.AdvanceMinutes(4);
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("C")).Value(), 3);
  backend.AdvanceMinutes(2);  // A and B were last seen six minutes ago
  EXPECT_EQ(fixtures::Await(quiz.OnlineCount("C")).Value(), 1);
}

TEST_P(BackendServerTest, ALetterIsStoredAndNeverLogged) {
  host::LogCapture log;
  auto r = Post("/api/letters/feedback",
                R"({"source":"brainory","topic":3,"message":"Секретное сообщение","email":"me@example.org"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  Post("/api/letters/feedback", R"({"source":"brainory","topic":"x","message":"Второе секретное","email":"you@example.org"})");
  auto letters = backend.Storage().Letters(10);
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].message, "Секретное сообщение");
  EXPECT_EQ(letters[0].email, "me@example.org");
  EXPECT_EQ(letters[0].topic, 3);
  for (const char* secret : {"Секретное", "секретное", "me@example.org", "you@example.org"})
    EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_P(BackendServerTest, AHalfSentRequestLosesItsWorkerAfterTheReadTimeOut) {
  // Every worker held by a client that stopped half-way through its body.
  std::vector<std::unique_ptr<RawClient>> stalled;
  for (int i = 0; i < fixtures::RunningBackend::Quick().threads; i++) {
    stalled.push_back(std::make_unique<RawClient>(backend.Port()));
    stalled.back()->Send("POST /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"host");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Answered once the read time-out has freed the workers.
  EXPECT_NE(Create({"A", "B"}), nullptr);
  for (auto& s : stalled) {
    std::string answer = s->ReadToClose();  // the server closes the connection
    EXPECT_EQ(answer.find("200 OK"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, BackendServerTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         fixtures::StorageKindName);

}  // namespace
