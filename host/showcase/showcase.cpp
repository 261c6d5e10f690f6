// SPDX-License-Identifier: MIT
#include "host/showcase/showcase.h"

#include <algorithm>
#include <cmath>

#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/audio.h"
#include "host/scene/camera.h"
#include "host/scene/controls.h"
#include "host/scene/input.h"
#include "host/scene/pictures.h"
#include "host/scene/time.h"
#include "host/scene/tones.h"

namespace host::showcase {

namespace {

// Builds a demo scene inside the active Scene: a camera and an overlay canvas with text, two
// pictures, a progress ring and a button that counts its presses. Build creates the objects,
// mostly through Node and Label, and wires the button's handler, which updates the status text,
// plays a click and reports to the caller. After that the small components change the scene from
// their Update: Spin turns a picture, RingFill drives the ring and its percentage, and
// PressOnEnter passes a key press to the button.
class Spin : public Component {
 public:
  float degreesPerSecond = -90;  // clockwise
  void Update() override {
    Component::Update();
    // Scaling by the frame time keeps the speed independent of the frame rate: at 1/60 s a frame,
    // -90 degrees a second is a step of -1.5.
    Transform().localRotation += degreesPerSecond * static_cast<float>(Time::DeltaTime());
  }
};

// Must sit on an object that also has an Image, which Update uses without a check; the label is
// optional.
class RingFill : public Component {
 public:
  float seconds = 5;
  Ref<Text> label;
  void Update() override {
    Component::Update();
    elapsed_ += static_cast<float>(Time::DeltaTime());
    // Full after five seconds; it holds for a moment, then fills again.
    if (elapsed_ > seconds + 1) elapsed_ = 0;
    // At 2.5 of 5 seconds f is 0.5; during the extra second of holding the quotient passes 1 and
    // is capped.
    float f = std::min(1.f, elapsed_ / seconds);
    GetComponent<Image>()->fillAmount = f;
    // Adding 0.5 before floor rounds to the nearest whole percent, so 0.456 shows as 46%.
    if (auto* t = label.get()) t->text = std::to_string(static_cast<int>(std::floor(f * 100 + 0.5f))) + "%";
  }

 private:
  float elapsed_ = 0;
};

// Enter presses the button, so the keyboard has something to do here too.
class PressOnEnter : public Component {
 public:
  void Update() override {
    Component::Update();
    if (Input::GetKeyDown(KeyCode::Return))
      if (auto* b = GetComponent<Button>()) b->Click();
  }
};

// A missing file and bytes that do not decode both fall through to the drawn square, so the result
// does not depend on the asset being there.
std::shared_ptr<Sprite> Picture() {
  if (auto bytes = Assets::ReadBytes("pictures/showcase.png"))
    if (auto sprite = SpriteFromBytes(*bytes)) {
      sprite->name = "showcase";
      return sprite;
    }
  // Without the generated asset: a plain two-tone square, so the scene still shows a picture.
  auto t = std::make_shared<Texture>(64, 64, Color{0.16f, 0.47f, 0.93f, 1});
  for (int y = 16; y < 48; ++y)
    for (int x = 16; x < 48; ++x) t->SetPixel(x, y, Color{1, 0.84f, 0.25f, 1});
  t->name = "showcase";
  return Sprite::Create(t);
}

GameObject* Node(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->Transform().localPosition = pos;
  o->Transform().sizeDelta = size;
  return o;
}

Text* Label(GameObject* o, std::string text, int size, Color color, FontStyle style = FontStyle::Normal) {
  auto* t = o->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->fontStyle = style;
  return t;
}

}  // namespace

// An active scene must exist before this call, because the pointer is dereferenced unchecked.
// onStatus may be empty.
void Build(std::function<void(const std::string&)> onStatus) {
  Scene& scene = *Scene::Active();
  Scene::BuildScope scope(scene);

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->Transform().localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = {0.07f, 0.09f, 0.16f, 1};

  GameObject* root = GameObject::Create("Showcase");
  root->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;

  GameObject* bg = Node("Background", root, {}, {});
  bg->Transform().Stretch();
  bg->AddComponent<Image>()->color = {0.12f, 0.16f, 0.28f, 1};

  Label(Node("Title", root, {0, 760}, {1000, 140}), "Викторина Brainory", 84, Color::White(), FontStyle::Bold);
  auto* sub = Node("Subtitle", root, {0, 640}, {1000, 80})->AddComponent<RichText>();
  sub->text = "Ёж, щука и <color=#FFD54F><b>ёлка</b></color>: проверка шрифта";
  sub->fontSize = 44;
  sub->color = {0.85f, 0.88f, 0.95f, 1};

  auto picture = Picture();
  auto* pic = Node("Picture", root, {-240, 300}, {380, 380})->AddComponent<Image>();
  pic->sprite = picture;
  pic->preserveAspect = true;
  GameObject* spinner = Node("Spinner", root, {240, 300}, {300, 300});
  auto* spinImg = spinner->AddComponent<Image>();
  spinImg->sprite = picture;
  spinImg->color = {1, 0.75f, 0.75f, 1};
  spinner->AddComponent<Spin>();

  GameObject* ring = Node("Ring", root, {0, -170}, {360, 360});
  auto* track = Node("Track", root, {0, -170}, {360, 360})->AddComponent<Image>();
  track->SetFill(Image::FillMethod::Radial360, 1, Image::Origin360Top);
  track->color = {1, 1, 1, 0.12f};
  // Ring was created before Track at the same place and size; moving it last puts the green arc
  // after the faint track in sibling order.
  ring->SetAsLastSibling();
  auto* ringImg = ring->AddComponent<Image>();
  ringImg->SetFill(Image::FillMethod::Radial360, 0, Image::Origin360Top);
  ringImg->color = {0.30f, 0.85f, 0.45f, 1};
  auto* fill = ring->AddComponent<RingFill>();
  // The text starts at 0% to match the ring's initial fill of 0, until RingFill first updates
  // both.
  fill->label = Label(Node("Percent", ring, {}, {300, 100}), "0%", 56, Color::White());

  GameObject* buttonObj = Node("Button", root, {0, -560}, {620, 150});
  buttonObj->AddComponent<Image>()->color = {0.20f, 0.55f, 0.95f, 1};
  auto* button = buttonObj->AddComponent<Button>();
  buttonObj->AddComponent<PressOnEnter>();
  Label(Node("Label", buttonObj, {}, {600, 140}), "Нажми меня", 56, Color::White(), FontStyle::Bold);
  auto* sound = buttonObj->AddComponent<AudioSource>();
  // Its own click, made here: the game's sounds are the game's.
  auto click = AudioClip::FromWav("click", ToneWav({{880, 0.08}}, 0.5));

  auto* status = Label(Node("Status", root, {0, -760}, {1000, 100}), "Кнопка ещё не нажата", 48, {0.85f, 0.88f, 0.95f, 1});
  // The handler holds Refs and tests them at each press, so it skips the text or the sound when
  // either yields null.
  Ref<Text> statusRef(status);
  // The count lives on the heap so that copies of the handler share one total, and so that a
  // lambda not marked mutable can still raise it.
  auto count = std::make_shared<int>(0);
  button->onClick += [statusRef, count, onStatus, sound = Ref<AudioSource>(sound), click] {
    ++*count;
    std::string text = "Нажато раз: " + std::to_string(*count);
    if (auto* t = statusRef.get()) t->text = text;
    if (auto* s = sound.get()) s->PlayOneShot(click);
    Log::Info("showcase: " + text);
    // Calling an empty std::function throws, hence the test.
    if (onStatus) onStatus(text);
  };
}

}  // namespace host::showcase
