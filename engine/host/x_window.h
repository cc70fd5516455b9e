#pragma once

#include "engine/base/math/geometry.h"

struct SDL_Window;

namespace Engine::Window {

/// On an X display, asks its window manager to keep the window at least as wide for its height as `shape`, width to
/// height, whoever resizes it, and leaves the window's other size hints as they are. Elsewhere it does nothing, and
/// says so.
bool AskForNarrowestShape(SDL_Window* window, Vector2Int shape);

/// On an X display, lets the app go on when the display refuses to put a picture into the window, as it does when the
/// driver copies a part of a picture laid out for a larger window into one made smaller since the app last learned its
/// size: the display's own handler of errors would end the app. Any other error goes to the handler there was.
/// Elsewhere it does nothing, and says so.
bool SurvivePicturesRefused(SDL_Window* window);

/// How many pictures the display refused since this was last asked.
int TakePicturesRefused();

}  // namespace Engine::Window
