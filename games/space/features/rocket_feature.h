#pragma once

#include "contexts/space_game.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::Space {

/// The rocket: made from its template and stretched to the word, then its clips for each turn of the game.
class FeatureRocket final : public Feature {
public:
    FeatureRocket(SpaceGameContext& context, Ref<SceneObject> rocket);
};

/// The camera entity, which the ending moves.
class FeatureCamera final : public Feature {
public:
    explicit FeatureCamera(SpaceGameContext& context);
};

}  // namespace Zelk::Quorvane::Games::Space
