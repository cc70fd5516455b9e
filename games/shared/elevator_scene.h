#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The elevator game's own sounds: the lifts, the doors, the opening and the finale, on two layers of one object
/// that lasts the whole run. A sound cuts off what its layer played; the other layer plays on.
class ElevatorSounds final : public ToolKit::GlobalSingletonBehaviour<ElevatorSounds> {
public:
    enum class elevatorSound {
        cutsceneFinal = 0,
        cutsceneStart = 1,
        fon = 2,
        elevatorMove = 3,
        door = 4,
        liftStop = 5
    };

    static constexpr const char* kFolder = "elevator_sounds/";

    static void Describe(Type<ElevatorSounds>&) {}

    /// The clip at "elevator_sounds/" + its name; none if there is none.
    static std::shared_ptr<AudioClip> GetAudioClip(elevatorSound sound);
    static std::string GetAudioClipName(elevatorSound sound);
    static float GetAudioClipVolume(elevatorSound sound);
    static void PlaySound(elevatorSound sound, bool upperLayer);
    /// How loud a letter plays the sound of one of its animations.
    static float GetRightVolumeByAnimation(const std::string& name);

    void InitBaseAudioSources();
    void InitLayers();
    bool inited = false;
    /// The lower layer, then the upper one.
    static const std::vector<Ref<AudioSource>>& Layers() { return _audioLayer; }

private:
    void DoDestroy() override { _audioLayer.clear(); }

    static inline std::vector<Ref<AudioSource>> _audioLayer;
};

/// The finale of the elevator game: the sky fades in and the window out, two salutes go up, the background fades in
/// and the final scenario starts; a closing sound follows and the game ends.
class FinalCutsceneBehaviour final : public Behaviour {
public:
    enum class CutsceneState { sleep = 0, fadeSky = 1, fadeElements = 2, switchAnims = 3, finished = 4 };

    static constexpr const char* kSalutes = "MiniGame.Elevators/Elevators Salutes";
    static constexpr const char* kSalutes2 = "MiniGame.Elevators/Elevators Salutes 2";

    Ref<Renderer> WindowRenderers;
    std::vector<Ref<Renderer>> SkyRenderer;
    /// Alpha a frame of every fade; it must be above 0, or the finale never ends.
    float fadeSpeed = 0.02f;
    std::shared_ptr<Material> multiplyBackground;
    std::shared_ptr<Material> multiplySecondary;
    std::shared_ptr<Material> lightsBackground;
    Ref<SceneObject> scenario;
    std::vector<Ref<SceneObject>> scenarioObjects;

    static void Describe(Type<FinalCutsceneBehaviour>& type);

    void StartOfLastCutscene() { _state = CutsceneState::fadeSky; }
    /// Never offered: the rating window is never shown.
    void StartGoToNextGame() { Run(LoadNextSceneWithFading(false)); }
    CutsceneState State() const { return _state; }
    const std::vector<Ref<SceneObject>>& Particles() const { return _particles; }

private:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
    Task LoadNextScene();
    Task LoadNextSceneWithFading(bool menu);

    static float AlphaOf(const Ref<Renderer>& renderer);
    static void SetAlpha(const Ref<Renderer>& renderer, float alpha);

    CutsceneState _state = CutsceneState::sleep;
    std::vector<Ref<SceneObject>> _particles;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
