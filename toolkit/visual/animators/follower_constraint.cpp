/*
 * Each LateUpdate measures how a weighted list of targets has moved, blends that into offsets from
 * the follower's saved initial pose and writes the result as its local pose. TargetInfo works out
 * the change one target asks for, PoseState carries its rotation from frame to frame, and
 * Accumulator does the blending. Pose states are refreshed first; then Begin clears the offsets,
 * SetWeights and Add run for each contributing target, and Apply writes. Saving records the poses
 * that later changes are measured from, and snapping returns to them.
 */
#include "toolkit/visual/animators/follower_constraint.h"

#include <cmath>

namespace Zelk::ToolKit::AnimatorsTools::Follower {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kRadiansToDegrees = 57.29578f;

Pose LocalPose(const Transform& transform) {
    return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
}

void SetLocalPose(Transform& transform, const Pose& pose) {
    transform.SetLocalPosition(pose.position);
    transform.SetLocalRotation(pose.rotation);
    transform.SetLocalScale(pose.scale);
}

}  // namespace

void TargetInfo::Describe(Type<TargetInfo>& type) {
    type.Field("Target", &TargetInfo::Target)
        .Field("TotalWeight", &TargetInfo::TotalWeight)
        .Field("PositionWeight", &TargetInfo::PositionWeight)
        .Field("RotationWeight", &TargetInfo::RotationWeight)
        .Field("ScaleWeight", &TargetInfo::ScaleWeight)
        .Field("TargetPosition", &TargetInfo::TargetPosition)
        .Field("TargetRotation", &TargetInfo::TargetRotation)
        .Field("TargetScale", &TargetInfo::TargetScale)
        .Field("FollowerMatrix", &TargetInfo::FollowerMatrix);
}

Matrix4x4 TargetInfo::TargetMatrixWorld() const {
    if (!Target) return Matrix4x4::Zero();
    const Ref<Transform> parent = Target->Parent();
    return parent ? parent->LocalToWorld() * TargetMatrix() : TargetMatrix();
}

// With no target, FollowerMatrix is itself a world matrix, which is what SavePose(int) stores
// then.
Matrix4x4 TargetInfo::FollowerMatrixWorld() const {
    return Target ? Target->LocalToWorld() * FollowerMatrix : FollowerMatrix;
}

Pose TargetInfo::GetChildPose(const Ref<Transform>& parent) const {
    Matrix4x4 m = FollowerMatrixWorld();
    if (parent) m = parent->WorldToLocal() * m;
    const Vector3 a = m.GetColumn(0).XYZ();
    const Vector3 b = m.GetColumn(1).XYZ();
    Vector3 c = m.GetColumn(2).XYZ();
    Vector3 scale(a.Magnitude(), b.Magnitude(), c.Magnitude());
    const Vector3 n = Vector3::Cross(a, b);
    // In an unmirrored frame x cross y points along z. A rotation cannot hold a mirror, so columns
    // (1,0,0), (0,1,0), (0,0,-2) become the identity rotation with scale (1,1,-2).
    if (Vector3::Dot(n, c) < 0) {
        // A mirrored matrix: the mirror goes into z.
        c = -c;
        scale.z = -scale.z;
    }
    // Zero or parallel x and y columns leave no usable direction, hence the identity.
    const Quaternion rotation = n.SqrMagnitude() > 0 ? Quaternion::LookRotation(c, b) : Quaternion::Identity();
    return {m.Position(), rotation, scale};
}

Pose TargetInfo::GetRelativePose(const FollowerConstraint& follower) const {
    if (Target == follower.CachedTransform()) return {};
    if (follower.relationType == RelationType::Child) {
        const Pose child = GetChildPose(follower.CachedTransform()->Parent());
        // Apply multiplies the initial values back in: an initial scale of 2 and a child scale of
        // 6 give the factor 3 here. A zero initial scale gives infinity or NaN, which Apply
        // catches.
        return {child.position - follower.InitialPosition, follower.InitialRotation.Inverse() * child.rotation,
                Divide(child.scale, follower.InitialScale)};
    }
    if (follower.relationType == RelationType::Imitator && Target) {
        return {Target->LocalPosition() - TargetPosition, TargetRotation.Inverse() * Target->LocalRotation(),
                Divide(Target->LocalScale(), TargetScale)};
    }
    return {};
}

// The half-turn count survives only while target and relation stay the same; a change of either
// restarts it with a plain angle of 0 to 180 degrees.
void PoseState::Update(const Ref<Transform>& target, RelationType relation, Vector3 position, Quaternion rotation,
                       Vector3 scale) {
    float angle = 0;
    if (relation == relationType && target == Target) {
        // Must run before Rotation is overwritten below, since it compares the new rotation with
        // the stored one.
        angle = UpdateAngleAxis(rotation);
    } else {
        relationType = relation;
        Target = target;
        Turns = 0;
        std::tie(Axis, angle) = ToAxisAngle(rotation);
    }
    Position = position;
    Rotation = rotation;
    Scale = scale;
    Angle = angle * kRadiansToDegrees;
}

std::pair<Vector3, float> PoseState::ToAxisAngle(Quaternion q) {
    // q and -q are the same rotation; taking w >= 0 limits the angle to 0..pi, so passing a
    // half-turn shows as a flipped axis.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    // The clamp keeps acos from returning NaN when rounding leaves w just above 1.
    return {{q.x, q.y, q.z}, 2 * std::acos(std::clamp(q.w, -1.f, 1.f))};
}

float PoseState::UpdateAngleAxis(Quaternion rotation) {
    const auto [previousAxis, previousAngle] = ToAxisAngle(Rotation);
    const auto [axis, angle] = ToAxisAngle(rotation);
    const bool odd = Turns % 2 != 0;
    // Opposed axes mean that the rotation passed a half-turn or zero since the last frame. The sum
    // of the angles decides: 170 + 170 degrees is beyond 180, a half-turn; 10 + 10 is not, so
    // zero.
    if (Vector3::Dot(previousAxis, axis) < 0) {
        const float sum = previousAngle + angle;
        if (kTwoPi - sum < sum) {
            Turns += odd ? -1 : 1;
        } else if (Turns != 0) {
            // Passing zero with no half-turns counted changes nothing; the angle grows again about
            // the opposite axis.
            Turns += odd ? 1 : -1;
        }
    }
    if (Turns % 2 != 0) {
        // On an odd count the axis is flipped back and the angle mirrored. From 170 to 190 degrees
        // the new rotation reads as 170 about the opposite axis; Turns becomes 1 and the result is
        // 10 + 180 = 190.
        Axis = -axis;
        return std::abs(kPi - angle) + static_cast<float>(Turns) * kPi;
    }
    Axis = axis;
    return angle + static_cast<float>(Turns) * kPi;
}

// False means that no target can contribute; the cleared offsets then make Apply write the plain
// initial pose.
bool Accumulator::Begin() {
    offsetPosition_ = Vector3::Zero();
    offsetRotation_ = Quaternion::Identity();
    offsetScale_ = Vector3::One();
    const FollowerConstraint& f = *follower_;
    positionWeightMain_ = f.UpdatePosition ? f.PositionWeight * f.TotalWeight : 0;
    rotationWeightMain_ = f.UpdateRotation ? f.RotationWeight * f.TotalWeight : 0;
    scaleWeightMain_ = f.UpdateScale ? f.ScaleWeight * f.TotalWeight : 0;
    return positionWeightMain_ != 0 || rotationWeightMain_ != 0 || scaleWeightMain_ != 0;
}

// Add must not follow a false result: a target with total weight 0 returns before the previous
// target's weights and flags are replaced.
bool Accumulator::SetWeights(const TargetInfo& t) {
    if (t.TotalWeight == 0) return false;
    positionWeight_ = t.TotalWeight * positionWeightMain_ * t.PositionWeight;
    rotationWeight_ = rotationWeightMain_ * t.RotationWeight * t.TotalWeight;
    scaleWeight_ = scaleWeightMain_ * t.ScaleWeight * t.TotalWeight;
    processPosition_ = follower_->UpdatePosition && positionWeight_ != 0;
    processRotation_ = follower_->UpdateRotation && rotationWeight_ != 0;
    processScale_ = follower_->UpdateScale && scaleWeight_ != 0;
    return processPosition_ || processRotation_ || processScale_;
}

// Weights are not normalised, so two targets at weight 1 both add their full position offset.
// Rotations multiply, which makes the list order matter.
void Accumulator::Add(Vector3 position, Quaternion rotation, Vector3 scale) {
    if (processPosition_) offsetPosition_ += position * positionWeight_;
    if (processRotation_) {
        offsetRotation_ =
            offsetRotation_ * Quaternion::SlerpUnclamped(Quaternion::Identity(), rotation, rotationWeight_);
    }
    if (processScale_) {
        // Scale is blended from 1 and multiplied in: factor 3 at weight 0.5 contributes 2. Unlike
        // the other channels, its weight is clamped to 0..1.
        const float share = Math::Clamp01(scaleWeight_);
        offsetScale_ = Vector3::Scale(offsetScale_, Vector3::One() + (scale - Vector3::One()) * share);
    }
}

// Weighting the unwound angle lets a partial weight continue past a half-turn: 190 degrees at
// weight 0.5 gives 95.
void Accumulator::Add(Vector3 position, Vector3 axis, float angle, Vector3 scale) {
    if (processPosition_) offsetPosition_ += position * positionWeight_;
    if (processRotation_) offsetRotation_ = offsetRotation_ * Quaternion::AngleAxis(rotationWeight_ * angle, axis);
    if (processScale_) {
        const float share = Math::Clamp01(scaleWeight_);
        offsetScale_ = Vector3::Scale(offsetScale_, Vector3::One() + (scale - Vector3::One()) * share);
    }
}

// Starts from the initial pose, not the current one, so offsets do not pile up over frames. A
// channel with a non-finite offset falls back to its initial value, and a switched-off channel is
// not written.
void Accumulator::Apply() {
    FollowerConstraint& f = *follower_;
    Transform& transform = *f.CachedTransform();
    if (f.UpdatePosition) {
        transform.SetLocalPosition(IsFinite(offsetPosition_) ? f.InitialPosition + offsetPosition_ : f.InitialPosition);
    }
    if (f.UpdateRotation) {
        transform.SetLocalRotation(IsFinite(offsetRotation_) ? f.InitialRotation * offsetRotation_ : f.InitialRotation);
    }
    if (f.UpdateScale) {
        transform.SetLocalScale(IsFinite(offsetScale_) ? Vector3::Scale(f.InitialScale, offsetScale_) : f.InitialScale);
    }
}

bool Accumulator::IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Accumulator::IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

void FollowerConstraint::Describe(Type<FollowerConstraint>& type) {
    type.Field("RelationType", &FollowerConstraint::relationType)
        .Field("UpdatePosition", &FollowerConstraint::UpdatePosition)
        .Field("UpdateRotation", &FollowerConstraint::UpdateRotation)
        .Field("UpdateScale", &FollowerConstraint::UpdateScale)
        .Field("SmoothRotation", &FollowerConstraint::SmoothRotation)
        .Field("TotalWeight", &FollowerConstraint::TotalWeight)
        .Field("PositionWeight", &FollowerConstraint::PositionWeight)
        .Field("RotationWeight", &FollowerConstraint::RotationWeight)
        .Field("ScaleWeight", &FollowerConstraint::ScaleWeight)
        .Field("TargetInfos", &FollowerConstraint::TargetInfos)
        .Field("InitialPosition", &FollowerConstraint::InitialPosition)
        .Field("InitialRotation", &FollowerConstraint::InitialRotation)
        .Field("InitialScale", &FollowerConstraint::InitialScale)
        .Method("SavePose", static_cast<void (FollowerConstraint::*)()>(&FollowerConstraint::SavePose))
        .Method("SnapPose", static_cast<void (FollowerConstraint::*)()>(&FollowerConstraint::SnapPose));
}

Matrix4x4 FollowerConstraint::InitialMatrixWorld() const {
    const Ref<Transform> parent = transform->Parent();
    return parent ? parent->LocalToWorld() * InitialMatrix() : InitialMatrix();
}

bool FollowerConstraint::IsDriven() const {
    return TargetInfos && !TargetInfos->empty() && relationType != RelationType::None &&
           (UpdatePosition || UpdateRotation || UpdateScale);
}

void FollowerConstraint::LateUpdate() {
    UpdateSmoothRotation();
    if (!IsDriven()) return;
    if (!accumulator_) accumulator_.emplace(*this);
    if (accumulator_->Begin()) {
        for (std::size_t i = 0; i < TargetInfos->size(); ++i) ProcessTarget(i);
    }
    accumulator_->Apply();
}

void FollowerConstraint::ProcessTarget(std::size_t index) {
    const TargetInfo& target = (*TargetInfos)[index];
    if (target.Target == transform || !accumulator_->SetWeights(target)) return;
    if (SmoothRotation) {
        // Needs UpdateSmoothRotation to have run in this LateUpdate, as it sizes the states to
        // match the targets.
        const PoseState& state = (*poseStates_)[index];
        accumulator_->Add(state.Position, state.Axis, state.Angle, state.Scale);
    } else {
        const Pose pose = target.GetRelativePose(*this);
        accumulator_->Add(pose.position, pose.rotation, pose.scale);
    }
}

void FollowerConstraint::UpdateSmoothRotation() {
    if (!SmoothRotation) {
        // Dropping the states makes the count of half-turns start anew when smoothing is switched
        // back on.
        poseStates_.reset();
        return;
    }
    if (!poseStates_) poseStates_.emplace();
    const std::size_t count = TargetInfos ? TargetInfos->size() : 0;
    poseStates_->resize(count);
    // Targets of weight 0 are refreshed too, so their half-turns stay counted until they gain
    // weight.
    for (std::size_t i = 0; i < count; ++i) {
        const TargetInfo& target = (*TargetInfos)[i];
        const Pose pose = target.GetRelativePose(*this);
        (*poseStates_)[i].Update(target.Target, relationType, pose.position, pose.rotation, pose.scale);
    }
}

void FollowerConstraint::SavePose() {
    const Pose pose = LocalPose(*transform);
    InitialPosition = pose.position;
    InitialRotation = pose.rotation;
    InitialScale = pose.scale;
}

void FollowerConstraint::SnapPose() {
    SetLocalPose(*transform, {InitialPosition, InitialRotation, InitialScale});
    // Weight 0 keeps the snapped pose through the next LateUpdate, where the targets would
    // otherwise pull the follower away.
    if (IsDriven() && IsActiveAndEnabled()) TotalWeight = 0;
}

TargetInfo* FollowerConstraint::Entry(int index) {
    if (index < 0 || !TargetInfos || index >= static_cast<int>(TargetInfos->size())) return nullptr;
    return &(*TargetInfos)[static_cast<std::size_t>(index)];
}

void FollowerConstraint::SavePose(int index) {
    TargetInfo* entry = Entry(index);
    if (!entry) return;
    if (entry->Target) {
        const Pose pose = LocalPose(*entry->Target);
        entry->TargetPosition = pose.position;
        entry->TargetRotation = pose.rotation;
        entry->TargetScale = pose.scale;
        // Multiplied later by the target's world matrix, this gives back the follower's world
        // matrix as long as the target has not moved.
        entry->FollowerMatrix = entry->Target->WorldToLocal() * transform->LocalToWorld();
    } else {
        entry->TargetPosition = Vector3::Zero();
        entry->TargetRotation = Quaternion::Identity();
        entry->TargetScale = Vector3::One();
        entry->FollowerMatrix = transform->LocalToWorld();
    }
}

// An imitator's initial pose belongs to the target's saved pose, so both are restored together;
// the child case moves the follower alone.
void FollowerConstraint::SnapPose(int index) {
    TargetInfo* entry = Entry(index);
    if (!entry) return;
    if (relationType == RelationType::Child) {
        SetLocalPose(*transform, entry->GetChildPose(transform->Parent()));
    } else if (relationType == RelationType::Imitator) {
        if (entry->Target)
            SetLocalPose(*entry->Target, {entry->TargetPosition, entry->TargetRotation, entry->TargetScale});
        SetLocalPose(*transform, {InitialPosition, InitialRotation, InitialScale});
    } else {
        return;
    }
    SnapWeight(index);
}

// Makes the indexed target the sole influence, so the next LateUpdate agrees with the snapped
// pose. The other entries lose only TotalWeight and keep their channel weights.
void FollowerConstraint::SnapWeight(int index) {
    if (!IsDriven() || !IsActiveAndEnabled()) return;
    TotalWeight = PositionWeight = RotationWeight = ScaleWeight = 1;
    for (std::size_t i = 0; i < TargetInfos->size(); ++i) {
        TargetInfo& entry = (*TargetInfos)[i];
        entry.TotalWeight = static_cast<int>(i) == index ? 1.f : 0.f;
        if (static_cast<int>(i) == index) entry.PositionWeight = entry.RotationWeight = entry.ScaleWeight = 1;
    }
}

}  // namespace Zelk::ToolKit::AnimatorsTools::Follower
