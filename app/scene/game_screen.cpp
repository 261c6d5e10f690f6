#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/quiz/game_screen_header.h"
#include "core/quiz/winners_panel.h"

namespace brainory::screens {

using namespace ui;

namespace {

// One figure of the header: a sign and its value.
host::Text* Figure(GameObject* bar, const char* name, const char* sign, host::Color signColor) {
  GameObject* box = Cell(name, bar, {230, 120});
  Label(At(Node("Sign", box), {0, 0.5f}, {40, 0}, {80, 100}), sign, 60, signColor, host::TextAnchor::MiddleCenter, true);
  return Label(Fill(Node("Value", box), {86, 0, 0, 0}), "0", theme::kHeadingSize, theme::kOnPrimary,
               host::TextAnchor::MiddleLeft, true);
}

vornix::quiz::QC_TimerCircle* Timer(GameObject* root) {
  GameObject* o = TopBand(Node("Timer", root), theme::kHeaderHeight + 40, 300);
  auto* timer = o->AddComponent<vornix::quiz::QC_TimerCircle>();
  GameObject* disc = At(Node("Disc", o), {0.5f, 0.5f}, {0, 0}, {300, 300});
  auto* bg = disc->AddComponent<host::Image>();
  bg->sprite = art::Disc(300);
  timer->timeCircleBG = bg;
  GameObject* ring = At(Node("Ring", o), {0.5f, 0.5f}, {0, 0}, {270, 270});
  auto* track = ring->AddComponent<host::Image>();
  track->color = host::Color::FromBytes(222, 228, 242);
  track->SetFill(host::Image::FillMethod::Radial360, 1, host::Image::Origin360Top);
  track->ringThickness = 0.14f;
  GameObject* fill = Fill(Node("Fill", ring));
  auto* fg = fill->AddComponent<host::Image>();
  fg->color = theme::kPrimary;
  fg->SetFill(host::Image::FillMethod::Radial360, 0, host::Image::Origin360Top);
  fg->ringThickness = 0.14f;
  timer->timeCircleFG = fg;
  timer->textTime = Label(At(Node("Seconds", o), {0.5f, 0.5f}, {0, 0}, {200, 140}), "0", 96, theme::kInk,
                          host::TextAnchor::MiddleCenter, true);
  return timer;
}

// The result of a finished game over a dimmed screen.
vornix::quiz::FrameGameOver* GameOverFrame(GameObject* root, GameScreen& s) {
  GameObject* o = Stretch(Node("GameOver", root));
  Panel(o, theme::kDim);
  auto* frame = o->AddComponent<vornix::quiz::FrameGameOver>();
  frame->defaultTransitionDirection = vornix::EScreenAni_direction::top;
  frame->gameScreenName = names::kGame;

  GameObject* panel = TopBand(Node("Panel", o), 150, 1290, theme::kSideMargin + 10);
  Card(panel);
  GameObject* result = TopBand(Node("Result", panel), 40, 470);
  auto* cell = result->AddComponent<vornix::quiz::QC_LevelCellItemStar>();
  cell->title = RichLabel(TopBand(Node("Title", result), 0, 120, 30), "", 84, theme::kInk, host::TextAnchor::MiddleCenter, true);
  GameObject* stars = TopBand(Node("Stars", result), 140, 130);
  Row(stars, 18, host::TextAnchor::MiddleCenter);
  for (int i = 0; i < 3; ++i) cell->stars.emplace_back(Cell("Star " + std::to_string(i + 1), stars, {124, 124})->AddComponent<host::Image>());
  cell->star_active = art::Star(124, theme::kGold);
  cell->star_inactive = art::Star(124, theme::kStarOff);
  cell->subtitle = RichLabel(TopBand(Node("Score", result), 300, 160, 30), "", theme::kBodySize, theme::kMuted);
  frame->cell = cell;

  GameObject* picture = At(Node("Picture", panel), {0.5f, 1}, {0, -540 - 150}, {300, 300});
  auto* image = picture->AddComponent<host::Image>();
  image->preserveAspect = true;
  frame->FailImage = image;
  // The pictures are painted when the frame first shows, not at start-up.
  host::Ref<vornix::quiz::FrameGameOver> self(frame);
  frame->OnShow2 += [self] {
    if (!self || self->onSimgleplayerWin) return;
    self->onSimgleplayerWin = art::Cup(300);
    self->failEmojis = {art::FacePicture(300, art::Face::Sad), art::FacePicture(300, art::Face::Crying)};
  };

  auto* winners = TopBand(Node("Winners", panel), 540, 3 * 130 + 2 * 20, 40)->AddComponent<vornix::quiz::WinnersPanel>();
  Column(winners->Owner(), 20, host::TextAnchor::UpperCenter);
  for (int place = 1; place <= 3; ++place) {
    GameObject* row = Cell("Place " + std::to_string(place), winners->Owner(), {760, 130});
    auto* b = row->AddComponent<vornix::quiz::ButtonGold>();
    b->Background = Panel(row, place == 1 ? theme::kGold : host::Color::FromBytes(228, 233, 244), 28);
    b->Title = RichLabel(Fill(Node("Name", row), {40, 220, 10, 10}), "", theme::kBodySize, theme::kInk,
                         host::TextAnchor::MiddleLeft, true);
    b->Subtitle = RichLabel(Fill(Node("Score", row), {540, 40, 10, 10}), "", theme::kBodySize, theme::kInk,
                            host::TextAnchor::MiddleRight);
    winners->Buttons.emplace_back(b);
  }
  frame->winnersPanel = winners;

  GameObject* buttons = TopBand(Node("Buttons", panel), 900, 140, 30);
  Row(buttons, 24, host::TextAnchor::MiddleCenter);
  s.nextLevel = MakeButton(buttons, "Next", "Дальше", ButtonStyle::Primary);
  s.repeat = MakeButton(buttons, "Repeat", "Ещё раз", ButtonStyle::Secondary);
  for (host::Button* b : {s.nextLevel, s.repeat}) b->Owner()->Transform().sizeDelta = {370, 140};
  frame->nextLevel = s.nextLevel;
  frame->repeatLevel = s.repeat;
  s.menu = MakeButton(panel, "Menu", "К уровням", ButtonStyle::Quiet);
  TopBand(s.menu->Owner(), 1070, 140, 150);
  AddShareButton(frame, panel);
  return frame;
}

}  // namespace

GameScreen BuildGameScreen() {
  GameObject* root = ScreenRoot(names::kGame, theme::kBackground);
  auto* screen = root->AddComponent<QS_GameScreenPlaceholder>();
  screen->scaleAspectRatioWidth = true;
  GameScreen s{screen, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

  GameObject* bar = TopBand(Node("Header", root), 0, theme::kHeaderHeight);
  Panel(bar, theme::kPrimary);
  Row(bar, 20, host::TextAnchor::MiddleCenter)->padding = {150, 30, 40, 0};
  auto* header = root->AddComponent<vornix::quiz::GameScreenHeader>();
  header->hearts = Figure(bar, "Hearts", "♥", host::Color::FromBytes(255, 120, 120));
  header->questionCount = Label(Cell("Count", bar, {200, 120}), "0", theme::kHeadingSize, theme::kOnPrimary,
                                host::TextAnchor::MiddleCenter, true);
  header->coins = Figure(bar, "Coins", "●", theme::kGold);
  s.back = MakeButton(bar, "Back", "‹", ButtonStyle::Icon);
  s.back->Owner()->AddComponent<host::LayoutElement>()->ignoreLayout = true;
  At(s.back->Owner(), {0, 0.5f}, {90, -10}, {120, 120});

  screen->timer = Timer(root);

  // The card ends above the game-over panel's lower edge, so nothing of it shows around the panel.
  GameObject* card = TopBand(Node("Card", root), theme::kHeaderHeight + 370, 850, theme::kSideMargin + 10);
  Card(card);
  screen->info = Label(TopBand(Node("Info", card), 40, 170, 40), "", theme::kBodySize + 4, theme::kInk,
                       host::TextAnchor::MiddleCenter, true);
  Label(TopBand(Node("Note", card), 230, 250, 50),
        "Вопросы этого уровня уже выбраны, раунд идёт. Сам экран игры появится в следующей версии; "
        "пока можно посмотреть, как выглядит итог игры.",
        theme::kSmallSize, theme::kMuted);
  s.win = MakeButton(card, "Win", "Итог: победа", ButtonStyle::Primary);
  TopBand(s.win->Owner(), 500, 140, 70);
  s.lose = MakeButton(card, "Lose", "Итог: поражение", ButtonStyle::Secondary);
  TopBand(s.lose->Owner(), 670, 140, 70);

  screen->gameOver = GameOverFrame(root, s);
  return s;
}

}  // namespace brainory::screens
