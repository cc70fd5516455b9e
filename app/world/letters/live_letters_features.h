#pragma once

// The letter systems on the LiveLetters context, as the letter pairs game adds them.

#include "app/world/letters/animation_feature.h"
#include "app/world/letters/animator_feature.h"
#include "app/world/letters/move_feature.h"
#include "app/world/letters/scale_rotate_features.h"
#include "app/world/letters/touch_feature.h"
#include "contexts/live_letters.h"
#include "contexts/splash_game.h"

namespace Zelk::Quorvane::Vantorin {

using MoveFeature = BasicMoveFeature<LiveLettersContext>;
using AnimatorFeature = BasicAnimatorFeature<LiveLettersContext>;
using AnimationFeature = BasicAnimationFeature<LiveLettersContext>;
using ScaleFeature = BasicScaleFeature<LiveLettersContext>;
using RotateFeature = BasicRotateFeature<LiveLettersContext>;
using TouchFeature = BasicTouchFeature<LiveLettersContext>;

/// The splash game's way points start free too.
using SplashMarkInitialAvailableWayPointsSystem = MarkInitialAvailableWayPointsSystem<SplashGameContext>;

}  // namespace Zelk::Quorvane::Vantorin
