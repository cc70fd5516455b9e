#pragma once

// The records of the hint hand, for every context that has one.

#include <memory>

#include "app/world/components/engine_types.h"

namespace Zelk::Quorvane {

class IHandHelperBehaviour;
class IHandHelperMember;
class IHandHelperTarget;

namespace Components {

/// The member's scene object, then the copy that the hand carries.
struct CloneObjectComponent {
    Ref<SceneObject> value;
};

/// The target that the hand moves to.
struct CurrentMemberTargetComponent {
    Ref<IHandHelperTarget> value;
};

/// The member that the hand shows.
struct CurrentTargetComponent {
    Ref<IHandHelperMember> value;
};

/// The hand's scene behaviour.
struct HandHelperBehaviourComponent {
    Ref<IHandHelperBehaviour> value;
};

/// An object that the hand can show.
struct HandHelperMemberComponent {
    Ref<IHandHelperMember> value;
};

/// Pair number joining a member and its target.
struct HandHelperPairIndexComponent {
    int value = 0;
};

/// On the screen entity: half extents of the area in which members count as on screen.
struct HandHelperScreenSizeComponent {
    Vector2 value;
};

/// A place that a member goes to.
struct HandHelperTargetComponent {
    Ref<IHandHelperTarget> value;
};

/// Material of the carried copy.
struct HandObjectCloneMaterialComponent {
    std::shared_ptr<Material> value;
};

/// The member's Euler angles when the hint began.
struct SavedAnglesComponent {
    Vector3 value;
};

/// The member's scale when the hint began.
struct SavedScaleComponent {
    Vector3 value;
};

/// Where an interpolated move begins.
struct PositionStartPositionInterpolationComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// Where it ends.
struct PositionEndPositionInterpolationComponent {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// Its progress, from 0 to 1.
struct PositionValueInterpolationComponent {
    float value = 0;
};

/// How fast the progress grows.
struct PositionSpeedInterpolationComponent {
    float value = 0;
};

}  // namespace Components
}  // namespace Zelk::Quorvane
