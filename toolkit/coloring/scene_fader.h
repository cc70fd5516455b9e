#pragma once

// Around scene changes: a full-screen flash that covers a change and cleans up the colouring zones, and a camera's
// photo flash.

#include <memory>
#include <string>

#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class AudioClip;
class Camera;
class Material;
class Shader;
}  // namespace Engine

namespace Zelk::ToolKit::Coloring {

/// Fades in from its colour as its scene starts; `LoadScene` fades out to it, cleans up and loads another scene.
class SceneFader final : public Behaviour {
public:
    int levelID = 0;
    /// At start: 0 fades in, anything else fades out and loads `levelID`. Then -1 fading in, 1 out, 0 idle.
    int direction = 0;
    bool fade_sounds = true;
    float flash_duration = 0.2f;
    Color flash_color = Color::White();
    std::shared_ptr<AudioClip> flash_sound;
    /// The flash's shader; an unlit tinted picture when none is set.
    const Shader* flash_shader = nullptr;

    static void Describe(Type<SceneFader>& type);
    void LoadScene(int level = -1);
    static void LoadLevelAndCleanup(int level, bool pre = false, bool post = false);
    /// Releases and removes every colouring zone of the loaded scenes, inactive ones too.
    static void ManualCleanup();
    /// The flash's share of its colour now, 0 to 1.
    float Shown() const { return shown_; }

private:
    void Start() override;
    Task FadeUpdate();

    std::shared_ptr<Material> flash_material;
    float flash_time_start = 0;
    float shown_ = 0;
};

/// A camera's photo flash: a sound, a few frames that show nothing of the scene, and a white flash that fades.
class Screenshotter final : public Behaviour {
public:
    bool grab = false;
    /// Where a picture would be kept; nothing is written.
    std::string path;
    bool ensure_dirs = false;
    int flash_min_frames = 2;
    float flash_duration = 0.15f;
    /// Cleared when a flash starts; the flash comes in at once.
    float flash_duration_in = 0.02f;
    Color flash_color = Color::White();
    std::shared_ptr<AudioClip> flash_sound;
    const Shader* flash_shader = nullptr;

    static void Describe(Type<Screenshotter>& type);
    /// Asks for the flash; the picture itself is not kept.
    void GrabFrame(std::string path, bool ensure_dirs = false);
    static int ScreenshotEncodingState() { return 0; }
    static void ScreenshotEncode() {}
    float Shown() const { return shown_; }
    bool Blank() const { return flash_state_ > 0 || blank_; }

private:
    void Start() override;
    Task AfterRender();

    Ref<Camera> camera_;
    std::shared_ptr<Material> flash_material;
    int culling_mask = -1;
    float near_ = 0.3f, far_ = 1000;
    bool do_flash = false;
    float flash_time_start = 0;
    int flash_state_ = 0;
    bool blank_ = false;
    float shown_ = 0;
};

/// Only settings: when a paused game would start again, and which scene.
class PausedGameRestarter final : public Behaviour {
public:
    float RestartTimeWhenPaused = 30;
    int sceneToLoad = 0;
    static void Describe(Type<PausedGameRestarter>& type);
};

}  // namespace Zelk::ToolKit::Coloring
