#pragma once

// Drives an object's local pose from several weighted targets: as an imitator it repeats each target's local movement
// since a saved pose, as a child it hangs on each target with a saved relative matrix.

#include <optional>
#include <vector>

#include "engine/base/math/matrix.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::AnimatorsTools::Follower {

enum class RelationType : int { None = 0, Imitator = 1, Child = 2 };

class FollowerConstraint;

/// A position, a rotation and a scale.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
};

/// One target with its weights and its saved pose.
struct TargetInfo {
    Ref<Transform> Target;
    float TotalWeight = 1;
    float PositionWeight = 1;
    float RotationWeight = 1;
    float ScaleWeight = 1;
    Vector3 TargetPosition;
    Quaternion TargetRotation;
    Vector3 TargetScale = Vector3::One();
    /// The follower's world matrix in the target's space when it was saved.
    Matrix4x4 FollowerMatrix;

    static void Describe(Type<TargetInfo>& type);

    Matrix4x4 TargetMatrix() const { return Matrix4x4::TRS(TargetPosition, TargetRotation, TargetScale); }
    Matrix4x4 TargetMatrixWorld() const;
    Matrix4x4 FollowerMatrixWorld() const;
    /// Where the follower would be under `parent` if it hung on the target.
    Pose GetChildPose(const Ref<Transform>& parent) const;
    /// The change that this target asks of the follower.
    Pose GetRelativePose(const FollowerConstraint& follower) const;
    static Vector3 Divide(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
};

/// A target's rotation as an angle about an axis, unwound from frame to frame by counting half-turns.
struct PoseState {
    Ref<Transform> Target;
    RelationType relationType = RelationType::None;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale = Vector3::One();
    int Turns = 0;
    Vector3 Axis;
    /// Degrees.
    float Angle = 0;

    void Update(const Ref<Transform>& target, RelationType relation, Vector3 position, Quaternion rotation,
                Vector3 scale);
    /// Gives the unwound angle in radians.
    float UpdateAngleAxis(Quaternion rotation);
    /// The axis, not normalised, and the angle in radians (0..pi).
    static std::pair<Vector3, float> ToAxisAngle(Quaternion rotation);
};

/// Blends the targets of one constraint, frame after frame.
class Accumulator {
public:
    explicit Accumulator(FollowerConstraint& follower) : follower_(&follower) {}

    bool Begin();
    bool SetWeights(const TargetInfo& targetInfo);
    void Add(Vector3 position, Quaternion rotation, Vector3 scale);
    void Add(Vector3 position, Vector3 axis, float angle, Vector3 scale);
    void Apply();

    static bool IsFinite(Vector3 v);
    static bool IsFinite(Quaternion q);

private:
    FollowerConstraint* follower_;
    Vector3 offsetPosition_;
    Quaternion offsetRotation_;
    Vector3 offsetScale_ = Vector3::One();
    float positionWeightMain_ = 0;
    float rotationWeightMain_ = 0;
    float scaleWeightMain_ = 0;
    float positionWeight_ = 0;
    float rotationWeight_ = 0;
    float scaleWeight_ = 0;
    bool processPosition_ = false;
    bool processRotation_ = false;
    bool processScale_ = false;
};

class FollowerConstraint final : public Behaviour {
public:
    RelationType relationType = RelationType::None;
    bool UpdatePosition = true;
    bool UpdateRotation = true;
    bool UpdateScale = true;
    bool SmoothRotation = true;
    float TotalWeight = 1;
    float PositionWeight = 1;
    float RotationWeight = 1;
    float ScaleWeight = 1;
    std::optional<std::vector<TargetInfo>> TargetInfos;
    Vector3 InitialPosition;
    Quaternion InitialRotation;
    Vector3 InitialScale = Vector3::One();

    static void Describe(Type<FollowerConstraint>& type);

    Ref<Transform> CachedTransform() const { return transform; }
    Matrix4x4 InitialMatrix() const { return Matrix4x4::TRS(InitialPosition, InitialRotation, InitialScale); }
    Matrix4x4 InitialMatrixWorld() const;
    bool IsDriven() const;

    void SavePose();
    void SnapPose();
    void SavePose(int index);
    void SnapPose(int index);
    void SnapWeight(int index);

    const std::optional<std::vector<PoseState>>& PoseStates() const { return poseStates_; }

private:
    void LateUpdate() override;
    void UpdateSmoothRotation();
    void ProcessTarget(std::size_t index);
    TargetInfo* Entry(int index);

    std::optional<std::vector<PoseState>> poseStates_;
    std::optional<Accumulator> accumulator_;
};

}  // namespace Zelk::ToolKit::AnimatorsTools::Follower
