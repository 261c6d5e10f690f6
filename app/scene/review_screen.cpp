// SPDX-License-Identifier: MIT
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"

namespace brainory::screens {

using namespace ui;

namespace {

// From the top down: the header, three rows of chips, the card, and below the band where toasts
// show, the turning buttons.
constexpr float kChipsTop = theme::kHeaderHeight + 30;
// The chip size and spacing feed both the grid and the heights below, so a change here moves the
// card's top as well.
constexpr Vector2 kChip{140, 88};
constexpr Vector2 kChipSpacing{16, 14};
constexpr int kChipsPerRow = 5;
// Three rows of 88 and two gaps of 14 give 292. At five chips a row that is room for 15; a
// sixteenth would start a fourth row that runs into the card.
constexpr float kChipsHeight = 3 * kChip.y + 2 * kChipSpacing.y;
constexpr float kCardTop = kChipsTop + kChipsHeight + 28;
// Positions here count down from the top of a 1920 high layout, while the toast band is measured
// from the bottom, hence the subtraction. The card ends 16 above the band and the turning buttons
// start 20 below it.
constexpr float kCardBottom = 1920 - theme::kToastBottom - theme::kToastHeight - 16;
constexpr float kPagerTop = 1920 - theme::kToastBottom + 20;
constexpr float kSide = 40;  // inside the card
constexpr float kQuestionPicture = 200;
constexpr int kLabelSize = 30;
constexpr int kValueSize = 34;

const host::Color kRightFace = host::Color::FromBytes(219, 244, 227);
const host::Color kWrongFace = host::Color::FromBytes(253, 222, 220);
const host::Color kMissedFace = host::Color::FromBytes(232, 235, 242);
// Darker than the ticks' green, for text on white.
const host::Color kRightInk = host::Color::FromBytes(28, 128, 66);

// Right or wrong by shape: a tick or a cross.
vornix::screens::AnswerMark* MarkOn(GameObject* o, int size) {
  // The image starts with the tick, and the mark component holds both sprites to switch between.
  // The image takes no touches of its own, so it does not get in the way of a chip's button.
  auto* image = o->AddComponent<host::Image>();
  image->raycastTarget = false;
  auto* mark = o->AddComponent<vornix::screens::AnswerMark>();
  mark->tick = art::Mark(size, true);
  mark->cross = art::Mark(size, false);
  image->sprite = mark->tick;
  return mark;
}

host::Image* Picture(GameObject* o) {
  auto* image = o->AddComponent<host::Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

host::Prefab ChipTemplate() {
  // Describes one chip as a function that fills a given root. The ReviewChip component collects
  // the face, button, outline, number and mark, so the frame can update a chip without searching
  // for its children.
  return {"Chip", [](GameObject& root) {
            root.Transform().sizeDelta = kChip;
            auto* chip = root.AddComponent<ReviewChip>();
            chip->face = Panel(&root, kMissedFace, 24);
            chip->button = root.AddComponent<host::Button>();
            chip->button->targetGraphic = chip->face;
            // Negative insets push the outline 6 units past each edge, to 152 by 100 around a chip
            // of 140 by 88. Gaps of 16 and 14 between chips leave room for it.
            GameObject* current = Fill(Node("Current", &root), {-6, -6, -6, -6});
            auto* outline = current->AddComponent<host::Image>();
            outline->sprite = art::Outline(28, 6);
            outline->type = host::Image::Type::Sliced;
            outline->color = theme::kPrimary;
            outline->raycastTarget = false;
            current->SetActive(false);
            chip->current = current;
            // The right inset of 50 keeps the number off the mark, which is 40 wide and centred 30
            // from the right edge, so it covers 10 to 50.
            chip->number = Label(Fill(Node("Number", &root), {14, 50, 6, 6}), "", 40, theme::kInk,
                                 host::TextAnchor::MiddleCenter, true);
            chip->mark = MarkOn(At(Node("Mark", &root), {1, 0.5f}, {-30, 0}, {40, 40}), 40);
          }};
}

// "Ваш ответ" or "Правильный ответ" over the answer's text, or its picture.
ReviewAnswerView AnswerBlock(GameObject* card, const char* name, const char* caption, float top) {
  // The block is 134 high: the label takes the first 40 and the value starts at 44, which leaves
  // 90. The picture, 90 square and centred 45 from the lower left corner, lies in that same space,
  // so text and picture are alternatives.
  GameObject* o = TopBand(Node(name, card), top, 134, kSide);
  Label(TopBand(Node("Label", o), 0, 40), Key(caption), kLabelSize, theme::kMuted, host::TextAnchor::MiddleLeft);
  ReviewAnswerView view;
  view.text = Label(Fill(Node("Value", o), {0, 0, 44, 0}), "", kValueSize, theme::kInk, host::TextAnchor::MiddleLeft, true);
  view.picture = Picture(At(Node("Picture", o), {0, 0}, {45, 45}, {90, 90}));
  return view;
}

}  // namespace

// Builds the whole review under the game screen's root, switched off, and stores in
// GameReviewFrame each piece that changes with the picked question. Colours and the chip template
// go in too, so the look is decided here and the frame just applies it.
GameReviewFrame* BuildReviewFrame(GameObject* gameRoot) {
  GameObject* root = Stretch(Node("Review", gameRoot));
  // Over the game-over frame, below the letter about a question.
  auto* canvas = root->AddComponent<host::Canvas>();
  // The order 40 has to stay between the orders of those two frames.
  canvas->overrideSorting = true;
  canvas->sortingOrder = 40;
  Panel(root, theme::kBackground);
  auto* review = root->AddComponent<GameReviewFrame>();
  review->defaultTransitionDirection = vornix::SlideDirection::right;
  review->rightColor = kRightFace;
  review->wrongColor = kWrongFace;
  review->missedColor = kMissedFace;
  review->rightInk = kRightInk;
  review->wrongInk = theme::kDanger;
  review->missedInk = theme::kMuted;
  // Header fills this pointer in, so the click handler can be added only after that call.
  host::Button* back = nullptr;
  Header(root, Key("review.title"), &back);
  host::Ref<GameReviewFrame> self(review);
  // A tap while the frame is still sliding is ignored, so a double tap does not start the hiding
  // twice.
  back->onClick += [self] {
    if (self && !self->InTransition()) self->FrameHideAni();
  };

  GameObject* chips = TopBand(Node("Chips", root), kChipsTop, kChipsHeight, theme::kSideMargin);
  auto* grid = chips->AddComponent<host::GridLayoutGroup>();
  grid->cellSize = kChip;
  grid->spacing = kChipSpacing;
  grid->constraint = host::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = kChipsPerRow;
  grid->childAlignment = host::TextAnchor::UpperCenter;
  review->chips = chips;
  review->chipTemplate = ChipTemplate();

  GameObject* card = TopBand(Node("Card", root), kCardTop, kCardBottom - kCardTop, theme::kSideMargin);
  Card(card);
  review->card = card;
  // Down the card, counted from its top: head 30 to 94, question 116 to 336, the player's answer
  // 356 to 490, the right answer 506 to 640, explanation 660 to 860. The report button hangs from
  // the bottom edge instead.
  GameObject* head = TopBand(Node("Head", card), 30, 64, kSide);
  // The mark covers the first 64 units of the head, and the heading starts at 84, 20 after it.
  review->mark = MarkOn(At(Node("Mark", head), {0, 0.5f}, {32, 0}, {64, 64}), 64);
  review->heading = Label(Fill(Node("Heading", head), {84, 0, 0, 0}), "", 44, theme::kInk, host::TextAnchor::MiddleLeft, true);

  GameObject* question = TopBand(Node("Question", card), 116, 220, kSide);
  // On a tinted backing, so that a white part of it (a flag's stripe) does not melt into the card.
  GameObject* backing = At(Node("Picture", question), {0, 0.5f}, {kQuestionPicture / 2, 0}, {kQuestionPicture, kQuestionPicture});
  Panel(backing, theme::kBackground, 20)->raycastTarget = false;
  review->questionPicture = Picture(Fill(Node("Image", backing), {12, 12, 12, 12}));
  // The frame gets the backing as well as the image, because hiding the image alone would leave an
  // empty tinted square.
  review->questionPictureBox = backing;
  review->questionText = Label(Fill(Node("Text", question)), "", kValueSize, theme::kInk, host::TextAnchor::MiddleLeft, true);
  // The text is laid out over the full width. With a picture it has to start at 200 + 24 = 224,
  // and the frame gets that inset to apply when there is one.
  review->questionTextInsetWithPicture = kQuestionPicture + 24;

  review->given = AnswerBlock(card, "Yours", "review.yours", 356);
  review->right = AnswerBlock(card, "Right", "review.correct", 506);
  review->explanation = Label(TopBand(Node("Explanation", card), 660, 200, kSide), "", 31, theme::kMuted,
                              host::TextAnchor::UpperLeft);
  review->report = MakeButton(card, "Report", Key("report.button"), ButtonStyle::Quiet);
  BottomBand(review->report->Owner(), 30, 100, 150);
  Caption(review->report.get())->fontSize = theme::kSmallSize;
  // This label hangs on the root and not on the card, so it can show while the card is hidden.
  review->empty = Label(TopBand(Node("Empty", root), kCardTop + 60, 200, theme::kSideMargin + 40), Key("review.empty"),
                        theme::kBodySize, theme::kMuted);

  GameObject* pager = TopBand(Node("Pager", root), kPagerTop, 120, theme::kSideMargin);
  review->prev = MakeButton(pager, "Prev", "‹", ButtonStyle::Quiet);
  // Centred 100 from the edge and 200 wide, the button sits flush with the pager's left side; the
  // next one mirrors it on the right.
  At(review->prev->Owner(), {0, 0.5f}, {100, 0}, {200, 110});
  review->next = MakeButton(pager, "Next", "›", ButtonStyle::Quiet);
  At(review->next->Owner(), {1, 0.5f}, {-100, 0}, {200, 110});
  for (host::Button* b : {review->prev.get(), review->next.get()}) Caption(b)->fontSize = 64;
  review->page = Label(At(Node("Page", pager), {0.5f, 0.5f}, {0, 0}, {300, 100}), "", theme::kBodySize, theme::kInk,
                       host::TextAnchor::MiddleCenter, true);
  // Switched off last, once everything is in place; the frame stays hidden until something shows
  // it.
  root->SetActive(false);
  return review;
}

}  // namespace brainory::screens
