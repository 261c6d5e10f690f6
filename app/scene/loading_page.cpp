// SPDX-License-Identifier: MIT
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/ui/progress_bar.h"
#include "core/ui/rotating_image.h"

namespace brainory::screens {

using namespace ui;

// Builds the page and hands its changing pieces (bar, step text, spinner, error text) to one
// LoadingPage component, which is returned with the screen.
LoadingScreenParts BuildLoadingPage() {
  GameObject* root = ScreenRoot(names::kLoadingPage, theme::kPrimary);
  auto* screen = root->AddComponent<vornix::Screen>();
  screen->scaleAspectRatioWidth = true;

  Label(TopBand(Node("Title", root), 560, 170, theme::kSideMargin), "Brainory", 130, theme::kOnPrimary,
        host::TextAnchor::MiddleCenter, true);
  Label(TopBand(Node("Subtitle", root), 740, 80, theme::kSideMargin), Key("loading.subtitle"), theme::kBodySize,
        host::Color{1, 1, 1, 0.85f});

  GameObject* spinner = At(Node("Spinner", root), {0.5f, 0.5f}, {0, -40}, {150, 150});
  auto* arc = spinner->AddComponent<host::Image>();
  arc->sprite = art::Arc(150);
  arc->color = host::Color{1, 1, 1, 0.9f};
  spinner->AddComponent<vornix::RotatingImage>()->speed = 6;

  // The bar: a faint track and a white fill that grows from the left.
  GameObject* bar = BottomBand(Node("Progress", root), 640, 44, 140);
  // Panel has to come before the GetComponent below, which picks up the image that Panel puts on
  // the bar as the bar's background.
  Panel(bar, host::Color{1, 1, 1, 0.25f}, 22);
  auto* progress = bar->AddComponent<vornix::ProgressBar>();
  progress->progress_bg = bar->GetComponent<host::Image>();
  // With no insets the fill covers the whole track, so the filled share of the image is the share
  // of the track.
  GameObject* fill = Fill(Node("Fill", bar));
  auto* fg = fill->AddComponent<host::Image>();
  fg->color = theme::kOnPrimary;
  // The fill starts at 0, in step with the "0%" text below.
  fg->SetFill(host::Image::FillMethod::Horizontal, 0, host::Image::Left);
  progress->progress_fg = fg;
  // The text starts 60 above the bar's lower edge, and the track is 44 high, so it stands 16 clear
  // of the track.
  progress->progress_text = Label(BottomBand(Node("Percent", bar), 60, 60), "0%", theme::kSmallSize, theme::kOnPrimary);

  auto* page = root->AddComponent<LoadingPage>();
  page->progress = progress;
  page->stepText = Label(BottomBand(Node("Step", root), 500, 80, theme::kSideMargin), "", theme::kBodySize,
                         host::Color{1, 1, 1, 0.9f});
  page->busy = spinner;
  // On a height of 1920 this area runs from 880 to 1500 and so overlaps the spinner, the bar and
  // the step text. It starts switched off for that reason.
  GameObject* error = Fill(Node("Error", root), {70, 70, 880, 420});
  auto* errorText = Label(error, "", theme::kBodySize, theme::kOnPrimary, host::TextAnchor::UpperCenter, true);
  errorText->lineSpacing = 1.15f;
  error->SetActive(false);
  page->errorText = errorText;
  return {screen, page};
}

}  // namespace brainory::screens
