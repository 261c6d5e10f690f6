#include "app/scene/builder.h"
#include "app/scene/screens.h"

namespace brainory::screens {

using namespace ui;

vornix::quiz::QModal_MP_findGame* BuildFindGameModal(GameObject* screen) {
  GameObject* o = Stretch(Node("FindGame", screen));
  // Above the page and its buttons, which it dims and keeps from clicks.
  auto* canvas = o->AddComponent<host::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 20;
  Panel(o, theme::kDim);
  auto* modal = o->AddComponent<vornix::quiz::QModal_MP_findGame>();
  modal->defaultTransitionDirection = vornix::EScreenAni_direction::top;
  modal->defaultTransitionDuration = 100;

  GameObject* panel = TopBand(Node("Panel", o), 700, 480, theme::kSideMargin + 20);
  Card(panel);
  modal->messageText = Label(TopBand(Node("Text", panel), 60, 200, 50), "", theme::kHeadingSize, theme::kInk,
                             host::TextAnchor::MiddleCenter, true);
  host::Button* cancel = MakeButton(panel, "Cancel", Key("race.cancel"), ButtonStyle::Quiet);
  TopBand(cancel->Owner(), 310, theme::kButtonHeight - 20, 160);
  modal->cancelBtn = cancel;
  o->SetActive(false);
  return modal;
}

}  // namespace brainory::screens
