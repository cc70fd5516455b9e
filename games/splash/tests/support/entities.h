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

/// The finger on the screen, as the touch systems leave it once it has moved.
inline SplashGameEntity* CreateTouch(SplashGameContext& game, Vector3 at) {
    SplashGameEntity* touch = game.CreateEntity();
    touch->isMouseTouch(true);
    touch->AddTouch(0);
    touch->AddPosition(at);
    return touch;
}

}  // namespace Zelk::Quorvane::Games::Splash
