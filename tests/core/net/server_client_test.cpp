// SPDX-License-Identifier: MIT
// The backend client against a real HTTP server on a loopback port.
#include "core/net/server_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/net/quiz_requests.h"
#include "host/base/log.h"
#include "tests/support/local_http_server.h"

namespace {

using fixtures::Await;
using vornix::ServerClient;
using vornix::WebException;
using vornix::WebExceptionStatus;
using vornix::server_responses::GetGameSessionParams;
using vornix::server_responses::OnlineCountResponse;

// Sends posts through ServerClient to a local HTTP server and checks both ends: what the server
// recorded and what came back. SetUp makes the test's thread the main thread, where answers are
// delivered, and Await waits until a result is finished. A text call fails with a WebException,
// which FailureOf turns into an optional so that a test can look at its kind, reason phrase and
// response. The typed call logs an error and yields a null pointer instead of failing.
class ServerClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::MainThread::BindToCurrentThread();
    server.BackendUrl = http.Url();
  }
  // The failure of a text call, or nullopt when it succeeded.
  static std::optional<WebException> FailureOf(const host::AsyncResult<std::string>& r) {
    Await(r);
    EXPECT_TRUE(r.Ready());
    try {
      // Value raises the failure held in the result; the text itself is not needed here.
      r.Value();
      return std::nullopt;
    } catch (const WebException& e) {
      return e;
    }
  }

  fixtures::LocalHttpServer http;
  ServerClient server;
};

TEST_F(ServerClientTest, TheBodyChoosesTheContentType) {
  struct Case {
    std::string body;
    const char* contentType;
  };
  // Only the first character decides: a brace or a bracket means JSON, while one space before the
  // same object makes it a form.
  const Case cases[] = {
      {R"({"a":1})", "application/json"},
      {"[1,2]", "application/json"},
      {R"( {"a":1})", "application/x-www-form-urlencoded"},
      {"a=1", "application/x-www-form-urlencoded"},
  };
  // Each post is awaited before the next one starts, so the recorded order matches the table.
  for (const auto& c : cases) Await(server.Post("/text", c.body));
  GetGameSessionParams record;
  record.username = "B";
  Await(server.Post("/record", record));
  Await(server.Post("/map", std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));

  auto seen = http.Seen();
  ASSERT_EQ(seen.size(), 6u);
  for (std::size_t i = 0; i < 4; i++) {
    EXPECT_EQ(seen[i].contentType, cases[i].contentType) << cases[i].body;
    EXPECT_EQ(seen[i].body, cases[i].body);
    EXPECT_EQ(seen[i].method, "POST");
  }
  EXPECT_EQ(seen[4].contentType, "application/json");
  // A number that was never set is sent as 0 and not left out.
  EXPECT_EQ(seen[4].body, R"({"username":"B","id":0})");
  EXPECT_EQ(seen[5].contentType, "application/x-www-form-urlencoded");
  // The pairs are joined with a semicolon, in the key order of the map.
  EXPECT_EQ(seen[5].body, "a=1;b=2");
}

TEST_F(ServerClientTest, AnEmptyTextOrAnAbsentRecordSendsAPostWithoutBody) {
  Await(server.Post("/empty", std::string()));
  Await(server.Post("/absent", std::shared_ptr<GetGameSessionParams>()));
  for (const auto& seen : http.Seen()) {
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "");
    // The length header is present with the value 0, not missing.
    EXPECT_EQ(seen.contentLength, "0");
  }
}

TEST_F(ServerClientTest, TheAnswerTextArrivesOnTheMainThreadOverOneKeptConnection) {
  http.Respond("/hello", {200, "Привет", "text/plain; charset=utf-8"});
  auto mainThread = std::this_thread::get_id();
  std::vector<std::string> texts;
  bool elsewhere = false;
  for (int i = 0; i < 2; i++) {
    auto r = server.Post("/hello", "x=1");
    r.Then([&](const std::string& text) {
      // Adds up over both calls, so one callback on a wrong thread is enough to fail the check.
      elsewhere |= std::this_thread::get_id() != mainThread;
      texts.push_back(text);
    });
    Await(r);
  }
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(texts, (std::vector<std::string>{"Привет", "Привет"}));
  auto seen = http.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].connection, "keep-alive");
  // The client's port belongs to its connection, so equal ports mean that both requests travelled
  // over the same one.
  EXPECT_EQ(seen[0].remotePort, seen[1].remotePort) << "the second call opened a new connection";
}

TEST_F(ServerClientTest, AByteOrderMarkChoosesTheAnswersEncoding) {
  // FF FE marks little-endian UTF-16, so the four bytes after it are two characters. The mark
  // itself is not part of the text.
  http.Respond("/utf16", {200, std::string("\xFF\xFE\x1F\x04\x40\x04", 6), "text/plain"});
  http.Respond("/utf8", {200, "\xEF\xBB\xBFok", "text/plain"});
  EXPECT_EQ(Await(server.Post("/utf16", "")).Value(), "Пр");
  EXPECT_EQ(Await(server.Post("/utf8", "")).Value(), "ok");
}

TEST_F(ServerClientTest, AnyStatusOtherThan200FailsWithItsReasonPhrase) {
  struct Case {
    int status;
    const char* reason;
  };
  // Success means exactly 200 here: 201 and 204 end in a failure as well.
  for (const Case& c : {Case{201, "Created"}, Case{204, "No Content"}, Case{404, "Not Found"},
                        Case{500, "Internal Server Error"}}) {
    // Status 204 carries no body by the rules of HTTP. The others get readable JSON, which does
    // not rescue the call.
    http.Respond("/s", {c.status, c.status == 204 ? "" : R"({"Result":"x","online":3})"});
    auto failure = FailureOf(server.Post("/s", "{}"));
    ASSERT_TRUE(failure) << c.status;
    // A refused status has the kind UnknownError here, while the blocking GET raises ProtocolError
    // for it; the code itself is found in Response.
    EXPECT_EQ(failure->Status, WebExceptionStatus::UnknownError);
    EXPECT_STREQ(failure->what(), c.reason);
    ASSERT_TRUE(failure->Response);
    EXPECT_EQ(failure->Response->StatusCode, c.status);
  }
}

TEST_F(ServerClientTest, NetworkFailuresEndTheCallWithTheirKind) {
  server.BackendUrl = fixtures::ClosedPortUrl();
  auto refused = FailureOf(server.Post("/x", "{}"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Status, WebExceptionStatus::ConnectFailure);

  // The top-level name .invalid is reserved and does not resolve, so the call fails before any
  // connection is tried.
  server.BackendUrl = "http://no-such-host.invalid";
  auto unresolved = FailureOf(server.Post("/x", "{}"));
  ASSERT_TRUE(unresolved);
  EXPECT_EQ(unresolved->Status, WebExceptionStatus::NameResolutionFailure);
}

TEST_F(ServerClientTest, AServerThatNeverAnswersTimesOutAfterSixSeconds) {
  fixtures::SilentPort silent;
  server.BackendUrl = silent.Url();
  auto start = std::chrono::steady_clock::now();
  auto failure = FailureOf(server.Post("/x", "{}"));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Status, WebExceptionStatus::Timeout);
  // Only a lower bound, with 0.1 s left for timer differences: the check proves that the call does
  // not give up early, not how late it may end.
  EXPECT_GE(seconds, 5.9);
}

TEST_F(ServerClientTest, TypedPostReadsTheAnswerOrLogsAndYieldsNothing) {
  // The keys differ from the members Result and online in case, and other has no member that the
  // test reads; the answer is still accepted.
  http.Respond("/count", {200, R"({"result":"ok","ONLINE":12,"other":[1]})"});
  http.Respond("/bad", {200, "<html>not json</html>", "text/html"});
  // A number written as text is not converted; the whole answer is turned down.
  http.Respond("/typed", {200, R"({"online":"12"})"});
  http.Respond("/fail", {500, ""});
  host::LogCapture log;
  auto good = Await(server.Post<OnlineCountResponse>("/count", std::string("{}"))).Value();
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->online, 12);
  EXPECT_EQ(good->Result, "ok");
  EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);

  for (const char* path : {"/bad", "/typed", "/fail"}) {
    log.Clear();
    auto r = Await(server.Post<OnlineCountResponse>(path, std::map<std::string, std::string>{{"a", "1"}}));
    ASSERT_TRUE(r.Ready());
    // The call counts as completed even when the answer was unusable, so a caller has to test the
    // value for null.
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.Value(), nullptr) << path;
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u) << path;
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, path));
  }
  // The log was last cleared at the start of the /fail round, so this reason phrase comes from the
  // 500.
  EXPECT_TRUE(log.Contains("Internal Server Error"));

  log.Clear();
  server.BackendUrl = fixtures::ClosedPortUrl();
  EXPECT_EQ(Await(server.Post<OnlineCountResponse>("/count", std::string("{}"))).Value(), nullptr);
  EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
}

}  // namespace
