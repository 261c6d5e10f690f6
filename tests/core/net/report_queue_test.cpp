// SPDX-License-Identifier: MIT
// Letters kept in the persistent folder until the backend takes them: over a local HTTP server
// and the real backend on loopback ports.
#include "core/net/report_queue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/net/quiz_server.h"
#include "core/services/dependency_service.h"
#include "host/base/log.h"
#include "tests/servers/backend/running_backend.h"
#include "tests/support/local_http_server.h"
#include "tests/support/temp_folder.h"

namespace {

using vornix::feedback::ReportQueue;
using vornix::feedback::SendOutcome;

// Sends feedback letters through a ReportQueue whose file lies in a temporary folder and checks
// what is sent, kept or refused. The fixture registers a QuizServer that points at a closed port,
// so a test starts offline and goes online by changing BackendUrl. A further queue made on the
// same file stands for the next run of the program and reads back what the earlier one kept. The
// service registry is shared, so it is emptied before and after each test.
vornix::server_responses::FeedbackParams Letter(std::string message) {
  vornix::server_responses::FeedbackParams l;
  l.source = "brainory";
  l.topic = 1;
  l.message = std::move(message);
  return l;
}

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    vornix::DependencyService::Cleanup();
    server = std::make_shared<vornix::QuizServer>();
    server->BackendUrl = fixtures::ClosedPortUrl();
    vornix::DependencyService::Register(server);
  }
  void TearDown() override { vornix::DependencyService::Cleanup(); }
  std::shared_ptr<ReportQueue> Make(std::size_t maxKept = ReportQueue::kMaxKept) {
    // The data folder is not created here, so the queue's first write has to cope with a missing
    // parent folder.
    return std::make_shared<ReportQueue>(dir / "data" / ReportQueue::kFileName, maxKept);
  }
  SendOutcome Send(ReportQueue& queue, const std::string& message) {
    return fixtures::Await(queue.Send(Letter(message))).Value();
  }

  fixtures::TempFolder dir;
  host::LogCapture log;
  std::shared_ptr<vornix::QuizServer> server;
};

}  // namespace

TEST_F(Queue, AReportMadeOfflineReachesABackendStartedLaterOnce) {
  // The test holds no queue after this statement, so the letter found further down has come back
  // from the file.
  EXPECT_EQ(Send(*Make(), "Вопрос 7: ответ неверный"), SendOutcome::Kept);
  EXPECT_FALSE(log.Contains("ответ неверный")) << "the player's letter reached the log";

  // The next run, with the backend up.
  fixtures::RunningBackend backend(fixtures::StorageKind::Sqlite);
  ASSERT_EQ(backend.Problem(), "");
  server->BackendUrl = backend.Url();
  auto queue = Make();
  ASSERT_EQ(queue->Kept().size(), 1u);
  auto first = queue->SendKept();
  auto second = queue->SendKept();  // while the first is on its way: nothing more to send
  EXPECT_EQ(fixtures::Await(first).Value(), 1);
  EXPECT_EQ(fixtures::Await(second).Value(), 0);
  EXPECT_TRUE(queue->Kept().empty());
  // Another queue reads the file afresh: 0 shows that the sent letter is gone from disk and not
  // just from the first queue's memory.
  EXPECT_EQ(fixtures::Await(Make()->SendKept()).Value(), 0);

  auto letters = backend.Storage().Letters(10);
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].message, "Вопрос 7: ответ неверный");
  EXPECT_EQ(letters[0].topic, 1);
}

TEST_F(Queue, ALetterThatGetsThroughIsNotKeptAndOneThatFailsIs) {
  fixtures::LocalHttpServer http;
  server->BackendUrl = http.Url();
  auto queue = Make();
  EXPECT_EQ(Send(*queue, "первое письмо"), SendOutcome::Sent);
  EXPECT_TRUE(queue->Kept().empty());
  http.Respond("/api/letters/feedback", {500, ""});
  EXPECT_EQ(Send(*queue, "второе письмо"), SendOutcome::Kept);
  ASSERT_EQ(queue->Kept().size(), 1u);
  EXPECT_EQ(queue->Kept()[0].message, "второе письмо");

  // Kept letters go oldest first and stop at the first that does not get through.
  EXPECT_EQ(Send(*queue, "третье письмо"), SendOutcome::Kept);
  // The older letter fails, so the newer one is not tried; the count is 0 and both stay kept.
  EXPECT_EQ(fixtures::Await(queue->SendKept()).Value(), 0);
  EXPECT_EQ(queue->Kept().size(), 2u);
  http.Respond("/api/letters/feedback", {200, ""});
  EXPECT_EQ(fixtures::Await(queue->SendKept()).Value(), 2);
  auto seen = http.Seen();
  ASSERT_GE(seen.size(), 2u);
  // The failed tries were recorded as well, so the two letters of the successful pass are counted
  // from the end.
  EXPECT_NE(seen[seen.size() - 2].body.find("второе письмо"), std::string::npos);
  EXPECT_NE(seen.back().body.find("третье письмо"), std::string::npos);
}

TEST_F(Queue, AFullQueueKeepsNoMoreAndSaysSo) {
  auto queue = Make(2);
  EXPECT_EQ(Send(*queue, "письмо 1"), SendOutcome::Kept);
  EXPECT_EQ(Send(*queue, "письмо 2"), SendOutcome::Kept);
  EXPECT_EQ(Send(*queue, "письмо 3"), SendOutcome::Refused);
  ASSERT_EQ(queue->Kept().size(), 2u);
  // A full queue turns the new letter away and does not push out an older one.
  EXPECT_EQ(queue->Kept()[1].message, "письмо 2");
}

TEST_F(Queue, ADamagedFileIsKeptAsideAndNewLettersAreKeptAgain) {
  auto file = dir / "data" / ReportQueue::kFileName;
  // Opening an output stream does not create folders, so this has to come before the file is
  // written.
  std::filesystem::create_directories(file.parent_path());
  // The JSON breaks off in the middle. The temporary stream closes at the end of the statement, so
  // the text is on disk before the queue reads it.
  std::ofstream(file) << "{\"letters\": [{\"id\": 5";
  auto queue = Make();
  EXPECT_TRUE(queue->Kept().empty());
  auto aside = file;
  // The += on a path appends without a separator, so the suffix follows the full file name in the
  // same folder.
  aside += ".bad";
  EXPECT_TRUE(std::filesystem::exists(aside));
  EXPECT_EQ(Send(*queue, "после повреждения"), SendOutcome::Kept);
  EXPECT_EQ(queue->Kept().size(), 1u);
}
