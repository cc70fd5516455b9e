/*
 * Builds the game's systems tree: each constructor adds child systems, and the order of the Add
 * calls is the order in which they run. The init feature sets up the entities and their scene
 * objects; the gameplay feature nests the scroll and finish features, then goes on to contacts,
 * stars, steering and the finale. The systems pass work to one another through components on the
 * entities of one GameContext, so moving a line can delay an effect by a frame or lose it. The
 * context and the level info are held by reference and must outlive the tree.
 */
#include "games/swim/systems.h"

#include "app/core/app.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "games/shared/cleanup_everything.h"
#include "games/swim/info.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

using GameSources::OmbrastResources::CleanupAndDeactivateEverythingOnEndSystem;

SwimCatchGameInitFeature::SwimCatchGameInitFeature(GameContext& game, const SceneObjectFactory& factory,
                                                   const SwimAndCatchInfo& info,
                                                   std::shared_ptr<ISceneParameters> sceneParameters) {
    using namespace Parts;
    Add<CleanupAndDeactivateEverythingOnEndSystem>(Contexts::sharedInstance(), *this);
    Add<SwimCatchSettingsSystem>(game, info);
    Add(InitBackgroundSystem(game, info));
    Add(InitFlyingObjectsSpawnerSystem(game));
    Add(InitSpawnLinesSystem(game, info));
    Add(InitCharacterSystem(game, info));
    Add(InitCameraFollowSystem(game, info));
    Add(InitScoreStarsSystem(game));
    Add(InitHandHelperTarget(game));
    Add(InitSpawnLinesParentSystem(game));
    Add(SpawnCameraFollowSystem(game, factory));
    Add(SpawnInputSystem(game, factory));
    Add<InitGlobalSoundSystem>(game, factory);

    // Matches a character that has no position, move target or transform yet, so it has to stand
    // ahead of the steps below that spawn the character and send it to its place.
    Add(SoundRulesSystem(game, sceneParameters));
    Add(CreateLetterFromSpawnerSystem(game, info));
    Add(CreateLettersWrapperSystem(game, info));
    Add(InitScoreStarFlyingParamsSystem(game));
    Add(CreateAdditionalBackgroundsSystem(game, info));
    Add(SpawnLettersWrappersSystem(game, factory));
    Add(SpawnLinesParentSystem(game, factory));
    Add(GetScoreStarsSystem(game, factory));
    Add(SpawnFlyingStarSystem(game, factory));
    Add(SpawnBackGroundsSystem(game, factory));
    Add(SpawnCharacterSystem(game, factory, info));
    Add(AddMoveToPositionToCharacterOnCreationSystem(game, info));
    Add(SpawnLinesSystem(game, factory));
    Add(SpawnLetterSystem(game, factory, App::Palette()));
    Add(BoundLetterToLineSystem(game));
    Add(SetParentCorrectLetterLineSystem(game));
    Add(SetParentWrongLetterLineSystem(game));
    Add(SelectLineToHandleNextLetterSystem(game));
    Add(SpawnFireWorkStarSystem(game, factory));
    Add(InitBackgroundBoundsSystem(game));
    Add(AddInputTimeout(game));
    Add(SetParentSystem(game));
    Add(SpawnHandHelperTarget(game, factory));
}

ScrollFeature::ScrollFeature(GameContext& game) {
    using namespace Parts;
    Add(InitScrollSlowDown(game));
    Add(PerformScrollSlowDownSystem(game));
    Add(BackgroundScrollSystem(game));
    Add(ScrollFlyingObjectSystem(game));
    Add(AddScrollToNewObjectSystem(game));
    Add(AddLerpToNewObjectSystem(game));
    Add(FinishSlowDownSystem(game));
}

FinishGameFeature::FinishGameFeature(GameContext& game) {
    using namespace Parts;
    Add(CleanSpawnersWhenFinishedSystem(game));
    Add(CleanSwimCatchLettersWhenFinishedSystem(game));
    Add(DisableScrollWhenFinishedSystem(game));
    Add(DisableInputWhenFinishedSystem(game));
    Add(DisableHandHelperWhenFinishedSystem(game));
}

SwimCatchGameplayFeature::SwimCatchGameplayFeature(GameContext& game, const SwimAndCatchInfo& info,
                                                   std::shared_ptr<ISceneParameters> sceneParameters) {
    using namespace Parts;
    const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters);
    Add<CleanupAndDeactivateEverythingOnEndSystem>(Contexts::sharedInstance(), *this);
    Add<InputTapFeature>(game);
    Add<ScrollFeature>(game);
    // Stands ahead of the contact and star steps, so a win they bring about is met here on the
    // next frame.
    Add<FinishGameFeature>(game);
    // Writes the contact flag that the next three steps read. The voice step must come before the
    // two that handle the contact: they mark the letter with SwimCatchDestroyWithParent, and the
    // voice step passes over letters with that mark, so in a later place it would stay silent.
    Add(DetectCollisionSystem(game));
    Add(PlayLetterSoundOnCollisionSystem(game));
    Add(PerformFlyingObjectsCollisionSystem(game));
    Add(PerformCorrectLetterCollisionSystem(game));
    Add(ControlStarScoreSystem(game));
    Add(GetScoreStarTargetSystem(game));
    Add(MoveToTargetByCircle(game));
    Add(RemoveFlyingStarsAfterCircleMoveSystem(game));
    Add(SetScoreStarSystem(game));
    Add(SetSilhouetteTargetSystem(game));
    Add(UpdateSilhouettePositionSystem(game));
    Add(SetDefaultAnimationToCharacterSystem(game));
    Add(AddOptionalAnimationLoopSystem(game, info));
    Add(DetectInputSystem(game));
    Add(SlowDownOnWrongLetterSystem(game));
    Add(SetCharacterDirectionMoveSystem(game));
    Add(MoveCharacterSystem(game));
    // The axis is set first and the flag that lets the camera move second, so a camera that starts
    // moving already points at the character.
    Add(SetCameraDirectionMoveSystem(game));
    Add(CameraFollowCharacterSystem(game));
    Add(CheckIfShiftSpawnLinesSystem(game));
    Add(DestroyAfterOutOfBoundsSystem(game));
    Add(DestroyWithParentSystem(game));
    Add(DestroyLastParentInHierarchySystem(game));
    Add(DisableHandHelperOnFinal(game));
    Add(InitExplosionStarSystem(game));
    Add(StartStarFireWorkAnimationSystem(game));
    // The swap compares the character's position component with the lanes' transforms, while the
    // shift changes position components alone. Run the other way round, the swap could compare a
    // shifted character with lanes that have not been shifted yet.
    Add(LinesSwapSystem(game));
    Add(ShiftObjectsWhenOutOfBordersSystem(game));
    Add(SetFallingScoreStarsSystem(game));
    Add(CreateFinalFireWorksSystem(game));
    Add(MoveCharacterToCenterSystem(game));
    Add(PlayFinishCharacterAnimationSystem(game));
    Add(MoveCharacterOutOfScreenSystem(game));
    // The executor goes in as a raw pointer, null when the scene parameters are not a minigame's.
    // The parameters have to be kept alive elsewhere; the sound rule of the init feature holds a
    // shared pointer to them.
    Add(LoadNextSceneSystem(game, minigame ? minigame->Executor.get() : nullptr));
    Add<DecreaseTimeoutSystem<GameContext>>(game);
    Add(ScaleToSystem(game));
    Add(LerpToSystem(game));
}

SwimCatchGameSystems::SwimCatchGameSystems(GameContext& game, const SceneObjectFactory& factory,
                                           const SwimAndCatchInfo& info,
                                           std::shared_ptr<ISceneParameters> sceneParameters) {
    // Comes first because the lane, shift and hint steps do nothing in a frame where the screen
    // entity has no size.
    Add<ScreenSizeFeature>(game);
    Add<HandHelperFeature>(game, helperParams_, helperInit_);
    Add<SwimCatchGameInitFeature>(game, factory, info, sceneParameters);
    Add<SwimCatchGameplayFeature>(game, info, sceneParameters);
    Add<InputTapFeature>(game);
    // The shared features follow the gameplay, so the positions, move targets and animation
    // requests it leaves on the entities are there for them in the same frame.
    Add<TransformFeature>(game);
    Add<PlaySoundFeature>(game);
    Add<AnimationFeature>(game);
    Add<DestroyFeature>(game);
}

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
