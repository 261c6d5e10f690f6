// SPDX-License-Identifier: MIT
#include "host/headless/headless_host.h"

#include "host/base/frame_clock.h"
#include "host/base/log.h"
#include "host/base/random.h"
#include "host/scene/controls.h"

namespace host::headless {

// Drives the engine frame by frame without a window and keeps a record of the sound it asks for.
// RecordingAudio turns play, pause, resume and stop calls into events stamped with game time.
// HeadlessHost queues input through Input, runs frames and reads results back from the engine's
// last draw list, so queued input shows in the readings after a frame has run. Click finds an
// object's drawn centre and passes it to ClickAt.
int RecordingAudio::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, const std::string& sourcePath) {
  AudioEvent e;
  e.kind = AudioEvent::Kind::Play;
  e.voice = next_++;
  e.clip = clip ? clip->name : std::string();
  e.source = sourcePath;
  e.loop = loop;
  e.volume = volume;
  e.time = FrameClock::Main().time;
  events.push_back(e);
  return e.voice;
}

void RecordingAudio::Add(AudioEvent::Kind kind, int voice) {
  AudioEvent e;
  e.kind = kind;
  e.voice = voice;
  e.time = FrameClock::Main().time;
  // The later event borrows clip and source from the Play event with the same voice id. Loop and
  // volume keep their defaults, and an unknown id leaves both names empty.
  for (auto& p : events)
    if (p.voice == voice && p.kind == AudioEvent::Kind::Play) {
      e.clip = p.clip;
      e.source = p.source;
    }
  events.push_back(e);
}

void RecordingAudio::Pause(int voice) { Add(AudioEvent::Kind::Pause, voice); }
void RecordingAudio::Resume(int voice) { Add(AudioEvent::Kind::Resume, voice); }
void RecordingAudio::Stop(int voice) { Add(AudioEvent::Kind::Stop, voice); }

std::vector<std::string> RecordingAudio::Played() const {
  std::vector<std::string> out;
  for (auto& e : events)
    if (e.kind == AudioEvent::Kind::Play) out.push_back(e.clip);
  return out;
}

// The comma expression sets the screen size before engine_ is built, and platform_ is declared
// ahead of engine_ so that it exists by then. A step of zero or less becomes 1/60, since RunFor
// relies on time moving forward.
HeadlessHost::HeadlessHost(int width, int height, std::uint32_t seed, double frameSeconds)
    : engine_((Screen::SetSize(width, height), platform_)), frameSeconds_(frameSeconds > 0 ? frameSeconds : 1.0 / 60) {
  Random::InitState(seed);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::Frame(double dt) { engine_.Frame(dt); }

void HeadlessHost::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void HeadlessHost::RunFor(double seconds) {
  // The small slack absorbs rounding: sixty steps of 1/60 may sum to just under 1, which would
  // otherwise cost a 61st frame.
  double end = FrameClock::Main().time + seconds - 1e-9;
  while (FrameClock::Main().time < end) Frame();
}

void HeadlessHost::PointerDown(Vector2 p) {
  Input::PushPointer({PointerEvent::Type::Down, Screen::FromCanvas(p), 0});
}

void HeadlessHost::PointerUp(Vector2 p) {
  Input::PushPointer({PointerEvent::Type::Up, Screen::FromCanvas(p), 0});
}

GameObject* HeadlessHost::ClickAt(Vector2 canvasPoint) {
  // Layout and draw list are rebuilt here so the hit test sees changes made since the last frame.
  RunLayout(GetScene());
  DrawList list = BuildDrawList(GetScene());
  GameObject* hit = EventSystem::Raycast(list, Screen::FromCanvas(canvasPoint));
  GameObject* taker = hit;
  for (GameObject* o = hit; o; o = o->Parent())
    if (auto* s = o->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) {
      taker = o;
      break;
    }
  // The click's own handlers may destroy the control during Frame, so it is held by Ref and not by
  // a bare pointer.
  Ref<GameObject> result(taker);
  PointerDown(canvasPoint);
  PointerUp(canvasPoint);
  Frame();
  return result.get();
}

GameObject* HeadlessHost::Click(std::string_view path) {
  GameObject* o = Find(path);
  if (!o) {
    Log::Warning("HeadlessHost::Click: no object " + std::string(path));
    return nullptr;
  }
  if (!o->ActiveInHierarchy()) {
    Log::Warning("HeadlessHost::Click: " + std::string(path) + " is not active");
    return nullptr;
  }
  RunLayout(GetScene());
  DrawList list = BuildDrawList(GetScene());
  for (auto& item : list.items) {
    if (item.object != o) continue;
    Vector2 centre = item.toScreen.Apply(item.rect.center());  // screen pixels, y down
    // Draw items measure y downwards and the pointer upwards: on a 1920 high list a centre at y
    // 500 becomes 1420.
    Vector2 screenUp{centre.x, static_cast<float>(list.height) - centre.y};
    return ClickAt(Screen::ToCanvas(screenUp));
  }
  Log::Warning("HeadlessHost::Click: " + std::string(path) + " is not drawn");
  return nullptr;
}

GameObject* HeadlessHost::Find(std::string_view path) const {
  return const_cast<HeadlessHost*>(this)->GetScene().Find(path, true);
}

const DrawItem* HeadlessHost::ItemOf(std::string_view path, DrawItem::Kind kind) const {
  GameObject* o = Find(path);
  if (!o) return nullptr;
  // The result points into the engine's draw list, so the callers copy what they need at once.
  for (auto& item : LastDrawList().items)
    if (item.object == o && item.kind == kind) return &item;
  return nullptr;
}

std::optional<std::string> HeadlessHost::ShownText(std::string_view path) const {
  const DrawItem* item = ItemOf(path, DrawItem::Kind::Text);
  // Fully transparent text counts as not shown, whereas ShownImageOf still reports a transparent
  // image with its colour.
  if (!item || item->color.a <= 0) return std::nullopt;
  return item->text()->PlainText();
}

std::optional<ShownImage> HeadlessHost::ShownImageOf(std::string_view path) const {
  const DrawItem* item = ItemOf(path, DrawItem::Kind::Image);
  if (!item) return std::nullopt;
  const Image* img = item->image();
  ShownImage out;
  out.sprite = img->sprite ? img->sprite->name : std::string();
  out.color = item->color;
  out.type = img->type;
  out.fillMethod = img->fillMethod;
  out.fillAmount = img->DrawnFraction();
  return out;
}

bool HeadlessHost::IsShown(std::string_view path) const {
  GameObject* o = Find(path);
  if (!o) return false;
  for (auto& item : LastDrawList().items)
    if (item.object == o && item.color.a > 0) return true;
  return false;
}

}  // namespace host::headless
