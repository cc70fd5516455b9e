/*
 * Polls the tap handlers and mirrors their answer into the flag Tapped, with one system for
 * entities without the flag and one for those that have it.
 */
#include "app/world/features/input_tap_feature.h"

#include "app/world/features/feature_extensions.h"
#include "contexts/game.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

struct AddTappedComponentSystem final : GroupSystem<GameEntity> {
    explicit AddTappedComponentSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::InputTapHandler).NoneOf(M::Tapped)) {}

    // Only the present answer is read, so a press that is released before the next run leaves no
    // flag.
    void Process(GameEntity* entity) override { entity->isTapped(entity->inputTapHandler().value->Tapped()); }
};

struct RemoveTappedComponentSystem final : GroupSystem<GameEntity> {
    explicit RemoveTappedComponentSystem(GameContext& game) : GroupSystem(game, AllOf(M::InputTapHandler, M::Tapped)) {}

    void Process(GameEntity* entity) override { entity->isTapped(entity->inputTapHandler().value->Tapped()); }
};

}  // namespace

InputTapFeature::InputTapFeature(GameContext& game) {
    FeatureExtensions::AddExecuteSystems<AddTappedComponentSystem, RemoveTappedComponentSystem>(*this, game);
}

}  // namespace Zelk::Quorvane
