// SPDX-License-Identifier: MIT
// The backend's HTTP under clients that break the rules: every limit holds, framing that two
// parties could read differently is refused, and slow or idle clients hold back no one else.
#include <gtest/gtest.h>

#include <thread>

#include "core/net/quiz_server.h"
#include "tests/support/local_http_server.h"
#include "tests/servers/backend/http_client.h"
#include "tests/servers/backend/running_backend.h"

namespace {

using namespace std::chrono_literals;
using fixtures::HttpClient;
using fixtures::StorageKind;

const std::string kCreate = R"({"hostname":"A","participants":["A","B"],"variant":1})";
const std::string kLetter = R"({"source":"brainory","topic":1,"message":"smuggled","email":""})";

brainory::backend::BackendOptions Small() {
  auto o = fixtures::RunningBackend::Quick();
  o.limits.maxHeaderBytes = 2048;
  o.limits.maxHeaderFields = 20;
  o.limits.maxBodyBytes = 4096;
  o.limits.maxRequestsPerConnection = 3;
  return o;
}

class HttpLimits : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(backend.Problem(), ""); }
  // The answer to bytes sent on a fresh connection, and whether the server then closed it.
  std::pair<std::optional<fixtures::HttpAnswer>, bool> Exchange(const std::string& bytes) {
    HttpClient client(backend.Port());
    client.Send(bytes);
    auto answer = client.Read(5);
    return {answer, client.ClosedWithin(5)};
  }
  fixtures::RunningBackend backend{StorageKind::Sqlite, Small()};
};

TEST_F(HttpLimits, FramingTwoPartiesCouldReadDifferentlyIsRefusedAndEndsTheConnection) {
  // Each is followed by a second request a lenient reader would find in the body and serve.
  const std::string smuggled = HttpClient::PostBytes("/api/letters/feedback", kLetter);
  const std::string head = "POST /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\n";
  const std::string chunked = "5\r\nhello\r\n0\r\n\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {"Content-Length: 5\r\nContent-Length: 6\r\n", "hello!"},
      {"Content-Length: 5, 6\r\n", "hello!"},
      {"Content-Length: +5\r\n", "hello"},
      {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", chunked},
      {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", chunked},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", chunked},
      {"Transfer-Encoding: chunked, chunked\r\n", chunked},
      {"Transfer-Encoding: gzip, chunked\r\n", chunked},
      {"Transfer-Encoding: chunked, gzip\r\n", chunked},
      {"Transfer-Encoding: identity\r\n", ""},
  };
  for (const auto& [fields, body] : cases) {
    auto [answer, closed] = Exchange(head + fields + "\r\n" + body + smuggled);
    ASSERT_TRUE(answer) << fields;
    EXPECT_EQ(answer->status, 400) << fields;
    EXPECT_TRUE(answer->Closes()) << fields;
    EXPECT_TRUE(closed) << fields;
  }
  // HTTP/1.0 knows no chunked body.
  auto [old, closed] = Exchange("POST /api/quiz/addGameSession HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->status, 400);
  EXPECT_TRUE(backend.Storage().Letters(10).empty()) << "a smuggled request was served";
}

TEST_F(HttpLimits, HeadersAndBodiesOverTheirLimitsAreRefusedInEveryEncoding) {
  const std::string head = "POST /api/quiz/addGameSession HTTP/1.1\r\nHost: x\r\n";
  std::string manyFields;
  for (int i = 0; i < 30; i++) manyFields += "X-Field-" + std::to_string(i) + ": 1\r\n";
  std::string chunks;
  for (int i = 0; i < 5; i++) chunks += "3e8\r\n" + std::string(1000, ' ') + "\r\n";  // 5,000 bytes in all
  const std::pair<std::string, int> cases[] = {
      {head + "X-Long: " + std::string(3000, 'a') + "\r\n\r\n", 431},
      {head + manyFields + "\r\n", 431},
      {head + "Content-Length: 5000\r\n\r\n", 413},  // refused before a byte of the body
      {head + "Transfer-Encoding: chunked\r\n\r\n" + chunks + "0\r\n\r\n", 413},
      {head + "Transfer-Encoding: chunked\r\n\r\nffffffffff\r\n" + std::string(100, ' '), 413},
  };
  for (const auto& [bytes, status] : cases) {
    auto [answer, closed] = Exchange(bytes);
    ASSERT_TRUE(answer) << bytes.substr(0, 120);
    EXPECT_EQ(answer->status, status) << bytes.substr(0, 120);
    EXPECT_NE(answer->body.find(R"("Result":"error")"), std::string::npos);
    EXPECT_TRUE(closed);
  }
  // At the limit it is served.
  HttpClient ok(backend.Port());
  auto answer = ok.Post("/api/quiz/addGameSession", kCreate + std::string(4096 - kCreate.size(), ' '));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

TEST_F(HttpLimits, SlowAndIdleClientsAreCutOff) {
  const std::string request = HttpClient::PostBytes("/api/quiz/addGameSession", kCreate);
  // Connected and silent; a header sent a byte at a time; a body that stops half-way.
  HttpClient silent(backend.Port()), trickle(backend.Port()), halfBody(backend.Port());
  halfBody.Send(request.substr(0, request.size() - 10));
  bool cut = false;
  for (std::size_t i = 0; i < request.size() && !cut; i++) {
    cut = !trickle.Send(request.substr(i, 1)) || trickle.ClosedWithin(0.2);
  }
  EXPECT_TRUE(cut) << "a header sent slowly was waited for";
  EXPECT_TRUE(silent.ClosedWithin(3));
  EXPECT_TRUE(halfBody.ClosedWithin(3));

  // A kept connection is served, then closed once idle too long.
  HttpClient kept(backend.Port());
  auto answer = kept.Post("/api/quiz/addGameSession", kCreate);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_FALSE(answer->Closes());
  EXPECT_TRUE(kept.ClosedWithin(3));
}

TEST_F(HttpLimits, AConnectionServesItsRequestsInOrderUpToItsLimit) {
  HttpClient client(backend.Port());
  // Two pipelined, then one that waits for its 100 Continue.
  client.Send(HttpClient::PostBytes("/api/quiz/reportOnline", R"({"player_name":"A"})") +
              HttpClient::PostBytes("/api/quiz/reportOnline", R"({"player_name":"B"})"));
  for (int online : {1, 2}) {
    auto a = client.Read();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_NE(a->body.find("\"online\":" + std::to_string(online)), std::string::npos) << a->body;
  }
  std::string body = R"({"player_name":"C"})";
  client.Send("POST /api/quiz/reportOnline HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n\r\n");
  auto interim = client.Read();
  ASSERT_TRUE(interim);
  EXPECT_EQ(interim->status, 100);
  client.Send(body);
  auto third = client.Read();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->status, 200);
  EXPECT_TRUE(third->Closes()) << "the third request of three";
  EXPECT_TRUE(client.ClosedWithin(3));
}

TEST(HttpConnections, IdleAndSlowClientsPastTheOldWorkersHoldBackNoOne) {
  auto o = fixtures::RunningBackend::Quick();
  o.limits.headerTime = o.limits.bodyTime = 60s;
  o.limits.maxConnections = 400;
  fixtures::RunningBackend backend(StorageKind::Sqlite, o);
  ASSERT_EQ(backend.Problem(), "");
  host::MainThread::BindToCurrentThread();
  vornix::QuizServer quiz;
  quiz.BackendUrl = backend.Url();

  // Far more than any thread pool had: idle connections and requests stopped half-way.
  std::vector<std::unique_ptr<HttpClient>> held;
  const std::string half = HttpClient::PostBytes("/api/quiz/addGameSession", kCreate).substr(0, 80);
  for (int i = 0; i < 390; i++) {
    held.push_back(std::make_unique<HttpClient>(backend.Port()));
    if (i % 2) held.back()->Send(half);
  }
  vornix::server_responses::AddGameSessionParams p;
  p.hostname = "A";
  p.participants = {"A", "B"};
  for (int i = 0; i < 3; i++) EXPECT_NE(fixtures::Await(quiz.AddGameSessionAndGet(p)).Value(), nullptr);

  // Past the limit a connection is turned away at once; a place freed is taken again.
  std::vector<std::unique_ptr<HttpClient>> more;
  for (int i = 0; i < 10; i++) more.push_back(std::make_unique<HttpClient>(backend.Port()));
  HttpClient refused(backend.Port());
  auto busy = refused.Read(5);
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->status, 503);
  EXPECT_TRUE(refused.ClosedWithin(5));
  held.clear();
  bool served = false;
  for (int i = 0; i < 50 && !served; i++) {
    HttpClient again(backend.Port());
    auto a = again.Post("/api/quiz/addGameSession", kCreate, 5);
    served = a && a->status == 200;
    if (!served) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(served);
}

}  // namespace
