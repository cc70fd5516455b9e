#pragma once

#include <memory>

#include "contexts/space_game.h"

namespace Zelk::Quorvane {
class ISceneParameters;
}

namespace Zelk::Quorvane::Games::Space {

/// The opening: the letters sink, the rocket rises, its silhouettes light up one by one, and then play begins.
class FeatureStartCutScene final : public Feature {
public:
    explicit FeatureStartCutScene(SpaceGameContext& context);
};

/// The ending: the wrong letters go, the camera closes in, the letters dance, the camera pulls back, the rocket
/// departs and the game is won.
class FeatureEndCutScene final : public Feature {
public:
    FeatureEndCutScene(SpaceGameContext& context, const std::shared_ptr<ISceneParameters>& sceneParameters);
};

}  // namespace Zelk::Quorvane::Games::Space
