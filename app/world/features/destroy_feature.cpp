/*
 * Ends entities in one ordered clean-up pass: two systems set the flag Destroyed, the third has
 * the scene object destroyed, and the last ends the entity. Removing the Destroyer component is
 * what hands an entity from the third to the last.
 */
#include "app/world/features/destroy_feature.h"

#include "app/world/features/feature_extensions.h"
#include "contexts/game.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

struct MarkToDestroyAfterOutOfScreenSystem final : GroupCleanupSystem<GameEntity> {
    explicit MarkToDestroyAfterOutOfScreenSystem(GameContext& game)
        : GroupCleanupSystem(game, AllOf(M::DestroyAfterOutOfScreen, M::OutOfScreen)) {}

    void Process(GameEntity* entity) override { entity->isDestroyed(true); }
};

// An animation that is requested but not started counts as unfinished, so a start held back by an
// AnimationTimeout also keeps the entity alive.
struct MarkToDestroyAfterAnimationSystem final : GroupCleanupSystem<GameEntity> {
    explicit MarkToDestroyAfterAnimationSystem(GameContext& game)
        : GroupCleanupSystem(game,
                             AllOf(M::DestroyAfterAnimationFinished).NoneOf(M::AnimationPlaying, M::AnimationStart)) {}

    void Process(GameEntity* entity) override { entity->isDestroyed(true); }
};

struct TriggerDestroyerSystem final : GroupCleanupSystem<GameEntity> {
    explicit TriggerDestroyerSystem(GameContext& game)
        : GroupCleanupSystem(game, AllOf(M::Destroyed, M::Destroyer).NoneOf(M::Timeout)) {}

    void Process(GameEntity* entity) override {
        // The object may have gone with its parent.
        if (const Ref<IDestroyer> destroyer = entity->destroyer().value) destroyer->DestroyObject();
        // Removed even if the object was already gone, since DestroySystem passes over entities
        // that still have a Destroyer.
        entity->RemoveDestroyer();
    }
};

// An entity that never had a Destroyer comes here directly.
struct DestroySystem final : GroupCleanupSystem<GameEntity> {
    explicit DestroySystem(GameContext& game)
        : GroupCleanupSystem(game, AllOf(M::Destroyed).NoneOf(M::Destroyer, M::Timeout)) {}

    void Process(GameEntity* entity) override { entity->Destroy(); }
};

}  // namespace

DestroyFeature::DestroyFeature(GameContext& game) {
    FeatureExtensions::AddCleanupSystems<MarkToDestroyAfterOutOfScreenSystem, MarkToDestroyAfterAnimationSystem,
                                         TriggerDestroyerSystem, DestroySystem>(*this, game);
}

}  // namespace Zelk::Quorvane
