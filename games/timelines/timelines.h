#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "engine/animation/timeline.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "games/shared/music_collision_handler.h"

namespace Engine {
class Animator;
class Camera;
class TimelinePlayer;
}  // namespace Engine

/// The scene of a word's own short film, framed by the word's spoken name.
namespace Zelk::Quorvane::Games::OnlyTimelines {

using AbcSong::Scripts::MusicCollisionHandler;

/// Fits a film's camera tracks to the screen's shape and lets them move the scene's camera.
class BindServiceForCutscenes {
public:
    void BindCamera(const Ref<TimelinePlayer>& player, const Ref<Camera>& camera);
    static std::vector<TimelineOutput> GetTimelineTracks(const Ref<TimelinePlayer>& player, std::string_view trackName);
    void BindCameraTracks(const Ref<TimelinePlayer>& player);
    void BindExactCamera(const Ref<TimelinePlayer>& player, float size, const TimelineOutput& binding);
    static Ref<Animator> SetupAnimator(const Ref<SceneObject>& object);
    /// The track that was bound, or none.
    const std::string& BoundTrack() const { return bound_; }

private:
    std::vector<TimelineOutput> cameraBindings;
    Ref<Camera> camera;
    std::string bound_;
};

class MirrowinBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    static void Describe(Type<MirrowinBootstrap>& type);

    void InitSystems() override {}
    void StartSystems() override {}

    Ref<TimelinePlayer> Director() const { return playableDirector; }
    const std::string& Word() const { return keyName; }
    /// "Cat" for CAT: the word in lower case with its first letter in capitals.
    static std::string SoundName(const std::string& word);

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;
    void SpawnTimeline();
    void LoadTimelineNamesSound();
    Task MirrowinRoutine();
    Task PlayTimelineNameSound();
    Task PlayTimeline();

    Ref<TimelinePlayer> playableDirector;
    MusicCollisionHandler musicCollisionHandler;
    std::shared_ptr<AudioClip> audioClip;
    std::string keyName;
    BindServiceForCutscenes bindings_;
};

}  // namespace Zelk::Quorvane::Games::OnlyTimelines
