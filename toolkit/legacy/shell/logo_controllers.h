#pragma once

// Behaviours of the older logo scenes: two logos that play and then open the main scene, one that holds the game
// until the splash screen is over, and background audio bound to one scene.

#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// Plays the logo clip once a process; a later visit goes straight on to the main scene.
class TolvaneLogoController final : public Behaviour {
public:
    static void Describe(Type<TolvaneLogoController>& type);
    /// For tests: as at the start of a process.
    static void ResetFirstRun() { isFirstRun_ = true; }
    bool IsLoadingLevel() const { return isLoadingLevel_; }

private:
    void OnCreated() override;
    void Update() override;
    Task LoadLevel();

    static inline bool isFirstRun_ = true;
    bool isLoadingLevel_ = false;
    Ref<ClipPlayer> thisAnim_;
};

/// Shows an animated logo with its sound after a second; a tap stops it, and its "End" state opens the main scene.
class PlixLogoController final : public Behaviour {
public:
    static constexpr const char* animStateEnd = "End";
    static constexpr const char* animStop = "Stop";
    static constexpr const char* animStart = "Start";

    static void Describe(Type<PlixLogoController>& type);

private:
    void OnCreated() override;
    void Update() override;
    void OnMouseDownMT();
    Task StartLogo();
    Task LoadLevel();

    Ref<Animator> thisAnimator_;
    Ref<AudioSource> thisSound_;
    Ref<Collider> thisCollader_;
    std::vector<Ref<Renderer>> renderers_;
};

/// Holds game time and the listed objects until the splash screen is over. This engine shows none, so that is the
/// first frame.
class WaitForSplashScreen final : public Behaviour {
public:
    bool alwaysEnable = false;
    std::vector<Ref<SceneObject>> objects;

    static void Describe(Type<WaitForSplashScreen>& type);

private:
    void OnCreated() override;
    void Update() override;

    std::vector<bool> states_;
};

/// Pauses its audio while another scene is active, and plays it again on return if it was playing.
class RestartFonAudio final : public Behaviour {
public:
    /// The index of the scene where the audio plays.
    int foneAudioLevel = 1;

    static void Describe(Type<RestartFonAudio>& type);

private:
    void OnCreated() override;
    void Update() override;

    Ref<AudioSource> audio_;
    bool statePause_ = false;
    bool statePrevPlaying_ = false;
};

}  // namespace Zelk::ToolKit
