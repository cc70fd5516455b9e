#pragma once

// The short cutscene in which the two letters of a syllable family meet while their names and the family's sound play.

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/animation/timeline_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/asset.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// A timeline, and the families that it can show.
struct TimelineFamily {
    std::string Name;
    std::vector<std::string> Families;

    static void Describe(Type<TimelineFamily>& type);
};

/// The controllers that a timeline gives its two letters, first and second: those of the letter's own animator, and
/// those of its character body's.
class TimelineAnimationControllers final : public SettingsAsset {
public:
    std::vector<std::shared_ptr<AnimatorController>> controllersForControls;
    std::vector<std::shared_ptr<AnimatorController>> controllersForCharacters;

    static void Describe(Type<TimelineAnimationControllers>& type);
};

/// Which timelines suit which families, read once from "Timeline/timelineFamilies.json".
namespace MergeTimelineBootstrap {

const std::vector<TimelineFamily>& ValidationFamilies();
std::string JsonData(const std::string& jsonPath);
std::string GetMergeTimelineName(const std::string& syllableFamily);
/// One of those that can show the family, at random. Throws `KeyNotFoundError` if none can.
std::string ProperScene(const std::string& family);

}  // namespace MergeTimelineBootstrap

/// The bootstrap of the merging scene: it plays its timeline again and again and ends the scene after the first pass.
class LettersMerge final : public Behaviour, public ISceneBootstrap {
public:
    std::vector<Ref<SceneObject>> timelineTemplates;
    Ref<AudioSource> audioSourceSounds;
    Ref<AudioSource> audioSourceMusic;
    bool isTimelinePlaying = false;
    std::string firstLetterTransliteration;
    std::string secondLetterTransliteration;
    Ref<TimelinePlayer> timeline;
    std::shared_ptr<TimelineTrack> timelineSoundsTrack;

    /// The name of the timeline in use, shared by every instance.
    static std::string& sceneTimelineName();

    static void Describe(Type<LettersMerge>& type);

    void InitSystems() override;
    void StartSystems() override {}

    /// The family's two letters, made from the letter characters.
    std::vector<Ref<SceneObject>> InitializeLettersWithCurrentFamily();
    void PrepareLetters(Ref<SceneObject> first, Ref<SceneObject> second);
    Ref<TimelinePlayer> TimelineSetup(Ref<SceneObject> first, Ref<SceneObject> second);
    Ref<SceneObject> InstantiateTimeline();
    static std::vector<TimelineOutput> GetLettersTrack(const TimelinePlayer& player);
    void FillLetterSlots(TimelinePlayer& player, const TimelineAnimationControllers* controllers,
                         const std::vector<TimelineOutput>& slots, Ref<SceneObject> letter, int id);
    static Ref<::Engine::Animator> Animator(Ref<SceneObject> sceneObject);
    static void ResetAnimatorControl(::Engine::Animator& animator, int id,
                                     const std::vector<std::shared_ptr<AnimatorController>>& controllers);
    void FillAudioSlots(TimelinePlayer& player);
    void SubstituteSetParentClips(const std::vector<TimelineOutput>& outputs, Ref<SceneObject> first,
                                  Ref<SceneObject> second);
    static void SetParentClipAsset(TimelineTrack& track, Ref<SceneObject> letter);
    void SetAudioClipsToTimeline(TimelineTrack& track, std::shared_ptr<AudioClip> firstLetterAudio,
                                 std::shared_ptr<AudioClip> secondLetterAudio, std::shared_ptr<AudioClip> phonicsAudio);
    void EndCutScene();

private:
    void Update() override;
    void OnDestroyed() override;
    Task MuteMusic();
    std::shared_ptr<MinigameSceneParameters> Parameters() const;

    bool leaving_ = false;
};

}  // namespace Zelk::Quorvane
