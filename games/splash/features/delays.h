#pragma once

// The countdowns of the splash game, the letter games' own (app/world/features/countdown.h) on its context.

#include "app/world/features/countdown.h"
#include "contexts/splash_game.h"

/// A countdown under its own name: `SPLASH_DELAY(SplashWaitForShineDelaySystem, ShineDelay, shineDelay)`.
#define SPLASH_DELAY(System, Component, accessor) COUNTDOWN_SYSTEM(SplashGame, System, Component, accessor)
