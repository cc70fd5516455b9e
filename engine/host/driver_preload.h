#pragma once

#include <string>

/// The graphics driver, loaded ahead of the window on an X display.
namespace Engine::Window {

/// What the loading ahead needs to know of the process's environment, so that it loads only what the first window
/// would: the variables by those names, empty where they are not set.
struct DriverEnvironment {
    std::string display;
    std::string waylandDisplay;
    std::string videoDriver;
    std::string forceEgl;
    std::string glLibrary;
    /// Whether SDL tries an X display before a Wayland one, where it may reach both.
    bool x11First = true;
};

/// This process's, with the hints that SDL has been given, and the order in which SDL tries the two kinds of display.
DriverEnvironment ThisProcessesEnvironment();

/// The GL library that SDL's first window on an X display loads, whose driver is then loaded for the display's
/// screens; empty where SDL would not draw there with GLX: no X display, another video driver asked for or
/// preferred, or EGL.
std::string LibraryToLoadAhead(const DriverEnvironment& environment);

/// SDL's first window on an X display loads the GL library, the display's vendor library and its driver, relocates
/// them and starts the driver: tens of milliseconds on the thread that makes the window, which can only begin once the
/// video subsystem has started. This does the same ahead, from a thread of its own on a connection of its own to the
/// display, while the video subsystem starts: the window then finds the libraries loaded. Where the window would load
/// none, or any of it fails, it does nothing more and says nothing, though the GL library complains on this
/// connection too of a driver that it cannot load. Call it before the video subsystem starts, and once only.
void StartLoadingDriver();

/// The request code of GLX's requests on the display, as the connection made for loading the driver ahead finds it:
/// this waits until it has asked, which it does first. 0 where it found none, or none was made.
int GlxRequestCode();

/// The window's own connection has loaded the driver, or will not: the connection made for loading it ahead is closed
/// on its thread, which then ends, and the libraries stay as long as the window's connection holds them.
void StopLoadingDriver();

}  // namespace Engine::Window
