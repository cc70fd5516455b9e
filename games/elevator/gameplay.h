#pragma once

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
class AnimationService;
class IEntityIdGenerator;
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// Now and then swaps the letter of a cabin about to come into view for one that the floor still needs.
class LetterExchangerSystem final : public IExecuteSystem {
public:
    explicit LetterExchangerSystem(GameContext& game);
    void Execute() override;

    GameEntity* ReturnLetterFromPool(int elevatorId, const std::string& name, GameEntity* cabin);
    void AddLetterToCabin(GameEntity* cabin, GameEntity* letter);

private:
    GameContext& _game;
    Group<GameEntity> freeShadows, cabins, pool;
};

/// The road of a released letter: onto its silhouette, or down to the floor and then to one or home; and the floor
/// stops' looks, yes and no.
class ElevatorGameplayFeature final : public Feature {
public:
    ElevatorGameplayFeature(GameContext& game, LevelsContext& levels, IEntityIdGenerator& ids,
                            const AnimationService& animationService);
};

/// The floors' doors and the looks of a stopped cabin's letter at the floor.
class DoorsControlFeature final : public Feature {
public:
    DoorsControlFeature(GameContext& game, LevelsContext& levels, const AnimationService& animationService);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
