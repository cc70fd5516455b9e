#pragma once

// The records that only the SplashGame context has.

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/letters.h"
#include "engine/render/particles/modules.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Vantorin {

enum class HoseMode { Normal, Cleaning };
enum class HorizontalDirection { Left, Center, Right };
enum class VerticalDirection { Bottom, Top };
enum class MoveRow { Top, Middle, Down };

namespace Components {

/// Alpha that the alpha step gives a dirty part's material; the washing step sets it.
struct AlphaTarget {
    float value = 0;
};

/// Countdown in seconds before a puddle bounces (0.55 after a letter jumps in).
struct BouncingDelay {
    float value = 0;
};

/// The letter's collider size, restored when it gives up the hose.
struct ColliderSize {
    Vector3 value;
};

/// Group of the dirty parts that the hose owner is washing off.
struct CurrentDirtyPartGroup {
    int value = 0;
};

/// Countdown in seconds before `TriggeredBy` is dropped.
struct DeleteTriggeredByDelay {
    float value = 0;
};

/// A dirt stain; stains of one group are washed together.
struct DirtyPart {
    int groupId = 0;
};

/// Stains the hose owner had when it took the hose; sets the washing pace.
struct DirtyPartsBeforeCleaningCount {
    int value = 0;
};

/// Parent transform of a letter's stains.
struct DirtyPartsContainer {
    Ref<Transform> value;
};

/// Number of stains on a letter.
struct DirtyPartsCount {
    int value = 0;
};

/// Countdown in seconds before the next stain may appear (drawn between the delay and twice it).
struct DirtyPartsDelay {
    float value = 0;
};

/// Largest number of stains a letter may get.
struct DirtyPartsLimit {
    int value = 0;
};

/// Stains still to appear on a letter.
struct DirtyPartsSpawnCount {
    int value = 0;
};

/// The letter scene object a stain sits on.
struct DirtyPartTarget {
    Ref<SceneObject> value;
};

/// Countdown in seconds between two bursts of water drops (1.5).
struct DropsDelay {
    float value = 0;
};

/// The letter transform that a drops spawn spot belongs to.
struct DropsTrigger {
    Ref<Transform> value;
};

/// Bursts of drops still to come (2 per jump).
struct DropsTriggerCount {
    int value = 0;
};

/// Transform that the entity follows each frame.
struct FollowTarget {
    Ref<Transform> value;
};

/// Offset kept from the followed transform.
struct FollowTargetOffset {
    Vector3 value;
};

struct FutureOrthographicSize {
    float value = 0;
};

/// Scale a letter takes when it becomes the hose owner.
struct FutureScale {
    Vector3 value;
};

/// Countdown in seconds after which a group of letters turns joyful together.
struct GroupJoyFullDelay {
    std::vector<Ref<SplashGameEntity>> letters;
    float value = 0;
};

struct HorizontalSprayDirection {
    HorizontalDirection value{};
};

struct HoseOwnerScale {
    Vector3 value;
};

/// Number of a point of the hose tail, in curve order.
struct HoseTailPointId {
    int value = 0;
};

/// Countdown in seconds before a cleaned letter jumps to its silhouette.
struct JumpToSilhouetteDelay {
    float value = 0;
};

/// Render layer name of the letter for its stain camera.
struct LayerForCamera {
    std::string value;
};

/// Line renderer that draws the hose tail or the spray.
struct LineRendererComponent {
    Ref<LineRenderer> value;
};

struct LookAnimation {
    std::string value;
};

struct MainModule {
    ::Engine::MainModule value;
};

/// Largest scale a bouncing puddle reaches (1.25 times its scale).
struct MaxBouncingSize {
    Vector3 value;
};

struct MinMaxCurve {
    ::Engine::MinMaxCurve value;
};

/// The hose's mode: normal, or cleaning while a letter holds it.
struct Mode {
    HoseMode value{};
};

/// Way points a letter walks in one row before it may change row (random 3 to 5).
struct MoveInOneRowCount {
    int value = 0;
};

/// Row of a way point or of a walking letter.
struct MovingRow {
    MoveRow value{};
};

/// Read when run-and-jump way points are chosen (only free way points without it are taken).
struct Occupied {
    int id = 0;
};

/// Where the letter stood before it took the hose.
struct PositionBeforeHoseOwnership {
    Vector3 value;
};

/// The puddle transform a drops effect belongs to.
struct PuddleDropsFor {
    Ref<Transform> value;
};

/// Countdown in seconds before the letter may jump into a puddle again.
struct PuddleJumpDelay {
    float value = 0;
};

/// Box-cast settings of a box raycaster: centre, half extents, direction, orientation, maximum distance, layer mask.
struct RaycastOptions {
    Vector3 center;
    Vector3 halfExtents;
    Vector3 direction;
    Quaternion orientation;
    float maxDistance = 0;
    int layermask = 0;
};

struct RendererComponent {
    Ref<Renderer> value;
};

/// Texture that a letter's stain camera renders into.
struct RenderTextureComponent {
    std::shared_ptr<RenderTexture> value;
};

/// Countdown in seconds (0.5) before a letter runs away.
struct RunAwayDelay {
    float value = 0;
};

/// Direction from the box-cast centre to the letter.
struct RunAwayDirection {
    Vector3 value;
};

/// Identity of the letter that a run-away way point was made for.
struct RunAwayPointFor {
    int value = 0;
};

/// Countdown in seconds before `SetActiveTarget` is switched to `SetActiveValue`.
struct SetActiveDelay {
    float value = 0;
};

/// Scene object to activate or deactivate after `SetActiveDelay`.
struct SetActiveTarget {
    Ref<SceneObject> value;
};

/// Active state to give `SetActiveTarget`.
struct SetActiveValue {
    bool value = false;
};

/// Shakes left for a barrel.
struct ShakeCount {
    int value = 0;
};

struct ShapeModule {
    ::Engine::ShapeModule value;
};

struct SizeOverLifetimeModule {
    ::Engine::SizeOverLifetimeModule value;
};

/// Animator state and animation names of the splash letters, and the parameter values for idle, side walk, side run and
/// forward walk.
struct SplashAnimationSettings {
    std::string gigglesStateName = "GIGGLES";
    std::string basicIdleStateName = "IDLE_0";
    std::string jumpEndStateName = "JUMP_END";
    std::string jumpStartStateName = "JUMP_START";
    std::string sittingWaterStateName = "SITTING_WATER";
    std::string fallStateName = "FALL";
    std::string jumpWaterStateName = "JUMP_WATER";
    std::string idleStateName = "IDLE_";
    std::string movingStateName = "MOVING";
    std::string danceStateName = "DANCE_";
    std::string rightStateName = "RIGHT";
    std::string joyfullStateName = "JOYFULL";
    std::string starAnimationName = "STAR_ANIMATION";
    std::string splashAnimationName = "SPLASH";
    int idleAnimatorParameter = 0;
    int sideWalkAnimatorParameter = 2;
    int sideRunAnimatorParameter = 3;
    int forwardWalkAnimatorParameter = 5;
};

/// Index of the letter in the word; selects its voice.
struct SplashLetterPositionInWord {
    int value = 0;
};

/// The numbers of a splash level: letters and their scale, barrels, paths, hose and spray geometry, dirt, bounds,
/// speeds and the final camera.
struct SplashLevelSettings {
    int lettersCount = 5;
    Vector3 letterScale{0.55f, 0.55f, 0.1f};
    Vector3 initialBarrelPosition{30, 165, -3.1f};
    float xBarrelDelta = 345;
    int firstInitialPathId = 0;
    int secondInitialPathId = 1;
    int firstRunJumpPathId = 2;
    int secondRunJumpPathId = 3;
    float initialLetterXDelta = 1775;
    float initialLetterYDelta = -200;
    float ySilhouetteDelta = 335;
    Vector3 initialHosePosition;
    Vector3 hoseDelta;
    Vector3 circleCenter;
    float normalModeCircleRadius = 0;
    float cleaningModeCircleRadius = 0;
    Vector3 initialHoseRotation;
    int hoseTailPointsCount = 0;
    int sprayPointsCount = 0;
    float yBezierPointDelta = 150;
    int minDirtyPartsCountPerLetter = 5;
    int maxDirtyPartsCountPerLetter = 10;
    int maxCleaningTime = 5;
    int tempWayPointId = -1;
    int finalPrerunZDelta = -25;
    int finalLetterZDelta = -10;
    int finalLetterYDelta = -20;
    float zDirtyPartsContainerDelta = -1;
    float cleaningZoneFactor = 1.5f;
    float raycastMaxDistance = 1000;
    Vector3 vectorOne;
    Vector3 vectorZero;
    Vector3 dirtyPartInitialScale{0.1f, 0.1f, 0.1f};
    Vector3 dirtyPartInitialPosition{0, 0, -0.05f};
    float dirtyPartRotationDelta = 50;
    float letterColliderScaleFactor = 1.75f;
    float letterTransformScaleFactor = 1.5f;
    float letterCleaningZDelta = -10;
    float leftBound = -875;
    float rightBound = 875;
    float lowerBound = -475;
    float upperBound = -15;
    float runAwayMagnitude = 450;
    float minRunAwayMagnitude = 200;
    float minDirtyPartsDelay = 1.5f;
    int movingHoseTailPointId = 3;
    float heightBezierPointFactor = 3.5f;
    float hoseMoveSpeedFactor = 0.75f;
    float hoseRotateSpeedFactor = 0.5f;
    float liveLetterSpeedFactor = 0.5f;
    int firstBarrelIndex = 0;
    int firstMiddleBarrelIndex = 0;
    int firstOutermostBarrelIndex = 0;
    float firstMiddleBarrelFactor = 0;
    float secondMiddleBarrelFactor = 0;
    float firstOutermostBarrelFactor = 0;
    float secondOutermostBarrelFactor = 0;
    float puddleCountFactor = 0;
    float cleaningDelay = 0;
    float minAlphaToDestroyDirtyPart = 0;
    float liveLetterFinalSpeedFactor = 0;
    float triggerDelay = 0;
    float scalingDuration = 0;
    int hoseTargetPointId = 0;
    float spraySmooth = 0;
    int sprayInitialPointsCount = 5;
    float sprayHeightMoveDelay = 0.75f;
    float maxSprayHeightOffset = 90;
    float minSprayHeightOffset = 0;
    float sprayHeightOffsetDelta = 45;
    float sprayHeightSmooth = 60;
    float sprayWidthOffset = 250;
    float sprayHeightOffsetThreshold = 325;
    float walkRunThreshold = 250;
    bool isGameOver = false;
    float cameraFinalMovingDuration = 0;
    float letterWidthInGameCoordinates = 0;
    float maximumAllowableCameraTopEdge = 0;
    float recommendedCameraBottomEdge = 0;
    float edgeOffsetX = 0;
};

/// Layer, tag and child-object names that the splash game looks up.
struct SplashLiteralsSettings {
    std::string faceLayerName = "Face";
    std::string puddleTriggerName = "PUDDLE_TRIGGER";
    std::string liveLetterTagName = "LiveLetter";
    std::string liveLetterMaskLayerName = "LiveLetterMask";
    std::string defaultMaskName = "Default";
    std::string liveLetterLayerName = "Default";
    std::string puddleTriggerLayerName = "PuddleTrigger";
    std::string puddleLayerName = "Water";
    std::string hoseOwnerLayerName = "HoseOwner";
    std::string silhouetteLiteral = "silhouette_";
    std::string bodyLiteral = "BODY";
    std::string tailLiteral = "TAIL";
    std::string sprayLiteral = "SPRAY";
    std::string hoseLiteral = "HOSE";
    std::string dropsLiteral = "DROPS";
    std::string leftLegControlLiteral = "LEG_LEFT_CONTROL";
    std::string rightLegControlLiteral = "LEG_RIGHT_CONTROL";
    std::string waterDropsControlLiteral = "WATER_DROPS_CONTROL";
    std::string rightHeelLiteral = "LEG_RIGHT_LOW1";
    std::string leftHeelLiteral = "LEG_LEFT_LOW1";
    std::string dropsSpawnSpotLiteral = "DROPS_SPAWN_SPOT";
    std::string finalMeshesLiteral = "MESHES_FINAL";
    std::string hoseSprayLiteral = "WATER_PARTICLES";
    std::string hoseBaseLiteral = "HOSE_BASE";
    std::string hoseEndLiteral = "HOSE_END";
    std::string hoseTipLiteral = "HOSE_TIP";
    std::string bonesLiteral = "BONES";
    std::string objectsLiteral = "OBJECTS";
    std::string lowBodyLiteral = "BODY_LOW";
    std::string middleBodyLiteral = "BODY_MIDDLE";
    std::string dirtyPartsContainerLiteral = "DIRTY_PARTS";
};

/// The templates and materials that every splash level instantiates, loaded once a run and kept between launches.
struct SplashResources {
    std::vector<Ref<SceneObject>> initPathsResource;
    std::vector<Ref<SceneObject>> runJumpPathsResource;
    std::vector<Ref<SceneObject>> puddlePathsResource;
    std::vector<Ref<SceneObject>> barrelsResource;
    std::vector<Ref<SceneObject>> puddlesResource;
    std::vector<std::shared_ptr<Material>> puddlesMaterialResource;
    std::shared_ptr<Material> silhouettesMaterialResource;
    Ref<SceneObject> puddleWaterDropsResource;
    Ref<SceneObject> waterSplashResource;
    Ref<SceneObject> waterDropsResource;
    Ref<SceneObject> shineResource;
    Ref<SceneObject> starResource;
    Ref<SceneObject> dropsPrefab;
};

/// The loaded resources as the systems read them, with the sounds and bubble template besides, and whether they
/// have been unloaded.
struct SplashResourcesSettings : SplashResources {
    std::vector<std::shared_ptr<AudioClip>> audioResource;
    Ref<SceneObject> bubbleResource;
    bool areResourcesUnloaded = false;
};

/// On the settings entity: the word being played.
struct SplashWord {
    std::string value;
};

/// Countdown in seconds before the spray may change again.
struct SprayChangeDelay {
    float value = 0;
};

struct SprayEndParticlesDelay {
    float value = 0;
};

/// Countdown in seconds before the spray height may move again.
struct SprayHeightMoveDelay {
    float value = 0;
};

struct SprayHeightMoveDirection {
    float value = 0;
};

struct SprayHeightOffset {
    float value = 0;
};

/// Countdown in seconds during which the entity cannot be triggered again.
struct TriggerDelay {
    float value = 0;
};

/// The object that entered a puddle trigger (the parent of the colliding transform).
struct TriggeredBy {
    Ref<Transform> value;
};

struct VerticalSprayDirection {
    VerticalDirection value{};
};

/// How a letter is voiced when its dub delay ends: letter voice, phonics or the whole word.
struct VoiceTypeComponent {
    VoiceType value{};
};

/// Delayed call that finishes the game after the word's voice.
struct WaitTween {
    Tween value;
};

}  // namespace Components
}  // namespace Zelk::Quorvane::Vantorin
