/*
 * Draws full-screen colour flashes at the end of frames: one covers a scene change, the other
 * imitates a camera's flash. Both run as coroutines that turn the time since the flash began into
 * a share from 0 to 1 and pass it to one drawing helper. In the fader the sign of `direction`
 * steers the coroutine, and a fade out ends in a cleanup, the load of the next scene and a second
 * cleanup. In the screenshotter the coroutine waits for `grab`, then narrows the camera's clip
 * planes for some frames before the flash fades.
 */
#include "toolkit/coloring/scene_fader.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/runtime_assets.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/scene_objects.h"

namespace Zelk::ToolKit::Coloring {
namespace {

namespace Older = Modules::ToolKit::Scenario;

std::shared_ptr<Material> FlashMaterial(const Shader* shader) {
    auto material = shader ? std::make_shared<Material>(shader) : Material::Create("Unlit/TintedTextureShader");
    // The mark puts the material among the things that `GCCollect` sweeps.
    LegacyDrawing::RuntimeAssets::MarkGC(material.get());
    return material;
}

// Scales only the alpha: a colour with alpha 0.8 at share 0.5 is drawn with 0.4. View and quad are
// the same unit square, so the quad fills the view.
void DrawFlash(Material& material, Color colour, float share) {
    material.SetColor("_Color", Color(colour.r, colour.g, colour.b, colour.a * share));
    const Draw::Scope scope;
    Draw::SetView({0, 0, 1, 1});
    Draw::Quad({0, 0, 1, 1}, material);
}

}  // namespace

void SceneFader::Describe(Type<SceneFader>& type) {
    type.Field("levelID", &SceneFader::levelID)
        .Field("direction", &SceneFader::direction)
        .Field("fade_sounds", &SceneFader::fade_sounds)
        .Field("flash_duration", &SceneFader::flash_duration)
        .Field("flash_color", &SceneFader::flash_color)
        .Field("flash_sound", &SceneFader::flash_sound)
        .Field("flash_shader", &SceneFader::flash_shader);
}

void SceneFader::Start() {
    Resources::UnloadUnusedAssets();
    flash_material = FlashMaterial(flash_shader);
    // Any value but 0 takes the way out, even -1, which means fading in once the fader runs.
    if (direction != 0) {
        LoadScene(levelID);
        return;
    }
    direction = -1;
    flash_time_start = Time::Now();
    Run(FadeUpdate(), "FadeUpdate");
}

// A negative level keeps the `levelID` already set. The start time is set before the coroutine
// runs, because the fade is measured from it.
void SceneFader::LoadScene(int level) {
    if (level >= 0) levelID = level;
    if (flash_sound) Older::Audio::PlaySound(flash_sound);
    direction = 1;
    flash_time_start = Time::Now();
    Run(FadeUpdate(), "FadeUpdate");
    if (fade_sounds) Older::AudioController::FadeAll(flash_duration, 0);
}

Task SceneFader::FadeUpdate() {
    co_await EndOfFrame();
    while (direction != 0) {
        const float t = Time::Now() - flash_time_start;
        // A duration of zero or less counts as complete, which also avoids dividing by zero. With
        // 0.2 seconds, 0.05 seconds in gives 0.25 fading out and, turned round below, 0.75 fading
        // in.
        float f = flash_duration > 0 ? std::clamp(t / flash_duration, 0.f, 1.f) : 1.f;
        if (direction < 0) f = 1 - f;
        shown_ = f;
        if (f > 0 && flash_material) DrawFlash(*flash_material, flash_color, f);
        // Tested after the draw, so a fade out shows its full share in the frame that starts the
        // load.
        if (t > flash_duration) {
            // Read before `direction` is cleared, as the fader is already idle when the load
            // begins.
            const bool out = direction > 0;
            direction = 0;
            if (out) LoadLevelAndCleanup(levelID, true, true);
            co_return;
        }
        co_await EndOfFrame();
    }
}

// A negative level skips the load, which leaves a call that only cleans up.
void SceneFader::LoadLevelAndCleanup(int level, bool pre, bool post) {
    if (pre) {
        ManualCleanup();
        LegacyDrawing::RuntimeAssets::GCCollect();
    }
    if (level >= 0) Scenes::Load(level);
    if (post) {
        LegacyDrawing::RuntimeAssets::GCCollect();
        Resources::UnloadUnusedAssets();
    }
}

void SceneFader::ManualCleanup() {
    // Gathered first, so that destroying zones cannot disturb the walk over the components.
    std::vector<Ref<ContourDrawable>> zones;
    for (const Ref<ContourDrawable>& zone : Older::SceneObjects::Components<ContourDrawable>(true))
        zones.push_back(zone);
    for (const Ref<ContourDrawable>& zone : zones) {
        // Removing an earlier zone's object may have taken this zone with it.
        if (!zone) continue;
        zone->Dispose(false);
        const Ref<SceneObject> object = zone->sceneObject;
        Destroy(zone);
        Destroy(object);
    }
}

void Screenshotter::Describe(Type<Screenshotter>& type) {
    type.Field("grab", &Screenshotter::grab)
        .Field("path", &Screenshotter::path)
        .Field("ensure_dirs", &Screenshotter::ensure_dirs)
        .Field("flash_min_frames", &Screenshotter::flash_min_frames)
        .Field("flash_duration", &Screenshotter::flash_duration)
        .Field("flash_duration_in", &Screenshotter::flash_duration_in)
        .Field("flash_color", &Screenshotter::flash_color)
        .Field("flash_sound", &Screenshotter::flash_sound)
        .Field("flash_shader", &Screenshotter::flash_shader);
}

void Screenshotter::GrabFrame(std::string file, bool ensureDirs) {
    path = std::move(file);
    ensure_dirs = ensureDirs;
    grab = true;
    // Set here as well as in the coroutine, so that `Blank` answers true before the coroutine has
    // seen the request.
    flash_state_ = flash_min_frames;
}

void Screenshotter::Start() {
    camera_ = GetComponent<Camera>();
    if (camera_) {
        culling_mask = camera_->cullingMask;
        // `AfterRender` writes these planes back at the end of each frame that is not blanked, so
        // a plane changed elsewhere after this point does not last.
        near_ = camera_->nearClipPlane;
        far_ = camera_->farClipPlane;
    }
    Run(AfterRender(), "AfterRender");
}

Task Screenshotter::AfterRender() {
    while (true) {
        co_await EndOfFrame();
        if (grab) {
            grab = false;
            if (flash_sound) Modules::ToolKit::Scenario::Audio::PlaySound(flash_sound);
            do_flash = true;
            flash_duration_in = 0;
            flash_time_start = Time::Now();
            flash_state_ = flash_min_frames;
        }
        float a = 0;
        if (do_flash) {
            const float t = Time::Now() - flash_time_start;
            if (t > flash_duration) {
                do_flash = false;
            } else {
                a = t < 0 ? 1 : flash_duration > 0 ? 1 - t / flash_duration : 0;
            }
        }
        blank_ = false;
        // The blank frames override the timed fade, so even a flash shorter than one frame is
        // seen. With `flash_min_frames` at 2, two frame ends draw at full share; the third
        // restores the planes and draws by time, such as 0.8 at 0.03 of 0.15 seconds.
        if (flash_state_ >= 1) {
            --flash_state_;
            blank_ = true;
            if (camera_) {
                camera_->farClipPlane = 0.02f;
                camera_->nearClipPlane = 0.01f;
            }
            a = 1;
        } else if (camera_) {
            camera_->farClipPlane = far_;
            camera_->nearClipPlane = near_;
        }
        shown_ = a;
        if (a <= 0) continue;
        if (!flash_material) flash_material = FlashMaterial(flash_shader);
        DrawFlash(*flash_material, flash_color, a);
    }
}

void PausedGameRestarter::Describe(Type<PausedGameRestarter>& type) {
    type.Field("sceneToLoad", &PausedGameRestarter::sceneToLoad);
}

}  // namespace Zelk::ToolKit::Coloring
