// SPDX-License-Identifier: MIT
// Every screen of the game, drawn offscreen at the shapes of real phones: the names the code
// looks up resolve, nothing lies outside the canvas, every text fits its box (the longest
// category name and button caption among them), and no text lies where toasts show. In English
// no Russian text is left but the content's own (questions, answers, categories) and what the
// player typed.
#include "core/game/name_generator.h"
#include "core/screens/player_avatar.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "app/devtools/sample_screens.h"
#include "app/feedback/feedback_frame.h"
#include "app/review/game_review.h"
#include "app/scene/game_scene.h"
#include "app/scene/names.h"
#include "app/scene/theme.h"
#include "core/content/save_load.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "core/services/settings.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast.h"
#include "host/base/log.h"
#include "host/base/text.h"
#include "host/scene/assets.h"
#include "host/scene/input.h"
#include "host/sdl/sdl_platform.h"
#include "tests/support/paths.h"
#include "tests/support/temp_folder.h"

namespace names = brainory::names;

namespace {

struct Shape {
  const char* name;
  int width, height;
  const char* language = "ru";
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

struct Box {
  float x0, y0, x1, y1;  // screen pixels, y down
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const host::DrawItem& item) {
  const host::Rect& r = item.rect;
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (host::Vector2 p : {host::Vector2{r.x, r.y}, {r.xMax(), r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}}) {
    host::Vector2 s = item.toScreen.Apply(p);
    b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
  }
  return b;
}

bool TypedByThePlayer(const host::DrawItem& item) {
  for (host::GameObject* o = item.object; o; o = o->Parent())
    if (o->GetComponent<host::InputField>()) return true;
  return false;
}

bool HasCyrillic(const std::string& text) {
  for (char32_t cp : host::text::ToCodePoints(text))
    if (cp >= 0x400 && cp <= 0x4FF) return true;
  return false;
}

bool InToast(const host::DrawItem& item) {
  for (host::GameObject* o = item.object; o; o = o->Parent())
    if (o->GetComponent<vornix::Toast>()) return true;
  return false;
}

class ScreensFit : public ::testing::TestWithParam<Shape> {
 protected:
  fixtures::TempFolder dir;
  vornix::Settings settings;
  host::LogCapture log;
  // The content's texts, longest first: they stay Russian in every interface language.
  std::vector<std::string> content;

  void GatherContent(const brainory::GameScene& scene) {
    auto add = [&](const std::string& t) {
      if (HasCyrillic(t)) content.push_back(t);
    };
    for (auto& item : scene.manager->globalStore->taxonomy->items) add(item->name);
    // The bots' names, whole and as the players' row cuts them.
    for (std::string_view shipped : vornix::NameGenerator::playersNames) {
      std::string name(shipped);
      add(name);
      add(vornix::PlayerAvatar::ShortName(name));
    }
    for (auto& q : scene.manager->globalStore->questionsBase->questions) {
      for (const std::string& t : {q->text, q->desc, q->wiki}) add(t);
      for (auto& a : q->answers) add(a->text);
    }
    std::sort(content.begin(), content.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    content.erase(std::unique(content.begin(), content.end()), content.end());
  }
  // The text less every content text in it.
  std::string InterfacePart(std::string text) const {
    for (const auto& c : content)
      for (auto at = text.find(c); at != std::string::npos; at = text.find(c)) text.erase(at, c.size());
    return text;
  }

  void SetUp() override {
    vornix::DependencyService::Cleanup();
    host::Assets::SetRoot(fixtures::AssetsDir());
    settings.Set("language", GetParam().language);
    vornix::SaveLoad::Configure({fixtures::AssetsDir(), dir / "data", false, {}, "r2tu6wyhe3gxms9c"});
  }
  void TearDown() override {
    host::LogCapture quiet;
    vornix::DependencyService::Cleanup();
    vornix::Texts::Reset();
    // Every text the screens ask for is in the language's file.
    EXPECT_FALSE(log.Contains(host::LogLevel::Warning, "no text for"));
  }

  // Checks the frame last drawn (only what lies under `only`, when given); `state` names it in failures.
  void Check(host::Engine& engine, host::sdl::SdlPlatform& platform, const std::string& state,
             const host::GameObject* only = nullptr) {
    SCOPED_TRACE(state);
    const auto& list = engine.LastDrawList();
    float w = static_cast<float>(list.width), h = static_cast<float>(list.height);
    float s = host::Screen::ScaleFactor();
    Box toastBand{0, h - (brainory::theme::kToastBottom + brainory::theme::kToastHeight) * s, w,
                  h - brainory::theme::kToastBottom * s};
    int texts = 0;
    auto under = [only](const host::GameObject* o) {
      for (; o; o = o->Parent())
        if (o == only) return true;
      return false;
    };
    for (const auto& item : list.items) {
      if (item.color.a <= 0 || (only && !under(item.object))) continue;
      Box b = BoxOf(item);
      EXPECT_TRUE(b.x0 >= -1 && b.y0 >= -1 && b.x1 <= w + 1 && b.y1 <= h + 1)
          << item.object->Path() << " lies outside the canvas: " << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1;
      const host::Text* text = item.text();
      if (!text || text->PlainText().empty()) continue;
      texts++;
      auto extent = platform.MeasureText(item);
      ASSERT_TRUE(extent) << "no font";
      EXPECT_LE(extent->width, item.rect.width + 1) << item.object->Path() << " \"" << text->PlainText() << "\" is too wide";
      EXPECT_LE(extent->height, item.rect.height + 1) << item.object->Path() << " \"" << text->PlainText() << "\" is too tall";
      if (!InToast(item)) {
        EXPECT_FALSE(b.Overlaps(toastBand)) << item.object->Path() << " lies where toasts show";
      }
      if (std::string(GetParam().language) != "ru" && !TypedByThePlayer(item) && HasCyrillic(text->PlainText())) {
        EXPECT_FALSE(HasCyrillic(InterfacePart(text->PlainText())))
            << item.object->Path() << " \"" << text->PlainText() << "\" is Russian in " << GetParam().language;
      }
    }
    EXPECT_GT(texts, 0);
  }
};

}  // namespace

TEST_P(ScreensFit, EveryScreenFitsTheCanvasAndItsTexts) {
  host::sdl::Options options;
  options.offscreen = true;
  options.audio = false;
  options.width = GetParam().width;
  options.height = GetParam().height;
  host::sdl::SdlPlatform platform(options);
  ASSERT_TRUE(platform.Ok());
  host::Engine engine(platform, "Screens");
  host::Screen::SetMatch(host::Screen::CanvasMatch::Height);
  brainory::GameScene scene = brainory::BuildGameScene(std::make_shared<brainory::RunContext>(settings));
  for (const char* name : names::kLookedUp) EXPECT_NE(engine.GetScene().Find(name, true), nullptr) << name;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  };
  // Only the frames checked are drawn (the layout and the list are made every frame).
  auto drawnFrame = [&] {
    platform.SetDrawing(true);
    frames(1);
    platform.SetDrawing(false);
  };
  platform.SetDrawing(false);

  // Until loading ends the screens stand side by side out of view: only the loading page shows.
  frames(2);
  drawnFrame();
  Check(engine, platform, "loading", scene.loading->Owner());
  for (int i = 0; i < 60 && !scene.manager->LoadingDone(); ++i) frames(1);
  ASSERT_FALSE(scene.manager->LoadingFailed());
  frames(20);
  GatherContent(scene);

  for (const auto& sample : brainory::SampleScreens()) {
    if (!brainory::ApplySample(scene, sample.name)) continue;
    frames(25);
    brainory::FinishSample(scene, sample.name);
    for (double played = 0; played < sample.seconds; played += 0.1) engine.Frame(0.1);
    frames(25);
    // A game that ended while it played on: its frame has come in full.
    for (int i = 0; i < 120 && scene.gameOver->InTransition(); ++i) frames(1);
    drawnFrame();
    Check(engine, platform, sample.name);
  }

  // The longest category name in the headers of the choice of input and of the levels.
  auto& items = scene.manager->globalStore->taxonomy->items;
  auto longest = *std::max_element(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return host::text::Length(a->name) < host::text::Length(b->name);
  });
  scene.flow->category = longest;
  scene.flow->inputChoice->Show(longest);
  scene.manager->Navigator()->PushScreen(names::kInputChoice, true);
  frames(25);
  Check(engine, platform, "input: " + longest->name);
  scene.flow->SelectInput(brainory::InputKind::Text);
  frames(25);
  Check(engine, platform, "levels: " + longest->name);

  // The longest texts of the shipped questions on the game screen: the question over text and
  // over picture answers, the answers, the explanation with the longest right answer.
  auto& questions = scene.manager->globalStore->questionsBase->questions;
  auto longestText = [&](auto text) {
    std::string best;
    for (auto& q : questions)
      for (const std::string& t : text(*q))
        if (host::text::Length(t) > host::text::Length(best)) best = t;
    return best;
  };
  auto q = std::make_shared<vornix::Question>();
  q->text = longestText([](const vornix::Question& x) { return std::vector<std::string>{x.text}; });
  q->desc = longestText([](const vornix::Question& x) { return std::vector<std::string>{x.desc}; });
  q->img1 = "flag_fr.png";
  std::string answer = longestText([](const vornix::Question& x) {
    std::vector<std::string> texts;
    for (auto& a : x.answers) texts.push_back(a->text);
    return texts;
  });
  for (int i = 0; i < 4; ++i) {
    auto a = std::make_shared<vornix::QuestionAnswer>();
    a->text = answer;
    a->isRightAnswer = i == 0;
    q->answers.push_back(a);
  }
  scene.gameOver->FrameHide();
  scene.manager->Navigator()->PushScreen(names::kGame, true);
  for (int variant : {2, 0}) {
    scene.game->answerInput->StartRound(static_cast<vornix::game::InputKind>(variant), q);
    frames(25);
    Check(engine, platform, "game: the longest texts, input " + std::to_string(variant));
  }
  scene.game->explanationCard->Fill(*q, vornix::game::AnswerResult::TIMEOUT, nullptr);
  scene.game->explanationCard->Present(true);
  frames(25);
  Check(engine, platform, "explanation: the longest texts");
  scene.game->explanationCard->HideAtOnce();

  // The review with them: the question beside its picture, the longest answer given wrong, the
  // longest explanation; then a time-out on the letter board with the longest word spelled.
  vornix::game::QuizGameSave played;
  for (auto result : {vornix::game::AnswerResult::INCORRECT, vornix::game::AnswerResult::TIMEOUT}) {
    auto round = std::make_shared<vornix::game::QuizGameRound>();
    round->Start();
    round->End(host::TimeSpan::FromSeconds(3), result, q,
               result == vornix::game::AnswerResult::INCORRECT ? q->answers[1] : nullptr);
    played.rounds.push_back(round);
  }
  const std::string spelled = "АБВГДЕЖЗИЙКЛМНОП";
  content.insert(content.begin(), spelled);  // the player's letters
  scene.review->Fill(brainory::ReviewOfGame(played, {}, {{1, spelled}}));
  scene.review->FrameShow();
  for (int item : {0, 1}) {
    scene.review->ShowItem(item);
    frames(25);
    Check(engine, platform, "review: the longest texts, question " + std::to_string(item + 1));
  }
  // The report of the longest question, pre-filled.
  scene.questionReport->OpenReport(*q);
  frames(25);
  Check(engine, platform, "report: the longest question");
  scene.questionReport->status->SetText(vornix::Tr(brainory::FeedbackFrameTexts::kKept));
  frames(2);
  Check(engine, platform, "report: kept for a later start");
  scene.questionReport->frame->FrameHide();
  scene.review->FrameHide();

  // A toast in its band, over the main page.
  scene.manager->NavigatorHistoryClear();
  scene.manager->Navigator()->PushScreen(scene.main.get(), true);
  frames(25);
  for (const char* key : {"race.peer_left", brainory::Manager::kProgressDamaged, brainory::Manager::kProgressUnreadable})
    scene.toasts->Show(vornix::Tr(key), 5);
  frames(25);
  Check(engine, platform, "toast");

  // The longest failure on the loading page.
  scene.manager->Navigator()->PushScreen(scene.loading.get(), true);
  scene.loading->GetComponent<brainory::LoadingPage>()->ShowError(
      brainory::Manager::LoadFailureText(vornix::Tr("loading.what.pack_info")));
  frames(25);
  Check(engine, platform, "loading failed");
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreensFit,
                         ::testing::Values(Shape{"Ratio9x16", 540, 960}, Shape{"Ratio9x19_5", 540, 1170},
                                           Shape{"Ratio3x4", 720, 960}, Shape{"English9x16", 540, 960, "en"},
                                           Shape{"English3x4", 720, 960, "en"}),
                         [](const auto& info) { return std::string(info.param.name); });
