#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/geometry.h"

namespace Engine {

struct ShaderDefinition;

class Texture;

/// The drawing of whole frames.
namespace Rendering {

/// While this is off nothing is drawn on the screen. Render hooks still run, renderers still learn whether they are
/// seen, and renders into textures are still made. It is off until the main loop or a test turns it on.
void SetDrawing(bool drawing);
bool IsDrawing();

/// Raised in every frame after the last camera, with `Draw` set to screen pixels: the place for overlay canvases.
Event<>& Overlay();

/// The screen as last drawn, opaque.
std::shared_ptr<Texture> CaptureScreen();
/// Writes that as a PNG file, `enlargement` times as wide and as high (each pixel a square of that side), but no larger
/// than a texture may be; 1 and less keep the screen's size. A failure is logged and gives false.
bool SaveScreenshot(const std::filesystem::path& file, int enlargement = 1);
/// Blocks until the device has done all the work given to it, so that a frame can be timed. The screen's picture is
/// smoothed as it is shown or read, not here.
void Finish();
/// For the window, on the thread that made the context: readies drawing for a screen of that size, and builds what a
/// screen's first frame draws with. Nothing may draw elsewhere meanwhile.
void PrepareDevice(Vector2Int screen);
/// On that thread, before it makes the context: readies the memory that the device will take there.
void PrepareDeviceMemory(Vector2Int screen);
/// On the thread that will draw, while it waits for that one: readies the memory that the first frame takes there.
void PrepareFrameMemory();
/// A shader that the first frames of scenes draw with, whose program is then built ahead, from any thread. The
/// program stays linked `forTheRun`, as one that most scenes draw should; else until it is first drawn, and from then
/// on it is let go as any other is, once the scenes that the way comes back to no longer draw it.
void ReadyAhead(const ShaderDefinition& shader, bool forTheRun = true);
/// Builds the programs of the shaders readied ahead that are not built yet, and what pictures drawn into textures of
/// their own are drawn with, if the context is current on this thread; else, or if all are built, it does nothing.
/// Each scene change does it, between the old scene and the new one's objects, where no frame is being drawn: the
/// first scene, which loads while the context is made, leaves it to the next, and the first frames of the scenes after
/// that no longer build them in their midst.
void BuildAhead();
/// For the window: scales the screen as last drawn into that area of it, with black around it, and gives the parts of
/// the window that changed, from its bottom left. For a window that `showsParts` and `holdsLast` picture shown, a
/// screen that fills the window at its own size changes it only where it may differ from that picture, if anywhere.
std::vector<RectInt> ShowInWindow(RectInt area, Vector2Int windowSize, bool showsParts = false, bool holdsLast = false);

struct Statistics {
    int drawCalls = 0;
    int triangles = 0;
    /// Those that a camera saw, once for each camera.
    int renderers = 0;
};
/// Of the last whole frame.
Statistics LastFrame();

}  // namespace Rendering
}  // namespace Engine
