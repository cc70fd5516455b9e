#pragma once

#include <memory>

#include "app/core/language/random/seeded_symbol_pool.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {
class SceneObjectFactory;
}
namespace Zelk::Quorvane::GameSources::OmbrastResources {
class LetterFactory;
class AnimatorFactory;
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// Builds the game at its start: the screen, the defaults and the pool, every floor with its silhouettes, the
/// letters of each elevator and its ring of cabins; the silhouettes start unseen.
class InitElevatorsFeature final : public Feature {
public:
    InitElevatorsFeature(GameContext& game, const LetterFactory& letters, LevelsContext& levels,
                         const SceneObjectFactory& objects, const AnimatorFactory& animators,
                         std::shared_ptr<SeededSymbolPool> pool);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
