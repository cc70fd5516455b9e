#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "engine/animation/clip.h"
#include "engine/animation/timeline_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Boxes {

class LiveLettersBoxesSystems;

/// The meshes that a box's parts are drawn from, three of each; one index is drawn for all parts of one box.
class RandomizeHiderVisual final : public SettingsAsset {
public:
    struct BoxesRandomMeshes {
        std::vector<std::shared_ptr<Mesh>> BodyMeshes;
        std::vector<std::shared_ptr<Mesh>> FrontMeshes;
        std::vector<std::shared_ptr<Mesh>> LeftPartMeshes;
        std::vector<std::shared_ptr<Mesh>> RightPartMeshes;

        static void Describe(Type<BoxesRandomMeshes>& type) {
            type.Field("BodyMeshes", &BoxesRandomMeshes::BodyMeshes)
                .Field("FrontMeshes", &BoxesRandomMeshes::FrontMeshes)
                .Field("LeftPartMeshes", &BoxesRandomMeshes::LeftPartMeshes)
                .Field("RightPartMeshes", &BoxesRandomMeshes::RightPartMeshes);
        }
    };

    BoxesRandomMeshes boxesRandomMeshes;

    static void Describe(Type<RandomizeHiderVisual>& type) {
        type.Field("boxesRandomMeshes", &RandomizeHiderVisual::boxesRandomMeshes);
    }
};

/// The level's animator names: three of them start with the environment, "BOX", "HAT" or "FAN".
struct LiveLetterBoxesAnimatorStates {
    std::string openStateName;
    std::string closeStateName;
    std::string appearStateName;
    std::string rightStateName;
    std::string wrongStateName;
    std::string rightFaceStateName;
    std::string wrongFaceStateName;
    std::string boxFlyAwayStateName;

    /// Those of an environment.
    static LiveLetterBoxesAnimatorStates Of(const std::string& environment);
};

/// On a letter's root: a press on its collider marks the letter as clicked.
class ClickedBehaviour final : public Behaviour {
public:
    static void Describe(Type<ClickedBehaviour>&) {}

private:
    void OnPointerDown() override;
};

/// The entry of the pairs scene: writes the level's settings into the BoxesGame context, builds the game's systems on
/// it and the LiveLetters context, runs them every frame, and takes the game down with the scene.
class LiveLettersBoxesBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    std::shared_ptr<RandomizeHiderVisual> BoxesRandomizedMeshes;
    Ref<TimelinePlayer> TwoPairsTimelineDirector;
    Ref<TimelinePlayer> ThreePairsTimelineDirector;
    Ref<TimelinePlayer> FourPairsTimelineDirector;
    Ref<TimelinePlayer> TwoPairsFinishTimelineDirector;
    Ref<TimelinePlayer> ThreePairsFinishTimelineDirector;
    Ref<TimelinePlayer> FourPairsFinishTimelineDirector;
    Ref<SceneObject> SmokeHider;
    std::shared_ptr<AnimationClip> boxIdleAnimationClip;
    /// At least one.
    std::vector<std::shared_ptr<AudioClip>> finishAudioClips;

    LiveLettersBoxesBootstrap();
    ~LiveLettersBoxesBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;

    static void Describe(Type<LiveLettersBoxesBootstrap>& type) {
        type.Field("BoxesRandomizedMeshes", &LiveLettersBoxesBootstrap::BoxesRandomizedMeshes)
            .Field("TwoPairsTimelineDirector", &LiveLettersBoxesBootstrap::TwoPairsTimelineDirector)
            .Field("ThreePairsTimelineDirector", &LiveLettersBoxesBootstrap::ThreePairsTimelineDirector)
            .Field("FourPairsTimelineDirector", &LiveLettersBoxesBootstrap::FourPairsTimelineDirector)
            .Field("TwoPairsFinishTimelineDirector", &LiveLettersBoxesBootstrap::TwoPairsFinishTimelineDirector)
            .Field("ThreePairsFinishTimelineDirector", &LiveLettersBoxesBootstrap::ThreePairsFinishTimelineDirector)
            .Field("FourPairsFinishTimelineDirector", &LiveLettersBoxesBootstrap::FourPairsFinishTimelineDirector)
            .Field("SmokeHider", &LiveLettersBoxesBootstrap::SmokeHider)
            .Field("boxIdleAnimationClip", &LiveLettersBoxesBootstrap::boxIdleAnimationClip)
            .Field("finishAudioClips", &LiveLettersBoxesBootstrap::finishAudioClips);
    }

private:
    void Update() override;
    void OnDestroyed() override;

    std::shared_ptr<LiveLetterBoxesAnimatorStates> boxesAnimatorStatesSettings;
    std::unique_ptr<LiveLettersBoxesSystems> systems;
    std::shared_ptr<MinigameSceneParameters> minigameSceneParameters;
};

}  // namespace Zelk::Quorvane::Games::Boxes
