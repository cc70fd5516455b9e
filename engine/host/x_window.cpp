#include "engine/host/x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <atomic>

namespace Engine::Window {
namespace {

/// The request code of the shared-memory extension's requests on the display, 0 until it is known, and the minor code
/// of its request that puts an image into a window, fixed by the extension's protocol.
std::atomic<int> sharedMemoryRequests = 0;
constexpr int kPutImage = 3;
std::atomic<int> picturesRefused = 0;
XErrorHandler handlerBefore = nullptr;
/// GLX's request code while a context is being made, else 0.
std::atomic<int> contextRequests = 0;
XErrorHandler handlerBeforeContext = nullptr;

int OnContextError(Display* display, XErrorEvent* error) {
    const int requests = contextRequests.load();
    if (requests != 0 && error->request_code == requests) return 0;
    return handlerBeforeContext ? handlerBeforeContext(display, error) : 0;
}

/// Errors reach the handler as the display library reads them, on whichever thread it reads on.
int OnError(Display* display, XErrorEvent* error) {
    const int requests = sharedMemoryRequests.load();
    if (requests != 0 && error->request_code == requests && error->minor_code == kPutImage) {
        picturesRefused.fetch_add(1);
        return 0;
    }
    return handlerBefore ? handlerBefore(display, error) : 0;
}

}  // namespace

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

bool SurvivePicturesRefused(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    int requests = 0, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(info.info.x11.display, "MIT-SHM", &requests, &firstEvent, &firstError)) return false;
    sharedMemoryRequests = requests;
    if (!handlerBefore) handlerBefore = XSetErrorHandler(OnError);
    return true;
#else
    return false;
#endif
}

int TakePicturesRefused() { return picturesRefused.exchange(0); }

SurvivingContextErrors::SurvivingContextErrors(int glxRequests) {
    if (glxRequests == 0) return;
    static const XErrorHandler before = XSetErrorHandler(OnContextError);
    handlerBeforeContext = before;
    contextRequests = glxRequests;
}

SurvivingContextErrors::~SurvivingContextErrors() { contextRequests = 0; }

}  // namespace Engine::Window
