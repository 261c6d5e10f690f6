/*
 * Serves the social buttons by passing each press on to Play Games, to the manager's store links
 * or to QShare. The link methods read the manager that ManagerLoaded looks up, and while there is
 * none they yield no link. A result is shared in two stages, as its picture arrives through a
 * callback after the press has been handled.
 */
#include "app/social/f_social_platform.h"

#include "app/social/q_screenshot.h"
#include "app/social/q_share.h"
#include "core/services/dependency_service.h"
#include "core/services/q_language_service.h"
#include "core/ui/q_toastr_manager.h"
#include "host/base/log.h"
#include "host/scene/input.h"
#include "host/scene/scene.h"
#include "platform/play_games/play_games_platform.h"

namespace brainory {

namespace gp = platform::play_games;

void FSocialPlatform::ManagerLoaded(vornix::IGameManager*) {
  auto registered = vornix::DependencyService::GetInstance<vornix::IGameManager>();
  // The cast gives null both when nothing is registered and when the registered manager is of
  // another type.
  manager = dynamic_cast<Manager*>(registered.get());
  if (!manager) host::Log::Error("FSocialPlatform > DependencyService > IGameManager is not the application Manager");
}

bool FSocialPlatform::SignedIn() { return gp::PlayGamesPlatform::Instance().localUser().authenticated(); }

void FSocialPlatform::Show__Achievements() {
  if (SignedIn())
    gp::PlayGamesPlatform::Instance().ShowAchievementsUI();
  else
    host::Log::Info("Cannot show Achievements, not logged in");
}

void FSocialPlatform::Show__Leaderboards() {
  if (SignedIn())
    gp::PlayGamesPlatform::Instance().ShowLeaderboardUI();
  else
    host::Log::Info("Cannot show leaderboard: not authenticated");
}

std::string FSocialPlatform::ShareLink() const {
  auto* m = manager.get();
  if (!m) return {};
  std::string web = m->GetStoreUrlWeb();
  // Off Android the web link is empty, so the desktop page is taken; on Android the desktop page
  // is the empty one.
  return web.empty() ? m->GetStoreUrlDesktop() : web;
}

bool FSocialPlatform::HasStoreLink() const {
  auto* m = manager.get();
  return m && (!m->GetStoreUrlApp().empty() || !ShareLink().empty());
}

void FSocialPlatform::OpenStorePage() {
  auto* m = manager.get();
  std::string url = m ? m->GetStoreUrlApp() : std::string();
  // On Android this fallback is empty too, so a refused package id ends in the toast below.
  if (url.empty() && m) url = m->GetStoreUrlDesktop();
  if (url.empty() || !host::Application::OpenURL(url)) {
    host::Log::Info("FSocialPlatform > no store page to open" + (url.empty() ? std::string() : " (" + url + ")"));
    if (auto* toasts = m ? m->Toastr() : nullptr) toasts->Show(vornix::Tr("store.no_page"), 2);
  }
}

void FSocialPlatform::Share(const std::string& subject, const std::string& text, std::shared_ptr<host::Sprite> picture) {
  try {
    QShare::Share(subject, text, std::move(picture));
  } catch (const std::exception& e) {
    // No application takes the intent, for one: the player hears it did not work.
    host::Log::Error(std::string("FSocialPlatform > sharing failed: ") + e.what());
    if (auto* toasts = manager ? manager->Toastr() : nullptr) toasts->Show(vornix::Tr("share.failed"), 2);
  }
}

void FSocialPlatform::ShareAppToFriend() { Share(vornix::Tr("share.app.subject"), ShareLink(), nullptr); }

void FSocialPlatform::ShareResult() {
  host::GameObject* logo = host::Scene::Active() ? host::Scene::Active()->Find(kLogo) : nullptr;
  if (!logo) {
    host::Log::Error(std::string("FSocialPlatform > no \"") + kLogo + "\" on the screen to share");
    return;
  }
  // The picture arrives at the end of a frame, so the callback holds a Ref and tests it again
  // instead of keeping a bare this.
  host::Ref<FSocialPlatform> self(this);
  QScreenshot::TakeScreenshotAsSprite(logo, [self](std::shared_ptr<host::Sprite> picture) {
    if (auto* s = self.get()) s->Share(vornix::Tr("share.result.subject"), vornix::Tr("share.result.text", s->ShareLink()), picture);
  });
}

}  // namespace brainory
