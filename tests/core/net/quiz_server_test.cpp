// SPDX-License-Identifier: MIT
// The quiz API's calls: what they send, what they accept as a session, and how they fail.
#include "core/net/quiz_server.h"

#include <gtest/gtest.h>

#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/scene.h"
#include "tests/support/local_http_server.h"

namespace {

using fixtures::Await;
using vornix::QuizServer;
using vornix::server_responses::GameSessionWithQuestions;
using vornix::server_responses::AddGameSessionParams;
using vornix::server_responses::GetGameSessionParams;

// Two questions carried in the opposite order of play, keys in the case the backend chose.
const char* kSession =
    R"({"id":42,"code":0,"source":"brainory","title":"","deleted":false,"checked":true,"body":"",)"
    R"("dt_insert":"2024-05-01T10:00:00Z","dt_update":null,"dt_checked":"2024-05-01T10:00:00",)"
    R"("list_tags":[],"user_id":0,"hostname":"A","PARTICIPANTS":["A","B"],"questions_ids":[7,3],)"
    R"("winnername":null,"questions":[)"
    R"({"id":3,"title":"Столица Франции?","body":"Париж\nЛион\nНицца","json":{"difficult":1,"img1":"","img_answers":[]},"list_tags":["geo"]},)"
    R"({"id":7,"title":"2+2?","body":"4\n5","json":null,"list_tags":null}]})";

// Runs the quiz API's calls against a local HTTP server and checks the request bytes, the sessions
// accepted and the failures. A test sets the answer for a path, awaits the call and looks at the
// value or at the recorded requests. A session call that fails completes with a null session and a
// logged error instead of raising, and the online count falls back to 0. The last test waits
// inside a scene routine, where the result arrives through the frame loop.
AddGameSessionParams Racers(std::vector<std::string> names) {
  AddGameSessionParams p;
  // The host's name has to be copied out before the next line moves the list away. The list needs
  // at least one name, since front() on an empty vector is undefined.
  p.hostname = names.front();
  p.participants = std::move(names);
  p.variant = 1;
  return p;
}

class QuizServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::MainThread::BindToCurrentThread();
    quiz.BackendUrl = http.Url();
  }
  fixtures::LocalHttpServer http;
  QuizServer quiz;
};

TEST_F(QuizServerTest, TheSessionRequestsAreTheseBytes) {
  // The results of both calls are ignored here; only what the server recorded counts.
  Await(quiz.AddGameSessionAndGet(Racers({"A", "B"})));
  GetGameSessionParams get;
  get.username = "B";
  get.id = 42;
  Await(quiz.GetGameSession(get));
  auto seen = http.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/api/quiz/addGameSession");
  // Compared as text, so the order of the keys and the absence of spaces are part of the check.
  EXPECT_EQ(seen[0].body, R"({"hostname":"A","participants":["A","B"],"variant":1})");
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[1].path, "/api/quiz/getGameSession");
  EXPECT_EQ(seen[1].body, R"({"username":"B","id":42})");
  EXPECT_EQ(seen[1].contentType, "application/json");
}

TEST_F(QuizServerTest, ASessionIsReadWhateverTheCaseOfItsKeys) {
  http.Respond("/api/quiz/addGameSession", {200, kSession});
  auto session = Await(quiz.AddGameSessionAndGet(Racers({"A", "B"}))).Value();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->id, 42);
  EXPECT_TRUE(session->Checked);
  // The answer spells this key PARTICIPANTS, and the names still reach the member.
  EXPECT_EQ(session->participants, (std::vector<std::string>{"A", "B"}));
  // This list gives the order of play, 7 before 3, while questions keeps the order of the answer.
  // That is why questions[0] below is the one with id 3.
  EXPECT_EQ(session->questions_ids, (std::vector<std::int32_t>{7, 3}));
  EXPECT_EQ(session->dt_insert, host::DateTime(2024, 5, 1, 10, 0, 0, 0, host::DateTimeKind::Utc));
  ASSERT_EQ(session->questions.size(), 2u);
  auto q = session->questions[0]->Convert();
  EXPECT_EQ(q->text, "Столица Франции?");
  ASSERT_EQ(q->answers.size(), 3u);
  EXPECT_EQ(q->answers[0]->text, "Париж");
  EXPECT_TRUE(q->answers[0]->isRightAnswer);
  EXPECT_EQ(session->questions[1]->Convert()->answers.size(), 2u);  // no json: text answers only
}

TEST_F(QuizServerTest, AnUnplayableOrFailedSessionCompletesAbsentAndIsLoggedOnce) {
  struct Case {
    const char* name;
    fixtures::Answer answer;
  };
  // The cases between the first and the last are valid JSON with status 200 and are turned down
  // for their content. With ids [3,4] and question 3 alone, for instance, 4 has no question.
  const Case cases[] = {
      {"status 500", {500, ""}},
      {"no questions", {200, R"({"id":1,"questions_ids":[3]})"}},
      {"no questions_ids", {200, R"({"id":1,"questions":[{"id":3,"body":"a\nb"}]})"}},
      {"an id without its question", {200, R"({"id":1,"questions_ids":[3,4],"questions":[{"id":3}]})"}},
      {"a null question", {200, R"({"id":1,"questions_ids":[3],"questions":[{"id":3},null]})"}},
      {"a wrongly typed id", {200, R"({"id":"1","questions_ids":[3],"questions":[{"id":3}]})"}},
      {"not JSON", {200, "Bad Gateway", "text/plain"}},
  };
  GetGameSessionParams get;
  get.id = 1;
  for (const auto& c : cases) {
    http.Respond("/api/quiz/addGameSession", c.answer);
    http.Respond("/api/quiz/getGameSession", c.answer);
    // A new capture for each case, so the expected count of 2 means one error from each of the two
    // calls.
    host::LogCapture log;
    EXPECT_EQ(Await(quiz.AddGameSessionAndGet(Racers({"A", "B"}))).Value(), nullptr) << c.name;
    EXPECT_EQ(Await(quiz.GetGameSession(get)).Value(), nullptr) << c.name;
    EXPECT_EQ(log.Count(host::LogLevel::Error), 2u) << c.name;
  }
  // With no HTTP answer at all, both calls still complete with a null session.
  quiz.BackendUrl = fixtures::ClosedPortUrl();
  EXPECT_EQ(Await(quiz.AddGameSessionAndGet(Racers({"A", "B"}))).Value(), nullptr);
  EXPECT_EQ(Await(quiz.GetGameSession(get)).Value(), nullptr);
}

TEST_F(QuizServerTest, OnlineCountIsTheAnswersNumberOrZero) {
  http.Respond("/api/quiz/reportOnline", {200, R"({"Result":"ok","online":5})"});
  EXPECT_EQ(Await(quiz.OnlineCount("C")).Value(), 5);
  EXPECT_EQ(http.Seen().back().body, R"({"player_name":"C"})");
  http.Respond("/api/quiz/reportOnline", {503, ""});
  host::LogCapture log;
  // A failed call gives the same 0 as an answer that says nobody is online, so a caller cannot
  // tell the two apart by the value.
  EXPECT_EQ(Await(quiz.OnlineCount("C")).Value(), 0);
}

// A routine of a scene component waits for the session the way the race host does.
class SessionWaiter : public host::Component {
 public:
  // Not owned: the server has to outlive the routine that uses it.
  QuizServer* quiz = nullptr;
  std::shared_ptr<GameSessionWithQuestions> session;
  bool done = false;
  bool onMainThread = false;

  void Start() override {
    host::Component::Start();
    // The pointer is handed over at this moment, so it has to be set before Start runs.
    StartRoutine(Create(quiz));
  }
  // The parameter is copied into the coroutine's own frame and so stays usable after the routine
  // has been suspended.
  host::Routine Create(QuizServer* server) {
    auto request = server->AddGameSessionAndGet(Racers(std::vector<std::string>{std::string("A"), std::string("B")}));
    // Suspends the routine until the request is finished; the lines below run only after it has
    // been resumed.
    session = co_await request;
    onMainThread = host::MainThread::IsCurrent();
    // Set last, because the waiting loop stops on it and the test then reads the other members.
    done = true;
  }
};

TEST_F(QuizServerTest, ARoutineResumesWithTheSessionInTheFrameLoop) {
  http.Respond("/api/quiz/addGameSession", {200, kSession});
  host::headless::HeadlessHost headless;
  auto* waiter = host::GameObject::Create("Waiter")->AddComponent<SessionWaiter>();
  waiter->quiz = &quiz;
  // The limit of 20 seconds turns a routine that never resumes into a failed check instead of an
  // endless loop.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!waiter->done && std::chrono::steady_clock::now() < until) {
    // The routine moves on only through frames, so the test has to run them itself; a plain wait
    // would not resume it.
    headless.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(waiter->done);
  EXPECT_TRUE(waiter->onMainThread);
  ASSERT_NE(waiter->session, nullptr);
  EXPECT_EQ(waiter->session->id, 42);
}

}  // namespace
