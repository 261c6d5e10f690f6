// SPDX-License-Identifier: MIT
#include "core/ui/screen_navigator.h"

#include "host/scene/time.h"

namespace vornix {

// Keeps screens and modals as scene references and turns push, back and close requests into calls
// on them. The history and active_ are separate state: HistoryAdd and GoBack change both, while
// Pop and HistoryClear leave active_ alone. A modal counts for a screen through its parent, and
// one open on the active screen blocks GoBack. The back key methods remember the frame of the last
// release and press, so a second caller in the same frame gets false.
ScreenNavigator::ScreenNavigator(GameManager* m) : manager(m) {}

void ScreenNavigator::Pop() {
  if (CanGoBack()) history_.pop_back();
}

void ScreenNavigator::GoBack() {
  if (ScreenHaveOpenModal(ActiveScreen()) || history_.size() < 2) return;
  Screen* previous = history_[history_.size() - 2].get();
  Screen* top = history_.back().get();
  if (previous) previous->FrameShow();
  if (top) {
    // Reordered before the slide starts, so the leaving screen moves out in front of the one just
    // shown.
    top->MoveAndReorder(false);
    top->FrameHide(defaultScreenBackAni, 300);
  }
  Pop();
  // At least two entries stood before the pop, so back() is valid: [A, B] becomes [A] and A turns
  // active.
  active_ = history_.back();
}

void ScreenNavigator::HistoryAdd(Screen* screen) {
  if (!screen) return;
  history_.emplace_back(screen);
  active_ = history_.back();
}

void ScreenNavigator::HistoryAdd(Modal* modal) {
  if (modal) modals_.emplace_back(modal);
}

void ScreenNavigator::HistoryRemove(Modal* modal) {
  // The test i-- > 0 compares before it decrements, so the unsigned index ends after 0 and an
  // empty list runs no pass.
  for (auto i = modals_.size(); i-- > 0;)
    if (modals_[i].get() == modal) {
      modals_.erase(modals_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void ScreenNavigator::HistoryClear() { history_.clear(); }

bool ScreenNavigator::ScreenHaveOpenModal(const Screen* screen) const {
  if (!screen) return false;
  for (auto& m : modals_)
    if (auto* modal = m.get(); modal && modal->parent.get() == screen) return true;
  return false;
}

Modal* ScreenNavigator::ActiveModal() const {
  Screen* active = ActiveScreen();
  if (!active) return nullptr;
  for (auto i = modals_.size(); i-- > 0;)
    if (auto* modal = modals_[i].get(); modal && modal->parent.get() == active) return modal;
  return nullptr;
}

void ScreenNavigator::PushScreen(Screen* screen, bool addToHistory) {
  if (!screen) return;
  if (addToHistory) {
    screen->ShowAni();
  } else {
    screen->MoveAndReorder(false);
    screen->FrameShowAni();
  }
}

void ScreenNavigator::PushScreen(std::string_view screenName, bool addToHistory) {
  auto* m = manager.get();
  if (!m) return;
  if (Screen* screen = m->GetScreen(screenName)) PushScreen(screen, addToHistory);
}

void ScreenNavigator::PushModal(Modal* modal, bool addToHistory) {
  if (!modal) return;
  if (addToHistory)
    modal->ShowAni();
  else
    modal->ShowAniWithoutHistory();
}

// An empty list gives index -1, which PopModalAt rejects.
void ScreenNavigator::PopModal(bool ani) { PopModalAt(static_cast<int>(modals_.size()) - 1, ani); }

void ScreenNavigator::PopModal(Modal* modal, bool ani) {
  if (!modal) return;
  for (auto i = modals_.size(); i-- > 0;)
    if (modals_[i].get() == modal) {
      PopModalAt(static_cast<int>(i), ani);
      return;
    }
}

void ScreenNavigator::PopModalAt(int index, bool ani) {
  if (index < 0 || index >= static_cast<int>(modals_.size())) return;
  Modal* modal = modals_[static_cast<std::size_t>(index)].get();
  if (!modal) {
    // A destroyed modal cannot hide itself; its entry goes so the list does not block forever.
    modals_.erase(modals_.begin() + index);
    return;
  }
  if (ani)
    modal->HideAni();
  else
    modal->Hide();
}

bool ScreenNavigator::TakeBackKeyUp() {
  auto frame = host::Time::FrameCount();
  if (backUpFrame_ == frame) return false;
  // Recorded before the claim is looked at, so the call that uses up a claim also closes the
  // frame. With a claim set and the release in frame 58, both calls in 58 get false; a release in
  // frame 90 gets true.
  backUpFrame_ = frame;
  if (releaseClaimed_) {
    releaseClaimed_ = false;
    return false;
  }
  return true;
}

void ScreenNavigator::ClaimBackKeyRelease() {
  // Pressed and released in the same frame, the release was taken already: nothing is left to claim.
  if (backUpFrame_ == host::Time::FrameCount()) return;
  releaseClaimed_ = true;
}

bool ScreenNavigator::TakeBackKeyDown() {
  auto frame = host::Time::FrameCount();
  if (backDownFrame_ == frame) return false;
  backDownFrame_ = frame;
  return true;
}

}  // namespace vornix
