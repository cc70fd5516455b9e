#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/input/tests/support/fingers.h"
#include "engine/scene/scenes.h"
#include "toolkit/core/zelk.h"

/// Runs the real app with no display and a virtual clock. It acts only through `Fingers`, as a child would.
namespace Zelk::Drive {

struct Options {
    /// The system's language, as a BCP 47 tag.
    std::string language = "en";
    std::int64_t seed = 1;
    /// Of the display. Without `window`, one narrower than the scenes' narrowest shape gives a screen of its width in
    /// that shape, the picture that the app shows between bars on such a display.
    Vector2Int size{1280, 720};
    /// If set, a picture is saved there every few seconds, and a contact sheet by `Finish`.
    std::filesystem::path shots;
    /// As the app starts in its window: the context is made on a thread of its own, and the sound device opened,
    /// before the launch.
    bool asTheApp = false;
    /// With `asTheApp`: the app's own window is opened on the display, as the app opens it, and every drawn picture is
    /// shown there. Without it, pictures are shown in a hidden window of the screen's size.
    bool window = false;
};

/// Thrown when the app does not do what the driver waits for.
struct Stuck : Error {
    using Error::Error;
};

/// Launches the app at its logo, on the profile that `Files` names. Once for each process.
void Start(const Options& options = {});
/// Writes the contact sheet and gives the summary: "ok", "errors", "missing", "scene" and "seconds".
Json Finish();

void Step(int frames = 1);
void Wait(float seconds);
/// Steps until the condition holds, for at most so much game time. Gives whether it did.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, float seconds = 60);
/// The same, but throws `Stuck` with what it was waiting for.
void Await(std::string_view what, const std::function<bool()>& condition, float seconds = 60);
void AwaitScene(std::string_view name, float seconds = 60);

/// The active object of that name or path, once there is one.
Ref<SceneObject> AwaitObject(std::string_view nameOrPath, float seconds = 20);
/// Waits until the object can be touched and stands still, then taps it.
void Tap(const Ref<SceneObject>& object);
inline void Tap(std::string_view nameOrPath) { Tap(AwaitObject(nameOrPath)); }

/// Runs one frame with drawing on and saves it as a PNG file.
void Shoot(const std::filesystem::path& file);
/// The objects of the loaded scenes, one a line, with their components and world positions.
std::string DescribeTree();

}  // namespace Zelk::Drive
