#pragma once

#include "app/world/components/shared.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {

/// Takes this frame's time off the `value` of a timer, in place, on every entity that has it, and removes the timer at
/// 0 or less: `CountDown(game, GameMatcher::Timeout, &GameEntity::timeout<>)`.
template <class Entity, class Record>
void CountDown(Context<Entity>& context, ComponentMatcher<Entity> timer, Record& (Entity::*record)() const) {
    for (Entity* entity : context.GetGroup(timer).GetEntities()) {
        float& seconds = (entity->*record)().value;
        seconds -= Time::Delta();
        if (seconds <= 0) entity->RemoveComponent(timer.index);
    }
}

template <class Context>
class DecreaseTimeoutSystem final : public IExecuteSystem {
public:
    explicit DecreaseTimeoutSystem(Context& context) : context_(context) {}

    void Execute() override {
        using E = typename Context::Entity;
        using M = typename Context::Matcher;
        CountDown(context_, M::Timeout, &E::template timeout<>);
        CountDown(context_, M::SoundTimeout, &E::template soundTimeout<>);
        CountDown(context_, M::AnimationTimeout, &E::template animationTimeout<>);
        CountDown(context_, M::SlowDownTimeout, &E::template slowDownTimeout<>);
    }

private:
    Context& context_;
};

/// Counts the four timeouts down; other systems wait for their absence. It serves every context that has them.
template <class Context>
class BasicTimeoutFeature final : public Feature {
public:
    explicit BasicTimeoutFeature(Context& context) { Add<DecreaseTimeoutSystem<Context>>(context); }
};

using TimeoutFeature = BasicTimeoutFeature<GameContext>;

}  // namespace Zelk::Quorvane
