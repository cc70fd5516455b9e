/*
 * Keeps the place of an object in the tree and derives its world pose from the local one. World
 * matrices are made only when asked for: Check compares the parent's version with the one last
 * used, and Refresh rebuilds the matrix and takes a new version number. World setters turn their
 * value into a local one through the parent and then call the local setters. Changes of parent and
 * sibling order go through World, which holds the lists of siblings.
 */
#include "engine/scene/transform.h"

#include "engine/scene/world.h"

namespace Engine {
namespace {

constinit std::uint32_t lastVersion = 0;

/// A rotation as seen through a parent that mirrors some axes.
Quaternion Mirrored(Quaternion rotation, Vector3 scale) {
    // Each part of the axis takes the signs of the other two scales. With a scale of (-2, 2, 1)
    // the y and z parts change sign, so 30 degrees about z become -30. A scale of zero counts as
    // positive.
    const float x = scale.x < 0 ? -1.f : 1.f;
    const float y = scale.y < 0 ? -1.f : 1.f;
    const float z = scale.z < 0 ? -1.f : 1.f;
    return {rotation.x * y * z, rotation.y * x * z, rotation.z * x * y, rotation.w};
}

/// A world rotation as a local one below `parent`.
Quaternion RotationBelow(const Transform* parent, Quaternion world) {
    if (!parent) return world;
    // The recursion reaches the root first and then undoes one ancestor after another on the way
    // back, the reverse of the loop in Rotation.
    return Mirrored(parent->LocalRotation().Inverse() * RotationBelow(parent->Parent().Get(), world),
                    parent->LocalScale());
}

Vector3 Diagonal(const Matrix4x4& matrix) { return {matrix(0, 0), matrix(1, 1), matrix(2, 2)}; }

}  // namespace

void Transform::Describe(Type<Transform>& type) {
    type.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
}

Vector3 Transform::Position() const {
    if (!parent_) return localPosition_;
    // Nothing has changed since the last check, so the stored matrix is still right.
    if (checkedAt_ == changes_) return localToWorld_.Position();
    // The last column of the refreshed matrix, the same to the bit, without the rest of it: an object moved in the
    // world every frame reads its place back before anything needs its whole matrix.
    return parent_->LocalToWorld().MultiplyPoint(localPosition_);
}

Quaternion Transform::Rotation() const {
    Quaternion rotation = localRotation_;
    // Rotations are multiplied up the chain and not taken from the matrix, where a mirrored axis
    // cannot be told from a turn.
    for (const Transform* above = parent_; above; above = above->parent_) {
        rotation = above->localRotation_ * Mirrored(rotation, above->localScale_);
    }
    return rotation;
}

Vector3 Transform::WorldScale() const {
    // Undoing the rotation leaves the scale on the diagonal. Any skew from uneven scales above
    // lies off the diagonal and is dropped.
    return parent_ ? Diagonal(Matrix4x4::Rotate(Rotation().Inverse()) * LocalToWorld()) : localScale_;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) { SetLocalRotation(RotationBelow(parent_, rotation)); }

Matrix4x4 Transform::WorldToLocal() const {
    struct Inverted {
        const Transform* of = nullptr;
        std::uint32_t version = 0;
        Matrix4x4 inverse;
    };
    thread_local Inverted last;
    // This has to come first, as it brings version_ up to date for the comparison below.
    const Matrix4x4& world = LocalToWorld();
    // Versions count up over every transform, so one made later at the same address does not match.
    if (last.of != this || last.version != version_) last = {this, version_, world.Inverse()};
    return last.inverse;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const { return WorldToLocal().MultiplyVector(world); }

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) { Turn(Quaternion::Euler(eulerDegrees), space); }

void Transform::Rotate(Vector3 axis, float degrees, Space space) { Turn(Quaternion::AngleAxis(degrees, axis), space); }

void Transform::Turn(Quaternion turn, Space space) {
    // A turn about the object's own axes multiplies on the right, one about the world's axes on
    // the left. Normalizing keeps rounding errors from growing over many small turns.
    if (space == Space::Self) return SetLocalRotation((localRotation_ * turn).Normalized());
    SetRotation((turn * Rotation()).Normalized());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    SetPosition(Engine::RotateAround(Position(), point, turn));
    Turn(turn, Space::World);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    // A target at the object's own place gives no direction, so the rotation stays.
    if (target != Position()) SetRotation(Quaternion::LookRotation(target - Position(), up));
}

Ref<Transform> Transform::Root() const {
    const Transform* root = this;
    while (root->parent_) root = root->parent_;
    return const_cast<Transform*>(root);
}

void Transform::SetParent(Ref<Transform> parent, bool keepWorldPose) {
    // An empty reference asks for no parent, but one whose object has been destroyed is ignored,
    // so the object does not become a root by accident.
    if (!parent && !parent.IsEmpty()) return;
    if (!World::CanMove(*this, parent.Get())) return;

    // The world pose must be read before the move, after which it would already follow the new
    // parent.
    const Matrix4x4 world = LocalToWorld();
    const Quaternion rotation = Rotation();
    World::Get().Move(*this, parent.Get());
    if (keepWorldPose) SetWorldPose(world, rotation);
    World::Get().AnnounceMove(*this);
}

void Transform::SetWorldPose(const Matrix4x4& world, Quaternion rotation) {
    SetPosition(world.Position());
    SetRotation(rotation);
    // With the local scale at one, the inverse times the old matrix leaves just the scale still
    // needed. Below a parent scaled by 2, an object of world scale 1 gets 0.5. Position and
    // rotation must be set before this, as the inverse includes them.
    SetLocalScale(Vector3::One());
    SetLocalScale(Diagonal(WorldToLocal() * world));
}

void Transform::DetachChildren() {
    for (const Ref<Transform>& child : Children()) child->SetParent({});
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw RangeError(fmt::format("{} has no child {}", sceneObject->Path(), index));
    }
    return children_[static_cast<std::size_t>(index)];
}

Ref<Transform> Transform::Find(std::string_view path) const {
    if (path.empty()) return const_cast<Transform*>(this);
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const std::string_view rest = slash == path.npos ? "" : path.substr(slash + 1);
    // Going up from a root finds nothing.
    if (step == "..") return parent_ ? parent_->Find(rest) : nullptr;
    if (step == ".") return Find(rest);
    for (const Transform* child : children_) {
        if (child->Name() != step) continue;
        // Siblings may share a name, so when the rest of the path fails below one, the search goes
        // on to the next.
        if (const Ref<Transform> found = child->Find(rest)) return found;
    }
    return nullptr;
}

Ref<Transform> Transform::FindDeep(std::string_view name) const {
    // Goes depth first: a match deep below the first child wins over the second child itself.
    for (Transform* child : children_) {
        if (child->Name() == name) return child;
        if (const Ref<Transform> found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(Ref<Transform> ancestor) const {
    for (const Transform* above = this; above; above = above->parent_) {
        // The object counts as a child of itself.
        if (above == ancestor.Target()) return true;
    }
    return false;
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>& siblings = World::Get().SiblingsOf(*this);
    return IsDestroyed() ? 0 : static_cast<int>(std::ranges::find(siblings, this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& siblings = World::Get().SiblingsOf(*this);
    // The object is taken out first, so the index counts among the others. A negative index or one
    // beyond the end puts it last. An object that is not in the list is left alone.
    if (std::erase(siblings, this) == 0) return;
    const int last = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + (index < 0 ? last : std::min(index, last)), this);
}

void Transform::Check() const {
    if (parent_) {
        // A parent made anew since makes this one stale, as would a change of its own pose.
        if (parent_->Version() != madeWith_) moved_ = true;
    }
    if (moved_) Refresh();
    checkedAt_ = changes_;
}

void Transform::Refresh() const {
    localToWorld_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        localToWorld_ = parent_->localToWorld_ * localToWorld_;
        madeWith_ = parent_->version_;
    }
    // Zero is skipped when the counter wraps, so a matrix that has been made never carries it.
    if (++lastVersion == 0) ++lastVersion;
    version_ = lastVersion;
    moved_ = false;
}

}  // namespace Engine
