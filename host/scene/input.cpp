// SPDX-License-Identifier: MIT
#include "host/scene/input.h"

#include "host/base/log.h"
#include "host/scene/engine.h"

#include <algorithm>
#include <set>

namespace host {

namespace {

// Holds the process-wide input, screen and application state behind static functions. Keys,
// pointer events and text are queued as they arrive and become readable only when BeginFrame moves
// them over, so queries give the same answers until its next call. Focus and pause reports wait in
// a similar way until the matching Take function accepts them. Screen settings apply at once and
// drive the conversion between pixels and canvas units. Nothing here locks, so calls must not
// overlap across threads.
struct InputState {
  std::vector<std::pair<KeyCode, bool>> queuedKeys;
  std::vector<PointerEvent> queuedPointer;
  std::string queuedText;

  // held lasts across frames; down and up are rebuilt by each BeginFrame.
  std::set<KeyCode> held, down, up;
  std::vector<PointerEvent> pointerEvents;
  std::string typed;
  Vector2 pointer;
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  bool multiTouch = true;
};

// Built on first use, so it is ready even for calls made during static initialisation.
InputState& S() {
  static InputState s;
  return s;
}

struct ScreenState {
  int width = 1080, height = 1920;
  bool fullScreen = false;
  Screen::CanvasMatch match = Screen::CanvasMatch::Fit;
};
ScreenState& Scr() {
  static ScreenState s;
  return s;
}

// Each pending flag says a report is waiting and the value beside it holds the latest one; a newer
// report replaces an older one.
struct AppState {
  bool focused = true;
  bool pendingFocus = false;
  bool pendingValue = true;
  bool paused = false;
  bool pendingPause = false;
  bool pendingPauseValue = false;
  bool quit = false;
};
AppState& App() {
  static AppState s;
  return s;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return S().held.count(key) != 0; }
bool Input::GetKeyDown(KeyCode key) { return S().down.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return S().up.count(key) != 0; }
Vector2 Input::PointerPosition() { return S().pointer; }
bool Input::GetPointer() { return S().pointerHeld; }
bool Input::GetPointerDown() { return S().pointerDown; }
bool Input::GetPointerUp() { return S().pointerUp; }
const std::vector<PointerEvent>& Input::PointerEvents() { return S().pointerEvents; }
const std::string& Input::TypedText() { return S().typed; }
bool Input::MultiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

void Input::PushKeyDown(KeyCode key) { S().queuedKeys.emplace_back(key, true); }
void Input::PushKeyUp(KeyCode key) { S().queuedKeys.emplace_back(key, false); }
// The filter works on arrival: events queued before multi-touch was turned off are still
// delivered.
void Input::PushPointer(PointerEvent event) {
  // Without multi-touch only the first finger counts.
  if (!S().multiTouch && event.pointerId != 0) return;
  S().queuedPointer.push_back(event);
}
void Input::PushText(const std::string& utf8) { S().queuedText += utf8; }

// Call once per frame, before anything reads input: a second call would wipe the presses and
// releases of the first. Events replay in order, so a key pressed and released between two frames
// shows in both down and up but is not held.
void Input::BeginFrame() {
  auto& s = S();
  s.down.clear();
  s.up.clear();
  for (auto [key, pressed] : s.queuedKeys) {
    if (pressed) {
      // A repeated press of a key already held is not a new press.
      if (!s.held.count(key)) s.down.insert(key);
      s.held.insert(key);
    } else if (s.held.count(key)) {
      s.held.erase(key);
      s.up.insert(key);
    }
  }
  s.queuedKeys.clear();
  s.pointerEvents = std::move(s.queuedPointer);
  // A moved-from vector has no guaranteed content, so it is cleared before new events arrive.
  s.queuedPointer.clear();
  s.pointerDown = s.pointerUp = false;
  for (auto& e : s.pointerEvents) {
    // The last event of the frame decides the position; with no events the old one stays.
    s.pointer = e.position;
    if (e.type == PointerEvent::Type::Down) {
      s.pointerDown = true;
      s.pointerHeld = true;
    } else if (e.type == PointerEvent::Type::Up) {
      s.pointerUp = true;
      s.pointerHeld = false;
    }
  }
  s.typed = std::move(s.queuedText);
  s.queuedText.clear();
}

// Also drops queued events and turns multi-touch back on.
void Input::Reset() { S() = InputState{}; }

int Screen::Width() { return Scr().width; }
int Screen::Height() { return Scr().height; }
void Screen::SetSize(int width, int height) {
  // At least one pixel, so the scale factor, which other functions divide by, cannot become zero.
  Scr().width = std::max(1, width);
  Scr().height = std::max(1, height);
}
// Pixels per canvas unit. Fit takes the smaller ratio so the whole reference canvas shows: 1920 x
// 960 pixels against 1080 x 1920 gives min(1.78, 0.5) = 0.5, and VisibleSize is then 3840 x 1920.
// Height ignores the width, so a narrow window may show less than the reference width.
float Screen::ScaleFactor() {
  if (Scr().match == CanvasMatch::Height) return Scr().height / kReferenceHeight;
  return std::min(Scr().width / kReferenceWidth, Scr().height / kReferenceHeight);
}
Screen::CanvasMatch Screen::Match() { return Scr().match; }
void Screen::SetMatch(CanvasMatch match) { Scr().match = match; }
Vector2 Screen::VisibleSize() {
  float s = ScaleFactor();
  return {Scr().width / s, Scr().height / s};
}
// Moves the origin to the screen centre before scaling and leaves the y direction alone: at 1080 x
// 1920, pixel (1080, 1920) becomes (540, 960).
Vector2 Screen::ToCanvas(Vector2 p) {
  float s = ScaleFactor();
  return {(p.x - Scr().width / 2.f) / s, (p.y - Scr().height / 2.f) / s};
}
// The inverse of ToCanvas: scales first, then shifts back.
Vector2 Screen::FromCanvas(Vector2 p) {
  float s = ScaleFactor();
  return {p.x * s + Scr().width / 2.f, p.y * s + Scr().height / 2.f};
}

bool Screen::FullScreen() { return Scr().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { Scr().fullScreen = fullScreen; }

bool Application::IsFocused() { return App().focused; }
void Application::ReportFocus(bool focused) {
  App().pendingFocus = true;
  App().pendingValue = focused;
}
void Application::Quit() { App().quit = true; }
bool Application::QuitRequested() { return App().quit; }
// Returns true and writes focused only if the latest report differs from the accepted state.
// Losing and regaining focus between two calls therefore goes unnoticed, and IsFocused changes
// only here or on Reset.
bool Application::TakeFocusChange(bool& focused) {
  auto& a = App();
  if (!a.pendingFocus) return false;
  a.pendingFocus = false;
  if (a.pendingValue == a.focused) return false;
  a.focused = a.pendingValue;
  focused = a.focused;
  return true;
}
bool Application::IsPaused() { return App().paused; }
void Application::ReportPause(bool paused) {
  App().pendingPause = true;
  App().pendingPauseValue = paused;
}
// Works as TakeFocusChange does, on its own state, so focus and pause can change independently.
bool Application::TakePauseChange(bool& paused) {
  auto& a = App();
  if (!a.pendingPause) return false;
  a.pendingPause = false;
  if (a.pendingPauseValue == a.paused) return false;
  a.paused = a.pendingPauseValue;
  paused = a.paused;
  return true;
}
void Application::Reset() { App() = AppState{}; }

namespace {
std::optional<SystemLanguage>& LanguageOverride() {
  static std::optional<SystemLanguage> language;
  return language;
}
bool OpenableLink(const std::string& url) {
  for (std::string_view scheme : {"http://", "https://", "market://", "file://"})
    if (url.rfind(scheme, 0) == 0 && url.size() > scheme.size()) return true;
  return false;
}
}  // namespace

SystemLanguage Application::systemLanguage() {
  if (auto& o = LanguageOverride()) return *o;
  return SystemLanguageFromLocale(MessagesLocale());
}
// Passing nullopt returns to the language of the locale.
void Application::OverrideSystemLanguage(std::optional<SystemLanguage> language) { LanguageOverride() = language; }

// False for a refused link, when no engine is current, or when the platform call returns false.
bool Application::OpenURL(const std::string& url) {
  // A link from a setting must not become an option of the opener.
  if (!OpenableLink(url) || url.find_first_of("\r\n") != std::string::npos) {
    Log::Warning("Application: not a link to open: \"" + url + "\"");
    return false;
  }
  Engine* engine = Engine::Current();
  return engine && engine->GetPlatform().OpenURL(url);
}

bool Application::SetClipboardText(const std::string& text) {
  Engine* engine = Engine::Current();
  return engine && engine->GetPlatform().SetClipboardText(text);
}

}  // namespace host
