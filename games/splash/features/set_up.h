#pragma once

// The level's set-up: way points, the letters and their couple, barrels, silhouettes, puddles, shines, the hose tail
// and the jet; and the letters' entry walks.

#include <memory>

#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_parameters.h"
#include "contexts/splash_game.h"
#include "engine/ecs/systems.h"
#include "games/splash/dirty_parts.h"

namespace Zelk::Quorvane::Games::Splash {

/// The entry paths and the rings that letters wander along; the entry paths go once every letter has arrived.
class SplashWayPointsFeature final : public Feature {
public:
    explicit SplashWayPointsFeature(SplashGameContext& game);
};

class SplashSetUpLevelFeature final : public Feature {
public:
    SplashSetUpLevelFeature(SplashGameContext& game, Ref<SceneObject> dirtyPartsCamera, Ref<SceneObject> leftBarrel,
                            Ref<SceneObject> rightBarrel, std::shared_ptr<ISceneParameters> sceneParameters,
                            Assets& assets);
};

/// Brings a puddle trigger back half a second after a letter lets the hose go.
class SetActiveWithDelayFeature final : public Feature {
public:
    explicit SetActiveWithDelayFeature(SplashGameContext& game);
};

/// The family couple: the two letters and the way they are told apart.
namespace Couple {

/// The first letter of the family's first character that the family's second character follows; none when the word
/// has no such pair.
std::pair<int, int> Find(const std::vector<std::string>& letters, const std::string& family);

}  // namespace Couple

}  // namespace Zelk::Quorvane::Games::Splash
