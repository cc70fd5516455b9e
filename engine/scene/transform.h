#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math/matrix.h"
#include "engine/base/math/quaternion.h"
#include "engine/base/math/vector.h"
#include "engine/scene/component.h"

namespace Engine {

enum class Space { World, Self };

/// The pose of a scene object and its place in the tree. World values are cached and always up to date: a change of a
/// pose only marks the transform that it changed, and a matrix read is checked against its parent's, so that moving an
/// object whose tree was drawn does not visit the whole tree.
class Transform final : public Component {
public:
    static void Describe(Type<Transform>& type);

    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vector3 position) {
        localPosition_ = position;
        Moved();
    }
    void SetLocalRotation(Quaternion rotation) {
        localRotation_ = rotation;
        Moved();
    }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalScale(Vector3 scale) {
        localScale_ = scale;
        Moved();
    }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// Exact unless a turned object lies under an uneven scale.
    Vector3 WorldScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    /// Takes the place, turn and size that another transform's `LocalToWorld` and `Rotation` give.
    void SetWorldPose(const Matrix4x4& world, Quaternion rotation);

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    const Matrix4x4& LocalToWorld() const {
        if (checkedAt_ != changes_) Check();
        return localToWorld_;
    }
    /// The inverse of `LocalToWorld`. The last one taken on a thread is kept until that transform's pose changes: the
    /// children of one parent, each placed in the world every frame, ask for their parent's again and again.
    Matrix4x4 WorldToLocal() const;
    /// Differs whenever the world pose may have changed, so that others can cache what they derive from it. Never 0.
    std::uint32_t Version() const {
        if (checkedAt_ != changes_) Check();
        return version_;
    }

    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 TransformVector(Vector3 local) const { return LocalToWorld().MultiplyVector(local); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformPoint(Vector3 world) const { return InverseTransformVector(world - Position()); }
    Vector3 InverseTransformVector(Vector3 world) const;
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    Ref<Transform> Parent() const { return parent_; }
    Ref<Transform> Root() const;
    /// Appends it last under the parent, or among the roots for none. Its present parent, one below itself and a
    /// destroyed object change nothing.
    void SetParent(Ref<Transform> parent, bool keepWorldPose = true);
    void DetachChildren();

    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// Throws `RangeError` if there is none.
    Ref<Transform> GetChild(int index) const;
    /// A copy, so that the loop over it may re-parent or destroy.
    std::vector<Ref<Transform>> Children() const { return {children_.begin(), children_.end()}; }
    /// The live list, for loops that change nothing.
    const std::vector<Transform*>& ChildList() const { return children_; }
    /// A child by name or by "a/b/c", active or not. ".." goes up, and "" is itself.
    Ref<Transform> Find(std::string_view path) const;
    /// The first object of that name anywhere below it, depth first, active or not.
    Ref<Transform> FindDeep(std::string_view name) const;
    /// Also true for itself.
    bool IsChildOf(Ref<Transform> ancestor) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

private:
    friend class World;

    /// Its own pose, or its parent, changed.
    void Moved() {
        moved_ = true;
        ++changes_;
    }
    /// Brings the matrix up to date with its own pose and its parent's matrix.
    void Check() const;
    void Turn(Quaternion turn, Space space);
    void Refresh() const;

    /// Counts the changes of every pose and parent: a matrix checked since the last one is current.
    static inline std::uint64_t changes_ = 1;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 localToWorld_;
    mutable std::uint32_t version_ = 0;
    /// The parent's version that the matrix was made with.
    mutable std::uint32_t madeWith_ = 0;
    /// The count of changes at which the matrix was last found current.
    mutable std::uint64_t checkedAt_ = 0;
    mutable bool moved_ = true;
};

}  // namespace Engine
