#pragma once

// The round dance: letters walk in one file across the screen, each letter of the syllable keeps coming, new ones
// join at the back, those that leave or are let go far from their silhouettes go back to the hidden pool.

#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "games/shared/animation.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

class PoolFeature final : public Feature {
public:
    PoolFeature(GameContext& game, LevelsContext& levels);
};

class LetterControlFeature final : public Feature {
public:
    LetterControlFeature(GameContext& game, LevelsContext& levels, const ObjectFactory& objectFactory,
                         const AnimationService& animationService, const SceneObjectFactory& sceneObjectFactory,
                         const AnimatorFactory& animatorFactory);
};

class MoveToWaypointFeature final : public Feature {
public:
    MoveToWaypointFeature(GameContext& game, IEntityIdGenerator& generator, const AnimationService& animationService);
};

/// The next letter to join the dance: a letter of the syllable that is not dancing yet, else, drawn anew until it
/// differs from the last one, a letter of the syllable one time in five or of the letters list otherwise.
std::string NextDancerName(const LevelsEntity* level, const std::string& lastName);

/// Where the dance's letters walk, by the view's size and the direction d.
struct DanceGeometry {
    /// The first letter's x.
    static float FirstX(int d, float letterOffset, float halfViewWidth) { return -d * (letterOffset + halfViewWidth); }
    /// The x at which the last letter has come in far enough for another to join.
    static bool CameIn(int d, float x, float screenWidth) {
        return d > 0 ? x >= -screenWidth / 2 - 260 : x <= screenWidth / 2 + 260;
    }
    /// The x past which a letter has left.
    static bool Left(int d, float x, float screenWidth) {
        return d > 0 ? x > screenWidth / 2 + 260 : x < -screenWidth / 2 - 260;
    }
    /// A later letter's depth behind the one before it, from -20 down to -480 and round again.
    static float NextDepth(float lastZ) { return lastZ - 20 > -500 ? lastZ - 20 : -20; }
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
