// SPDX-License-Identifier: MIT
#include "app/social/social_buttons.h"

#include "app/social/screenshot.h"
#include "app/social/share_sheet.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "core/ui/toast_manager.h"
#include "host/base/log.h"
#include "host/scene/input.h"
#include "host/scene/scene.h"
#include "platform/play_games/play_games_platform.h"

namespace brainory {

namespace gp = platform::play_games;

// Connects the social buttons to Play Games, the store page and the share sheet. The Play Games
// screens open only for a signed-in player; otherwise the press is just logged. Store links come
// from the manager, and an empty one means there is none. Sharing ends in Share, which turns an
// exception from the share sheet into a log line and a toast; a shared result first goes through a
// screen capture that calls back later.
bool SocialButtons::SignedIn() { return gp::PlayGamesPlatform::Instance().localUser().authenticated(); }

void SocialButtons::ShowAchievements() {
  if (SignedIn())
    gp::PlayGamesPlatform::Instance().ShowAchievementsUI();
  else
    host::Log::Info("Cannot show Achievements, not logged in");
}

void SocialButtons::ShowLeaderboards() {
  if (SignedIn())
    gp::PlayGamesPlatform::Instance().ShowLeaderboardUI();
  else
    host::Log::Info("Cannot show leaderboard: not authenticated");
}

std::string SocialButtons::ShareLink() const {
  auto* m = manager.get();
  if (!m) return {};
  std::string web = m->GetStoreUrlWeb();
  // At most one of the two is filled: the manager gives the web link only on Android and the
  // desktop page only elsewhere.
  return web.empty() ? m->GetStoreUrlDesktop() : web;
}

bool SocialButtons::HasStoreLink() const {
  auto* m = manager.get();
  return m && (!m->GetStoreUrlApp().empty() || !ShareLink().empty());
}

void SocialButtons::OpenStorePage() {
  auto* m = manager.get();
  std::string url = m ? m->GetStoreUrlApp() : std::string();
  if (url.empty() && m) url = m->GetStoreUrlDesktop();
  // An empty link stops the test before OpenURL, so a missing page and one that would not open end
  // in the same toast.
  if (url.empty() || !host::Application::OpenURL(url)) {
    host::Log::Info("SocialButtons > no store page to open" + (url.empty() ? std::string() : " (" + url + ")"));
    if (auto* toasts = m ? m->Toasts() : nullptr) toasts->Show(vornix::Tr("store.no_page"), 2);
  }
}

void SocialButtons::Share(const std::string& subject, const std::string& text, std::shared_ptr<host::Sprite> picture) {
  try {
    ShareSheet::Share(subject, text, std::move(picture));
  } catch (const std::exception& e) {
    // No application takes the intent, for one: the player hears it did not work.
    host::Log::Error(std::string("SocialButtons > sharing failed: ") + e.what());
    // The manager may be gone or have no toasts; the failure is then only logged.
    if (auto* toasts = manager ? manager->Toasts() : nullptr) toasts->Show(vornix::Tr("share.failed"), 2);
  }
}

void SocialButtons::ShareAppToFriend() { Share(vornix::Tr("share.app.subject"), ShareLink(), nullptr); }

void SocialButtons::ShareResult() {
  host::GameObject* logo = host::Scene::Active() ? host::Scene::Active()->Find(kLogo) : nullptr;
  if (!logo) {
    host::Log::Error(std::string("SocialButtons > no \"") + kLogo + "\" on the screen to share");
    return;
  }
  // The picture arrives at the end of the frame, after this call has returned, so the callback
  // looks the component up again and does nothing if it has gone.
  host::Ref<SocialButtons> self(this);
  Screenshot::TakeScreenshotAsSprite(logo, [self](std::shared_ptr<host::Sprite> picture) {
    if (auto* s = self.get()) s->Share(vornix::Tr("share.result.subject"), vornix::Tr("share.result.text", s->ShareLink()), picture);
  });
}

}  // namespace brainory
