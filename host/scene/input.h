// SPDX-License-Identifier: MIT
#pragma once
// Input as the frame loop sees it, the screen and the application's focus and quit state.
// Backends push events; the frame loop turns them into this frame's state before any hook runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/base/system_language.h"
#include "host/scene/math.h"

namespace host {

enum class KeyCode { None, Escape, Return, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End };

struct PointerEvent {
  enum class Type { Down, Up, Move };
  Type type = Type::Down;
  Vector2 position;  // screen pixels, origin at the lower-left corner
  int pointerId = 0;
};

class Input {
 public:
  // The back key (Escape; the Android back key arrives as Escape too).
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);  // went down in this frame
  static bool GetKeyUp(KeyCode key);    // was released in this frame

  static Vector2 PointerPosition();
  static bool GetPointer();      // held
  static bool GetPointerDown();  // went down in this frame
  static bool GetPointerUp();    // released in this frame
  static const std::vector<PointerEvent>& PointerEvents();  // this frame's, in order
  // Text typed in this frame (UTF-8).
  static const std::string& TypedText();

  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // Backend side: events wait for the next frame.
  static void PushKeyDown(KeyCode key);
  static void PushKeyUp(KeyCode key);
  static void PushPointer(PointerEvent event);
  static void PushText(const std::string& utf8);

  // Frame loop side.
  static void BeginFrame();
  static void Reset();
};

// The drawing surface. The reference canvas is 1080 x 1920; it is scaled to fit the screen.
class Screen {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  static int Width();
  static int Height();
  static void SetSize(int width, int height);  // backends
  // How the reference canvas meets a screen of another shape. Fit shows all of it, with bands
  // along the longer side. Height fills the screen's height and lets the visible width follow
  // the screen's shape (narrower on tall phones, wider on tablets), for scenes whose screens
  // widen or narrow with it. Each frame loop starts with Fit.
  enum class CanvasMatch { Fit, Height };
  static CanvasMatch Match();
  static void SetMatch(CanvasMatch match);
  // Screen pixels per reference unit.
  static float ScaleFactor();
  // The reference-unit area the screen shows (wider or taller than 1080 x 1920 when the
  // screen's shape differs).
  static Vector2 VisibleSize();
  // Screen pixels (origin lower-left) to reference units relative to the screen's centre.
  static Vector2 ToCanvas(Vector2 screenPixels);
  static Vector2 FromCanvas(Vector2 canvasPoint);
  // Full-screen mode; the window backend applies a change in its next frame.
  static bool FullScreen();
  static void SetFullScreen(bool fullScreen);
};

class Application {
 public:
  static bool IsFocused();
  // Backends report focus; the hooks run in the next frame's focus phase.
  static void ReportFocus(bool focused);
  // Asks the host to end the run after this frame; OnApplicationQuit runs once.
  static void Quit();
  static bool QuitRequested();

  // Paused: the app is in the background, or its window is minimised or hidden. Another window
  // taking the keyboard is a focus change only.
  static bool IsPaused();
  static void ReportPause(bool paused);

  // The device's language; on the desktop the locale of messages (LC_ALL, LC_MESSAGES, LANG).
  static SystemLanguage systemLanguage();
  // Tests pretend a device language; nullopt returns to the real one.
  static void OverrideSystemLanguage(std::optional<SystemLanguage> language);
  // Hands a link (a web page, a store page, a file:// folder) to the system's opener; false when
  // the backend has none or the opener refused it. Only http, https, market and file links.
  static bool OpenURL(const std::string& url);
  // False when the backend has no clipboard.
  static bool SetClipboardText(const std::string& text);

  // Frame loop side: the focus change still to be broadcast, if any.
  static bool TakeFocusChange(bool& focused);
  static bool TakePauseChange(bool& paused);
  static void Reset();
};

}  // namespace host
