#pragma once

// The fixed tuning of a splash level, added to the settings entity before the systems are built.

#include "contexts/splash_game.h"

namespace Zelk::Quorvane::Games::Splash {

/// Adds the level settings with the game's values.
void AddLevelSettings(SplashGameEntity& settings);
/// Adds the literals, animation, movement and rotation settings.
void AddOtherSettings(SplashGameEntity& settings);

/// Where barrel `index` of `count` stands: a row symmetric about the middle barrel, 345 apart.
Vector3 BarrelPosition(const Vantorin::Components::SplashLevelSettings& level, int index, int count);

}  // namespace Zelk::Quorvane::Games::Splash
