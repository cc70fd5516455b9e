#pragma once

#include <string>
#include <vector>

#include "app/world/features/animation_feature.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {

/// The animator of a letter character of the boxes, elevator and rocket games. It plays a parameter on every active
/// animator of its object and below, through `AnimatorController`, and each start first stops what that controller
/// still plays there, so that a new item always cancels the last. The speed is not used. It counts as playing while
/// none of its animators rests in "IDLE_0", an object without animators included.
class AnimatorBehaviour final : public Behaviour, public IAnimator {
public:
    bool IsAnimationPlay() const override { return isAnimationPlay_; }
    void IsAnimationPlay(bool value) { isAnimationPlay_ = value; }
    /// By the bool parameter `animationName`; a `mode` of loop keeps it until it is stopped.
    void StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed = 1) override;
    /// By the int parameter `animationName`, set to `value`.
    void StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed = 1) override;
    /// Switches each animator off and on, which puts it back into its default state.
    void ResetAnimations() override;
    void Stop() override;
    /// False as soon as one animator plays "IDLE_0" on its first layer.
    bool GetAnimationState() const;

    const std::vector<Ref<Animator>>& Animators() const { return _animators; }

private:
    void OnCreated() override;
    void Update() override { isAnimationPlay_ = GetAnimationState(); }

    std::vector<Ref<Animator>> _animators;
    bool isAnimationPlay_ = false;
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
