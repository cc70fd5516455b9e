#pragma once

#include "app/world/components/shared.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {

/// Eases `Scale` towards `ScaleTo` at `ScaleSpeed` while the entity is flagged `LerpScale`, then drops `ScaleTo`.
class ScaleLerpSystem final : public IExecuteSystem {
public:
    explicit ScaleLerpSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> scaling_;
};

class ScaleLerpFeature final : public Feature {
public:
    explicit ScaleLerpFeature(GameContext& game) { Add<ScaleLerpSystem>(game); }
};

/// Grows an entity by the factor `scaleTo` while it is `Tapped`, unless drag-and-drop has attached it. It only sets
/// targets, so it needs `ScaleLerpSystem` beside it.
class ScaleTappedFeature final : public Feature {
public:
    ScaleTappedFeature(GameContext& game, float scaleTo, float scaleSpeed);
};

}  // namespace Zelk::Quorvane
