// SPDX-License-Identifier: MIT
#include "app/ui_sample/ui_sample.h"

#include "app/audio/effects_player.h"
#include "core/ui/screen_navigator.h"
#include "core/ui/toast.h"
#include "host/scene/animator.h"
#include "host/scene/assets.h"
#include "host/scene/audio.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/scene/scene.h"

namespace brainory {

namespace {

using host::Color;
using host::GameObject;
using host::Vector2;

const Color kMainBackground = UiSampleColors::kMainBackground;
const Color kSecondBackground = UiSampleColors::kSecondBackground;
const Color kInk = Color::FromBytes(33, 43, 61);
const Color kButton = Color::FromBytes(46, 104, 214);

// Position is relative to the parent; a null parent is passed for the screens and the modal, which
// stand at the top of their own paths.
GameObject* Node(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->Transform().localPosition = {pos, 0};
  o->Transform().sizeDelta = size;
  return o;
}

host::Text* Label(const char* name, GameObject* parent, Vector2 pos, Vector2 size, std::string text, int fontSize,
                  Color color = kInk) {
  auto* t = Node(name, parent, pos, size)->AddComponent<host::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

// The click sound ships with the host's generated assets; without it buttons stay silent.
std::shared_ptr<host::AudioClip> ClickSound() {
  auto path = host::Assets::Resolve("sounds/click.wav");
  // The resolved path serves just to test that the file exists; the clip itself is loaded by the
  // name "click". The empty result has to be tested first, before it is dereferenced.
  if (!path || !std::filesystem::exists(*path)) return nullptr;
  return host::AudioClip::Load("click");
}

host::Button* MakeButton(const char* name, GameObject* parent, float y, std::string caption) {
  GameObject* o = Node(name, parent, {0, y}, {640, 150});
  o->AddComponent<host::Image>()->color = kButton;
  auto* button = o->AddComponent<host::Button>();
  o->AddComponent<EffectsPlayer>()->onClickAudio = ClickSound();
  Label("Label", o, {0, 0}, {640, 150}, std::move(caption), 52, Color::White());
  return button;
}

// T picks the screen component, which is added last, when the canvas, background and title are
// already in place.
template <class T>
T* MakeScreen(const char* name, Color background, const char* title) {
  GameObject* o = Node(name, nullptr, {0, 0}, {1080, 1920});
  o->AddComponent<host::Canvas>();
  o->AddComponent<host::Image>()->color = background;
  Label("Title", o, {0, 640}, {1000, 160}, title, 84)->fontStyle = host::FontStyle::Bold;
  return o->AddComponent<T>();
}

host::Prefab ToastTemplate() {
  return {"Toast", [](GameObject& root) {
            // Its own canvas keeps the toast above the screens and the modals.
            auto* canvas = root.AddComponent<host::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 100;
            root.Transform().sizeDelta = {820, 150};
            root.AddComponent<host::Image>()->color = UiSampleColors::kToast;
            root.AddComponent<host::Animator>();
            root.AddComponent<vornix::Toast>();
            Label("Text", &root, {0, 0}, {780, 150}, "", 46, Color::White());
          }};
}

}  // namespace

void SecondScreen::OnBackButtonClick() {
  auto* nav = Navigator();
  if (nav && nav->ScreenHaveOpenModal(this)) Screen::OnBackButtonClick();
}

UiSample BuildUiSample() {
  UiSample s;
  host::Scene* scene = host::Scene::Active();
  host::Scene::BuildScope scope(*scene);

  GameObject* camera = GameObject::Create("Main Camera");
  auto* cam = camera->AddComponent<host::Camera>();
  cam->clearFlags = host::Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::FromBytes(24, 30, 44);
  camera->AddComponent<host::AudioSource>();

  GameObject* managerObj = GameObject::Create("Manager");
  auto* manager = managerObj->AddComponent<vornix::GameManagerBase>();
  manager->RegisterAsGameManager();
  managerObj->AddComponent<host::AudioSource>();
  auto* toasts = managerObj->AddComponent<vornix::ToastManager>();
  toasts->toastTemplate = ToastTemplate();
  s.manager = manager;
  s.toasts = toasts;

  auto* main = MakeScreen<vornix::Screen>(UiSampleNames::kMain, kMainBackground, "Главный экран");
  auto* second = MakeScreen<SecondScreen>(UiSampleNames::kSecond, kSecondBackground, "Второй экран");
  s.main = main;
  s.second = second;

  host::Ref<vornix::GameManagerBase> m(manager);
  host::Ref<vornix::Screen> secondRef(second);
  MakeButton("Next", main->Owner(), 200, "Дальше")->onClick += [m, secondRef] {
    if (m && m->Navigator()) m->Navigator()->PushScreen(secondRef.get(), true);
  };
  host::Ref<vornix::ToastManager> toastsRef(toasts);
  MakeButton("ShowToast", main->Owner(), 0, "Показать тост")->onClick += [toastsRef] {
    if (toastsRef) toastsRef->Show(UiSampleNames::kToastText);
  };

  Label("Hint", second->Owner(), {0, 120}, {960, 300}, "Нажмите «назад» дважды, чтобы вернуться", 48);
  MakeButton("Back", second->Owner(), -300, "Назад")->onClick += [m] {
    if (m) m->GoBack();
  };
  auto* backTwice = second->Owner()->AddComponent<vornix::BackPressedTwice>();
  backTwice->action = vornix::BackTwiceAction::BACK;
  s.backTwice = backTwice;

  GameObject* modalObj = Node(UiSampleNames::kModal, nullptr, {0, 0}, {1080, 1920});
  modalObj->AddComponent<host::Canvas>();
  modalObj->AddComponent<host::Image>()->color = Color{0, 0, 0, 0.45f};  // dims what lies under it
  auto* modal = modalObj->AddComponent<vornix::Modal>();
  s.modal = modal;
  GameObject* panel = Node("Panel", modalObj, {0, 0}, {860, 620});
  panel->AddComponent<host::Image>()->color = Color::White();
  Label("Question", panel, {0, 160}, {800, 180}, "Закрыть окно?", 60);
  host::Ref<vornix::Modal> modalRef(modal);
  auto close = [m, modalRef] {
    if (m && m->Navigator()) m->Navigator()->PopModal(modalRef.get(), true);
  };
  modal->OnConfirm2 += close;
  modal->OnCancel2 += close;
  auto ok = MakeButton("OK", panel, -40, "Да");
  ok->Owner()->Transform().sizeDelta = {560, 140};
  ok->onClick += [modalRef] {
    if (modalRef) modalRef->Confirm();
  };
  auto cancel = MakeButton("Cancel", panel, -210, "Отмена");
  cancel->Owner()->Transform().sizeDelta = {560, 140};
  cancel->onClick += [modalRef] {
    if (modalRef) modalRef->Cancel();
  };
  MakeButton("OpenModal", main->Owner(), -200, "Открыть окно")->onClick += [m, modalRef] {
    if (m && m->Navigator()) m->Navigator()->PushModal(modalRef.get(), true);
  };
  return s;
}

void StartUiSample(UiSample& s) {
  auto* manager = s.manager.get();
  if (!manager) return;
  manager->Initialize();
  for (auto& ref : manager->Screens()) {
    vornix::Screen* screen = ref.get();
    if (!screen) continue;
    screen->Owner()->Transform().localPosition = {0, 0, 0};
    // Frames under the screen first, while the screen is still active and they can be found.
    for (auto* frame : screen->Owner()->GetComponentsInChildren<vornix::Frame>()) frame->FrameHide();
    screen->Owner()->SetActive(false);
  }
  if (auto* modal = s.modal.get()) modal->FrameHide();
  if (auto* main = s.main.get()) {
    main->GoTo();
    main->Show();
  }
}

}  // namespace brainory
