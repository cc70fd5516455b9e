/*
 * Works on transform trees: paths, searches, matrices between spaces, changes to a whole subtree,
 * and bounds. FindInHierarchy is the shared walk, used by the partial name search and, through
 * WalkHierarchy, by the layer and tag setters. Measuring recurses instead, passing one matrix, one
 * bounds and one running count through the entire tree.
 */
#include "toolkit/engine/scene/transform_extensions.h"

#include <deque>

#include "toolkit/engine/mesh/mesh_utils.h"

namespace Zelk::ToolKit::TransformExtensions {
namespace {

// The casts pick the overload for the kind of renderer. The count travels with the bounds because
// at 0 the bounds hold no point yet.
void MeasureObject(const Transform& object, const Matrix4x4& matrix, Bounds& bounds, int& count, bool useVertices) {
    const Ref<Renderer> renderer = object.GetComponent<Renderer>();
    if (const auto plain = renderer.As<MeshRenderer>()) {
        MeshUtils::UpdateBounds(plain, matrix, bounds, count, useVertices);
    } else if (const auto skin = renderer.As<SkinnedMeshRenderer>()) {
        MeshUtils::UpdateBounds(skin, matrix, bounds, count, useVertices);
    } else if (const auto sprite = renderer.As<SpriteRenderer>()) {
        MeshUtils::UpdateBounds(sprite, matrix, bounds, count, useVertices);
    }
}

}  // namespace

// Climbs from the transform and puts each parent's name in front. For A/B/C, C gives "B/C" with
// root A and "A/B/C" without a root. A transform that is its own root gives an empty path, which
// is not the same as none.
std::optional<std::string> GetHierarchyPath(Ref<Transform> transform, Ref<Transform> root) {
    if (transform == root) return "";
    std::string path = transform->Name();
    for (Ref<Transform> parent = transform->Parent(); parent; parent = parent->Parent()) {
        if (parent == root) return path;
        path.insert(0, parent->Name() + "/");
    }
    return root ? std::nullopt : std::optional(path);
}

Ref<Transform> FindInHierarchy(Ref<Transform> start, const std::function<bool(Ref<Transform>)>& predicate,
                               bool depthFirst) {
    std::deque<Ref<Transform>> waiting{start};
    while (!waiting.empty()) {
        const Ref<Transform> next = waiting.front();
        waiting.pop_front();
        if (predicate(next)) return next;
        const std::vector<Transform*>& children = next->ChildList();
        // Children put at the front are visited before the siblings still waiting; at the back
        // they wait for the whole level. If A has children B and C, and B has D, the order is A,
        // B, D, C depth first and A, B, C, D otherwise. The list is read after the predicate has
        // run, so changes that it makes to the children are seen.
        waiting.insert(depthFirst ? waiting.begin() : waiting.end(), children.begin(), children.end());
    }
    return {};
}

Ref<Transform> FindRecursive(Ref<Transform> transform, std::string_view name, bool includeSelf) {
    return includeSelf && transform->Name() == name ? transform : transform->FindDeep(name);
}

Ref<Transform> FindPartial(Ref<Transform> selfTransform, std::string_view part, bool depthFirst) {
    const bool isPath = part.find('/') != part.npos;
    const auto matches = [&](Ref<Transform> candidate) {
        // Turning down the start does not end the walk, so its descendants are still searched.
        if (candidate == selfTransform) return false;
        // Measured from the start's parent, the path begins with the start's own name. The added
        // slash lets a part end on a whole name: under "Menu", the child "Ok" reads "Menu/Ok/", so
        // "Ok/" finds it.
        const std::string text =
            isPath ? GetHierarchyPath(candidate, selfTransform->Parent()).value_or("") + "/" : candidate->Name();
        return text.find(part) != text.npos;
    };
    return FindInHierarchy(selfTransform, matches, depthFirst);
}

bool HasParent(Ref<Transform> transform, Ref<Transform> parent, bool checkSelf) {
    if (!parent) return true;
    // Equality is settled first, so checkSelf alone decides the answer for the transform itself.
    return transform == parent ? checkSelf : transform->IsChildOf(parent);
}

Matrix4x4 GetLocalToParentMatrix(Ref<Transform> transform) {
    return Matrix4x4::TRS(transform->LocalPosition(), transform->LocalRotation(), transform->LocalScale());
}

// A local scale of 0 on an axis makes the matrix singular, and it then has no true inverse.
Matrix4x4 GetParentToLocalMatrix(Ref<Transform> transform) { return GetLocalToParentMatrix(transform).Inverse(); }

Matrix4x4 GetLocalToObjectMatrix(Ref<Transform> transform, Ref<Transform> other) {
    // The product applies from right to left: out to the world first, then into the other's space.
    return other ? other->WorldToLocal() * transform->LocalToWorld() : transform->LocalToWorld();
}

Matrix4x4 GetObjectToLocalMatrix(Ref<Transform> transform, Ref<Transform> other) {
    return other ? transform->WorldToLocal() * other->LocalToWorld() : transform->WorldToLocal();
}

void RecursiveSetLayer(Ref<Transform> transform, int layer) {
    // Tested before the walk, so that an unknown layer leaves the whole tree as it was.
    if (Layers::Bit(layer) == 0) return;
    // The lambda returns nothing, so it cannot end the walk early.
    WalkHierarchy(transform, [layer](Ref<Transform> each) { each->sceneObject->layer = layer; });
}

void RecursiveSetLayer(Ref<Transform> transform, std::string_view layerName) {
    RecursiveSetLayer(transform, Layers::NameToLayer(layerName));
}

void RecursiveSetTag(Ref<Transform> transform, std::string_view tag) {
    WalkHierarchy(transform, [tag](Ref<Transform> each) { each->sceneObject->tag = tag; });
}

void ResetToParent(Ref<Transform> transform, Ref<Transform> parent, Vector3 position, Quaternion rotation,
                   Vector3 scale) {
    // The parent comes first because the local values below are relative to it; keeping the world
    // pose would be wasted, as all three parts are overwritten.
    transform->SetParent(parent, /*keepWorldPose=*/false);
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
    transform->SetLocalScale(scale);
}

int UpdateBounds(Ref<Transform> transform, Bounds& bounds, bool useVertices, bool includeSelf) {
    return UpdateBounds(transform, transform->WorldToLocal(), bounds, useVertices, includeSelf);
}

int UpdateBounds(Ref<Transform> transform, const Matrix4x4& matrix, Bounds& bounds, bool useVertices,
                 bool includeSelf) {
    int count = 0;
    UpdateBounds(transform, matrix, bounds, count, useVertices, includeSelf);
    return count;
}

void UpdateBounds(Ref<Transform> transform, const Matrix4x4& matrix, Bounds& bounds, int& count, bool useVertices,
                  bool includeSelf) {
    // The flag concerns only the topmost object: the recursion passes true, so false still
    // measures everything below.
    if (includeSelf) MeasureObject(*transform, matrix, bounds, count, useVertices);
    for (Transform* child : transform->ChildList()) UpdateBounds(child, matrix, bounds, count, useVertices, true);
}

}  // namespace Zelk::ToolKit::TransformExtensions
