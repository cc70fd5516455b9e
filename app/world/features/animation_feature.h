#pragma once

#include <string>

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {

/// Plays animations by name on an entity's scene object, however that is animated. animators.h has the usual ones.
class IAnimator {
public:
    virtual ~IAnimator() = default;

    virtual bool IsAnimationPlay() const = 0;
    virtual void StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) = 0;
    /// Through an int parameter of that name.
    virtual void StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed) = 0;
    virtual void ResetAnimations() {}
    virtual void Stop() {}
};

/// Drives an entity's scene object by animator parameters.
class IBubbleAnimator {
public:
    virtual ~IBubbleAnimator() = default;

    virtual bool IsAnimationPlay() const = 0;
    virtual void SetTrigger(const std::string& name) = 0;
    /// With `uncheck` it is cleared again shortly.
    virtual void SetBool(const std::string& name, bool value, bool uncheck) = 0;
    virtual void SetInt(const std::string& name, int value) = 0;
};

/// Hands each `AnimationStart` to the entity's `AnimatorTrigger`, once there is no `AnimationTimeout`.
class StartAnimationSystem final : public IExecuteSystem {
public:
    explicit StartAnimationSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> requests_;
};

/// Starts the items of each `AnimationQueue` one by one, with an `AnimationTimeout` of the item's delay after each.
class AnimationQueuePlayerSystem final : public IExecuteSystem {
public:
    explicit AnimationQueuePlayerSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> queues_;
};

/// Starts requested animations, and keeps the flag `AnimationPlaying`.
class AnimationFeature final : public Feature {
public:
    explicit AnimationFeature(GameContext& game);
};

/// The same for entities with an `IBubbleAnimator`, whose requests are `SetAnimatorTrigger`, `SetAnimatorInt` and
/// `SetAnimatorBool`.
class BubbleAnimationFeature final : public Feature {
public:
    explicit BubbleAnimationFeature(GameContext& game);
};

}  // namespace Zelk::Quorvane
