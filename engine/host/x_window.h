#pragma once

#include "engine/base/math/geometry.h"

struct SDL_Window;

namespace Engine::Window {

/// On an X display, asks its window manager to keep the window at least as wide for its height as `shape`, width to
/// height, whoever resizes it, and leaves the window's other size hints as they are. Elsewhere it does nothing, and
/// says so.
bool AskForNarrowestShape(SDL_Window* window, Vector2Int shape);

}  // namespace Engine::Window
