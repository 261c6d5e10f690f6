// SPDX-License-Identifier: MIT
#pragma once
// The social buttons: Play Games' achievements and leaderboards, the store page, sharing the
// game's link and sharing a picture of a result. It sits on the application manager's object.
#include <string>

#include "app/startup/manager.h"
#include "core/ui/game_manager.h"
#include "host/scene/game_object.h"

namespace brainory {

class SocialButtons : public host::Component {
 public:
  // The scene object whose region a shared result shows.
  static constexpr const char* kLogo = "Logo";

  // The application manager; set by the scene.
  host::Ref<Manager> manager;

  void ShowAchievements();
  void ShowLeaderboards();
  // The store app's link on Android; the configured web page elsewhere.
  void OpenStorePage();
  void ShareAppToFriend();
  void ShareResult();

  // Whether there is a link to the game to share or open.
  bool HasStoreLink() const;

 private:
  // The link shared with the game: the store's web page, or the desktop's configured page.
  std::string ShareLink() const;
  void Share(const std::string& subject, const std::string& text, std::shared_ptr<host::Sprite> picture);
  static bool SignedIn();
};

}  // namespace brainory
