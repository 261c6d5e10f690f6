// SPDX-License-Identifier: MIT
#pragma once
// What differs when the SDL backend runs in a browser page (emscripten): the canvas follows the
// page's size in the window's shape, and the page's animation frames run the frame loop.
struct SDL_Window;

namespace host::sdl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kPageWindow = true;
// Sizes the window (the page's canvas) to the largest rectangle of width:height that fits the
// page, now and whenever the page is resized.
void FollowPageSize(SDL_Window* window, int width, int height);
#else
inline constexpr bool kPageWindow = false;
inline void FollowPageSize(SDL_Window*, int, int) {}
#endif

}  // namespace host::sdl
