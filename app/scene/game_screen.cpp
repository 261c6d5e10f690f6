// SPDX-License-Identifier: MIT
#include "app/audio/effects_player.h"
#include "app/components/close_frames_on_back.h"
#include "app/components/game_back_pressed_twice.h"
#include "app/components/save_user_data_script.h"
#include "app/feedback/feedback_form.h"
#include "app/feedback/feedback_frame.h"
#include "app/review/review_recorder.h"
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/screens/game_keyboard.h"
#include "core/screens/game_screen_header.h"
#include "core/screens/players_row.h"
#include "core/screens/winners_panel.h"
#include "host/scene/animator.h"

namespace brainory::screens {

using namespace ui;

namespace {

// The screen from the top down: the header, the timer, then the question and its answers,
// which end above the band where toasts show; the keys' hint sits below that band.
constexpr float kTimerTop = 215;
constexpr float kTimerSize = 220;
constexpr float kQuestionTop = 450;
constexpr float kHintTop = 1760;
constexpr float kCardTop = kTimerTop;
// The explanation covers the timer and the question, not the answers (whose marks stay in view).
constexpr float kCardHeight = 510;
constexpr float kReportWidth = 400;
constexpr int kQuestionSize = 38;

// One figure of the header: a sign and its value.
host::Text* Figure(GameObject* bar, const char* name, const char* sign, host::Color signColor) {
  GameObject* box = Cell(name, bar, {230, 120});
  Label(At(Node("Sign", box), {0, 0.5f}, {40, 0}, {80, 100}), sign, 60, signColor, host::TextAnchor::MiddleCenter, true);
  return Label(Fill(Node("Value", box), {86, 0, 0, 0}), "0", theme::kHeadingSize, theme::kOnPrimary,
               host::TextAnchor::MiddleLeft, true);
}

vornix::screens::TimerRing* Timer(GameObject* root) {
  GameObject* o = TopBand(Node("Timer", root), kTimerTop, kTimerSize);
  auto* timer = o->AddComponent<vornix::screens::TimerRing>();
  GameObject* disc = At(Node("Disc", o), {0.5f, 0.5f}, {0, 0}, {kTimerSize, kTimerSize});
  auto* bg = disc->AddComponent<host::Image>();
  bg->sprite = art::Disc(static_cast<int>(kTimerSize));
  timer->disc = bg;
  GameObject* ring = At(Node("Ring", o), {0.5f, 0.5f}, {0, 0}, {kTimerSize - 24, kTimerSize - 24});
  auto* track = ring->AddComponent<host::Image>();
  track->color = host::Color::FromBytes(222, 228, 242);
  track->SetFill(host::Image::FillMethod::Radial360, 1, host::Image::Origin360Top);
  track->ringThickness = 0.14f;
  GameObject* fill = Fill(Node("Fill", ring));
  auto* fg = fill->AddComponent<host::Image>();
  fg->color = theme::kPrimary;
  fg->SetFill(host::Image::FillMethod::Radial360, 0, host::Image::Origin360Top);
  fg->ringThickness = 0.14f;
  timer->ring = fg;
  timer->textTime = Label(At(Node("Seconds", o), {0.5f, 0.5f}, {0, 0}, {150, 110}), "0", 76, theme::kInk,
                          host::TextAnchor::MiddleCenter, true);
  return timer;
}

// The result of a finished game over a dimmed screen.
vornix::screens::GameOverFrame* BuildGameOverFrame(GameObject* root, GameScreenParts& s) {
  GameObject* o = Stretch(Node("GameOver", root));
  Panel(o, theme::kDim);
  auto* frame = o->AddComponent<vornix::screens::GameOverFrame>();
  frame->defaultTransitionDirection = vornix::SlideDirection::top;
  frame->session = s.session;

  GameObject* panel = TopBand(Node("Panel", o), 150, 1290, theme::kSideMargin + 10);
  Card(panel);
  GameObject* result = TopBand(Node("Result", panel), 40, 470);
  auto* cell = result->AddComponent<vornix::screens::LevelCell>();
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
  frame->resultPicture = image;
  // The pictures are painted when the frame first shows, not at start-up.
  host::Ref<vornix::screens::GameOverFrame> self(frame);
  frame->OnShow2 += [self] {
    if (!self || self->winPicture) return;
    self->winPicture = art::Cup(300);
    self->lossPictures = {art::FacePicture(300, art::Face::Sad), art::FacePicture(300, art::Face::Crying)};
  };

  auto* winners = TopBand(Node("Winners", panel), 540, 3 * 130 + 2 * 20, 40)->AddComponent<vornix::screens::WinnersPanel>();
  Column(winners->Owner(), 20, host::TextAnchor::UpperCenter);
  for (int place = 1; place <= 3; ++place) {
    GameObject* row = Cell("Place " + std::to_string(place), winners->Owner(), {760, 130});
    auto* b = row->AddComponent<vornix::screens::WinnerRow>();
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
  s.nextLevel = MakeButton(buttons, "Next", Key("gameover.next"), ButtonStyle::Primary);
  s.repeat = MakeButton(buttons, "Repeat", Key("gameover.repeat"), ButtonStyle::Secondary);
  for (host::Button* b : {s.nextLevel, s.repeat}) b->Owner()->Transform().sizeDelta = {370, 140};
  frame->nextLevel = s.nextLevel;
  frame->repeatLevel = s.repeat;
  // Back to the levels, and the review of the game just over, under the two above.
  GameObject* links = TopBand(Node("Links", panel), 1070, 140, 30);
  Row(links, 24, host::TextAnchor::MiddleCenter);
  s.menu = MakeButton(links, "Menu", Key("gameover.menu"), ButtonStyle::Quiet);
  s.review = MakeButton(links, "Review", Key("review.button"), ButtonStyle::Quiet);
  for (host::Button* b : {s.menu, s.review}) {
    b->Owner()->Transform().sizeDelta = {370, 140};
    Caption(b)->fontSize = theme::kButtonSize - 10;
  }
  AddShareButton(frame, panel);
  return frame;
}

// An answer frame: the whole screen, sliding as one; its parts are placed on it.
vornix::Frame* AnswerFrame(GameObject* root, const char* name, Key hint) {
  GameObject* o = Stretch(Node(name, root));
  auto* frame = o->AddComponent<vornix::Frame>();
  Label(TopBand(Node("Hint", o), kHintTop, 60, theme::kSideMargin), hint, theme::kSmallSize - 4, theme::kMuted);
  return frame;
}

// A picture shown whole in its box; it takes no clicks.
host::Image* Picture(GameObject* o) {
  auto* image = o->AddComponent<host::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

struct QuestionParts {
  host::Image* picture;
  host::Text* text;
};

// The question's picture above its text, centred together in their band; either may be hidden.
QuestionParts QuestionBlock(GameObject* frame, float height, float pictureHeight, float textHeight) {
  GameObject* block = TopBand(Node("Question", frame), kQuestionTop, height, theme::kSideMargin + 10);
  Column(block, 10, host::TextAnchor::MiddleCenter, true);
  host::Image* picture = Picture(Cell("Picture", block, {600, pictureHeight}));
  return {picture, Label(Cell("Text", block, {600, textHeight}), "", kQuestionSize, theme::kInk, host::TextAnchor::MiddleCenter, true)};
}

// Right or wrong on an answer: a tick or a cross, hidden until a round ends.
vornix::screens::AnswerMark* Mark(GameObject* o) {
  auto* image = o->AddComponent<host::Image>();
  image->raycastTarget = false;
  auto* mark = o->AddComponent<vornix::screens::AnswerMark>();
  mark->tick = art::Mark(96, true);
  mark->cross = art::Mark(96, false);
  image->sprite = mark->tick;
  o->SetActive(false);
  return mark;
}

// An answer button: a white panel that flashes right or wrong, its picture, its mark.
host::Button* MakeAnswerButton(GameObject* list, int number, Vector2 size) {
  GameObject* o = Cell(names::kAnswerButton + std::to_string(number), list, size);
  auto* face = Panel(o, theme::kCard, 32);
  auto* button = o->AddComponent<host::Button>();
  button->targetGraphic = face;
  o->AddComponent<host::Animator>();
  return button;
}

vornix::Frame* PicturesFrame(GameObject* root, vornix::screens::AnswerInput& input) {
  vornix::Frame* frame = AnswerFrame(root, "Pictures", Key("game.hint.buttons"));
  GameObject* o = frame->Owner();
  input.picturesQuestion = Label(TopBand(Node("Question", o), kQuestionTop, 250, theme::kSideMargin + 10), "", kQuestionSize + 2,
                          theme::kInk, host::TextAnchor::MiddleCenter, true);
  GameObject* answers = TopBand(Node("Answers", o), kCardTop + kCardHeight + 12, 824);
  auto* grid = answers->AddComponent<host::GridLayoutGroup>();
  grid->cellSize = {400, 400};
  grid->spacing = {24, 24};
  grid->constraint = host::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = host::TextAnchor::UpperCenter;
  for (int i = 1; i <= 4; ++i) {
    host::Button* b = MakeAnswerButton(answers, i, {400, 400});
    Picture(Fill(Node("Picture", b->Owner()), {36, 36, 36, 36}));
    Mark(At(Node("Mark", b->Owner()), {1, 1}, {-58, -58}, {88, 88}));
    input.pictureButtons.emplace_back(b);
  }
  return frame;
}

vornix::Frame* TextsFrame(GameObject* root, vornix::screens::AnswerInput& input) {
  vornix::Frame* frame = AnswerFrame(root, "Texts", Key("game.hint.buttons"));
  GameObject* o = frame->Owner();
  QuestionParts question = QuestionBlock(o, 490, 240, 240);
  input.textsPicture = question.picture;
  input.textsQuestion = question.text;
  GameObject* answers = TopBand(Node("Answers", o), 960, 4 * 130 + 3 * 18, theme::kSideMargin);
  Column(answers, 18, host::TextAnchor::UpperCenter, true);
  for (int i = 1; i <= 4; ++i) {
    host::Button* b = MakeAnswerButton(answers, i, {900, 130});
    // The caption comes first: it is the button's text; then its small picture and the mark.
    Label(Fill(Node("Caption", b->Owner()), {110, 110, 6, 6}), "", 40, theme::kInk, host::TextAnchor::MiddleCenter, true);
    Picture(At(Node("Picture", b->Owner()), {0, 0.5f}, {70, 0}, {96, 96}))->Owner()->SetActive(false);
    Mark(At(Node("Mark", b->Owner()), {1, 0.5f}, {-68, 0}, {80, 80}));
    input.textButtons.emplace_back(b);
  }
  return frame;
}

// A letter button of a board: a rounded panel with its letter.
host::Prefab LetterTemplate(const char* name, Vector2 size, host::Color fill, host::Color ink, int fontSize) {
  return {name, [=](GameObject& root) {
            root.Transform().sizeDelta = size;
            auto* face = Panel(&root, fill, 20);
            auto* button = root.AddComponent<host::Button>();
            button->targetGraphic = face;
            auto* letter = root.AddComponent<vornix::screens::LetterButton>();
            letter->btn = button;
            letter->label = Label(Fill(Node("Letter", &root)), "", fontSize, ink, host::TextAnchor::MiddleCenter, true);
          }};
}

vornix::screens::LetterBoard* Board(GameObject* o, Vector2 cell, Vector2 spacing, int columns) {
  auto* board = o->AddComponent<vornix::screens::LetterBoard>();
  auto* grid = o->AddComponent<host::GridLayoutGroup>();
  grid->cellSize = cell;
  grid->spacing = spacing;
  grid->childAlignment = host::TextAnchor::UpperCenter;
  if (columns > 0) {
    grid->constraint = host::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
  }
  return board;
}

vornix::Frame* LettersFrame(GameObject* root, vornix::screens::AnswerInput& input) {
  vornix::Frame* frame = AnswerFrame(root, "Letters", Key("game.hint.letters"));
  GameObject* o = frame->Owner();
  QuestionParts question = QuestionBlock(o, 430, 220, 200);
  input.lettersPicture = question.picture;
  input.lettersQuestion = question.text;

  // The answer's slots, thirteen a row even on the narrowest screens (longer answers take a
  // second row); the focused slot has a frame around it.
  constexpr Vector2 slot{60, 86};
  GameObject* slotsObj = TopBand(Node("Slots", o), 910, 2 * slot.y + 8, theme::kSideMargin);
  auto* slots = Board(slotsObj, slot, {5, 8}, 0);
  slots->buttonTemplate = LetterTemplate("Slot", slot, theme::kCard, theme::kInk, 46);
  slotsObj->AddComponent<host::Animator>();
  GameObject* selection = Cell("Selection", slotsObj, {slot.x + 12, slot.y + 12});
  selection->AddComponent<host::LayoutElement>()->ignoreLayout = true;
  auto* outline = selection->AddComponent<host::Image>();
  outline->sprite = art::Outline(20, 6);
  outline->type = host::Image::Type::Sliced;
  outline->color = theme::kPrimary;
  outline->raycastTarget = false;
  selection->SetActive(false);
  slots->selection = outline;
  input.slotBoard = slots;
  input.wordMark = Mark(At(Node("Mark", o), {0.5f, 1}, {0, -1146}, {72, 72}));

  // The pool of letters to pick from, seven a row.
  constexpr Vector2 letter{110, 116};
  GameObject* poolObj = TopBand(Node("Pool", o), 1190, 3 * letter.y + 2 * 10, theme::kSideMargin);
  auto* pool = Board(poolObj, letter, {8, 10}, 7);
  pool->buttonTemplate = LetterTemplate("Letter", letter, theme::kPrimary, theme::kOnPrimary, 60);
  input.poolBoard = pool;
  return frame;
}

// The explanation of the question once its round is over, over the timer and the question.
vornix::screens::ExplanationCard* ExplanationCard(GameObject* root, GameScreenParts& s) {
  GameObject* o = Stretch(Node("Explanation", root));
  auto* card = o->AddComponent<vornix::screens::ExplanationCard>();
  card->defaultTransitionDirection = vornix::SlideDirection::bottom;
  GameObject* panel = TopBand(Node("Card", o), kCardTop, kCardHeight, theme::kSideMargin);
  Card(panel);

  constexpr float side = 40;
  card->picture = Picture(At(Node("Picture", panel), {1, 1}, {-(side + 80), -(24 + 80)}, {160, 160}));

  GameObject* texts = Fill(Node("Texts", panel), {side, side, 24, 24});
  GameObject* top = TopBand(Node("Top", texts), 0, 170);
  card->heading = top;
  card->headingRightAlone = 0;
  card->headingRightWithPicture = 160 + 30;
  GameObject* head = TopBand(Node("Head", top), 0, 64);
  Row(head, 18, host::TextAnchor::MiddleLeft);
  card->mark = Mark(Cell("Mark", head, {64, 64}));
  card->title = Label(Cell("Title", head, {440, 64}), "", 46, theme::kInk, host::TextAnchor::MiddleLeft, true);
  card->answer = Label(TopBand(Node("Answer", top), 70, 100), "", 38, theme::kInk, host::TextAnchor::MiddleLeft, true);
  card->description = Label(TopBand(Node("Text", texts), 176, 190), "", 31, theme::kMuted, host::TextAnchor::UpperLeft);
  // Beside the report of the question, which takes the bottom's left.
  card->link = Label(Fill(Node("Link", texts), {kReportWidth + 20, 320, 372, 0}), "", 30, theme::kPrimary,
                     host::TextAnchor::MiddleLeft);

  card->next = MakeButton(panel, "Next", Key(vornix::screens::ExplanationCard::kNext), ButtonStyle::Primary);
  At(card->next->Owner(), {1, 0}, {-(side + 150), 24 + 50}, {300, 100});
  s.cardReport = MakeButton(panel, "Report", Key("report.button"), ButtonStyle::Quiet);
  At(s.cardReport->Owner(), {0, 0}, {side + kReportWidth / 2, 24 + 50}, {kReportWidth, 100});
  // Its caption gives up its insets to stay on one line.
  Fill(Caption(s.cardReport)->Owner(), {12, 12, 8, 8});
  Caption(s.cardReport)->fontSize = theme::kSmallSize - 6;
  return card;
}

// "Waiting for the others", over the hint under the answers, at a race's wait points.
GameObject* WaitingPill(GameObject* root) {
  GameObject* o = TopBand(Node("Waiting", root), kHintTop - 40, 120, theme::kSideMargin + 60);
  Panel(o, theme::kPrimaryDark, 60);
  Label(Fill(Node("Text", o), {30, 30, 6, 6}), Key("race.waiting"), theme::kBodySize, theme::kOnPrimary,
        host::TextAnchor::MiddleCenter, true);
  o->SetActive(false);
  return o;
}

// The players of a race or a bot game, along the bottom over the keys' hint (hidden in a game
// alone): five fit the narrowest phones.
constexpr float kPlayersTop = 1712;
constexpr float kPlayersHeight = 200;
constexpr Vector2 kAvatar{166, 188};
constexpr float kAvatarPicture = 88;
constexpr float kTrailPoint = 12;

// One player: a picture on a disc with the mark of the question now played at its corner, the
// name (two lines at most) and the trail of points; the local player's stands on a tint.
host::Prefab AvatarTemplate() {
  return {"Avatar", [](GameObject& root) {
            root.Transform().sizeDelta = kAvatar;
            auto* avatar = root.AddComponent<vornix::PlayerAvatar>();
            GameObject* highlight = Fill(Node("Highlight", &root));
            avatar->playerHighlight = Panel(highlight, host::Color{theme::kPrimary.r, theme::kPrimary.g, theme::kPrimary.b, 0.16f}, 24);
            highlight->SetActive(false);

            GameObject* disc = At(Node("Disc", &root), {0.5f, 1}, {0, -(6 + kAvatarPicture / 2)}, {kAvatarPicture, kAvatarPicture});
            auto* back = disc->AddComponent<host::Image>();
            back->sprite = art::Disc(static_cast<int>(kAvatarPicture));
            back->color = theme::kCard;
            avatar->avatar = Picture(Fill(Node("Picture", disc), {10, 10, 10, 10}));
            avatar->avatar->sprite = art::Person(static_cast<int>(kAvatarPicture - 20));

            GameObject* mark = At(Node("Mark", disc), {1, 1}, {-4, -4}, {44, 44});
            avatar->stateIcon = Picture(mark);
            avatar->positiveIcon = art::Mark(44, true);
            avatar->negativeIcon = art::Mark(44, false);
            mark->SetActive(false);

            avatar->username = RichLabel(TopBand(Node("Name", &root), 100, 60, 4), "", 20, theme::kInk,
                                         host::TextAnchor::MiddleCenter, true);
            // A right answer is a green disc, a wrong one a red ring: told apart by shape too.
            GameObject* trail = TopBand(Node("Trail", &root), 166, kTrailPoint, 4);
            Row(trail, 3, host::TextAnchor::MiddleCenter);
            avatar->trail = trail;
            avatar->trailPointTemplate = {"Point", [](GameObject& point) {
                                                   point.Transform().sizeDelta = {kTrailPoint, kTrailPoint};
                                                   point.AddComponent<host::Image>()->raycastTarget = false;
                                                 }};
            avatar->pointRightSprite = art::Disc(static_cast<int>(kTrailPoint));
            avatar->pointRightColor = theme::kSuccess;
            avatar->pointWrongSprite = art::Ring(static_cast<int>(kTrailPoint));
            avatar->pointWrongColor = theme::kDanger;
          }};
}

vornix::PlayersRow* BuildPlayersRow(GameObject* root, vornix::game::GameSession* session) {
  // The row is the avatars' own container: its panel is a plain image, no children of its own.
  GameObject* o = TopBand(Node("Players", root), kPlayersTop, kPlayersHeight, 12);
  Panel(o, theme::kCard, 28);
  Row(o, 6, host::TextAnchor::MiddleCenter);
  o->SetActive(false);
  // On the screen itself: the row's own object stays hidden between such games.
  auto* manager = root->AddComponent<vornix::PlayersRow>();
  manager->panel = o;
  manager->session = session;
  manager->avatarTemplate = AvatarTemplate();
  return manager;
}

}  // namespace

GameScreenParts BuildGameScreen() {
  GameObject* root = ScreenRoot(names::kGame, theme::kBackground);
  // The rules first: each frame the game's clock ticks before its screen shows the time.
  auto* session = root->AddComponent<vornix::game::GameSession>();
  auto* screen = root->AddComponent<vornix::screens::GameScreen>();
  screen->session = session;
  screen->scaleAspectRatioWidth = true;
  auto* input = root->AddComponent<vornix::screens::AnswerInput>();
  host::Ref<EffectsPlayer> effects(root->AddComponent<EffectsPlayer>());
  screen->playSound = [effects](const std::shared_ptr<host::AudioClip>& clip) {
    if (auto* e = effects.get()) e->PlayClip(clip);
  };
  screen->rightSound = ShippedSound("correct");
  screen->wrongSound = ShippedSound("incorrect");
  GameScreenParts s;
  s.session = session;
  s.screen = screen;

  GameObject* bar = TopBand(Node("Header", root), 0, theme::kHeaderHeight);
  Panel(bar, theme::kPrimary);
  Row(bar, 20, host::TextAnchor::MiddleCenter)->padding = {150, 30, 40, 0};
  auto* header = root->AddComponent<vornix::screens::GameScreenHeader>();
  header->session = session;
  header->hearts = Figure(bar, "Hearts", "♥", host::Color::FromBytes(255, 120, 120));
  header->questionCount = Label(Cell("Count", bar, {200, 120}), "0", theme::kHeadingSize, theme::kOnPrimary,
                                host::TextAnchor::MiddleCenter, true);
  header->coins = Figure(bar, "Coins", "●", theme::kGold);
  s.back = MakeButton(bar, "Back", "‹", ButtonStyle::Icon);
  s.back->Owner()->AddComponent<host::LayoutElement>()->ignoreLayout = true;
  At(s.back->Owner(), {0, 0.5f}, {90, -10}, {120, 120});

  screen->timer = Timer(root);
  // In variant order; each frame covers the screen and draws over the timer's band only where
  // it has something to show.
  input->picturesFrame = PicturesFrame(root, *input);
  input->lettersFrame = LettersFrame(root, *input);
  input->textsFrame = TextsFrame(root, *input);
  screen->explanationCard = ExplanationCard(root, s);
  s.waiting = WaitingPill(root);
  s.players = BuildPlayersRow(root, session);

  s.gameOver = BuildGameOverFrame(root, s);
  s.reviewFrame = BuildReviewFrame(root);
  s.feedback = BuildFeedbackFrame(root).get();
  s.feedbackForm = s.feedback->GetComponent<FeedbackForm>();
  root->AddComponent<ReviewRecorder>()->session = session;
  // The back key closes the letter, then the review, before it asks whether to leave the game.
  auto* closeOnBack = root->AddComponent<CloseFramesOnBack>();
  closeOnBack->frames = {s.feedback, s.reviewFrame};
  s.backTwice = root->AddComponent<GameBackPressedTwice>();
  s.saveScript = root->AddComponent<SaveUserDataScript>();
  auto* keys = root->AddComponent<vornix::screens::GameKeyboard>();
  keys->screen = screen;
  keys->gameOver = s.gameOver;
  keys->covers = {s.feedback->Owner(), s.reviewFrame->Owner()};
  return s;
}

}  // namespace brainory::screens
