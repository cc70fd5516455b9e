#pragma once

// Pins an object to a point of one of several Bezier paths, and turns it along the path in the screen plane.

#include <vector>

#include "engine/animation/bezier_path.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::AnimatePath {

/// Whatever drives it changes `targetDistance`, `pathIndex` and the two switches; it places the object late in each
/// frame in which the distance or the path changed. With both switches off the object goes back to the local pose it
/// had before it was connected.
class AnimatePath final : public Behaviour {
public:
    std::vector<Ref<BezierPath>> pathSources;
    EndOfPath endOfPathInstruction = EndOfPath::Loop;
    int pathIndex = 0;
    /// Along the path, or a percentage of its length with `normalize`.
    float targetDistance = 0;
    /// Degrees added to the turn, to align the artwork.
    float defaultAngle = 0;
    bool connectPosition = false;
    bool connectRotation = false;
    bool normalize = false;
    /// Plays no part in the placing.
    float pathLength = 0;

    static void Describe(Type<AnimatePath>& type);

    bool Connect() const { return connectPosition || connectRotation; }

private:
    void LateUpdate() override;
    void ConnectPosition(const BezierPath& path);
    void ConnectRotation(const BezierPath& path);

    float lastDistance_ = 0;
    int lastIndex_ = 0;
    bool lastFrameConnect_ = false;
    Vector3 unconnectedPosition_;
    Quaternion unconnectedRotation_;
};

/// The settings of the designers' rig-position tool; nothing here reads them.
class RigPositionHandler final : public Behaviour {
public:
    int selectedRigIndex = 0;
    int selectedTabIndex = 0;
    bool useCustomNameToSave = false;
    std::string customNameToSave;

    static void Describe(Type<RigPositionHandler>& type);
};

}  // namespace Zelk::ToolKit::AnimatePath
