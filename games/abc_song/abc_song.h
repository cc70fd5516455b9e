#pragma once

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"
#include "games/shared/game_adapter_for_banner.h"
#include "games/shared/music_collision_handler.h"

namespace Engine {
class BoxCollider;
class VideoPlayer;
}  // namespace Engine

namespace Zelk::Quorvane {
class AppUIButton;
class AppUIBackButton;
class AppUIReloadButton;
}  // namespace Zelk::Quorvane

/// The alphabet song, played as a film: it pauses and goes on by a button beside the overlay's reload button, and at
/// its end the screen dims and the overlay's back and reload buttons glide to the middle.
namespace Zelk::Quorvane::Games::AbcSong::Scripts {

/// Made once, when the scene's systems are set up.
using Games::GameAdapterForBanner;

class AbcSongBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    Ref<SceneObject> Background;

    static void Describe(Type<AbcSongBootstrap>& type);

    void InitSystems() override;
    void StartSystems() override {}

private:
    std::optional<GameAdapterForBanner> adapter_;
};

/// Plays the film on its object, with the background music silenced for as long as it lives.
class AbcSongPlayer final : public Behaviour {
public:
    Ref<VideoPlayer> player;
    MusicCollisionHandler musicCollisionHandler;

    static void Describe(Type<AbcSongPlayer>& type);

    void Play();
    void Pause();

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;
};

/// The button that pauses the film and plays it on; it keeps beside the overlay's reload button.
class PausePlayButton final : public Behaviour {
public:
    Vector3 startScale = Vector3::One();
    Ref<BoxCollider> boxCollider;
    Ref<SceneObject> buttonBody;
    Vector3 offset{-150, 0, 0};
    Vector3 buttonBodyHidePosition;
    Ref<AbcSongPlayer> player;
    Ref<SceneObject> play;
    Ref<SceneObject> pause;
    Ref<SceneObject> home;
    bool isPlaying = true;
    bool watchForReloadButton = true;

    static void Describe(Type<PausePlayButton>& type);

    void OnMouseDownMT();
    void OnMouseUpMT();
    void HideButton(float delay);

private:
    void OnCreated() override;
    void Update() override;
};

/// On the scene's fader: at the end of the film it dims the screen and brings the overlay's back and reload buttons
/// to the middle, large.
class AbcSongUIController final : public Behaviour {
public:
    /// Shares of what remains, each frame.
    float lerpSpeed = 0.1f;
    Vector3 lerpPositionCenter;
    float backButtonOffset = 0;
    float reloadButtonOffset = 0;
    Vector3 lerpSize = Vector3::One();
    float lerpSizeSpeed = 0.1f;
    Ref<PausePlayButton> pausePlay;
    Ref<VideoPlayer> player;
    Ref<AppUIBackButton> back;
    Ref<AppUIReloadButton> reload;

    static void Describe(Type<AbcSongUIController>& type);

    void FinalizeUI(VideoPlayer& videoPlayer);
    /// Whether the glides that the end began have both arrived.
    bool Finalized() const { return gliding_ == 0 && ended_; }

private:
    void OnCreated() override;
    void OnDestroyed() override;
    Task LerpButtonToCenter(Ref<AppUIButton> button, Vector3 finalPosition, Vector3 finalScale);

    int gliding_ = 0;
    bool ended_ = false;
};

}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
