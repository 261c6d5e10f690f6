#include "core/ui/screen_navigator.h"

#include "host/scene/time.h"

namespace vornix {

ScreenNavigator::ScreenNavigator(GameManager* m) : manager(m) {}

void ScreenNavigator::Pop() {
  if (CanGoBack()) m_navigatorHistory.pop_back();
}

void ScreenNavigator::GoBack() {
  if (ScreenHaveOpenModal(ActiveScreen()) || m_navigatorHistory.size() < 2) return;
  Screen* previous = m_navigatorHistory[m_navigatorHistory.size() - 2].get();
  Screen* top = m_navigatorHistory.back().get();
  if (previous) previous->FrameShow();
  if (top) {
    top->_moveAndReorder(false);
    top->FrameHide(defaultScreenBackAni, 300);
  }
  Pop();
  m_active = m_navigatorHistory.back();
}

void ScreenNavigator::HistoryAdd(Screen* screen) {
  if (!screen) return;
  m_navigatorHistory.emplace_back(screen);
  m_active = m_navigatorHistory.back();
}

void ScreenNavigator::HistoryAdd(Modal* modal) {
  if (modal) m_modalList.emplace_back(modal);
}

void ScreenNavigator::HistoryRemove(Modal* modal) {
  for (auto i = m_modalList.size(); i-- > 0;)
    if (m_modalList[i].get() == modal) {
      m_modalList.erase(m_modalList.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void ScreenNavigator::HistoryClear() { m_navigatorHistory.clear(); }

bool ScreenNavigator::ScreenHaveOpenModal(const Screen* screen) const {
  if (!screen) return false;
  for (auto& m : m_modalList)
    if (auto* modal = m.get(); modal && modal->parent.get() == screen) return true;
  return false;
}

Modal* ScreenNavigator::ActiveModal() const {
  Screen* active = ActiveScreen();
  if (!active) return nullptr;
  for (auto i = m_modalList.size(); i-- > 0;)
    if (auto* modal = m_modalList[i].get(); modal && modal->parent.get() == active) return modal;
  return nullptr;
}

void ScreenNavigator::PushScreen(Screen* screen, bool addToHistory) {
  if (!screen) return;
  if (addToHistory) {
    screen->ShowAni();
  } else {
    screen->_moveAndReorder(false);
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

void ScreenNavigator::PopModal(bool ani) { PopModalAt(static_cast<int>(m_modalList.size()) - 1, ani); }

void ScreenNavigator::PopModal(Modal* modal, bool ani) {
  if (!modal) return;
  for (auto i = m_modalList.size(); i-- > 0;)
    if (m_modalList[i].get() == modal) {
      PopModalAt(static_cast<int>(i), ani);
      return;
    }
}

void ScreenNavigator::PopModalAt(int index, bool ani) {
  if (index < 0 || index >= static_cast<int>(m_modalList.size())) return;
  Modal* modal = m_modalList[static_cast<std::size_t>(index)].get();
  if (!modal) {
    // A destroyed modal cannot hide itself; its entry goes so the list does not block forever.
    m_modalList.erase(m_modalList.begin() + index);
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
