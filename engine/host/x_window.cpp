#include "engine/host/x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace Engine::Window {

bool AskForNarrowestShape(SDL_Window* window, Vector2Int shape) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return false;
    Display* display = info.info.x11.display;
    long given = 0;
    if (!XGetWMNormalHints(display, info.info.x11.window, hints, &given)) hints->flags = 0;
    // A window manager takes the shape as a range; the widest end is far beyond any display's.
    constexpr int kWidest = 1000;
    hints->flags |= PAspect;
    hints->min_aspect.x = shape.x;
    hints->min_aspect.y = shape.y;
    hints->max_aspect.x = kWidest;
    hints->max_aspect.y = 1;
    XSetWMNormalHints(display, info.info.x11.window, hints);
    XFree(hints);
    XFlush(display);
    return true;
#else
    return false;
#endif
}

}  // namespace Engine::Window
