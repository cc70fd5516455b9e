#pragma once

// The swim-and-catch game's systems, made one by one so that its features can put them in their order. Each is
// defined beside the others of its kind; systems.cpp puts them in the tree.

#include <memory>

#include "contexts/game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {
class ISceneParameters;
class MinigameExecutor;
class Palette;
class SceneObjectFactory;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::SwimAndCatch {

class SwimAndCatchInfo;

namespace Parts {

using System = std::unique_ptr<ISystem>;
using Factory = SceneObjectFactory;

// World set-up: the entities and the start of the slow-down, the star flights and the fireworks.
System InitBackgroundSystem(GameContext& game, const SwimAndCatchInfo& info);
System InitFlyingObjectsSpawnerSystem(GameContext& game);
System InitCharacterSystem(GameContext& game, const SwimAndCatchInfo& info);
System InitCameraFollowSystem(GameContext& game, const SwimAndCatchInfo& info);
System InitScoreStarsSystem(GameContext& game);
System InitHandHelperTarget(GameContext& game);
System InitScrollSlowDown(GameContext& game);
System InitScoreStarFlyingParamsSystem(GameContext& game);
System InitExplosionStarSystem(GameContext& game);
System InitBackgroundBoundsSystem(GameContext& game);
System AddInputTimeout(GameContext& game);

// The objects of the world.
System SpawnCharacterSystem(GameContext& game, const Factory& factory, const SwimAndCatchInfo& info);
System SpawnCameraFollowSystem(GameContext& game, const Factory& factory);
System SpawnInputSystem(GameContext& game, const Factory& factory);
System SpawnBackGroundsSystem(GameContext& game, const Factory& factory);
System SpawnHandHelperTarget(GameContext& game, const Factory& factory);
System SpawnFlyingStarSystem(GameContext& game, const Factory& factory);
System SpawnFireWorkStarSystem(GameContext& game, const Factory& factory);

// Lanes and letters.
System InitSpawnLinesSystem(GameContext& game, const SwimAndCatchInfo& info);
System InitSpawnLinesParentSystem(GameContext& game);
System SpawnLinesParentSystem(GameContext& game, const Factory& factory);
System SpawnLinesSystem(GameContext& game, const Factory& factory);
System CreateLetterFromSpawnerSystem(GameContext& game, const SwimAndCatchInfo& info);
System CreateLettersWrapperSystem(GameContext& game, const SwimAndCatchInfo& info);
System SpawnLettersWrappersSystem(GameContext& game, const Factory& factory);
System SpawnLetterSystem(GameContext& game, const Factory& factory, const Palette& palette);
System BoundLetterToLineSystem(GameContext& game);
System SetParentCorrectLetterLineSystem(GameContext& game);
System SetParentWrongLetterLineSystem(GameContext& game);
System SelectLineToHandleNextLetterSystem(GameContext& game);
System SetParentSystem(GameContext& game);
System CheckIfShiftSpawnLinesSystem(GameContext& game);

// Scrolling, slow-down and removal.
System CreateAdditionalBackgroundsSystem(GameContext& game, const SwimAndCatchInfo& info);
System PerformScrollSlowDownSystem(GameContext& game);
System BackgroundScrollSystem(GameContext& game);
System ScrollFlyingObjectSystem(GameContext& game);
System AddScrollToNewObjectSystem(GameContext& game);
System AddLerpToNewObjectSystem(GameContext& game);
System FinishSlowDownSystem(GameContext& game);
System SlowDownOnWrongLetterSystem(GameContext& game);
System DestroyAfterOutOfBoundsSystem(GameContext& game);
System DestroyWithParentSystem(GameContext& game);
System DestroyLastParentInHierarchySystem(GameContext& game);
/// Added to no feature.
System ScrollTextureSystem(GameContext& game);
/// Added to no feature.
System SlowDownScrollSystem(GameContext& game);

// Camera, lane carousel and world shift.
System SetCameraDirectionMoveSystem(GameContext& game);
System CameraFollowCharacterSystem(GameContext& game);
System LinesSwapSystem(GameContext& game);
System ShiftObjectsWhenOutOfBordersSystem(GameContext& game);
System UpdateSilhouettePositionSystem(GameContext& game);
System SetSilhouetteTargetSystem(GameContext& game);

// Touch and the character's moves.
System AddMoveToPositionToCharacterOnCreationSystem(GameContext& game, const SwimAndCatchInfo& info);
System SetDefaultAnimationToCharacterSystem(GameContext& game);
System AddOptionalAnimationLoopSystem(GameContext& game, const SwimAndCatchInfo& info);
System DetectInputSystem(GameContext& game);
System SetCharacterDirectionMoveSystem(GameContext& game);
System MoveCharacterSystem(GameContext& game);

// Contacts.
System SoundRulesSystem(GameContext& game, std::shared_ptr<ISceneParameters> sceneParameters);
System DetectCollisionSystem(GameContext& game);
System PlayLetterSoundOnCollisionSystem(GameContext& game);
System PerformFlyingObjectsCollisionSystem(GameContext& game);
System PerformCorrectLetterCollisionSystem(GameContext& game);
/// Added to no feature.
System PlayRingOnWrongLetterSystem(GameContext& game);

// Stars.
System GetScoreStarsSystem(GameContext& game, const Factory& factory);
System GetScoreStarTargetSystem(GameContext& game);
System MoveToTargetByCircle(GameContext& game);
System RemoveFlyingStarsAfterCircleMoveSystem(GameContext& game);
System SetScoreStarSystem(GameContext& game);
System ControlStarScoreSystem(GameContext& game);
System SetFallingScoreStarsSystem(GameContext& game);
System StartStarFireWorkAnimationSystem(GameContext& game);
/// Added to no feature.
System DropCountStarsSystem(GameContext& game);

// The finale and the end.
System CleanSpawnersWhenFinishedSystem(GameContext& game);
System CleanSwimCatchLettersWhenFinishedSystem(GameContext& game);
System DisableScrollWhenFinishedSystem(GameContext& game);
System DisableInputWhenFinishedSystem(GameContext& game);
System DisableHandHelperWhenFinishedSystem(GameContext& game);
System DisableHandHelperOnFinal(GameContext& game);
System CreateFinalFireWorksSystem(GameContext& game);
System MoveCharacterToCenterSystem(GameContext& game);
System PlayFinishCharacterAnimationSystem(GameContext& game);
System MoveCharacterOutOfScreenSystem(GameContext& game);
System LoadNextSceneSystem(GameContext& game, MinigameExecutor* executor);
/// Added to no feature.
System SwimCatchScreenFadeOnFinishSystem(GameContext& game);
/// Added to no feature.
System SwimCatchTimerToFadeSystem(GameContext& game);

// Easing.
System ScaleToSystem(GameContext& game);
System LerpToSystem(GameContext& game);
/// Added to no feature.
System LerpSystem(GameContext& game);
/// Added to no feature.
System MoveToSystem(GameContext& game);

}  // namespace Parts

/// Whether the screen entity says that the world scrolls along y.
bool IsVertical(GameContext& game);

/// The direction of a vector in the x-y plane as an angle in [0, 2 pi), measured from +x; 0 for a zero vector.
float AngleOf(Vector3 d);

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
