/*
 * Starts a clip by name on the first clip player that has it, and remembers that name and player
 * so that a later start can undo them. A start stops the running clip, takes the last one back if
 * the name differs, and then plays the new one. Update refreshes the playing flag from the running
 * animation.
 */
#include "app/world/animators/animation_behaviour.h"

#include "engine/audio/audio_source.h"
#include "toolkit/engine/animation/animation_extensions.h"

namespace Zelk::Quorvane {

void AnimationBehaviour::OnCreated() { animations_ = GetComponentsInChildren<ClipPlayer>(); }

void AnimationBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) {
    Stop();
    if (lastAnim_ && lastAnim_->AnimationName != animationName) UndoLastAnim();

    const auto player = std::ranges::find_if(
        animations_, [&](const Ref<ClipPlayer>& candidate) { return candidate && candidate->State(animationName); });
    if (player == animations_.end()) return;
    // Set here as well as in Update, so that a caller who asks right after the start already gets
    // true.
    playing_ = true;
    lastAnim_ = LastAnim{animationName, *player};
    anim_ = Older::Anim::PlayWithSound(lastSound_, (*player)->sceneObject, animationName, animSpeed,
                                       /*speed_is_time=*/false, mode);
}

void AnimationBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed) {
    StartAnimation(animationName, mode, animSpeed);
}

void AnimationBehaviour::Stop() {
    if (anim_) anim_->Stop();
}

// Needs `lastAnim_` to be set, which StartAnimation checks before the call.
void AnimationBehaviour::UndoLastAnim() {
    if (lastAnim_->Animation) {
        ToolKit::AnimationExtensions::SetFirstFrameOfAnimation(lastAnim_->Animation, lastAnim_->AnimationName);
    }
    if (lastSound_) Destroy(lastSound_->Source());
}

void AnimationBehaviour::Update() {
    if (anim_) playing_ = anim_->isPlaying();
}

}  // namespace Zelk::Quorvane
