/*
 * Hands each start and stop to the shared AnimatorController, once for every animator found at
 * creation. The two starts differ in the parameter they lead to: a bool, or an int that is set to
 * `value`. Whether anything plays is not taken from the controller but read from the animators'
 * states in Update.
 */
#include "app/world/animators/animator_behaviour.h"

#include "app/world/animators/animator_controller.h"

namespace Zelk::Quorvane {
namespace {

constexpr const char* kRestingState = "IDLE_0";

}  // namespace

void AnimatorBehaviour::OnCreated() { animators = GetComponentsInChildren<Animator>(); }

void AnimatorBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) {
    Stop();
    for (const Ref<Animator>& animator : animators) {
        AnimatorController::Instance()->Play(animator, animationName, mode == WrapMode::Loop);
    }
}

void AnimatorBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed) {
    Stop();
    for (const Ref<Animator>& animator : animators) {
        AnimatorController::Instance()->Play(animator, animationName, value, mode == WrapMode::Loop);
    }
}

void AnimatorBehaviour::Stop() {
    for (const Ref<Animator>& animator : animators) AnimatorController::Instance()->Stop(animator);
}

// One resting animator among several is enough to make this false.
void AnimatorBehaviour::Update() {
    playing_ = std::ranges::none_of(animators, [](const Ref<Animator>& animator) {
        return animator && animator->CurrentState().IsName(kRestingState);
    });
}

}  // namespace Zelk::Quorvane
