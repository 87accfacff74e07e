// What the desktop around a window can do for it. Kept apart from the
// window's code: the X headers define names such as None and Bool.
#pragma once

struct SDL_Window;

namespace engine {

/// Whether a window manager runs that can grant the full-screen state. A
/// plain X server has none; other systems always do.
bool HasWindowManager(SDL_Window* window);

}  // namespace engine
