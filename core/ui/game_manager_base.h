// SPDX-License-Identifier: MIT
#pragma once
// GameManagerBase: the game manager base. It keeps the scene's screens and the navigator, and at
// initialisation tells every loaded component that the application is ready.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/ui/game_manager.h"
#include "core/ui/screen.h"
#include "host/scene/game_object.h"

namespace vornix {

class ScreenNavigator;

// The screens of the list whose run-time class is exactly T (a subclass does not match).
template <class T>
std::vector<T*> ScreensOfClass(const std::vector<host::Ref<Screen>>& screens) {
  std::vector<T*> out;
  for (auto& ref : screens)
    if (Screen* s = ref.get(); s && typeid(*s) == typeid(T))
      for (T* screen : s->Owner()->GetComponents<T>())  // the engine's typed lookup gives s as a T
        if (screen == s) out.push_back(screen);
  return out;
}

// The first screen of the manager whose run-time class is exactly T.
template <class T>
T* FindScreen(GameManager& manager) {
  auto found = ScreensOfClass<T>(manager.Screens());
  return found.empty() ? nullptr : found.front();
}

class GameManagerBase : public host::Component, public GameManager {
 public:
  GameManagerBase();
  ~GameManagerBase() override;

  std::vector<host::Ref<Screen>>& Screens() override { return screens_; }
  ScreenNavigator* Navigator() override { return navigator_.get(); }
  ScreenNavigator* Navigator() const { return navigator_.get(); }
  // The local player's profile; this base version warns and gives the offline profile.
  std::shared_ptr<host::IUserProfile> GetMyUserProfile() override;

  virtual std::string BackendUrl() const { return {}; }
  // 1..99,998, drawn by Initialize; -1 before.
  int randomInstanceNumber() const override { return randomInstanceNumber_; }
  ToastManager* Toasts() const override;
  host::Component* ManagerComponent() override { return this; }
  bool isInitialized = false;
  // The device's unique identifier, set by the game layer from the platform.
  std::string deviceUniqueIdentifier;

  // Registers this component as the GameManager unless a live one is registered already.
  void RegisterAsGameManager();

  // Creates the navigator, collects the screens on active objects, calls ManagerLoaded on every
  // component of active objects that implements it, then draws randomInstanceNumber. An
  // exception from a ManagerLoaded ends the broadcast and reaches the caller.
  void Initialize();

  void GoBack() override;
  // GoBack on the registered game manager, when there is one.
  static void GoBackOnRegistered();
  void NavigatorHistoryClear();

  // The first screen whose object has exactly this name.
  Screen* GetScreen(std::string_view name) const override;
  // The first screen whose run-time class is exactly T (a subclass does not match).
  template <class T>
  T* GetScreen() const {
    return FindScreen<T>(const_cast<GameManagerBase&>(*this));
  }
  template <class T>
  std::vector<T*> GetAllScreens() const {
    return ScreensOfClass<T>(screens_);
  }
  // The object of the navigator's active screen.
  host::GameObject* GetCurrentScreen() const override;

  // Leaves the app: this base version ends the run; the game layer moves the app to the
  // background on Android instead.
  void ExitApp() override;

 protected:
  // "user-{n}" with the device id followed by n; offline, not a friend, the default picture.
  std::shared_ptr<host::IUserProfile> OfflineUserProfile() const;

 private:
  std::vector<host::Ref<Screen>> screens_;
  std::unique_ptr<ScreenNavigator> navigator_;
  int randomInstanceNumber_ = -1;
};

}  // namespace vornix
