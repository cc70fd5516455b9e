/*
 * Finds a player for each listed clip by name when the manager is created, then starts every item
 * that has both as a delayed task of its own. After its delay a task plays the clip once and, if
 * more plays are wanted, puts the item's index on a list that LateUpdate works through, replaying
 * whatever has finished. One flag, `isPlayMode_`, both blocks a second start and lets LateUpdate
 * run, so repeats pause when ResetPlayMode clears it.
 */
#include "toolkit/visual/animators/anim_clips_play_manager.h"

#include <algorithm>
#include <cmath>

namespace Zelk::ToolKit::AnimatorsTools {

void AnimClipsPlayManager::AnimationClipItem::Describe(Type<AnimationClipItem>& type) {
    // The player and the play state are not listed: OnCreated and StartPlaying fill them in at run
    // time.
    type.Field("clip", &AnimationClipItem::clip)
        .Field("frameStart", &AnimationClipItem::frameStart)
        .Field("speed", &AnimationClipItem::speed)
        .Field("repeat", &AnimationClipItem::repeat);
}

void AnimClipsPlayManager::Describe(Type<AnimClipsPlayManager>& type) {
    type.Field("playIncludeInactive", &AnimClipsPlayManager::playIncludeInactive)
        .Field("playAutomatic", &AnimClipsPlayManager::playAutomatic)
        .Field("useScaleSpeed", &AnimClipsPlayManager::useScaleSpeed)
        .Field("scaleSpeed", &AnimClipsPlayManager::scaleSpeed)
        .Field("animClipItems", &AnimClipsPlayManager::animClipItems)
        .Method("StartPlayAnim", &AnimClipsPlayManager::StartPlayAnim)
        .Method("StopAllAnimations", &AnimClipsPlayManager::StopAllAnimations)
        .Method("ForbidPlayMode", &AnimClipsPlayManager::ForbidPlayMode)
        .Method("ResetPlayMode", &AnimClipsPlayManager::ResetPlayMode);
}

// Clips are matched by name, not by identity, and two items with the same clip get the same
// player. The search runs only here, so a player that appears later is not found.
void AnimClipsPlayManager::OnCreated() {
    const std::vector<Ref<ClipPlayer>> players = FindObjectsOfType<ClipPlayer>(playIncludeInactive);
    for (const Ref<ClipPlayer>& player : players) {
        for (const Ref<ClipState>& state : player->States()) {
            if (!state->clip) continue;
            for (AnimationClipItem& item : animClipItems) {
                // A later owner wins over an earlier one.
                if (item.clip && item.clip->name == state->clip->name) item.animation = player;
            }
        }
    }
}

void AnimClipsPlayManager::Start() {
    if (playAutomatic) StartPlayAnim();
}

std::vector<std::size_t> AnimClipsPlayManager::EnumerateValidItems() const {
    std::vector<std::size_t> valid;
    for (std::size_t i = 0; i < animClipItems.size(); ++i) {
        if (animClipItems[i].clip && animClipItems[i].animation) valid.push_back(i);
    }
    return valid;
}

float AnimClipsPlayManager::DelayScale() const {
    // A scale of 0 would hold the delays for ever; they then run unscaled.
    if (!useScaleSpeed || scaleSpeed == 0) return 1;
    // The delay must stay positive when a negative scale is used: -2 counts as 2 here, while
    // StartPlaying gives the signed value to the clip's state.
    return std::abs(scaleSpeed);
}

void AnimClipsPlayManager::StartPlayAnim() {
    // Neither the end of the clips nor StopAllAnimations clears this flag, so another start needs
    // ResetPlayMode first. ForbidPlayMode sets the same flag to block a start.
    if (isPlayMode_) return;
    isPlayMode_ = true;
    repeatClipItems_.clear();
    if (useScaleSpeed && scaleSpeed == 0)
        Log::Warning(sceneObject->Path() + ": a scaleSpeed of 0 leaves the delays unscaled");
    for (const std::size_t item : EnumerateValidItems()) Run(StartPlaying(item));
}

Task AnimClipsPlayManager::StartPlaying(std::size_t index) {
    // With a `frameStart` of 30 and a scale of 2 the wait is 30 / (2 * 60) = 0.25 seconds. The
    // item is looked up by index again after the wait, because a reference taken before it would
    // dangle if the list were reallocated meanwhile.
    co_await Seconds(animClipItems[index].frameStart / (DelayScale() * FramesPerSecond));
    AnimationClipItem& item = animClipItems[index];
    if (!item.animation || !item.clip) co_return;
    // A player that holds the clip under another name has no state for it, and the item is left out.
    const Ref<ClipState> state = item.animation->State(item.clip->name);
    if (!state) co_return;
    state->speed = useScaleSpeed ? scaleSpeed * item.speed : item.speed;
    item.playStart = true;
    item.playCounter = 1;
    item.animation->Play(item.clip->name);
    if (item.repeat > 1) repeatClipItems_.push_back(index);
}

void AnimClipsPlayManager::LateUpdate() {
    if (!isPlayMode_) return;
    for (const std::size_t index : repeatClipItems_) {
        AnimationClipItem& item = animClipItems[index];
        // An item is replayed only once its player has stopped playing the clip.
        if (!item.playStart || !item.animation || !item.clip || item.animation->IsPlaying(item.clip->name)) continue;
        item.animation->Play(item.clip->name);
        // The first play was counted in StartPlaying. With a `repeat` of 3, the two replays here
        // raise the counter to 2 and then 3, and the item leaves the list. Removal waits until
        // after the loop, since erasing inside it would invalidate the iteration.
        if (++item.playCounter >= item.repeat) temporaryItems_.push_back(index);
    }
    for (const std::size_t index : temporaryItems_) std::erase(repeatClipItems_, index);
    temporaryItems_.clear();
}

float AnimClipsPlayManager::GetTotalAnimationLength() {
    float longest = 0;
    for (const std::size_t index : EnumerateValidItems()) {
        const AnimationClipItem& item = animClipItems[index];
        float length = item.frameStart / FramesPerSecond + item.clip->Length();
        if (useScaleSpeed) length /= DelayScale();
        // The maximum and not the sum, because the items run side by side. Without a valid item
        // the result is 0.
        longest = std::max(longest, length);
    }
    return longest;
}

void AnimClipsPlayManager::StopAllAnimations() {
    for (const std::size_t index : EnumerateValidItems()) {
        AnimationClipItem& item = animClipItems[index];
        // Without this, LateUpdate would take the stopped player for a finished play and start the
        // clip again.
        item.playStart = false;
        item.playCounter = 1;
        item.animation->Stop();
    }
}

}  // namespace Zelk::ToolKit::AnimatorsTools
