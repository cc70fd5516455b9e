#pragma once

#include <filesystem>
#include <string>

#include "engine/base/math/geometry.h"

/// The app's window and the GL context. Without a window, the first draw makes a context that needs no display.
namespace Engine::Window {

struct Options {
    std::string title;
    Vector2Int size{1280, 720};
    bool fullscreen = false;
};

/// Opens a resizable window, of at least the narrowest shape, and gives the screen its size, which the first draw takes
/// again from the window, in case a window manager changed it as the window appeared. Call it before anything is drawn.
/// If there is no display, it throws an `Error` that says so in one line. The window and its context are made on a
/// thread of their own, which also builds what the first frame draws with, while the first scene loads; the first draw
/// takes them over, and so do `Present` and `Size`. Without OpenGL ES 3.0, that throws an `Error` that says so in one
/// line, and so does every later call that needs the context.
void Open(const Options& options);
/// From the moment the context is taken over.
bool IsOpen();
/// Takes the window off the display. The context stays, since textures may outlive it.
void Close();
/// Makes the context current on this thread: takes over the one being made, or makes one now. Throws if that fails.
/// Only this thread draws from then on.
void EnsureContext();
/// Starts making a context that needs no display, as `Open` does, unless there is one or one is being made. Its hidden
/// window has the screen's size, so that a picture shown in it costs what it would in a window. Nothing may draw
/// before `EnsureContext`.
void MakeContextAhead();
/// Where the graphics driver keeps the programs that it builds, to build them faster next time, unless the environment
/// already names a place: `Open` and `MakeContextAhead` name the profile's "cache" folder, as the app writes only in
/// its profile. The driver would take the user's cache folder. It sets a variable of the environment, which is safe
/// only while no other thread may read it: a process that starts threads before it draws names the place first.
void KeepDriversProgramsIn(const std::filesystem::path& folder);

bool IsMinimized();
bool IsFullscreen();
void SetFullscreen(bool fullscreen);
void SetDisplaySleepAllowed(bool allowed);

/// Shows the screen as last drawn, scaled to fit, and asks for the window's size as the screen's next one.
/// It does nothing without a window.
void Present();

/// In the units of pointer events.
Vector2Int Size();
/// From such a point, whose origin is the window's top left, to screen pixels. It may lie outside the screen.
Vector2 ToScreen(Vector2 windowPoint);
/// The narrowest shape, width to height, that the window takes: the scenes are laid out for landscape screens down to
/// 5:4, and a narrower window would cut them at the sides. On an X display the window manager is asked to keep it.
inline constexpr Vector2Int kNarrowestShape{5, 4};
/// A window's size of at least the narrowest shape: a narrower one is widened, at the same height.
Vector2Int Widened(Vector2Int wanted);
/// The size in which a window opens on a display with so much free area: the wanted one, widened to at least the
/// narrowest shape, or as much smaller, in that shape, as keeps the whole window and its frame on the display.
Vector2Int FitToDisplay(Vector2Int wanted, Vector2Int usable);
/// The screen's size for a window of so many pixels: all of them or, in a window narrower than the narrowest shape
/// (full screen on a portrait display), its whole width and as much of its height as keeps that shape, the picture
/// standing between bars above and below it.
Vector2Int ScreenShape(Vector2Int pixels);
/// Where a picture lies in a window: as large as fits, and centred.
RectInt FitPicture(Vector2Int picture, Vector2Int window);

}  // namespace Engine::Window
