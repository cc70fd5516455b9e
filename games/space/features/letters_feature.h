#pragma once

#include <memory>

#include "contexts/space_game.h"

namespace Zelk::Quorvane {
class Assets;
class ISceneParameters;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Space {

/// The word's letters and the wrong ones: made, set floating, picked up, dragged, let go or put into the rocket.
class FeatureLetters final : public Feature {
public:
    FeatureLetters(SpaceGameContext& context, const std::shared_ptr<ISceneParameters>& sceneParameters, Assets& assets);
};

}  // namespace Zelk::Quorvane::Games::Space
