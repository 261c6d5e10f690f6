// SPDX-License-Identifier: MIT
// Texts that follow their key: shown at once, changed with the interface language, also on an
// object that was never active when the language changed.
#include "core/ui/localized_text.h"

#include <gtest/gtest.h>

#include <map>

#include "core/services/language.h"
#include "host/headless/headless_host.h"

namespace {

void Show(const std::string& code) {
  static const std::map<std::string, std::string> files = {{"I18n/ru", "play=Играть\n"}, {"I18n/en", "play=Play\n"}};
  auto read = [](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  vornix::Texts::Use(std::make_shared<const vornix::Language>(vornix::Language::Load(code, read)));
}

}  // namespace

TEST(LocalizedText, FollowsTheInterfaceLanguage) {
  Show("ru");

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

  Show("en");
  EXPECT_EQ(shown->text, "Play");
  hiddenObject->SetActive(true);
  host.Frame();
  EXPECT_EQ(hidden->text, "Play");

  Show("ru");
  EXPECT_EQ(hidden->text, "Играть");

  vornix::Texts::Reset();
}
