#pragma once

struct SDL_Window;

namespace Platform {

// Whether asking SDL for the desktop's full screen makes the window full screen. On X that is
// the window manager's work, and only a manager that says it supports full-screen windows does
// it; other video drivers do it themselves.
bool WindowManagerMakesFullscreen(SDL_Window* window);

} // namespace Platform
