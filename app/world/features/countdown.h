#pragma once

// The countdowns of the letter games: a delay that has run out is removed in the frame after it reached 0, and until
// then loses the frame's time in place, so that no collector sees it change. The removal is the event the game reacts
// to; positive infinity never runs out.

#include <type_traits>
#include <utility>

#include "engine/base/time.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Vantorin {

template <class Context, class Record>
class CountdownSystem : public IExecuteSystem {
public:
    using E = typename Context::Entity;
    using Accessor = Record& (E::*)() const;

    CountdownSystem(Context& game, ComponentMatcher<E> delay, Accessor record)
        : delays_(game.GetGroup(delay)), index_(delay.index), record_(record) {}

    void Execute() override {
        for (E* entity : delays_.GetEntities()) {
            float& seconds = (entity->*record_)().value;
            if (seconds <= 0) {
                entity->RemoveComponent(index_);
            } else {
                seconds -= Time::Delta();
            }
        }
    }

private:
    Group<E> delays_;
    int index_;
    Accessor record_;
};

}  // namespace Zelk::Quorvane::Vantorin

/// A countdown under its own name, on one context: `COUNTDOWN_SYSTEM(Game, WaitForShineDelaySystem, ShineDelay,
/// shineDelay)` for a context `GameContext` whose entities are `GameEntity`.
#define COUNTDOWN_SYSTEM(ContextName, System, Component, accessor)                                          \
    class System final                                                                                      \
        : public ::Zelk::Quorvane::Vantorin::CountdownSystem<                                               \
              ContextName##Context,                                                                         \
              typename std::remove_reference_t<decltype(std::declval<ContextName##Entity>().accessor())>> { \
    public:                                                                                                 \
        explicit System(ContextName##Context& game)                                                         \
            : CountdownSystem(game, ContextName##Matcher::Component, &ContextName##Entity::accessor<>) {}   \
    }
