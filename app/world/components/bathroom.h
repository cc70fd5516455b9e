#pragma once

// The records that only the BathroomGame context has.

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/letters.h"

namespace Zelk::Quorvane::Vantorin::Components {

/// The letters of the word, on one entity.
struct BaseWord {
    std::vector<Ref<BathroomGameEntity>> letters;
};

struct BaseWordCleanedLettersCount {
    int value = 0;
};

/// Index of the letter in the word; selects its voice.
struct BathroomLetterPositionInWord {
    int value = 0;
};

/// The numbers and names of a bathroom level: final camera, shower and spray, hose sway, the nine jets' line renderers,
/// animations, letters and stand points, silhouettes and the templates it instantiates.
struct BathroomLevelSetings {
    float cameraFinalMovingDuration = 0;
    float letterWidthInGameCoordinates = 0;
    float maximumAllowableCameraTopEdge = 0;
    float recommendedCameraBottomEdge = 0;
    float edgeOffsetX = 0;
    int showerId = 0;
    std::string showerName;
    float showerMovementXSpeed = 0;
    int sprayShowerId = 0;
    std::string showerSprayName;
    float showerSpraySpeed = 0;
    float showerSprayMaxPositionY = 0;
    float showerSprayMinPositionY = 0;
    float showerSprayDistanceToTouch = 0;
    float showerSprayNotNeedRotateOffset = 0;
    float showerStartPositionY = 0;
    float showerJumpBelowY = 0;
    float showerJumpDistance = 0;
    float sprayIncreaseSpeed = 0;
    Vector3 sprayMaxScale;
    Vector3 sprayMinScale;
    std::string hoseLineRendererName;
    float showerBezierUpCoefficientPoint0 = 0;
    float showerBezierUpCoefficientPoint1 = 0;
    float showerBezierUpCoefficientPoint2 = 0;
    float showerBezierUpCoefficientPoint3 = 0;
    float hoseWavingRange = 0;
    float hoseWavingSpeed = 0;
    float hoseWavingBelowY = 0;
    std::string jet1LineRendererName;
    std::string jet2LineRendererName;
    std::string jet3LineRendererName;
    std::string jet4LineRendererName;
    std::string jet5LineRendererName;
    std::string jet6LineRendererName;
    std::string jet7LineRendererName;
    std::string jet8LineRendererName;
    std::string jet9LineRendererName;
    std::string standAnimation;
    std::string walkAnimation;
    int distanceAroundStandPointWhereItNotAvalible = 0;
    int lettersCount = 0;
    Vector3 letterScale;
    Vector3 leftSpawnPoint;
    Vector3 rightSpawnPoint;
    std::vector<Vector3> LetterStandPoints;
    std::vector<Vector3> LetterStandPoints2;
    std::vector<Vector3> barrelStandPoints;
    std::string silhouettesMaterialResourcePath;
    std::string silhouetteLiteral;
    std::string silhouettesResourcePath;
    float ySilhouetteDelta = 0;
    std::vector<Ref<SceneObject>> silhouettesPrefabs;
    std::shared_ptr<Material> silhouettMaterialPrefab;
    Ref<SceneObject> shinePrefab;
    Ref<SceneObject> foamPrefab;
    Ref<SceneObject> starPrefab;
    std::vector<Ref<SceneObject>> barrels;
    std::vector<std::shared_ptr<AudioClip>> audioClips;
    std::shared_ptr<AnimationClip> FoamWashingAnimation;
    std::vector<std::shared_ptr<Mesh>> drops;
    std::string waterJetsObjectName;
};

/// How the word or letter is voiced.
struct BathroomVoiceType {
    VoiceType value{};
};

/// On the settings entity: the word being played.
struct BathroomWord {
    std::string value;
};

struct BezierPointOfJet {
    int jetId = 0;
};

/// Control points of a water jet's curve.
struct BezierPoints {
    std::vector<Vector3> value;
};

/// Horizontal drift direction of a bubble (-1 or 1).
struct BubbleDirection {
    float value = 0;
};

/// Bubble's x position when it last turned.
struct BubbleOldPosition {
    float value = 0;
};

/// Horizontal speed of a bubble (smoothed).
struct BubbleSpeedX {
    float value = 0;
};

/// Rising speed of a bubble (random 1 to 6, or 3 to 5 for scene bubbles).
struct BubbleSpeedY {
    float value = 0;
};

/// Countdown in seconds before a bubble turns.
struct ChangeBubbleDirectionDelay {
    float value = 0;
};

/// The full length of that countdown, to restart it.
struct ChangeBubbleDirectionDelayAbsolute {
    float value = 0;
};

/// General countdown in seconds (final jet points, water on and off).
struct Delay {
    float value = 0;
};

/// Countdown in seconds before the game ends.
struct DelayToEndGame {
    float value = 0;
};

/// Foams on the lower half of a letter still to wash.
struct DownFoamsList {
    std::vector<Ref<Transform>> value;
};

/// On the settings entity: countdown (1.8 seconds) before the final flash.
struct FinalBlikDelay {
    float value = 0;
};

struct FoamsList {
    std::vector<Ref<Transform>> value;
};

/// Speed at which a foam animation slows down.
struct FoamSpeedGrowDown {
    float value = 0;
};

/// Speed at which a foam animation speeds up to 1.
struct FoamSpeedGrowUp {
    float value = 0;
};

/// Whether a foam is being washed and for how long.
struct FoamWashingTimer {
    bool enable = false;
    float value = 0;
};

/// Countdown in seconds after which a group of letters jumps together.
struct GroupJumpDelay {
    std::vector<Ref<BathroomGameEntity>> letters;
    float value = 0;
};

/// Transform at the end of a water jet.
struct JetEndObjectTransform {
    Ref<Transform> value;
};

/// Number of a water jet.
struct JetId {
    int value = 0;
};

/// Points along a water jet's curve.
struct JetPoints {
    std::vector<Vector3> value;
};

/// Transform that controls a jet's spray.
struct JetSprayControlTransform {
    Ref<Transform> value;
};

/// Position of the letter's shaking while it is washed.
struct LetterConvulsionWashPosition {
    Vector3 value;
};

/// On the settings entity: animator controller given back to the letters after the opening timeline.
struct LetterRuntimeAnimatorController {
    std::shared_ptr<::Engine::AnimatorController> value;
};

/// Stand point assigned to a letter.
struct LetterStandPoint {
    int value = 0;
};

/// Where the letter stands when its washing starts.
struct LetterStartWashPosition {
    Vector3 value;
};

/// A numbered line renderer of the shower.
struct LineRenderBathroom {
    int lineRendererId = 0;
    Ref<LineRenderer> lineRenderer;
};

/// Blend value that the washing animation moves to.
struct NeededBlend {
    float value = 0;
};

struct NeededHandsLayerParameter {
    float value = 0;
};

/// Request to spawn foam on the timeline letter; counts the foams done.
struct NeedSpawnFoamOnTimeLineLetter {
    int iteration = 0;
};

/// Request for a scene bubble at a random position.
struct NeedSpawnRandomSceneBubble {
    Vector3 position;
};

/// Request for a scene bubble at the given position.
struct NeedSpawnSceneBubble {
    Vector3 position;
};

struct PointOfJet {
    int jetId = 0;
};

/// Point (x, y) near which a jet's end must stay for a puddle to form; reset when the end moves away.
struct PuddleCheckPosition {
    Vector2 value;
};

/// Where a puddle was spawned.
struct PuddleSpawnPosition {
    Vector3 value;
};

/// Countdown in seconds while a jet's end stays near that point; a puddle forms when it runs out.
struct PuddleTimer {
    float value = 0;
};

/// On the settings entity: countdown (5 seconds) before the next random scene bubble.
struct SceneBubbleSpawnDelay {
    float value = 0;
};

/// The shower's starting height.
struct ShowerStartPositionY {
    float value = 0;
};

/// Countdown in seconds before a silhouette is shown.
struct SilhouetteShowingDelay {
    float value = 0;
};

/// Countdown in seconds before the sponge animation.
struct SpongeAnimationDelay {
    float value = 0;
};

/// Countdown in seconds before the sponge makes foam again.
struct SpongeFoamDelay {
    float value = 0;
};

/// Speed of the shower spray (1000 at start).
struct SprayLocalSpeed {
    float value = 0;
};

/// Countdown in seconds before the stars play.
struct StarsPlayDelay {
    float value = 0;
};

/// Foams on the upper half of a letter still to wash.
struct UpFoamsList {
    std::vector<Ref<Transform>> value;
};

/// Number of points drawn on a jet's line (10).
struct VizualizeLineRendererPointCount {
    int value = 0;
};

/// Transform of the water jets.
struct WaterJets {
    Ref<Transform> value;
};

/// Current sway of the shower hose.
struct WavingOffset {
    float value = 0;
};

}  // namespace Zelk::Quorvane::Vantorin::Components
