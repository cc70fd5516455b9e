#pragma once

#include <memory>

#include "contexts/space_game.h"

namespace Zelk::Quorvane {
class ISceneParameters;
}

namespace Zelk::Quorvane::Games::Space {

/// The word entity, and the count of the letters put into the rocket.
class FeatureWord final : public Feature {
public:
    FeatureWord(SpaceGameContext& context, const std::shared_ptr<ISceneParameters>& sceneParameters);
};

/// Copies every object's world position into its entity.
class FeatureOther final : public Feature {
public:
    explicit FeatureOther(SpaceGameContext& context);
};

/// The finger entity, which follows the pointer.
class FeatureInput final : public Feature {
public:
    explicit FeatureInput(SpaceGameContext& context);
};

}  // namespace Zelk::Quorvane::Games::Space
