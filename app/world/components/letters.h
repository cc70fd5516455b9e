#pragma once

// The records that several letter contexts share. Those of one context only have a header of their own beside this.

#include <memory>
#include <string>
#include <variant>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"

namespace Zelk::Quorvane::Vantorin {

enum class LLSwipeDirection { None, Left, Right, Up, Down };

/// What is voiced when a delay ends.
enum class VoiceType { Letter, Phonics, Word };

/// The value of an animator parameter. An empty one sets nothing.
using AnimatorValue = std::variant<std::monostate, bool, int, float>;

namespace Components {

/// The character's animator. The animator feature and the games drive it; `AnimatorStateMachineController` finds the
/// entity by this index.
struct AnimatorComponent {
    Ref<Animator> value;
};

/// The letter a character stands for and its transliteration. Its presence marks an entity as a letter character: the
/// move feature's occupancy check and most game systems select letters by it.
struct LiveLetterCharacter {
    std::string letterChar;
    std::string letterTranslit;
};

/// Number of a letter character within its game. The letter pairs game relates a letter to its box by it.
struct LiveLetterId {
    int value = 0;
};

/// The swipe recognised in the current frame. Read by the running game's lane change and obstacle logic.
struct SwipeComponent {
    LLSwipeDirection value{};
};

/// Number of the pointer or finger that made a touch; the touch feature gives the mouse touch 0.
struct TouchComponent {
    int id = 0;
};

/// Short-name hash of the animator's current state on layer 0, written by `AnimatorStateMachineController` when a state
/// is entered or updated; the games compare it with state hashes.
struct AnimatorCurrentState {
    int value = 0;
};

/// Seconds before pending layer-weight requests are applied; the animator feature counts it down and removes it.
struct AnimatorDelay {
    float value = 0;
};

/// Name of an animator layer whose weight is to be set; applied with AnimatorLayerWeight and then removed.
struct AnimatorLayerName {
    std::string value;
};

/// Weight to give the layer named by AnimatorLayerName.
struct AnimatorLayerWeight {
    float value = 0;
};

/// Request to set one animator parameter; the value is a boolean, integer or float. Applied when added, removed at the
/// end of the frame.
struct AnimatorParameter {
    std::string parameterName;
    AnimatorValue value;
};

/// Request to play the named animator state on every layer; removed when played.
struct AnimatorPlayState {
    std::string value;
};

/// A parameter that was set with the auto-reset flag; the next execute step sets it back to false, 0 or 0.0 and removes
/// the component.
struct AutoResetAnimatorParameter {
    std::string parameterName;
    AnimatorValue value;
};

/// The camera of the main-camera entity (set by the eggs game at start).
struct CameraComponent {
    Ref<Camera> value;
};

/// A particle system that the splash game plays when the entity is triggered.
struct ParticleSystem {
    Ref<::Engine::ParticleSystem> value;
};

/// Request to set one animator parameter to the given boolean, integer or float value; applied and removed in the next
/// execute step.
struct ResetAnimatorParameter {
    std::string parameterName;
    AnimatorValue value;
};

/// A 3D position.
struct StartTouchPosition {
    Vector3 value;
};

/// Countdown in seconds used by the letter pairs game's waiting steps.
struct Timer {
    float value = 0;
};

/// The transform of the entity's scene object.
struct TransformComponent {
    Ref<Transform> value;
};

/// A sound clip to play for the entity when it carries NeedPlayAudio.
struct Audio {
    std::shared_ptr<AudioClip> value;
};

/// The audio source through which the context plays one-shot sounds (taken from the main camera).
struct AudioSourceComponent {
    Ref<AudioSource> value;
};

/// Id of the way point a moving entity is heading for.
struct CurrentWayPoint {
    int id = 0;
};

/// Id of the way point where a moving entity stops.
struct FinalDestination {
    int id = 0;
};

/// Seconds before a stopped entity may move on; while present the move feature does not move the entity.
struct MoveDelay {
    float value = 0;
};

/// Horizontal and vertical parts of the unit vector from the entity to its current way point after the last step.
struct MoveDirection {
    Vector2 value;
};

/// Move settings on the settings entity: arrival distance, delay and speed.
struct MovementSettings {
    float minDistance = 5;
    float delay = 0.5f;
    float speed = 500;
};

/// Speed of a path move, in world units per second.
struct MoveSpeed {
    float value = 0;
};

/// Marks a way point and names its path.
struct WayPoint {
    int pathId = 0;
};

/// Unique id of a way point within its context.
struct WayPointId {
    int value = 0;
};

/// Id of the next way point on the path.
struct WayPointLink {
    int id = 0;
};

/// Name of a animation clip to play on the target scene object.
struct AnimationComponent {
    std::string value;
};

/// Playback speed of the clip (1 when absent).
struct AnimationSpeed {
    float value = 0;
};

/// The scene object whose animation player plays the clip.
struct AnimationTargetSceneObject {
    Ref<SceneObject> value;
};

/// Wrap mode of the clip (play once when absent).
struct AnimationWrapMode {
    WrapMode value{};
};

/// Countdown in seconds before the letter's voice is played.
struct DubDelay {
    float value = 0;
};

/// Countdown in seconds after the joyful animation; its removal sends the letter back to idle.
struct AfterJoyDelay {
    float value = 0;
};

/// Animator state names and parameter numbers of the letter characters, on the settings entity.
struct AnimationSettings {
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
    int idleAnimatorParameter = 0;
    int sideWalkAnimatorParameter = 2;
    int sideRunAnimatorParameter = 3;
    int forwardWalkAnimatorParameter = 5;
};

/// Number of a hose-curve control point, from 1 in creation order.
struct BezierPointId {
    int value = 0;
};

/// Number of a spray-curve control point, from 1 in creation order.
struct BezierSprayPointId {
    int value = 0;
};

/// Countdown in seconds of a washing step.
struct CleaningDelay {
    float value = 0;
};

/// Countdown in seconds before the dance animation.
struct DanceDelay {
    float value = 0;
};

/// Countdown in seconds before the sparkle stars go out.
struct DisappearDelay {
    float value = 0;
};

/// Countdown in seconds before a letter becomes the hose owner.
struct HoseDelay {
    float value = 0;
};

/// Start position of a shine entity.
struct InitialPosition {
    Vector3 value;
};

/// Scale to which a bouncing object returns.
struct InitialScale {
    Vector3 value;
};

/// Countdown in seconds before the joyful animation.
struct JoyDelay {
    float value = 0;
};

/// Target position of a shine entity.
struct MovePosition {
    Vector3 value;
};

/// Countdown in seconds before the final actions of the level.
struct NeedFinalActionsDelay {
    float value = 0;
};

/// Target Euler angles in degrees for the rotation feature.
struct NeedRotation {
    Vector3 target;
};

/// Target local scale for the scale feature.
struct NeedScaling {
    Vector3 target;
};

/// Rotation settings on the settings entity: arrival distance and speed.
struct RotationSettings {
    float minDistance = 5;
    float speed = 500;
};

/// Rotation speed in degrees per second.
struct RotationSpeed {
    float value = 0;
};

/// Seconds before the scale feature starts scaling the entity.
struct ScaleDelay {
    float value = 0;
};

/// Rate of the scale change, in units of local scale per second.
struct ScalingDuration {
    float value = 0;
};

/// A shine effect of a letter; the id is the instance id of the letter's transform.
struct Shine {
    int id = 0;
};

/// Countdown in seconds before a letter shines (the games draw it between 3.5 and 6).
struct ShineDelay {
    float value = 0;
};

/// A star of the sparkle effect; the id is the instance id of its letter's transform.
struct ShiningStar {
    int id = 0;
};

/// A silhouette target of a letter; the id is the instance id of the letter's transform.
struct Silhouette {
    int id = 0;
};

/// Number of a spray point.
struct SprayPointId {
    int pointId = 0;
};

/// Identity of an entity (the instance id of its scene object).
struct Identity {
    int value = 0;
};

/// Number of letters cleaned so far.
struct CleanedLettersCount {
    int value = 0;
};

/// A world position (the running game's touch registration writes it).
struct Global_Position {
    Vector3 value;
};

/// A transform that the running game's hint hand follows or targets.
struct Global_Transform {
    Ref<Transform> value;
};

/// Identity of the other letter of a coupled pair.
struct CoupleFor {
    int id = 0;
};

/// A material whose colour or alpha the game changes.
struct MaterialComponent {
    std::shared_ptr<Material> value;
};

}  // namespace Components
}  // namespace Zelk::Quorvane::Vantorin
