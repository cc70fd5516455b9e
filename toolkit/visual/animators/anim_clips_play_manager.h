#pragma once

// Starts a list of clips, each on whichever clip player of the scene holds it, each after its own delay in frames, at
// its own speed and for its own number of plays.

#include <memory>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::AnimatorsTools {

class AnimClipsPlayManager final : public Behaviour {
public:
    /// The rate at which `frameStart` counts.
    static constexpr float FramesPerSecond = 60;

    /// One clip to play.
    struct AnimationClipItem {
        std::shared_ptr<AnimationClip> clip;
        /// The delay before the first play, in frames.
        float frameStart = 0;
        float speed = 1;
        /// Plays in all; 1 or less plays once.
        int repeat = 1;
        /// The player that holds the clip, found when the manager is made.
        Ref<ClipPlayer> animation;
        bool playStart = false;
        int playCounter = 1;

        static void Describe(Type<AnimationClipItem>& type);
    };

    /// Seeks clip players on inactive objects too.
    bool playIncludeInactive = true;
    bool playAutomatic = true;
    bool useScaleSpeed = false;
    float scaleSpeed = 1;
    std::vector<AnimationClipItem> animClipItems{AnimationClipItem()};

    static void Describe(Type<AnimClipsPlayManager>& type);

    void StartPlayAnim();
    /// Seconds until the last item's first play ends.
    float GetTotalAnimationLength();
    /// Stops the players of every item; delays that are still running go on.
    void StopAllAnimations();
    void ForbidPlayMode() { isPlayMode_ = true; }
    void ResetPlayMode() { isPlayMode_ = false; }
    bool IsPlayMode() const { return isPlayMode_; }
    /// The numbers of the items that have a clip and a player, in order.
    std::vector<std::size_t> EnumerateValidItems() const;

private:
    void OnCreated() override;
    void Start() override;
    void LateUpdate() override;
    Task StartPlaying(std::size_t item);
    float DelayScale() const;

    bool isPlayMode_ = false;
    std::vector<std::size_t> repeatClipItems_;
    std::vector<std::size_t> temporaryItems_;
};

}  // namespace Zelk::ToolKit::AnimatorsTools
