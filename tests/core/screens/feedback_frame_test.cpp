// SPDX-License-Identifier: MIT
// The feedback frame on a headless scene, sending to a real HTTP server on a loopback port.
#include "app/feedback/feedback_frame.h"

#include <gtest/gtest.h>

#include "core/net/quiz_server.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/scene.h"
#include "tests/servers/backend/running_backend.h"
#include "tests/support/local_http_server.h"

namespace {

using brainory::FeedbackFrameNames;
using brainory::FeedbackFrameTexts;
using vornix::feedback::FeedbackFrame;

// Plays the feedback frame through in a headless scene: it types, clicks and sends, then checks
// the request, the status text and the Send button. SetUp registers a QuizServer aimed at the
// local HTTP server, builds the frame and subscribes to OnSent and OnSendFailed, which fill
// successes and errors. AwaitAnswer runs frames until one of the two has changed, so both must be
// empty before another send in the same test. The service registry is shared and is emptied before
// and after each test.
class FeedbackFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vornix::DependencyService::Cleanup();
    quiz = std::make_shared<vornix::QuizServer>();
    quiz->BackendUrl = http.Url();
    vornix::DependencyService::Register(quiz);
    {
      host::Scene::BuildScope scope(host.GetScene());
      frame = brainory::BuildFeedbackFrame(nullptr);
    }
    frame->OnSent += [this] { successes++; };
    frame->OnSendFailed += [this](const std::string& what) { errors.push_back(what); };
    host.Frame();
    frame->Show();
    host.Frame();
  }
  void TearDown() override { vornix::DependencyService::Cleanup(); }

  host::InputField* Input(const char* path) { return host.Find(path)->GetComponent<host::InputField>(); }
  // Types into the field the way a player does: a tap, then the keys.
  void Type(const char* path, const std::string& text) {
    // The tap moves the focus to this field first; typed text carries no target of its own.
    host.Click(path);
    host.TypeText(text);
    host.Frame();
  }
  // Frames until the frame has reacted to the answer.
  void AwaitAnswer() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends at the first reaction of either kind. If none comes within 20 seconds the loop gives
    // up, and the checks of the calling test fail.
    while (successes + static_cast<int>(errors.size()) == 0 && std::chrono::steady_clock::now() < until) {
      host.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame passes after the reaction, before a test reads what is shown.
    host.Frame();
  }
  bool SendInteractable() { return host.Find(FeedbackFrameNames::kSend)->GetComponent<host::Button>()->interactable; }

  fixtures::LocalHttpServer http;
  host::headless::HeadlessHost host;
  std::shared_ptr<vornix::QuizServer> quiz;
  host::Ref<FeedbackFrame> frame;
  int successes = 0;
  std::vector<std::string> errors;
};

TEST_F(FeedbackFrameTest, TooShortAMessageSendsNothingAndPutsTheCursorIntoIt) {
  // Nine characters, but only five after trimming. The next test sends 123456, so six trimmed
  // characters are enough.
  Type(FeedbackFrameNames::kMessage, "  12345  ");
  host.Click(FeedbackFrameNames::kEmail);  // the cursor is elsewhere now
  host.Click(FeedbackFrameNames::kSend);
  // There is no reaction to wait for, so a fixed number of frames passes before the checks.
  host.Frames(3);
  EXPECT_TRUE(http.Seen().empty());
  EXPECT_EQ(host::EventSystem::CurrentSelected(), host.Find(FeedbackFrameNames::kMessage));
  EXPECT_TRUE(Input(FeedbackFrameNames::kMessage)->IsFocused());
  // A refused message must not leave the button locked, or the player could not try again.
  EXPECT_TRUE(SendInteractable());
  EXPECT_EQ(successes, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FeedbackFrameTest, ASentMessageIsTrimmedAndCarriesTheTopicAndTheAddress) {
  struct Case {
    std::string message;
    int topicItem;  // -1: the first topic, as the frame starts
    std::string email;
    std::string body;
  };
  // Only the outer blanks and line breaks are removed; the spaces between the words of the second
  // message stay. An address left empty is still sent, as an empty string.
  const Case cases[] = {
      {"123456", -1, "", R"({"source":"brainory","topic":0,"message":"123456","email":""})"},
      {"\n  Вопрос 12 неверный\n\n ", 2, " me@example.org ",
       R"({"source":"brainory","topic":2,"message":"Вопрос 12 неверный","email":"me@example.org"})"},
  };
  // The answer is neither JSON nor a known text, and the send still succeeds: the status decides,
  // not the body.
  http.Respond("/api/letters/feedback", {200, "whatever the backend says", "text/plain"});
  for (const auto& c : cases) {
    // A count left over from the previous round would make AwaitAnswer return before the new
    // answer is in.
    successes = 0;
    Input(FeedbackFrameNames::kMessage)->SetText(c.message);
    Input(FeedbackFrameNames::kEmail)->SetText(c.email);
    if (c.topicItem >= 0) {
      host.Click(FeedbackFrameNames::kTopic);
      // Items are numbered from 0, and the number chosen is the one sent: Item 2 gives "topic":2.
      host.Click(std::string(FeedbackFrameNames::kTopic) + "/Dropdown List/Items/Item " + std::to_string(c.topicItem));
    }
    host.Click(FeedbackFrameNames::kSend);
    // No frame runs between the click and this check, so the button has to be locked while the
    // click is being handled.
    EXPECT_FALSE(SendInteractable()) << "a second message could go while the first is on its way";
    AwaitAnswer();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(SendInteractable());
    EXPECT_EQ(host.ShownText(std::string(FeedbackFrameNames::kStatus) + "/Text"), vornix::Tr(FeedbackFrameTexts::kSent));
    EXPECT_EQ(Input(FeedbackFrameNames::kMessage)->GetText(), c.message) << "the typed text stays";
    ASSERT_FALSE(http.Seen().empty());
    EXPECT_EQ(http.Seen().back().path, "/api/letters/feedback");
    EXPECT_EQ(http.Seen().back().contentType, "application/json");
    EXPECT_EQ(http.Seen().back().body, c.body);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(FeedbackFrameTest, ASentMessageReachesTheBackendsDatabase) {
  fixtures::RunningBackend backend(fixtures::StorageKind::Sqlite);
  ASSERT_EQ(backend.Problem(), "");
  // The frame is already built, but it uses the same QuizServer object, so a new address takes
  // effect with the next send.
  quiz->BackendUrl = backend.Url();
  Type(FeedbackFrameNames::kMessage, "Спасибо за игру!");
  Type(FeedbackFrameNames::kEmail, "fan@example.org");
  host.Click(FeedbackFrameNames::kSend);
  AwaitAnswer();
  EXPECT_EQ(successes, 1);
  auto letters = backend.Storage().Letters(10);
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].source, "brainory");
  EXPECT_EQ(letters[0].topic, 0);
  EXPECT_EQ(letters[0].message, "Спасибо за игру!");
  EXPECT_EQ(letters[0].email, "fan@example.org");
}

TEST_F(FeedbackFrameTest, AFailedSendShowsTheErrorOnceAndKeepsTheTypedTexts) {
  http.Respond("/api/letters/feedback", {500, ""});
  Type(FeedbackFrameNames::kMessage, "Очень важное сообщение");
  Input(FeedbackFrameNames::kEmail)->SetText("me@example.org");
  // Capturing starts after the texts are typed, so the log checks below concern the sending.
  host::LogCapture log;
  host.Click(FeedbackFrameNames::kSend);
  AwaitAnswer();
  // Comparing the whole list also proves that the error was reported exactly once.
  EXPECT_EQ(errors, std::vector<std::string>{"Internal Server Error"});
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(host.ShownText(std::string(FeedbackFrameNames::kStatus) + "/Text"),
            vornix::Tr(FeedbackFrameTexts::kFailed, std::string("Internal Server Error")));
  EXPECT_EQ(Input(FeedbackFrameNames::kMessage)->GetText(), "Очень важное сообщение");
  EXPECT_EQ(Input(FeedbackFrameNames::kEmail)->GetText(), "me@example.org");
  EXPECT_TRUE(SendInteractable());
  EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
  EXPECT_FALSE(log.Contains("Очень важное")) << "the player's message reached the log";
  EXPECT_FALSE(log.Contains("me@example.org")) << "the player's address reached the log";

  // The old error would end the next wait at once, before the second send had failed.
  errors.clear();
  // The typed texts are still in the fields, so the second click sends them again without new
  // input.
  quiz->BackendUrl = fixtures::ClosedPortUrl();
  host.Click(FeedbackFrameNames::kSend);
  AwaitAnswer();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(SendInteractable());
}

TEST_F(FeedbackFrameTest, WithoutAQuizServerTheSendFailsAtOnce) {
  // The frame has been built and shown by now. That the send still fails shows that it looks the
  // server up when sending, not when it is built.
  vornix::DependencyService::Cleanup();
  Type(FeedbackFrameNames::kMessage, "сообщение без сервера");
  host::LogCapture log;
  host.Click(FeedbackFrameNames::kSend);
  // Checked without AwaitAnswer: the failure is reported inside the click, before another frame
  // runs.
  EXPECT_EQ(errors, std::vector<std::string>{"DependencyService > QQuizServer not Found!"});
  EXPECT_TRUE(SendInteractable());
}

TEST_F(FeedbackFrameTest, ShowingDrawsTheFrameAboveItsSiblings) {
  frame->FrameHide();
  host::GameObject* later = nullptr;
  {
    host::Scene::BuildScope scope(host.GetScene());
    // Created after the frame, so it stands behind it in the sibling order, as the first
    // comparison confirms.
    later = host::GameObject::Create("Later");
  }
  EXPECT_LT(frame->Owner()->SiblingIndex(), later->SiblingIndex());
  frame->Show();
  host.Frame();
  EXPECT_TRUE(frame->Owner()->ActiveSelf());
  // Show has moved the frame past Later; a higher sibling index means it is drawn on top.
  EXPECT_GT(frame->Owner()->SiblingIndex(), later->SiblingIndex());
}

}  // namespace
