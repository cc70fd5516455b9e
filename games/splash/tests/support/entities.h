#pragma once

#include "contexts/splash_game.h"
#include "games/splash/settings.h"

namespace Zelk::Quorvane::Games::Splash {

/// The settings entity with the game's own tuning, as the bootstrap makes it before the systems are built.
inline SplashGameEntity& CreateSettingsEntity(SplashGameContext& game) {
    SplashGameEntity* settings = game.CreateEntity();
    settings->isSettings(true);
    AddLevelSettings(*settings);
    AddOtherSettings(*settings);
    return *settings;
}

}  // namespace Zelk::Quorvane::Games::Splash
