#include "engine/host/driver_preload.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/base/immortal.h"

namespace Engine::Window {
namespace {

struct Loading {
    std::mutex mutex;
    std::condition_variable stopped;
    std::condition_variable asked;
    bool started = false;
    bool stopping = false;
    /// Whether a thread loads the driver, and whether it has asked the display for GLX's code yet, or could not.
    bool asking = false;
    bool hasAsked = false;
    /// A display's codes for an extension are the same on each connection to it.
    int glxRequests = 0;
};

Loading& TheLoading() {
    static Immortal<Loading> loading;
    return *loading;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// As SDL reads a hint that is on or off: anything but a leading 0 or "false" is on.
bool IsOn(std::string_view value) {
    if (value.empty() || value.front() == '0') return false;
    const auto lower = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    return !std::ranges::equal(value, std::string_view("false"), lower);
}

/// On its own thread: asking for the display's extensions makes the GL library pick the display's vendor library and
/// that load the driver for the display's screens, as the window's connection will. The connection stays open until
/// the window's has the libraries, lest they be unloaded between the two.
void Load(std::string library) {
    Loading& loading = TheLoading();
    Display* display = XOpenDisplay(nullptr);
    int requests = 0, firstEvent = 0, firstError = 0;
    if (!display || !XQueryExtension(display, "GLX", &requests, &firstEvent, &firstError)) requests = 0;
    {
        const std::scoped_lock lock(loading.mutex);
        loading.glxRequests = requests;
        loading.hasAsked = true;
    }
    loading.asked.notify_all();
    void* gl = display ? dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (gl) {
        using Query = const char* (*)(Display*, int);
        if (const auto query = reinterpret_cast<Query>(dlsym(gl, "glXQueryExtensionsString")))
            query(display, DefaultScreen(display));
    }
    {
        std::unique_lock lock(loading.mutex);
        loading.stopped.wait(lock, [&] { return loading.stopping; });
    }
    if (display) XCloseDisplay(display);
    if (gl) dlclose(gl);
}

}  // namespace

DriverEnvironment ThisProcessesEnvironment() {
    DriverEnvironment environment{.display = Variable("DISPLAY"),
                                  .waylandDisplay = Variable("WAYLAND_DISPLAY"),
                                  .videoDriver = Variable("SDL_VIDEODRIVER"),
                                  .forceEgl = Variable("SDL_VIDEO_X11_FORCE_EGL"),
                                  .glLibrary = Variable("SDL_OPENGL_LIBRARY")};
    if (const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER)) environment.videoDriver = hint;
    if (const char* hint = SDL_GetHint(SDL_HINT_VIDEO_X11_FORCE_EGL)) environment.forceEgl = hint;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
        const std::string_view driver = SDL_GetVideoDriver(index);
        if (driver == "x11" || driver == "wayland") {
            environment.x11First = driver == "x11";
            break;
        }
    }
    return environment;
}

std::string LibraryToLoadAhead(const DriverEnvironment& environment) {
    if (environment.display.empty() || IsOn(environment.forceEgl)) return "";
    if (!environment.videoDriver.empty()) {
        // A list of drivers to try in turn, of which only one that starts with an X display counts.
        if (!environment.videoDriver.starts_with("x11")) return "";
        if (environment.videoDriver.size() > 3 && environment.videoDriver[3] != ',') return "";
    } else if (!environment.x11First && !environment.waylandDisplay.empty()) {
        return "";
    }
    return environment.glLibrary.empty() ? "libGL.so.1" : environment.glLibrary;
}

void StartLoadingDriver() {
    Loading& loading = TheLoading();
    const std::string library = LibraryToLoadAhead(ThisProcessesEnvironment());
    if (library.empty() || std::exchange(loading.started, true)) return;
    // Two threads use the display library from now on, each on a connection of its own.
    if (!XInitThreads()) return;
    const auto asking = [&loading](bool asking) {
        const std::scoped_lock lock(loading.mutex);
        loading.asking = asking;
    };
    asking(true);
    try {
        std::thread(Load, library).detach();
    } catch (const std::system_error&) {
        asking(false);
        loading.asked.notify_all();
    }
}

int GlxRequestCode() {
    Loading& loading = TheLoading();
    std::unique_lock lock(loading.mutex);
    loading.asked.wait(lock, [&] { return !loading.asking || loading.hasAsked; });
    return loading.glxRequests;
}

void StopLoadingDriver() {
    Loading& loading = TheLoading();
    const std::scoped_lock lock(loading.mutex);
    if (std::exchange(loading.stopping, true)) return;
    loading.stopped.notify_all();
}

}  // namespace Engine::Window
