#pragma once

// Taking and letting go of the hose, the patches that puddles leave on letters, and washing them off one by one until
// the clean letter jumps onto its barrel.

#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"
#include "games/splash/dirty_parts.h"

namespace Zelk::Quorvane::Games::Splash {

/// The letter that takes the hose rises, grows and giggles while every other waits; letting go undoes it.
class SplashHoseOwnerFeature final : public Feature {
public:
    explicit SplashHoseOwnerFeature(SplashGameContext& game);
};

class SplashDirtyPartsFeature final : public Feature {
public:
    SplashDirtyPartsFeature(SplashGameContext& game, DirtyPartsFactory& factory, ObjectPool& pool);
};

class SplashCleaningFeature final : public Feature {
public:
    SplashCleaningFeature(SplashGameContext& game, ObjectPool& pool);
};

/// The washing time of one patch: 0.7 s for the whole of a letter with fewer than three, else 1.6 log10 n, spread
/// over its patches.
float CleaningDelayPerPart(int patchesWhenTaken);

}  // namespace Zelk::Quorvane::Games::Splash
