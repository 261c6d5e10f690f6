#include "app/scene/builder.h"
#include "app/scene/names.h"
#include "app/scene/screens.h"
#include "core/ui/q_toastr_item.h"
#include "host/scene/animator.h"

namespace brainory::screens {

using namespace ui;

SettingsScreen BuildSettingsScreen() {
  GameObject* root = ScreenRoot(names::kSettings, theme::kBackground);
  auto* screen = root->AddComponent<vornix::QScreen>();
  screen->scaleAspectRatioWidth = true;
  SettingsScreen s{screen, nullptr, nullptr};
  Header(root, "Настройки", &s.back);
  GameObject* options = TopBand(Node("Options", root), theme::kHeaderHeight + 60, 140, theme::kSideMargin);
  Column(options, 30, host::TextAnchor::UpperCenter, true);
  s.fullScreen = MakeButton(options, "FullScreen", "Полный экран", ButtonStyle::Secondary);
  s.fullScreen->Owner()->Transform().sizeDelta = {880, 140};
  Label(TopBand(Node("Later", root), theme::kHeaderHeight + 260, 200, theme::kSideMargin + 20),
        "Музыка, звуки и другие настройки появятся здесь позже.", theme::kBodySize, theme::kMuted);
  return s;
}

host::Prefab ToastTemplate() {
  return {"Toast", [](GameObject& root) {
            // Its own canvas keeps the toast above the screens and the modals.
            auto* canvas = root.AddComponent<host::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 100;
            Stretch(&root);
            root.AddComponent<host::Animator>();
            root.AddComponent<vornix::QToastrItem>();
            GameObject* panel = BottomBand(Node("Panel", &root), theme::kToastBottom, theme::kToastHeight, 90);
            Panel(panel, theme::kToast, 40)->raycastTarget = false;
            Label(Fill(Node("Text", panel), {40, 40, 10, 10}), "", theme::kBodySize, theme::kOnPrimary);
          }};
}

}  // namespace brainory::screens
