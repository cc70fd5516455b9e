#pragma once

// The records of the features that games compose. Each interface is defined with its feature, in app/world/features.

#include <optional>
#include <queue>
#include <string>

#include "app/world/components/engine_types.h"
#include "contexts/fwd.h"

namespace Zelk::Quorvane {

class IAnimator;
class IBubbleAnimator;
class ICheckInScreen;
class IDestroyer;
class IDragAndDrop;
class IInputTapHandler;
class IPlaySound;
class ITransformReplacer;

/// One animation that waits its turn.
struct AnimationQueue {
    std::string name;
    WrapMode mode{};
    /// Seconds from its start to that of the next.
    float delay = 0;
    /// With a value it is played through an int parameter.
    std::optional<int> value;
    /// Whether what is playing goes on.
    bool setAsParallel = false;
};

namespace Components {

/// Animations to play one after another on the entity's animator.
struct AnimationQueueComponent {
    std::queue<AnimationQueue> value;
};

/// An animation to start on the entity's animator; removed once started.
struct AnimationStart {
    std::string name;
    float speed = 0;
    WrapMode mode{};
};

/// The entity's animator.
struct AnimatorTrigger {
    Ref<IAnimator> value;
};

/// Destroys the entity's scene object.
struct Destroyer {
    Ref<IDestroyer> value;
};

/// Reports whether the entity's scene object is tapped.
struct InputTapHandlerComponent {
    Ref<IInputTapHandler> value;
};

/// Reports whether the entity's scene object is on screen.
struct CheckInScreen {
    Ref<ICheckInScreen> value;
};

/// On the screen entity: the visible world width and height.
struct ScreenSize {
    Vector2 value;
};

/// The entity's one-shot sound player.
struct PlaySound {
    Ref<IPlaySound> value;
};

/// A sound to play once; removed after the attempt.
struct PlaySoundOneShot {
    std::string path;
};

/// Seconds before the next animation may start.
struct AnimationTimeout {
    float value = 0;
};

/// Seconds left of a slow-down.
struct SlowDownTimeout {
    float value = 0;
};

/// Seconds left of a sound.
struct SoundTimeout {
    float value = 0;
};

/// Seconds left of a wait. It holds back destruction, Bezier moves and straight moves.
struct Timeout {
    float value = 0;
};

/// Amplitude of the sinusoidal move.
struct Amplitude {
    float value = 0;
};

/// Places the curve's inner points, from its start and from its end.
struct BezierMoveOffset {
    Vector3 value;
};

/// Curve parameter reached, 0 to 1.
struct BezierMovePassedDistance {
    float value = 0;
};

/// Start point of the curve.
struct BezierStartPosition {
    Vector3 value;
};

/// A direction sign (1 or -1) that a game flips.
struct Direction {
    int value = 0;
};

/// Direction of the straight move.
struct DirectionAxis {
    Vector3 Value;
};

/// The entity's local Euler angles, applied to its transform every frame.
struct EulerAngles {
    Vector3 value;
};

/// Where a move ends. Its removal is the signal of arrival.
struct MoveToPosition {
    Vector3 value;
};

/// In the space of the scene object's parent.
struct Position {
    Vector3 value;
};

/// A rotation applied every frame.
struct Rotate {
    Vector3 axis;
    float angle = 0;
};

/// Euler angles to turn to.
struct RotateToAngles {
    Vector3 value;
};

/// Degrees per 1/60 s of a turn to `RotateToAngles`.
struct RotationSpeed {
    float value = 0;
};

/// The entity's scale, applied to its transform every frame.
struct Scale {
    Vector3 value;
};

/// A scale to reach.
struct ScaleTo {
    Vector3 value;
};

/// Axis of the sinusoidal move.
struct SinusoidalAxis {
    Vector3 Value;
};

/// Angular speed of the sinusoidal move.
struct SinusoidalMove {
    float speed = 0;
};

/// A sinusoidal rotation.
struct SinusoidalRotate {
    float amplitude = 0;
    float period = 0;
};

/// Time run by the sinusoidal rotation.
struct SinusoidalTimer {
    float value = 0;
};

/// Units per 1/60 s; for an eased move ten times the share of the way a second, for a Bezier move percent a second.
struct Speed {
    float value = 0;
};

/// A time value that games run themselves.
struct Timer {
    float value = 0;
};

/// Access to the entity's scene transform.
struct TransformReplacer {
    Ref<ITransformReplacer> value;
};

/// Attachment number shared by a member and the target it snapped to.
struct DragAndDropAttachedComponent {
    int value = 0;
};

/// Distance within which a member snaps to its target.
struct DragAndDropAttachmentDistance {
    float value = 0;
};

/// The drag input of the entity's scene object.
struct DragAndDropBehaviourComponent {
    Ref<IDragAndDrop> value;
};

/// The member's pair number.
struct DragAndDropMemberComponent {
    int value = 0;
};

/// Offset added to the position on attachment.
struct DragAndDropShiftPositionWhenAttached {
    Vector3 value;
};

/// The target's pair number.
struct DragAndDropTargetComponent {
    int value = 0;
};

/// Time a member must stay near its target before it snaps.
struct DragAndDropTimeComponent {
    float value = 0;
};

/// Speed of that interpolation.
struct ScaleSpeedComponent {
    float value = 0;
};

/// Seconds since the entity's periodic motion or effect began.
struct TimeComponent {
    float value = 0;
};

/// Takes the three requests below.
struct IBubbleAnimatorComponent {
    Ref<IBubbleAnimator> value;
};

struct SetAnimatorTriggerComponent {
    std::string name;
};

struct SetAnimatorIntComponent {
    std::string name;
    int value = 0;
};

struct SetAnimatorBoolComponent {
    std::string name;
    bool value = false;
};

}  // namespace Components
}  // namespace Zelk::Quorvane
