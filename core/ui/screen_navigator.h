// SPDX-License-Identifier: MIT
#pragma once
// The navigator: the history of screens (the last one on top), the one active screen, and the
// list of open modals, each bound to the screen it was opened on. One per application, owned by
// the game manager. It holds references only: screens and modals belong to the scene.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ui/game_manager_base.h"
#include "core/ui/modal.h"
#include "core/ui/screen.h"
#include "core/ui/slide_direction.h"

namespace vornix {

class ScreenNavigator {
 public:
  explicit ScreenNavigator(GameManager* manager);

  SlideDirection defaultScreenPushAni = SlideDirection::right;
  SlideDirection defaultScreenBackAni = SlideDirection::right;

  // Oldest first.
  const std::vector<host::Ref<Screen>>& NavigatorHistory() const { return history_; }
  // In the order they were shown.
  const std::vector<host::Ref<Modal>>& ModalList() const { return modals_; }
  Screen* ActiveScreen() const { return active_.get(); }
  GameManager* Manager() const { return manager.get(); }

  bool CanGoBack() const { return history_.size() > 1; }
  // Drops the top entry; the active screen stays as it was.
  void Pop();
  // Uncovers the previous screen: it appears in place while the top one slides out to the
  // back side. Does nothing while the active screen has an open modal or with one screen.
  void GoBack();

  // Appends the screen and makes it the active one; a screen may stand more than once.
  void HistoryAdd(Screen* screen);
  void HistoryAdd(Modal* modal);
  // Removes the modal's last occurrence.
  void HistoryRemove(Modal* modal);
  // Empties the history; the modal list and the active screen stay.
  void HistoryClear();

  bool ScreenHaveOpenModal(const Screen* screen) const;
  // The last open modal of the active screen.
  Modal* ActiveModal() const;

  // With history: the screen's own ShowAni. Without: in front with the frame's own slide.
  void PushScreen(Screen* screen, bool addToHistory);
  template <class T>
  void PushScreen(bool addToHistory) {
    if (auto* m = manager.get())
      if (T* screen = FindScreen<T>(*m)) PushScreen(screen, addToHistory);
  }
  // The first screen whose object has exactly this name.
  void PushScreen(std::string_view screenName, bool addToHistory);
  void PushModal(Modal* modal, bool addToHistory);
  // Closes the last modal of the list (of any screen).
  void PopModal(bool ani);
  void PopModal(Modal* modal, bool ani);

  // A back key press acts once. A screen that became active while the frame ran must not act on
  // the same key again in that frame, so whoever acts on the key takes it first; a second taker
  // in the same frame is refused. Releases (screens) and presses (back-twice) are taken apart.
  bool TakeBackKeyUp();
  bool TakeBackKeyDown();
  // A press taken by a back-twice component owns its release too: no screen acts on it (else
  // the screen shown by the press would go back again when the key comes up).
  void ClaimBackKeyRelease();

 private:
  void PopModalAt(int index, bool ani);

  std::vector<host::Ref<Screen>> history_;
  std::vector<host::Ref<Modal>> modals_;
  host::Ref<Screen> active_;
  GameManagerRef manager;
  std::int64_t backUpFrame_ = -1;
  std::int64_t backDownFrame_ = -1;
  bool releaseClaimed_ = false;
};

}  // namespace vornix
