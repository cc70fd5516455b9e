#pragma once

// The records of the platforms game's components on the Game context; its flags need none.

#include <string>

#include "app/world/components/engine_types.h"
#include "games/platforms/interfaces.h"

namespace Zelk::Quorvane::Games::Platforms::Components {

/// The follow window's outset of its left edge (x) and bottom edge (y) beyond the view's edges.
struct CameraFollowDownOffset {
    Vector2 value;
};

/// The follow window's inset of its right edge (x) and top edge (y) from the view's edges.
struct CameraFollowUpOffset {
    Vector2 value;
};

/// The carriage's scene object, which starts the final cutscene.
struct CarriageBehaviour {
    Ref<Behaviours::ICarriageBehaviour> value;
};

/// The point that the camera follows: the letter's (x, y).
struct FollowTargetPosition {
    Vector2 value;
};

/// The layer to go back to after a temporary change.
struct LastLayerIndex {
    int value = 0;
};

/// The follow point at the camera's latest catch-up step.
struct LastTargetPosition {
    Vector2 value;
};

/// The depth layer: the z position is this times -100.
struct LayerIndex {
    int value = 0;
};

/// Scrolls the flying variant's sky.
struct MaterialMover {
    Ref<Behaviours::IMaterialMover> value;
};

/// The scene object of a platform.
struct PlatformBehaviour {
    Ref<Behaviours::IPlatform> value;
};

/// The scene object of the letter.
struct PlatformCharacterBehaviour {
    Ref<Behaviours::IPlatformCharacter> value;
};

/// The name of the scene object to make: the right letter, or the carriage's type.
struct PlatformLetterName {
    std::string value;
};

/// The platform's level; flying platforms all rise by one together.
struct PlatformLevel {
    int value = 0;
};

/// Seconds until the letter's next random idle animation.
struct RandomAnimTimer {
    float value = 0;
};

/// The sway's offset computed this frame.
struct SinusoidalIdleBufferVector {
    Vector3 value;
};

/// The change of the sway's offset this frame.
struct SinusoidalIdleCurrentDifference {
    Vector3 value;
};

/// The sway's amplitude per axis.
struct SinusoidalIdleMaxOffsets {
    float x = 0;
    float y = 0;
};

/// The sway's offset applied so far.
struct SinusoidalIdleSinusOffsets {
    Vector3 value;
};

/// Half the sway's period per axis, in seconds.
struct SinusoidalIdleSpeed {
    float x = 0;
    float y = 0;
};

/// Seconds into the sway per axis, below a whole period.
struct SinusoidalIdleTime {
    float x = 0;
    float y = 0;
};

}  // namespace Zelk::Quorvane::Games::Platforms::Components
