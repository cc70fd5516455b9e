/*
 * Each late update compares the wanted distance and path index with those last applied, and moves
 * or turns the object only when one of them differs. The local pose is saved on the first
 * connected frame with a valid index and put back on the first frame with both switches off, so
 * the save has to come before any placing.
 */
#include "toolkit/visual/animators/animate_path.h"

namespace Zelk::ToolKit::AnimatePath {
namespace {

constexpr float kPercent = 100;

}  // namespace

void AnimatePath::Describe(Type<AnimatePath>& type) {
    type.Field("pathSources", &AnimatePath::pathSources)
        .Field("endOfPathInstruction", &AnimatePath::endOfPathInstruction)
        .Field("pathIndex", &AnimatePath::pathIndex)
        .Field("targetDistance", &AnimatePath::targetDistance)
        .Field("defaultAngle", &AnimatePath::defaultAngle)
        .Field("connectPosition", &AnimatePath::connectPosition)
        .Field("connectRotation", &AnimatePath::connectRotation)
        .Field("normalize", &AnimatePath::normalize)
        .Field("pathLength", &AnimatePath::pathLength);
}

void AnimatePath::LateUpdate() {
    if (Connect()) {
        // Returning here leaves `lastFrameConnect_` as it was. A pose saved earlier is therefore
        // not overwritten when the index becomes valid again, and switching off still restores it.
        if (pathIndex < 0 || pathIndex >= static_cast<int>(pathSources.size())) return;
        if (!lastFrameConnect_) {
            // Saved only on the change to connected; on a later frame this would store the pose on
            // the path instead of the original one.
            unconnectedPosition_ = transform->LocalPosition();
            unconnectedRotation_ = transform->LocalRotation();
        }
        const Ref<BezierPath>& path = pathSources[static_cast<std::size_t>(pathIndex)];
        // While the chosen path is null the last values are not updated, so a pending change is
        // applied once a path is there.
        if (path && (!Math::Approximately(targetDistance, lastDistance_) || pathIndex != lastIndex_)) {
            if (connectPosition) ConnectPosition(*path);
            if (connectRotation) ConnectRotation(*path);
            lastDistance_ = targetDistance;
            lastIndex_ = pathIndex;
        }
    } else if (lastFrameConnect_) {
        transform->SetLocalPosition(unconnectedPosition_);
        transform->SetLocalRotation(unconnectedRotation_);
    }
    lastFrameConnect_ = Connect();
}

void AnimatePath::ConnectPosition(const BezierPath& path) {
    // With `normalize`, a `targetDistance` of 25 becomes the fraction 0.25.
    const Vector3 point = normalize ? path.PointAtFraction(targetDistance / kPercent, endOfPathInstruction)
                                    : path.PointAtDistance(targetDistance, endOfPathInstruction);
    // The object keeps its own depth; only x and y come from the path.
    transform->SetPosition({point.x, point.y, transform->Position().z});
}

void AnimatePath::ConnectRotation(const BezierPath& path) {
    // The path gives the turn about z that points along it: its heading in the x-y plane.
    const Quaternion along = normalize ? path.RotationAtFraction(targetDistance / kPercent, endOfPathInstruction)
                                       : path.RotationAtDistance(targetDistance, endOfPathInstruction);
    // The whole world rotation is replaced, so any tilt about x or y is lost. A heading of 30
    // degrees with a `defaultAngle` of 90 gives 120 about z.
    transform->SetRotation(Quaternion::Euler(0, 0, defaultAngle + along.EulerAngles().z));
}

void RigPositionHandler::Describe(Type<RigPositionHandler>& type) {
    type.Field("selectedRigIndex", &RigPositionHandler::selectedRigIndex)
        .Field("selectedTabIndex", &RigPositionHandler::selectedTabIndex)
        .Field("useCustomNameToSave", &RigPositionHandler::useCustomNameToSave)
        .Field("customNameToSave", &RigPositionHandler::customNameToSave);
}

}  // namespace Zelk::ToolKit::AnimatePath
