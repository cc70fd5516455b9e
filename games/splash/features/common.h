#pragma once

// What the features' own sources share: short names for the matcher, the records and the helpers, the delay that
// never runs out, the settings entity, and the box cast that finds the letters about a letter. Not for other modules.

#include <limits>

#include "app/world/components/splash.h"
#include "contexts/splash_game.h"
#include "engine/animation/animator.h"
#include "games/splash/extensions.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash::Features {

using M = SplashGameMatcher;
using namespace Vantorin::Components;
namespace X = SplashGameExtensions;
namespace U = Zelk::Utils::Utils;

/// A delay of this length holds its step until something else removes it.
inline constexpr float kForever = std::numeric_limits<float>::infinity();

inline SplashGameEntity& Settings(SplashGameContext& game) { return *game.settingsEntity(); }

inline Ref<Animator> AnimatorOf(SplashGameEntity* letter) {
    return letter->hasAnimator() ? letter->animator().value : Ref<Animator>();
}

/// Asks the box raycaster for the live letters about the letter: a box of its collider's size divided by `shrink`,
/// cast forwards from its place.
void RequestLettersAround(SplashGameContext& game, SplashGameEntity* letter, float shrink);

}  // namespace Zelk::Quorvane::Games::Splash::Features
