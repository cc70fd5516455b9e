#pragma once

// What the bathroom game's sources share: short names for the matcher, the records and the helpers, the delay that
// never runs out, the settings entity and the countdowns. Not for other modules.

#include <limits>

#include "app/world/components/bathroom.h"
#include "app/world/features/countdown.h"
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

template <class Record>
using CountdownSystem = Vantorin::CountdownSystem<BathroomGameContext, Record>;

}  // namespace Zelk::Quorvane::Games::Bathroom

/// A countdown under its own name: `BATHROOM_COUNTDOWN(BathroomWaitForShineDelaySystem, ShineDelay, shineDelay)`.
#define BATHROOM_COUNTDOWN(System, Component, accessor) COUNTDOWN_SYSTEM(BathroomGame, System, Component, accessor)
