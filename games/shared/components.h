#pragma once

// The records of the syllable games' components, on the Game, Levels, Background and Cutscene contexts. Flags need
// none. A record whose field names an interface of one game holds it declared only (interfaces.h).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Components {

// What an entity is, and what it is linked to.

struct LetterBehaviourComponent {
    Ref<ILetter> value;
};
struct SilhouetteBehaviourComponent {
    Ref<ISilhouette> value;
};
/// The toy in a fireworks letter's hand.
struct ObjectsInHandLinkComponent {
    Ref<IObjectInHand> value;
};
/// A rocket-game letter still wears its helmet; only the presence counts.
struct HelmetComponent {
    Ref<SceneObject> helmetObject;
    Ref<SceneObject> particle;
};
struct LetterIdComponent {
    int value = 0;
};
struct SilhouetteIdComponent {
    int value = 0;
};
/// The letter or the name that the entity stands for.
struct NameComponent {
    std::string value;
};
/// A letter's place in its syllable.
struct IndexNumberComponent {
    int value = 0;
};
/// The `LevelId` of the level that the entity belongs to.
struct LevelLinkComponent {
    int value = 0;
};
/// The elevator cabin that a letter rides in; 0 for none.
struct CabinLinkComponent {
    int id = 0;
};
/// The `SilhouetteId` that a released letter heads for.
struct TargetSilhouetteComponent {
    int id = 0;
};
/// The `SilhouetteId` into which a letter has just been placed.
struct ReadyToDestroySilhouetteComponent {
    int id = 0;
};
/// The `TargetWaypointId` to go to next.
struct NextTargetWaypointIdComponent {
    std::string value;
};

// Motion and interpolation.

struct BasePosition {
    Vector3 value;
};
struct BaseSilhouettePositionComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
/// A rocket-game letter's parking point.
struct FixedPositionComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
struct TargetPositionComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
/// A point to go to in a straight line, at most `Speed` a frame.
struct MoveToValueComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
struct StartDistanceToSilhouetteComponent {
    float value = 0;
};
/// The x of the position before this frame's moves.
struct DirectionSaveComponent {
    float value = 0;
};
/// +1 when the entity moved towards smaller x this frame, -1 towards greater, 0 not at all.
struct DirectionResultComponent {
    int value = 0;
};
/// A uniform scale to reach, and the progress that each frame adds.
struct InterpolationScaleComponent {
    float axisScale = 0;
    float speed = 0;
};
struct SaveInterpolationScaleComponent {
    float saveScale = 0;
};
struct SaveInterpolationHeightComponent {
    float saveHeight = 0;
};
/// The progress of the entity's interpolation.
struct SaveInterpolationStateComponent {
    float value = 0;
};
/// The alpha to which a silhouette fades in.
struct AlphaValue {
    float value = 0;
};
/// A silhouette's own colour.
struct ColorComponent {
    Color value;
};

// Timing, animation and sound; the countdowns hold seconds.

struct DelayComponent {
    float time = 0;
};
struct AnimationNameComponent {
    std::string value;
};
struct AnimationDelayComponent {
    float value = 0;
};
struct AnimationDelayBackgroundComponent {
    float value = 0;
};
struct AnimationDelayIgnoreStartComponent {
    float value = 0;
};
struct SoundDelayComponent {
    float time = 0;
};
/// A cycle of a named sound, each step after `startDelay`.
struct RepeatSoundWithDelayComponent {
    std::string soundName;
    float startDelay = 0;
    bool repeat = false;
    bool upperLayer = false;
};
/// The entity says `name` once.
struct SoundPlayOneShotComponent {
    std::string name;
};
/// Seconds until a held letter says its name again.
struct RepeatLetterNameDelayComponent {
    float value = 0;
};

// Settings and scene-wide entities.

struct SilhouetteInteractionDistanceComponent {
    float value = 0;
};
struct LetterScaleInTheSpace {
    float value = 0;
};
struct LetterOffsetInCabinByY {
    float value = 0;
};
/// The floating letters' drift ranges, for levels 0, 1 and 2.
struct LetterSinusoidalContainerForEachLevel {
    SinusoidalParams firstLevelParams;
    SinusoidalParams secondLevelParams;
    SinusoidalParams thirdLevelParams;
};
/// Their rocking, for levels 0, 1 and 2.
struct LetterRotationHelperContainerForEachLevel {
    std::shared_ptr<IRotationHelper> firstLevelParams;
    std::shared_ptr<IRotationHelper> secondLevelParams;
    std::shared_ptr<IRotationHelper> thirdLevelParams;
};
/// The scene's sound player.
struct SoundBehaviourComponent {
    Ref<ISounds> value;
};
struct RocketCabinBehaviourComponent {
    Ref<IRocketCabin> value;
};
/// A list of names: the background sounds, or a level's letters for its ring.
struct ListStringComponent {
    std::vector<std::string> value;
};
struct TileSpeedComponent {
    float x = 0;
    float y = 0;
};
struct MaterialForTileMoverComponent {
    std::shared_ptr<Material> value;
};

// The fireworks game.

struct BaseSyllableOfMiniGames {
    std::string value;
};
struct ButtonsLinksComponent {
    std::vector<Ref<IFireworkButton>> value;
};
struct DistToFireworkComponent {
    float value = 0;
};
struct FireworkBehaviourComponent {
    Ref<IFirework> value;
};
struct FireworkIdComponent {
    int value = 0;
};
struct LastZPosition {
    float value = 0;
};
struct LettersPoolLinkComponent {
    Ref<ILettersPool> value;
};

// The elevator game.

struct ElevatorSettingsComponent {
    Ref<ElevatorSettings> value;
};
struct ElevatorListStringComponent {
    std::vector<std::string> value;
};
/// The hidden object that pooled letters wait under.
struct ObjectsPoolComponent {
    Ref<SceneObject> value;
};
struct ElevatorIdComponent {
    int value = 0;
};
struct ElevatorBehaviourComponent {
    Ref<IElevatorBehaviour> value;
};
/// A shaft's collider area: x and y are its centre.
struct RectValueComponent {
    Rect value;
};
struct DelayToChangeDirectionElevatorComponent {
    float value = 0;
};
struct TouchDelayComponent {
    float value = 0;
};
/// Units a frame, upwards.
struct ElevatorSpeedComponent {
    float value = 0;
};
/// Frames in a row without movement while dragged.
struct ElevatorSpeedSaverComponent {
    int value = 0;
};
struct ElevatorDeltaDistanceComponent {
    float value = 0;
};
struct ElevatorDirectionInfoComponent {
    float value = 0;
};
/// The snap in progress: the distance left and +1 up or -1 down.
struct ElevatorDeltaMoveToFloorComponent {
    float value = 0;
    int direction = 0;
};
struct ElevatorFirstScrollDeltaComponent {
    float value = 0;
};
struct ElevatorFirstScrollMaxSpeedComponent {
    float value = 0;
};
struct ElevatorPauseDeltaComponent {
    float value = 0;
};
struct ElevatorPauseSpeedComponent {
    float value = 0;
};
struct ElevatorPauseMaxSpeedComponent {
    float value = 0;
};
struct ElevatorPauseDirectionSpeedComponent {
    float value = 0;
};
struct CabinIdComponent {
    int value = 0;
};
struct ElevatorLinkComponent {
    int id = 0;
};
struct CabinBehaviourComponent {
    Ref<ICabin> value;
};
struct SceneObjectComponent {
    Ref<SceneObject> value;
};
/// The `CabinId`s above and below; they close into a ring.
struct NeighborCabinLinksComponent {
    int upper = 0;
    int bottom = 0;
};
struct LetterLinkComponent {
    int id = 0;
};
struct ElevatorCameraComponent {
    Ref<IElevatorCameraBehaviour> value;
};
/// A requested camera move: its target size and height, and the progress a frame at 60 frames a second.
struct ElevatorCameraMoveSettingsComponent {
    float cameraSize = 0;
    float cameraHeightPosition = 0;
    float interpolationSpeed = 0;
};
/// The move under way: where it began, and its progress.
struct ElevatorCameraMoveResourcesComponent {
    float cameraSize = 0;
    float cameraHeightPosition = 0;
    float interpolation = 0;
};
struct MovingInComponent {
    float fov = 0;
    float yPos = 0;
    float interpolation = 0;
};
struct MovingOutComponent {
    float fov = 0;
    float yPos = 0;
    float interpolation = 0;
};
/// An animation for the letter's head.
struct AnimationStartForLetterHeadComponent {
    std::string name;
    WrapMode mode{};
    float speed = 0;
};
struct ElevatorLetterLastAnimationNameComponent {
    std::string value;
};
/// A local position in the cabin, given once there is no `Delay`.
struct FreePositionComponentComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
struct ElevatorLetterBehaviourComponent {
    Ref<IElevatorLetterBehaviour> value;
};

// The rocket game.

struct CenterPositionComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
struct BaseSpeed {
    float value = 0;
};
struct NewSpeed {
    float value = 0;
};
struct OutsidePositionComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
struct AwayPositionComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};
/// Degrees a frame.
struct AngleSpeed {
    float value = 0;
};
/// Units a frame.
struct RoundSpeed {
    float value = 0;
};
/// A waypoint's own id.
struct TargetWaypointIdComponent {
    std::string value;
};
struct SilhouetteDefaultAlpha {
    float value = 0;
};
struct SilhouetteShowingDelay {
    float value = 0;
};
struct SilhouetteScaleInRocketCabin {
    float value = 0;
};

// The Levels context.

struct LevelIdComponent {
    int value = 0;
};
struct NextLevelLinkComponent {
    int id = 0;
};
/// The letters of the level's syllable, in reading order.
struct LevelSyllableComponent {
    std::vector<std::string> value;
};
struct LevelBehaviourComponent {
    Ref<ILevel> value;
};
struct LevelInitBehaviourComponent {
    Ref<ILevelInitBehavior> value;
};
struct ElevatorLevelPositionComponent {
    Vector2 position;
    float width = 0;
};
struct CameraLevelSizeComponent {
    float value = 0;
};
struct CameraPositionUnderLevelComponent {
    float value = 0;
};
/// +1 or -1.
struct RoundDanceDirectionComponent {
    int value = 0;
};
struct LettersInRoundDance {
    std::vector<std::string> value;
};
struct FireworkLinkComponent {
    int id = 0;
};

// The Background context.

struct GeneralSpeedComponent {
    int value = 0;
};
struct LayersDataComponent {
    std::vector<PlanetLayerData> value;
};
struct PlanetsOffsetComponent {
    int value = 0;
};
struct PlanetsOnScreenComponent {
    int value = 0;
};
struct ScreenPartSizeComponent {
    Vector2 value;
};
struct SpaceItemLayerComponent {
    int value = 0;
};
struct FixedXPositionComponent {
    std::optional<float> value;
};
struct GeneralRotationSpeedComponent {
    float value = 0;
};
struct PlanetBehaviourComponent {
    Ref<ISpaceItem> value;
};
struct PlanetYBorderComponent {
    float value = 0;
};
struct PlanetYOffsetAfterStartComponent {
    float value = 0;
};

// The Cutscene context.

struct CameraBehaviourComponent {
    Ref<ICamera> value;
};
struct CameraSizeComponent {
    float value = 0;
};
struct CameraScaleToSizeComponent {
    float value = 0;
};
struct CameraScaleSpeedComponent {
    float value = 0;
};

// Declared on the Game context with no user there.

struct ChangePlaySoundComponent {
    std::string value;
};
struct IndexComponent {
    int value = 0;
};
struct RoundCenterPosition {
    float x = 0;
    float y = 0;
    float z = 0;
};
struct TimeForAwaitOfFinalCutscene {
    float value = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Components
