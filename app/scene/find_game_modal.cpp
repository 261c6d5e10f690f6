// SPDX-License-Identifier: MIT
#include "app/scene/art.h"
#include "app/scene/builder.h"
#include "app/scene/screens.h"
#include "core/ui/rotating_image.h"

namespace brainory::screens {

using namespace ui;

// Builds the search modal as a hidden child of the given screen: a dimming sheet with its own
// sorted canvas, and on it a card with a turning arc, a message and a cancel button. The message
// starts empty, and both it and the button are handed to the modal component, which is returned
// for others to show and connect.
vornix::screens::FindGameModal* BuildFindGameModal(GameObject* screen) {
  GameObject* o = Stretch(Node("FindGame", screen));
  // Above the page and its buttons, which it dims and keeps from clicks.
  auto* canvas = o->AddComponent<host::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 20;
  Panel(o, theme::kDim);
  auto* modal = o->AddComponent<vornix::screens::FindGameModal>();
  modal->defaultTransitionDirection = vornix::SlideDirection::top;
  modal->defaultTransitionDuration = 100;

  // A spinner over the status text: the search is under way.
  GameObject* panel = TopBand(Node("Panel", o), 600, 640, theme::kSideMargin + 20);
  Card(panel);
  GameObject* spinner = TopBand(Node("Spinner", panel), 70, 150);
  // Only this inner node turns; its pivot is in the middle, so the arc spins in place within the
  // band.
  GameObject* arc = At(Node("Arc", spinner), {0.5f, 0.5f}, {0, 0}, {150, 150});
  auto* image = arc->AddComponent<host::Image>();
  image->sprite = art::Arc(150);
  image->color = theme::kPrimary;
  arc->AddComponent<vornix::RotatingImage>()->speed = 6;
  modal->messageText = Label(TopBand(Node("Text", panel), 250, 140, 50), "", theme::kHeadingSize, theme::kInk,
                             host::TextAnchor::MiddleCenter, true);
  host::Button* cancel = MakeButton(panel, "Cancel", Key("race.cancel"), ButtonStyle::Quiet);
  // Placing the button after it is made replaces the default size from MakeButton.
  TopBand(cancel->Owner(), 440, theme::kButtonHeight - 20, 160);
  modal->cancelBtn = cancel;
  // Switched off last, so the screen opens without the modal.
  o->SetActive(false);
  return modal;
}

}  // namespace brainory::screens
