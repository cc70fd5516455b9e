/*
 * Moves a follower along with a lead elsewhere in the scene, using rest matrices captured
 * beforehand for both. SavePositions records them through Capture; each LateUpdate then hands them
 * to Follow, which sets position and rotation in local space for a copy or in world space for a
 * child, and scale in both cases. Follower keeps one set of rest matrices in its own fields, while
 * MultipleFollower picks a set from a list by index.
 */
#include "toolkit/visual/animators/followers.h"

#include <fmt/format.h>

namespace Zelk::ToolKit::AnimatorsTools::Editor {
namespace {

constexpr float kHalfTurn = 180;
constexpr float kTurn = 360;

Matrix4x4 LocalMatrix(const Transform& transform) {
    return Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
}

float ColumnLength(const Matrix4x4& m, int column) { return m.GetColumn(column).Magnitude(); }

bool HasZero(Vector3 v) { return v.x == 0 || v.y == 0 || v.z == 0; }

}  // namespace

void FollowData::Describe(Type<FollowData>& type) {
    type.Field("leadTransform", &FollowData::leadTransform)
        .Field("leadMatrixDefault", &FollowData::leadMatrixDefault)
        .Field("myMatrixDefault", &FollowData::myMatrixDefault)
        .Field("leadLocalMatrixDefault", &FollowData::leadLocalMatrixDefault)
        .Field("myLocalMatrixDefault", &FollowData::myLocalMatrixDefault);
}

void FollowerBase::Describe(Type<FollowerBase>& type) {
    type.Field("connectionType", &FollowerBase::connectionType)
        .Field("positionFollowWeight", &FollowerBase::positionFollowWeight)
        .Field("rotationFollowWeight", &FollowerBase::rotationFollowWeight)
        .Field("scaleFollowWeight", &FollowerBase::scaleFollowWeight);
}

Vector3 FollowerBase::ExtractRotation(const Matrix4x4& m) {
    return Quaternion::LookRotation(m.GetColumn(2).XYZ(), m.GetColumn(1).XYZ()).EulerAngles();
}

Vector3 FollowerBase::ExtractScale(const Matrix4x4& m) {
    return {ColumnLength(m, 0), ColumnLength(m, 1), ColumnLength(m, 2)};
}

// Each axis takes the short way: from 350 to 10 degrees the raw difference of -340 becomes 20, so
// halfway is 360, not 180.
Quaternion FollowerBase::CustomLerp(Quaternion a, Quaternion b, float f) {
    const Vector3 from = a.EulerAngles();
    const Vector3 difference = V3Abs180(b.EulerAngles() - from);
    return Quaternion::Euler(from + difference * f);
}

// Brings an angle into -180..180 by whole turns, so 270 becomes -90. Both ends stay as they are.
float FollowerBase::FloatAbs180(float f) {
    while (f > kHalfTurn) f -= kTurn;
    while (f < -kHalfTurn) f += kTurn;
    return f;
}

// Takes both poses as they are at this moment, so lead and follower should stand in their rest
// pose. Without a lead the old values stay.
void FollowerBase::Capture(FollowData& data) const {
    if (!data.leadTransform) return;
    data.leadMatrixDefault = data.leadTransform->LocalToWorld();
    data.myMatrixDefault = transform->LocalToWorld();
    data.leadLocalMatrixDefault = LocalMatrix(*data.leadTransform);
    data.myLocalMatrixDefault = LocalMatrix(*transform);
}

void FollowerBase::Follow(const FollowData& data) {
    if (connectionType == ConnectionType::None) return;
    // A lead that is gone, or was never captured, would scale the follower by a division by zero.
    if (!data.leadTransform || HasZero(ExtractScale(data.leadMatrixDefault))) {
        // One warning per component, as LateUpdate would otherwise repeat it every frame.
        if (!warned_) Log::Warning(transform->Path() + ": the lead is missing or its rest pose was never saved");
        warned_ = true;
        return;
    }
    if (connectionType == ConnectionType::ConnectAsChild) {
        ConnectAsParent(data);
    } else {
        ConnectAsCopy(data);
    }
}

// Adds the lead's local change since the capture to the follower's own rest pose: a lead that went
// from x = 1 to x = 4 moves the follower by 1.5 at weight 0.5. Starting from the rest pose keeps
// repeated calls from adding up.
void FollowerBase::ConnectAsCopy(const FollowData& data) {
    const Matrix4x4 lead = LocalMatrix(*data.leadTransform);
    transform->SetLocalPosition(ExtractPosition(data.myLocalMatrixDefault) +
                                (ExtractPosition(lead) - ExtractPosition(data.leadLocalMatrixDefault)) *
                                    positionFollowWeight);
    CopyScale(data, lead);
    transform->SetLocalRotation(Quaternion::Euler(
        ExtractRotation(data.myLocalMatrixDefault) +
        (ExtractRotation(lead) - ExtractRotation(data.leadLocalMatrixDefault)) * rotationFollowWeight));
}

void FollowerBase::ConnectAsParent(const FollowData& data) {
    const Vector3 restTurn = ExtractRotation(data.leadMatrixDefault);
    const Matrix4x4 undo = Matrix4x4::Rotate(Quaternion::Euler(-restTurn));
    const Vector3 mine = ExtractPosition(data.myMatrixDefault);
    const Vector3 offset = undo.MultiplyVector(mine - ExtractPosition(data.leadMatrixDefault));
    const Matrix4x4& lead = data.leadTransform->LocalToWorld();
    const Vector3 carried = lead.MultiplyPoint(offset);
    // Blends from the rest position to the carried one in world space: rest x = 2 and carried x =
    // 6 give 3 at weight 0.25. At weight 0 the follower stays at its captured world position, even
    // if its parent moves.
    transform->SetPosition(mine + (carried - mine) * positionFollowWeight);
    CopyScale(data, lead);
    transform->SetRotation(Quaternion::Euler(ExtractRotation(data.myMatrixDefault) +
                                             (ExtractRotation(lead) - restTurn) * rotationFollowWeight));
}

void FollowerBase::CopyScale(const FollowData& data, const Matrix4x4& leadMatrix) {
    const Vector3 mine = ExtractScale(data.myMatrixDefault);
    const Vector3 rest = ExtractScale(data.leadMatrixDefault);
    const Vector3 now = ExtractScale(leadMatrix);
    const Ref<Transform> parent = transform->Parent();
    const Vector3 parentScale = parent ? parent->WorldScale() : Vector3::One();
    // SetLocalScale works below the parent, so the parent's scale is divided out: own scale 2,
    // lead from 1 to 3 and a parent scale of 2 give 3. Follow has already refused a rest scale of
    // zero.
    const Vector3 followed = Divide(Divide(Vector3::Scale(mine, now), rest), parentScale);
    transform->SetLocalScale(mine + (followed - mine) * scaleFollowWeight);
}

void Follower::Describe(Type<Follower>& type) {
    type.Base<FollowerBase>()
        .Field("leadTransform", &Follower::leadTransform)
        .Field("leadMatrixDefault", &Follower::leadMatrixDefault)
        .Field("myMatrixDefault", &Follower::myMatrixDefault)
        .Field("leadLocalMatrixDefault", &Follower::leadLocalMatrixDefault)
        .Field("myLocalMatrixDefault", &Follower::myLocalMatrixDefault)
        .Method("SavePositions", &Follower::SavePositions);
}

FollowData Follower::Data() const {
    // The order has to match the fields of FollowData; four of them share a type, so swapped
    // matrices would still compile.
    return {leadTransform, leadMatrixDefault, myMatrixDefault, leadLocalMatrixDefault, myLocalMatrixDefault};
}

void Follower::SavePositions() {
    FollowData data = Data();
    Capture(data);
    // Capture filled a copy, so the matrices are written back. Without a lead the copy is
    // unchanged and the same values are stored again.
    leadMatrixDefault = data.leadMatrixDefault;
    myMatrixDefault = data.myMatrixDefault;
    leadLocalMatrixDefault = data.leadLocalMatrixDefault;
    myLocalMatrixDefault = data.myLocalMatrixDefault;
}

void Follower::DebugMatrix(const Matrix4x4& m) {
    std::string text;
    for (int row = 0; row < 4; ++row) {
        text += fmt::format("{} {} {} {} ", m(row, 0), m(row, 1), m(row, 2), m(row, 3));
        if (row < 3) text += "\n ";
    }
    Log::Info(text);
}

void Follower::LateUpdate() { Follow(Data()); }

void MultipleFollower::Describe(Type<MultipleFollower>& type) {
    type.Base<FollowerBase>()
        .Field("followIndex", &MultipleFollower::followIndex)
        .Field("followData", &MultipleFollower::followData)
        .Method("SavePositions", &MultipleFollower::SavePositions);
}

// Each entry holds its own rest pose of the follower, so the leads can be captured at different
// moments.
void MultipleFollower::SavePositions(int index) {
    if (index < 0 || index >= static_cast<int>(followData.size())) return;
    Capture(followData[static_cast<std::size_t>(index)]);
}

// data() throws outside the list, so the range is checked first; an index such as -1 thus pauses
// following and leaves the pose as it is.
void MultipleFollower::LateUpdate() {
    if (followIndex < 0 || followIndex >= static_cast<int>(followData.size())) return;
    Follow(data());
}

}  // namespace Zelk::ToolKit::AnimatorsTools::Editor
