#pragma once

#include <vector>

#include "app/world/features/animation_feature.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// Plays states of all the animators on its object and the active ones below, through `AnimatorController`. Each start
/// stops what was playing; the speed is not used. It counts as playing while none of them rests in "IDLE_0".
class AnimatorBehaviour : public Behaviour, public IAnimator {
public:
    std::vector<Ref<Animator>> animators;

    bool IsAnimationPlay() const override { return playing_; }
    void StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) override;
    void StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed) override;
    void Stop() override;

protected:
    void OnCreated() override;
    void Update() override;

private:
    bool playing_ = false;
};

/// The same, under the name by which the bubbles game knows it.
class BubblesAnimatorBehaviour : public AnimatorBehaviour {};

}  // namespace Zelk::Quorvane
