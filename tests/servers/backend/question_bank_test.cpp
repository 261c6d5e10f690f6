// SPDX-License-Identifier: MIT
// Which pack questions a race can play, and the settings the backend starts from.
#include "servers/backend/question_bank.h"

#include <gtest/gtest.h>

#include "servers/backend/backend_settings.h"
#include "servers/common/server_settings.h"
#include "tests/support/content_fixtures.h"

namespace {

using brainory::backend::QuestionBank;

// TextQuestion marks its first answer as the right one, and the swap moves it last, leaving Псков,
// Тверь, Москва. The session body must bring Москва to the front and keep the others in that
// order, one per line, so that Convert can find the right answer again by its position.
TEST(QuestionBank, ARaceQuestionPlaysAsThePackHasItWithTheRightAnswerFirst) {
  auto q = fixtures::TextQuestion(5, "Столица?", {"Москва", "Тверь", "Псков"}, {"geo"});
  std::swap(q->answers[0], q->answers[2]);  // the right answer last in the pack
  q->img1 = "kremlin";
  auto s = QuestionBank::ToSessionQuestion(*q);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->body, "Москва\nПсков\nТверь");
  EXPECT_EQ(s->json->img1, "kremlin");
  EXPECT_TRUE(s->json->img_answers.empty());
  auto played = s->Convert();
  EXPECT_EQ(played->text, "Столица?");
  EXPECT_EQ(played->RightAnswer()->text, "Москва");
  EXPECT_EQ(played->list_tags, std::vector<std::string>{"geo"});
}

// Session answers travel as lines of one text, which explains several refusals: "two\nlines" and
// "b" would come back as three answers. Also refused are a single answer, picture answers, empty
// or padded texts, and any number of right answers other than one.
TEST(QuestionBank, QuestionsARaceCannotPlayAreLeftOut) {
  auto twoRight = fixtures::TextQuestion(1, "q", {"a", "b"});
  twoRight->answers[1]->isRightAnswer = true;
  auto noneRight = fixtures::TextQuestion(2, "q", {"a", "b"});
  noneRight->answers[0]->isRightAnswer = false;
  const std::shared_ptr<vornix::Question> refused[] = {
      fixtures::TextQuestion(3, "q", {"only"}),
      fixtures::PictureQuestion(4, "q", {"cat", "dog"}),
      fixtures::TextQuestion(5, "q", {"a", ""}),
      fixtures::TextQuestion(6, "q", {"two\nlines", "b"}),
      fixtures::TextQuestion(7, "q", {" padded", "b"}),
      twoRight,
      noneRight,
  };
  for (const auto& q : refused) EXPECT_EQ(QuestionBank::ToSessionQuestion(*q), nullptr) << q->id;

  // Of nine questions only the first with id 8 survives: seven cannot be played, and the last
  // repeats an id already taken. Draw(6) then gives the one id there is, and Find gives null for a
  // question that was left out.
  std::vector<std::shared_ptr<vornix::Question>> all(std::begin(refused), std::end(refused));
  all.push_back(fixtures::TextQuestion(8, "q", {"a", "b"}));
  all.push_back(fixtures::TextQuestion(8, "duplicate id", {"a", "b"}));
  QuestionBank bank(all);
  EXPECT_EQ(bank.Size(), 1u);
  EXPECT_EQ(bank.Draw(6), std::vector<std::int32_t>{8});
  EXPECT_EQ(bank.Find(8)->title, "q");
  EXPECT_EQ(bank.Find(3), nullptr);
}

TEST(QuestionBank, DrawsDistinctIds) {
  auto pack = fixtures::PackOf(10);
  QuestionBank bank(pack->questions);
  // Draws are repeated because a single one could be free of repeats by luck.
  for (int i = 0; i < 20; i++) {
    auto ids = bank.Draw(6);
    EXPECT_EQ(std::set<std::int32_t>(ids.begin(), ids.end()).size(), 6u);
  }
  // Asking for more than the bank holds gives all ten ids, without repeats or an error.
  EXPECT_EQ(bank.Draw(20).size(), 10u);
}

TEST(BackendSettings, DefaultsAndRefusedNumbers) {
  vornix::Settings none;
  auto setup = brainory::backend::SetupFromSettings(none);
  EXPECT_EQ(setup.server.address, "127.0.0.1");
  EXPECT_EQ(setup.server.port, 3055);
  EXPECT_EQ(setup.questionPack.filename(), "z1.compiled");
  EXPECT_EQ(std::filesystem::path(setup.storage.database).filename(), "backend.sqlite");

  vornix::Settings given;
  // Port 0 is accepted, unlike the zeros refused below: it asks the system to pick a free port.
  given.Set("backend_port", "0");
  given.Set("backend_database", "postgresql://b@db/brainory");
  given.Set("assets_folder", "/srv/assets");
  setup = brainory::backend::SetupFromSettings(given);
  EXPECT_EQ(setup.server.port, 0);
  EXPECT_EQ(setup.storage.database, "postgresql://b@db/brainory");
  EXPECT_EQ(setup.questionPack, std::filesystem::path("/srv/assets/z1.compiled"));

  // Settings that were not given keep their defaults even when others are set.
  EXPECT_EQ(setup.server.limits.maxConnections, 10'000u);
  EXPECT_EQ(setup.server.limits.maxBodyBytes, 64u * 1024);

  // These cover trailing characters, values outside the port range, text that is no number, and
  // non-finite or zero values where a positive amount is needed.
  const std::pair<const char*, const char*> bad[] = {
      {"backend_port", "30x"},
      {"backend_port", "-1"},
      {"backend_port", "70000"},
      {"backend_port", "port"},
      {"backend_database_timeout_seconds", "nan"},
      {"backend_header_seconds", "inf"},
      {"backend_keep_alive_seconds", "0"},
      {"backend_max_connections", "0"},
      {"backend_max_body_bytes", "1e9"},
  };
  for (const auto& [name, value] : bad) {
    vornix::Settings s;
    s.Set(name, value);
    try {
      brainory::backend::SetupFromSettings(s);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << name << "=" << value << " was taken";
    } catch (const brainory::servers::SettingsError& e) {
      // The message has to name the setting, so that whoever starts the server knows which one to
      // correct.
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

}  // namespace
