#pragma once

// Objects that follow a lead which animates elsewhere in the scene, without being its child: they copy the lead's
// movement since a captured rest pose, or keep their rest offset to it as a child would.

#include <string>
#include <vector>

#include "engine/base/math/matrix.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::AnimatorsTools::Editor {

enum class ConnectionType : int { None = 0, CopyMovement = 1, ConnectAsChild = 2 };

/// One lead with the rest poses captured for it.
struct FollowData {
    Ref<Transform> leadTransform;
    Matrix4x4 leadMatrixDefault;
    Matrix4x4 myMatrixDefault;
    Matrix4x4 leadLocalMatrixDefault;
    Matrix4x4 myLocalMatrixDefault;

    static void Describe(Type<FollowData>& type);
};

/// What both followers do, on the captured values of their present lead.
class FollowerBase : public Behaviour {
public:
    ConnectionType connectionType = ConnectionType::None;
    float positionFollowWeight = 0;
    float rotationFollowWeight = 0;
    float scaleFollowWeight = 1;

    static void Describe(Type<FollowerBase>& type);

    static Vector3 ExtractPosition(const Matrix4x4& m) { return m.Position(); }
    /// Degrees, each in 0..360: the turn that looks along column 2 with column 1 up.
    static Vector3 ExtractRotation(const Matrix4x4& m);
    static Vector3 ExtractScale(const Matrix4x4& m);
    static Vector3 Divide(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
    static Vector3 CustomLerp(Vector3 a, Vector3 b, float f) { return a + (b - a) * f; }
    /// Through the Euler angles, each difference taken the short way round.
    static Quaternion CustomLerp(Quaternion a, Quaternion b, float f);
    static Vector3 V3Abs180(Vector3 v) { return {FloatAbs180(v.x), FloatAbs180(v.y), FloatAbs180(v.z)}; }
    static float FloatAbs180(float f);

protected:
    void Capture(FollowData& data) const;
    void Follow(const FollowData& data);

private:
    void ConnectAsCopy(const FollowData& data);
    void ConnectAsParent(const FollowData& data);
    void CopyScale(const FollowData& data, const Matrix4x4& leadMatrix);

    bool warned_ = false;
};

/// Follows one lead.
class Follower final : public FollowerBase {
public:
    Ref<Transform> leadTransform;
    Matrix4x4 leadMatrixDefault;
    Matrix4x4 myMatrixDefault;
    Matrix4x4 leadLocalMatrixDefault;
    Matrix4x4 myLocalMatrixDefault;

    static void Describe(Type<Follower>& type);

    /// Captures the rest pose of the lead and of itself.
    void SavePositions();
    /// Writes the matrix to the log, row by row.
    static void DebugMatrix(const Matrix4x4& m);

private:
    void LateUpdate() override;
    FollowData Data() const;
};

/// Follows the lead that `followIndex` selects among several captured ones.
class MultipleFollower final : public FollowerBase {
public:
    int followIndex = 0;
    std::vector<FollowData> followData;

    static void Describe(Type<MultipleFollower>& type);

    void SavePositions(int index);
    /// The selected lead's; throws `RangeError` for an index outside `followData`.
    const FollowData& data() const { return followData.at(static_cast<std::size_t>(followIndex)); }
    const Ref<Transform>& leadTransform() const { return data().leadTransform; }
    const Matrix4x4& leadMatrixDefault() const { return data().leadMatrixDefault; }
    const Matrix4x4& myMatrixDefault() const { return data().myMatrixDefault; }
    const Matrix4x4& leadLocalMatrixDefault() const { return data().leadLocalMatrixDefault; }
    const Matrix4x4& myLocalMatrixDefault() const { return data().myLocalMatrixDefault; }

private:
    void LateUpdate() override;
};

}  // namespace Zelk::ToolKit::AnimatorsTools::Editor
