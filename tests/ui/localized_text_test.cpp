// Texts that follow their key: shown at once, changed with the interface language, also on an
// object that was never active when the language changed.
#include "core/ui/localized_text.h"

#include <gtest/gtest.h>

#include "core/content/save_load.h"
#include "core/services/language_service.h"
#include "core/services/settings.h"
#include "host/headless/headless_host.h"
#include "tests/support/temp_folder.h"

// Attaches one key to a text on an active object and to another on an inactive one, then switches
// the language. The active text has to change at once, the hidden one by the first frame after its
// object is activated. Settings and LanguageService are shared by the whole process, so both are
// reset before and after.
TEST(LocalizedText, FollowsTheInterfaceLanguage) {
  fixtures::TempFolder dir;
  fixtures::WriteText(dir / "shipped" / "I18n" / "ru", "play=Играть\n");
  fixtures::WriteText(dir / "shipped" / "I18n" / "en", "play=Play\n");
  vornix::SaveLoad::Configure({dir / "shipped", dir / "data", false, {}, ""});
  vornix::Settings::Current() = {};
  vornix::LanguageService::Forget();

  host::headless::HeadlessHost host;
  auto* shown = host::GameObject::Create("Shown")->AddComponent<host::Text>();
  host::GameObject* hiddenObject = host::GameObject::Create("Hidden");
  hiddenObject->SetActive(false);
  auto* hidden = hiddenObject->AddComponent<host::Text>();
  vornix::LocalizedText::Attach(shown, "play");
  vornix::LocalizedText::Attach(hidden, "play");
  EXPECT_EQ(shown->text, "Играть");
  EXPECT_EQ(hidden->text, "Играть");
  host.Frame();

  vornix::LanguageService::SetInterfaceLanguage("en");
  EXPECT_EQ(shown->text, "Play");
  hiddenObject->SetActive(true);
  host.Frame();
  EXPECT_EQ(hidden->text, "Play");

  vornix::LanguageService::SetInterfaceLanguage("ru");
  // No frame runs after this switch: a text whose object has once been active must follow the
  // language directly.
  EXPECT_EQ(hidden->text, "Играть");

  vornix::Settings::Current() = {};
  vornix::LanguageService::Forget();
}
