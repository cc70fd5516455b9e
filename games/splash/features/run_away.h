#pragma once

// Letters near the one that takes the hose step aside, and come back to their path afterwards. The game's tree does
// not add this feature, so its box casts stay unanswered there.

#include "app/world/components/splash.h"
#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Games::Splash {

class SplashRunAwayFeature final : public Feature {
public:
    explicit SplashRunAwayFeature(SplashGameContext& game);
};

/// Within the play area: x in the left and right bounds, y in the lower and upper ones.
Vector3 LimitPositionByBounds(const Vantorin::Components::SplashLevelSettings& settings, Vector3 position);

}  // namespace Zelk::Quorvane::Games::Splash
