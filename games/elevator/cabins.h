#pragma once

#include <vector>

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
class AnimationService;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// Moves each shaft's cabins by its speed, wraps them round the ring and gives a wrapped cabin a letter.
class MoveCabinsByElevatorSystem final : public IExecuteSystem {
public:
    MoveCabinsByElevatorSystem(GameContext& game, LevelsContext& levels);
    void Execute() override;

    void AddLetterToCabin(GameEntity* cabin);
    void GetLetterFromPool(GameEntity* cabin);
    GameEntity* ReturnLetterFromPool(int elevatorId, GameEntity* cabin);

private:
    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _elevators;
    Group<GameEntity> _pool;
    const float _heightOfCabins = 600;
};

/// The finger drags a held shaft at half its distance; the release hands the drag to the floor snap.
class ElevatorMoveSystem final : public IExecuteSystem {
public:
    explicit ElevatorMoveSystem(GameContext& game);
    void Execute() override;

private:
    GameContext& _game;
    Group<GameEntity> _elevators;
    Vector3 _saveMovePos;
};

/// Works out how far the belt must go so that a cabin stops at the floor.
class DecelerationMoveCabinsStarterSystem final : public IExecuteSystem {
public:
    DecelerationMoveCabinsStarterSystem(GameContext& game, LevelsContext& levels);
    void Execute() override;

private:
    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _elevators;
};

/// A fifth of the rest of the snap a frame.
class DecelerationMoveCabinsSystem final : public IExecuteSystem {
public:
    explicit DecelerationMoveCabinsSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> _elevators;
};

/// Ends a snap; a shaft that stopped with nothing else going on lets its letter look at the floor.
class DecelerationMoveCabinsStopperSystem final : public IExecuteSystem {
public:
    explicit DecelerationMoveCabinsStopperSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> _elevators, _held, _toPlace, _toFloor;
};

/// Every system of the shafts, cabins and the letters in them, in their order.
class ElevatorsFeature final : public Feature {
public:
    ElevatorsFeature(GameContext& game, LevelsContext& levels, const AnimationService& animationService);
};

/// The cabin marks and the cabins' objects, before the rest of the frame.
class AdditionalSystemsBeforeUpdateFeature final : public Feature {
public:
    AdditionalSystemsBeforeUpdateFeature(GameContext& game, LevelsContext& levels);
};

/// The letters' scale and their eased moves to the finger and into a cabin.
class ScaleObjectsFeature final : public Feature {
public:
    explicit ScaleObjectsFeature(GameContext& game);
};

/// Which way each letter moved in the frame.
class ElevatorAdditionalsAfterUpdateFeature final : public Feature {
public:
    explicit ElevatorAdditionalsAfterUpdateFeature(GameContext& game);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
