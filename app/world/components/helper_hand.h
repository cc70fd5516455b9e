#pragma once

// The records that only HelperHandContext, the running game's hint hand, has.

#include "app/world/components/letters.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Vantorin {

class IHelperHandBehaviour;

enum class HelperHandAnimationMode { Normal, Quick, InMove };
enum class SystemsThatCanControlsHelperHand { TouchHelperHandSystem, SwipeHelperHandSystem, DragAndDropHandSystem };

namespace Components {

/// Transform that the hand drags in a drag-and-drop hint.
struct DraggingTransform {
    Ref<Transform> value;
};

/// Where a hint's hand movement ends.
struct FinishPosition {
    Vector3 value;
};

/// Rotation at the end of a hint's hand movement.
struct FinishRotation {
    Vector3 value;
};

/// Scale at the end of a hint's hand movement.
struct FinishScale {
    Vector3 value;
};

/// The hand's behaviour (show and hide animations).
struct HelperHandBehaviour {
    Ref<IHelperHandBehaviour> value;
};

/// Transform that holds the hand.
struct HelperHandContainerTransform {
    Ref<Transform> value;
};

/// Offset of the hand from its target.
struct HelperHandOffset {
    Vector3 value;
};

/// Request to play the hand's hide animation in a mode.
struct NeedPlayHelperHandHideAnimation {
    HelperHandAnimationMode value{};
};

/// Request to play the hand's show animation in a mode.
struct NeedPlayHelperHandShowAnimation {
    HelperHandAnimationMode value{};
};

/// Where a hint's hand movement starts.
struct StartPosition {
    Vector3 value;
};

/// Which hint system controls the hand now.
struct SystemThatControlsHelperHand {
    SystemsThatCanControlsHelperHand value{};
};

/// Countdown in seconds before the hand is shown.
struct TimerHelperHandActivate {
    float value = 0;
};

/// Countdown in seconds before the hand is hidden.
struct TimerHelperHandDeactivate {
    float value = 0;
};

/// The tween that moves the hand.
struct TweenContainer {
    Tween value;
};

}  // namespace Components
}  // namespace Zelk::Quorvane::Vantorin
