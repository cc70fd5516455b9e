#pragma once

// What the bathroom game's sources share: short names for the matcher, the records and the helpers, the delay that
// never runs out, the settings entity and the countdowns. Not for other modules.

#include <limits>

#include "app/world/components/bathroom.h"
#include "contexts/bathroom_game.h"
#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/ecs/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Bathroom {

using M = BathroomGameMatcher;
using E = BathroomGameEntity;
using namespace Vantorin::Components;
using Vantorin::VoiceType;
namespace U = Zelk::Utils::Utils;

/// A delay of this length holds its step until something else removes it.
inline constexpr float kForever = std::numeric_limits<float>::infinity();

/// The jets are numbered from 1; the hose's curve is 0. The fifth, in the middle, washes.
inline constexpr int kHoseId = 0;
inline constexpr int kJetCount = 9;
inline constexpr int kWashingJet = 5;

inline E& Settings(BathroomGameContext& game) { return *game.settingsEntity(); }
inline BathroomLevelSetings& Level(BathroomGameContext& game) { return game.settingsEntity()->bathroomLevelSetings(); }

inline Ref<Animator> AnimatorOf(const E* letter) {
    return letter && letter->hasAnimator() ? letter->animator().value : Ref<Animator>();
}

/// The letter's root object, or null.
inline Ref<Transform> TransformOf(const E* entity) {
    return entity && entity->hasTransform() ? entity->transform().value : Ref<Transform>();
}

/// Counts the record of every entity of its group down by the frame's time, and removes it once the count is at 0 or
/// below: the removal is the event that the game reacts to. Positive infinity never runs out.
template <class Record>
class CountdownSystem : public IExecuteSystem {
public:
    using Accessor = Record& (E::*)() const;

    CountdownSystem(BathroomGameContext& game, ComponentMatcher<E> delay, Accessor record)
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

/// A countdown under its own name: `BATHROOM_COUNTDOWN(BathroomWaitForShineDelaySystem, ShineDelay, shineDelay)`.
#define BATHROOM_COUNTDOWN(System, Component, accessor)                                                      \
    class System final                                                                                       \
        : public CountdownSystem<typename std::remove_reference_t<decltype(std::declval<E>().accessor())>> { \
    public:                                                                                                  \
        explicit System(BathroomGameContext& game)                                                           \
            : CountdownSystem(game, BathroomGameMatcher::Component, &E::accessor<>) {}                       \
    }

}  // namespace Zelk::Quorvane::Games::Bathroom
