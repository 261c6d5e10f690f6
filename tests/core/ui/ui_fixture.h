// SPDX-License-Identifier: MIT
#pragma once
// A small UI scene on the headless host: a camera, a game manager with a toast manager, three
// screens and two modals, each on its own root canvas.
#include <gtest/gtest.h>

#include <string>

#include "core/services/dependency_service.h"
#include "core/ui/game_manager_base.h"
#include "core/ui/modal.h"
#include "core/ui/screen.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast.h"
#include "core/ui/toast_manager.h"
#include "host/base/log.h"
#include "host/headless/headless_host.h"
#include "host/scene/animator.h"
#include "host/scene/camera.h"
#include "host/scene/scene.h"

namespace ui_test {

// Supplies the scene the UI tests run on: free functions build a screen, a modal or a toast
// template, and the fixture assembles them and adds short readers for history, layers and
// positions. SetUp only builds. The manager has no navigator until Start initialises it and shows
// the first screen, so tests of the unready state leave Start out. Derived fixtures can replace
// the manager or the screens through two virtual steps and keep the rest.
template <class T = vornix::Screen>
T* MakeScreen(const std::string& name) {
  host::GameObject* o = host::GameObject::Create(name);
  o->Transform().sizeDelta = {1080, 1920};
  o->AddComponent<host::Canvas>();
  o->AddComponent<host::Image>();
  return o->AddComponent<T>();
}

// The modal component goes on last, when the canvas and image are already on the object.
inline vornix::Modal* MakeModal(const std::string& name) {
  host::GameObject* o = host::GameObject::Create(name);
  o->Transform().sizeDelta = {800, 600};
  o->AddComponent<host::Canvas>();
  o->AddComponent<host::Image>();
  return o->AddComponent<vornix::Modal>();
}

// A name and a recipe: the objects come into being only when the recipe is run on a root. Tests
// depend on its parts, reading the animator's trigger and the text found under "Toast/Label".
inline host::Prefab ToastTemplate() {
  return {"Toast", [](host::GameObject& root) {
            root.Transform().sizeDelta = {600, 120};
            root.AddComponent<host::Image>();
            root.AddComponent<host::Animator>();
            root.AddComponent<vornix::Toast>();
            host::GameObject* label = host::GameObject::Create("Label", &root);
            label->AddComponent<host::Text>();
          }};
}

class UiScene : public ::testing::Test {
 protected:
  host::headless::HeadlessHost host;
  host::LogCapture log;
  // This and the pointers below do not own anything; the objects belong to the scene.
  vornix::GameManagerBase* manager = nullptr;
  vornix::ToastManager* toasts = nullptr;
  vornix::Screen* a = nullptr;
  vornix::Screen* b = nullptr;
  vornix::Screen* c = nullptr;
  vornix::Modal* m1 = nullptr;
  vornix::Modal* m2 = nullptr;

  void SetUp() override {
    // Registered services outlive a single test, so they are cleared before building as well as in
    // TearDown.
    vornix::DependencyService::Cleanup();
    // Held until SetUp returns, so everything below is created inside the scope, including what an
    // overridden step adds.
    host::Scene::BuildScope scope(host.GetScene());
    host::GameObject::Create("Main Camera")->AddComponent<host::Camera>();
    host::GameObject* m = host::GameObject::Create("Manager");
    manager = AddManager(m);
    toasts = m->AddComponent<vornix::ToastManager>();
    toasts->toastTemplate = ToastTemplate();
    BuildScreens();
  }
  void TearDown() override { vornix::DependencyService::Cleanup(); }

  // An override has to return its manager: SetUp stores the result, and Start and nav() work
  // through it.
  virtual vornix::GameManagerBase* AddManager(host::GameObject* o) {
    auto* gm = o->AddComponent<vornix::GameManagerBase>();
    gm->RegisterAsGameManager();
    return gm;
  }
  // Creation order matters, because screens run their per-frame hooks in the order they were made.
  // An override must still set a, which Start shows.
  virtual void BuildScreens() {
    a = MakeScreen("Screen_A");
    b = MakeScreen("Screen_B");
    c = MakeScreen("Screen_C");
    m1 = MakeModal("Modal_1");
    m2 = MakeModal("Modal_2");
  }

  // What start-up does: initialise, hide every screen and modal, show the first screen.
  void Start() {
    host.Frame();
    manager->Initialize();
    // Modals are frames too, so one search covers both kinds.
    for (vornix::Frame* f : host.GetScene().FindObjectsOfType<vornix::Frame>()) f->FrameHide();
    a->GoTo();
    // After these two calls the history holds the first screen once.
    a->Show();
    host.Frame();
  }

  // Valid only after Initialize; before that Navigator() is null.
  vornix::ScreenNavigator& nav() { return *manager->Navigator(); }
  static bool ActiveObj(const host::Component* comp) { return comp->Owner()->ActiveInHierarchy(); }
  static int Sorting(const vornix::Frame* f) { return f->canvas->sortingOrder; }
  static host::Vector3 Pos(const host::Component* comp) { return comp->Owner()->Transform().localPosition; }

  // Presses and releases the back key: the press is seen in one frame, the release in the next.
  void Back() {
    host.PressBack();
    host.Frame();
    host.ReleaseBack();
    host.Frame();
  }
  // Copies the history as plain pointers, oldest first, so a test can compare it with a list in
  // one step.
  std::vector<vornix::Screen*> History() {
    std::vector<vornix::Screen*> out;
    for (auto& r : nav().NavigatorHistory()) out.push_back(r.get());
    return out;
  }
};

}  // namespace ui_test
