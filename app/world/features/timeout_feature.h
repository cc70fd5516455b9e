#pragma once

#include "app/world/components/shared.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {

/// Takes this frame's time off the `value` of a timer, in place, on every entity that has it, and removes the timer at
/// 0 or less.
template <class Entity, class Record>
void CountDown(Group<Entity>& timers, int index, Record& (Entity::*record)() const) {
    for (Entity* entity : timers.GetEntities()) {
        float& seconds = (entity->*record)().value;
        seconds -= Time::Delta();
        if (seconds <= 0) entity->RemoveComponent(index);
    }
}

template <class Context>
class DecreaseTimeoutSystem final : public IExecuteSystem {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit DecreaseTimeoutSystem(Context& context)
        : timeoutGameGroup_(context.GetGroup(M::Timeout)),
          soundTimeoutGameGroup_(context.GetGroup(M::SoundTimeout)),
          animationTimeoutGameGroup_(context.GetGroup(M::AnimationTimeout)),
          slowDownTimeoutGameGroup_(context.GetGroup(M::SlowDownTimeout)) {}

    void Execute() override {
        DecreaseTimeout();
        DecreaseSoundTimeout();
        DecreaseAnimationTimeout();
        DecreaseSlowDownTimeout();
    }

    void DecreaseTimeout() { CountDown(timeoutGameGroup_, M::Timeout.index, &E::template timeout<>); }
    void DecreaseSoundTimeout() {
        CountDown(soundTimeoutGameGroup_, M::SoundTimeout.index, &E::template soundTimeout<>);
    }
    void DecreaseAnimationTimeout() {
        CountDown(animationTimeoutGameGroup_, M::AnimationTimeout.index, &E::template animationTimeout<>);
    }
    void DecreaseSlowDownTimeout() {
        CountDown(slowDownTimeoutGameGroup_, M::SlowDownTimeout.index, &E::template slowDownTimeout<>);
    }

private:
    Group<E> timeoutGameGroup_, soundTimeoutGameGroup_, animationTimeoutGameGroup_, slowDownTimeoutGameGroup_;
};

/// Counts the four timeouts down; other systems wait for their absence. It serves every context that has them.
template <class Context>
class BasicTimeoutFeature final : public Feature {
public:
    explicit BasicTimeoutFeature(Context& context) { Add<DecreaseTimeoutSystem<Context>>(context); }
};

using TimeoutFeature = BasicTimeoutFeature<GameContext>;

}  // namespace Zelk::Quorvane
