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

/// While one lasts, on an X display whose GLX requests have that code, an error that the display gives such a request
/// fails the making of the window's context rather than ending the app, as the display's own handler of errors would.
/// The display refuses to make a context where the GL library could not load the driver and fell back on asking the
/// display to draw; SDL then tries EGL, and the context is not made, which the app says in one line. Any other error,
/// and any error once it has ended, goes to the handler there was. With the code 0 it does nothing.
class SurvivingContextErrors {
public:
    explicit SurvivingContextErrors(int glxRequests);
    ~SurvivingContextErrors();
    SurvivingContextErrors(const SurvivingContextErrors&) = delete;
    SurvivingContextErrors& operator=(const SurvivingContextErrors&) = delete;
};

}  // namespace Engine::Window
