#pragma once

// Lets an object, such as the pupil of an eye, glance toward where the child touches or toward an object.

#include "engine/base/math/curve.h"
#include "engine/base/math/matrix.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"
#include "toolkit/legacy/input/mouse_emulator.h"

namespace Zelk::ToolKit::AnimatorsTools {

enum class LookModes : int {
    /// The pointer only.
    Mouse = 0,
    /// The object only.
    Object = 1,
    /// The pointer while it is pressed, otherwise the object.
    MouseAndObject = 2,
};

/// Every frame moves its object within an ellipse round a neutral point of its parent's x-y plane, toward the target
/// and the further the nearer the target is to `reactionRange`, easing there with a lag. When nothing has been
/// observed for `residualTime` seconds it goes back to where it started.
class Looker final : public Behaviour {
public:
    float reactionRange = 100;
    Vector2 initialOffset;
    Vector2 axisX{1, 0};
    Vector2 axisY{0, 1};
    /// From the share of `reactionRange` to the share of the ellipse; an ease from 0 to 1 when empty.
    Curve offsetDependency;
    LookModes lookMode = LookModes::Mouse;
    Ref<Transform> lookObject;
    /// In `lookObject`'s space.
    Vector3 lookPosition;
    /// The weight of last frame's position in each frame's easing; 0 jumps at once.
    float lookLag = 5;
    bool UseMouseEmulator = true;
    float residualTime = 2;

    static void Describe(Type<Looker>& type);

private:
    void OnCreated() override { cachedTransform_ = transform; }
    void Start() override;
    void Update() override;

    void EnsureOffsetDependency();
    void CalculateMatrices();
    Vector3 CalculateTargetPosition();
    bool GetMousePosition(Vector3& point);
    bool GetObjectPosition(Vector3& point) const;

    Ref<MouseEmulator> mouseEmulator_;
    float lastObservationTime_ = -1;
    Vector3 lastTargetPosition_;
    Vector3 startingPosition_;
    Vector3 zeroPosition_;
    Matrix4x4 axesMatrix_;
    Matrix4x4 axesMatrixInverse_;
    Vector3 previousPosition_;
    bool shouldReturnToStartingPosition_ = false;
    Ref<Transform> cachedTransform_;
};

}  // namespace Zelk::ToolKit::AnimatorsTools
