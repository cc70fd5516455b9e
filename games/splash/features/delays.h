#pragma once

// The countdowns of the splash game: a delay that has run out is removed in the frame after it reached 0, and until
// then loses the frame's time in place, so that no collector sees it change.

#include "contexts/splash_game.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Games::Splash {

template <class Record>
class WaitForDelaySystem : public IExecuteSystem {
public:
    using Accessor = Record& (SplashGameEntity::*)() const;

    WaitForDelaySystem(SplashGameContext& game, ComponentMatcher<SplashGameEntity> delay, Accessor record)
        : delays_(game.GetGroup(delay)), index_(delay.index), record_(record) {}

    void Execute() override {
        for (SplashGameEntity* entity : delays_.GetEntities()) {
            float& seconds = (entity->*record_)().value;
            if (seconds <= 0) {
                entity->RemoveComponent(index_);
            } else {
                seconds -= Time::Delta();
            }
        }
    }

private:
    Group<SplashGameEntity> delays_;
    int index_;
    Accessor record_;
};

/// A countdown under its own name: `SPLASH_DELAY(SplashWaitForShineDelaySystem, ShineDelay, shineDelay)`.
#define SPLASH_DELAY(System, Component, accessor)                                                        \
    class System final                                                                                   \
        : public WaitForDelaySystem<                                                                     \
              typename std::remove_reference_t<decltype(std::declval<SplashGameEntity>().accessor())>> { \
    public:                                                                                              \
        explicit System(SplashGameContext& game)                                                         \
            : WaitForDelaySystem(game, SplashGameMatcher::Component, &SplashGameEntity::accessor<>) {}   \
    }

}  // namespace Zelk::Quorvane::Games::Splash
