/*
 * Treats all the animators of a letter as one: starts, stops and resets run through the whole
 * list, and the playing flag is worked out from their states. The list is filled in OnCreated and
 * not refreshed, so animators added later are not reached. Update rewrites the flag, so a value
 * set from outside does not last.
 */
#include "games/shared/boxes_animator.h"

#include <algorithm>

#include "app/world/animators/animator_controller.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

constexpr ::Engine::NameOrHash kRestingState("IDLE_0");

}  // namespace

void AnimatorBehaviour::OnCreated() { _animators = GetComponentsInChildren<Animator>(); }

void AnimatorBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, float) {
    for (const Ref<Animator>& animator : _animators) {
        // The stop has to come first; after Play it would cancel the item just started.
        AnimatorController::Instance()->Stop(animator);
        AnimatorController::Instance()->Play(animator, animationName, mode == WrapMode::Loop);
    }
}

void AnimatorBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, int value, float) {
    for (const Ref<Animator>& animator : _animators) {
        AnimatorController::Instance()->Stop(animator);
        AnimatorController::Instance()->Play(animator, animationName, value, mode == WrapMode::Loop);
    }
}

void AnimatorBehaviour::ResetAnimations() {
    for (const Ref<Animator>& animator : _animators) {
        if (!animator) continue;
        animator->SetEnabled(false);
        animator->SetEnabled(true);
    }
}

void AnimatorBehaviour::Stop() {
    if (_animators.empty()) return;
    for (const Ref<Animator>& animator : _animators) AnimatorController::Instance()->Stop(animator);
}

bool AnimatorBehaviour::GetAnimationState() const {
    // An empty reference counts as not resting, so it cannot make the letter look idle.
    return std::ranges::none_of(
        _animators, [](const Ref<Animator>& animator) { return animator && animator->IsInState(kRestingState); });
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
