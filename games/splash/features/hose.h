#pragma once

// The finger, the hose that follows it, the hose's tail and the jet of water from its nozzle to the finger.

#include "app/world/letters/touch_feature.h"
#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Games::Splash {

/// The one finger on the screen as the `MouseTouch` entity, after the opening and until the game is over.
class TouchFeature final : public Feature {
public:
    explicit TouchFeature(SplashGameContext& game);
};

/// Keeps followers at an offset from their target.
class FollowTargetFeature final : public Feature {
public:
    explicit FollowTargetFeature(SplashGameContext& game);
};

class SplashHoseTailFeature final : public Feature {
public:
    explicit SplashHoseTailFeature(SplashGameContext& game);
};

class SplashSprayFeature final : public Feature {
public:
    explicit SplashSprayFeature(SplashGameContext& game);
};

class SplashSprayEndFeature final : public Feature {
public:
    explicit SplashSprayEndFeature(SplashGameContext& game);
};

class SplashHoseFeature final : public Feature {
public:
    explicit SplashHoseFeature(SplashGameContext& game);
};

/// Where the finger is, against the jet's zones.
namespace SprayZones {

bool IsTouchAtRight(const Vantorin::Components::SplashLevelSettings& settings, SplashGameContext& game);
bool IsTouchInTheMiddle(const Vantorin::Components::SplashLevelSettings& settings, SplashGameContext& game);
/// The hose's turn towards a point: 90 less the angle from the left about the circle's centre, plus the rest turn.
Vector3 LimitedRotation(const Vantorin::Components::SplashLevelSettings& settings, Vector3 touchPosition);

}  // namespace SprayZones

}  // namespace Zelk::Quorvane::Games::Splash
