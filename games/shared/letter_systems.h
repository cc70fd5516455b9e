#pragma once

#include <map>
#include <vector>

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class AnimationService;

/// A pressed letter or silhouette is to say its name once, unless the level's letters are not voiced one by one.
class SayLetterNameOnUnderTapSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit SayLetterNameOnUnderTapSystem(GameContext& game);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;
};

/// A letter placed in its silhouette says its name, and its own sound stops.
class SayNameLetterRightStaySystem final : public ReactiveSystem<GameEntity> {
public:
    SayNameLetterRightStaySystem(GameContext& game, LevelsContext& levels);

private:
    bool Filter(GameEntity* entity) override { return entity->isLetter() && entity->hasName(); }
    void React(const std::vector<GameEntity*>& entities) override;

    LevelsContext& levels_;
};

/// A pressed letter stops running and giggles; in the fireworks game it also grows, lets go of its toy and turns its
/// extra animator layers on.
class StartLetterEventOnUnderTapSystem final : public ReactiveSystem<GameEntity> {
public:
    StartLetterEventOnUnderTapSystem(GameContext& game, const AnimationService& animationService);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;

    const AnimationService& animationService_;
};

/// Marks `Untapped` a letter that has been let go of and is not on its way anywhere.
class AddUntappedOnMouseUpSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit AddUntappedOnMouseUpSystem(GameContext& game);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;
};

/// Walks letters along chains of waypoints, at so many units a frame by what they are doing.
class MoveLetterToWaypointSystem final : public IExecuteSystem {
public:
    explicit MoveLetterToWaypointSystem(GameContext& game);
    void Execute() override;
    static float SpeedOf(const GameEntity& letter);

private:
    GameContext& game_;
    Group<GameEntity> group_;
};

/// Lines up each level's letters off the screen's left edge.
class SetLettersPositionsSystem final : public IInitializeSystem {
public:
    SetLettersPositionsSystem(GameContext& game, LevelsContext& levels);
    void Initialize() override;

private:
    GameContext& game_;
    LevelsContext& levels_;
    Group<GameEntity> group_;
};

/// Not built: running is each game's own.
class LetterRunningSystem final : public IExecuteSystem {
public:
    void Execute() override;
};

/// Brings its object towards its parent's origin by 12 % of the way each frame.
class MoveToLocalCenter final : public Behaviour {
public:
    static void Describe(Type<MoveToLocalCenter>& type) {}

private:
    void Update() override;
};

/// A scene's placeholder; it does nothing.
class StopAnimationAfterTapSystem final : public Behaviour {};

/// At the moment of its release, sends a letter towards the nearest free silhouette of its name within the defaults'
/// `SilhouetteInteractionDistance`; either way its game then routes it.
class DecideLetterMoveTargetOnUnTap final : public IExecuteSystem {
public:
    explicit DecideLetterMoveTargetOnUnTap(GameContext& game);
    void Execute() override;
    /// The free silhouettes of its name, with the distance from the centre of its body, in the group's order.
    std::vector<std::pair<GameEntity*, float>> GetClosestSilhouetteWithDistance(GameEntity* letter);

private:
    GameContext& game_;
    Group<GameEntity> letters_;
    Group<GameEntity> silhouettes_;
};

/// Places each letter that has come within 5 units of its silhouette.
class MoveToSilhouetteAfterMouseUpSystem final : public IExecuteSystem {
public:
    MoveToSilhouetteAfterMouseUpSystem(GameContext& game, LevelsContext& levels,
                                       const AnimationService& animationService);
    void Execute() override;
    void ElevatorLettersSyncPositions(GameEntity* letter, GameEntity* silhouette, float distance);
    void ElevatorModule(GameEntity* letter, GameEntity* silhouette);

private:
    GameContext& game_;
    LevelsContext& levels_;
    const AnimationService& animationService_;
    Group<GameEntity> group_;
};

/// Not used: its step does nothing.
class DetectTargetSihoueletteSystem final : public IExecuteSystem {
public:
    explicit DetectTargetSihoueletteSystem(GameContext&) {}
    void Execute() override {}
};

/// A scene's placeholder; it does nothing.
class DesideLetterMoveInFirewor final : public Behaviour {};

/// The distance in the plane from the centre of a letter's body to a silhouette.
float DistanceToSilhouette(GameEntity* letter, GameEntity* silhouette, Vector2 bodyOffset);

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
