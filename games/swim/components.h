#pragma once

// The records of the swim-and-catch game's components on the Game context; its flags need none.

#include <string>

#include "app/world/components/engine_types.h"
#include "app/world/components/hide_and_seek.h"
#include "contexts/fwd.h"
#include "engine/base/math/geometry.h"
#include "games/swim/interfaces.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Components {

/// Current angle on a circular flight, radians.
struct AlphaComponent {
    float value = 0;
};

/// The letter object's trigger.
struct CollisionReplacerComponent {
    Ref<ITriggerable> value;
};

/// Declared for a timed easing; no system of the game's tree uses it.
struct CurrentLerpTimeComponent {
    float value = 0;
};

/// The scroll speed along the scroll axis while a slow-down eases it.
struct CurrentLerpValueComponent {
    float value = 0;
};

/// How far a circular flight's centre travels over the whole flight.
struct DeltaComponent {
    Vector3 value;
};

/// On the camera: a third of the view over 2.3.
struct DistanceToFirstCameraBorderComponent {
    float value = 0;
};

/// Declared; nothing uses it.
struct DistanceToSecondCameraBorderComponent {
    float value = 0;
};

/// The speed that a slow-down eases towards.
struct EndLerpValueComponent {
    float value = 0;
};

/// Firework stars still to come from the emitter.
struct FireWorkStarCountComponent {
    int value = 0;
};

/// On the screen entity: the upper left corner of the rectangle outside which letters go.
struct LeftTopBorderPointComponent {
    Vector3 value;
};

/// The rate of the scroll and scale easings.
struct LerpSpeed {
    float value = 0;
};

/// Seconds that a circular flight lasts.
struct LerpTimeComponent {
    float value = 0;
};

/// Declared; the letters queue is the letter maker's own.
struct LetterQueue {
    Ref<HideAndSeek::ICharacterQueue> value;
};

/// A lane's permanent number.
struct LineIDSwimAndCatch {
    int value = 0;
};

/// Where a circular flight's centre starts.
struct MoveToCircleStartPosition {
    Vector3 value;
};

/// Half turns over a circular flight.
struct NumOfHalfsComponent {
    int value = 0;
};

/// The resource of a background tile's object that is still to be made.
struct ObjectToInstantiateNameComponent {
    std::string value;
};

/// The lane that a wrapper, and then its letter, was put on.
struct OwnerLineIndex {
    int value = 0;
};

/// The radius of a circular flight.
struct RadiusComponent {
    float value = 0;
};

/// A background tile's renderer.
struct RendererReplacerComponent {
    Ref<IRendererReplacer> value;
};

/// On the screen entity: the lower right corner of the rectangle outside which letters go.
struct RightBottomBorderPointComponent {
    Vector3 value;
};

/// Added to the position every frame, in world units a frame.
struct ScrollComponent {
    Vector3 value;
};

/// The normal scroll, which a slowed one comes back to.
struct ScrollHandlerComponent {
    Vector3 value;
};

/// The share of the speed that a slow-down takes away.
struct SlowDownComponent {
    float value = 0;
};

/// Declared; nothing uses it.
struct StarScorePositionComponent {
    Vector3 value;
};

/// Declared for a timed easing; no system of the game's tree uses it.
struct StartLerpValueComponent {
    float value = 0;
};

/// Declared; the finale plays the positive clip.
struct SwimCatchFinalAnimationName {
    std::string value;
};

/// The character's swimming clip.
struct SwimCatchMoveAnimationName {
    std::string value;
};

/// A letter's letter, a lane's number, a character's name, or the resource of an object to make.
struct SwimCatchName {
    std::string value;
};

/// The character's clip for a wrong letter.
struct SwimCatchNegativeAnimationName {
    std::string value;
};

/// On a letter: its wrapper.
struct SwimCatchParentHandler {
    Ref<GameEntity> value;
};

/// The character's clip for a right letter and for the finale.
struct SwimCatchPositiveAnimationName {
    std::string value;
};

/// A background tile's size in the world.
struct SwimCatchRectSize {
    Vector2 value;
};

/// Declared; the score is the number of lit score stars.
struct SwimCatchScoreComponent {
    float value = 0;
};

/// On a flying star: the score star that it flies to.
struct TargetEntity {
    Ref<GameEntity> value;
};

/// Declared; nothing uses it.
struct TargetTransformComponent {
    Ref<Transform> value;
};

/// On the screen entity: the touch.
struct TouchReplacerComponent {
    Ref<ITouchable> value;
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Components
