#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/math/geometry.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

/// Walks, searches and measures a tree of objects. Inactive ones count like any other.
namespace Zelk::ToolKit::TransformExtensions {

/// The names from just below `root` down to the transform. None if `root` is given and is no ancestor.
std::optional<std::string> GetHierarchyPath(Ref<Transform> transform, Ref<Transform> root = {});

/// The first one for which the predicate holds, beginning with the start itself.
Ref<Transform> FindInHierarchy(Ref<Transform> start, const std::function<bool(Ref<Transform>)>& predicate,
                               bool depthFirst);

namespace WalkDetail {

/// Whether the walk is to end here, which only a predicate can ask for.
bool Visit(const auto& action, const auto& item) {
    if constexpr (std::is_void_v<decltype(action(item))>) {
        action(item);
        return false;
    } else {
        return action(item);
    }
}

}  // namespace WalkDetail

/// Calls the action on every transform. One that returns true ends the walk, and that transform is the result.
template <class T = void>
Ref<Transform> WalkHierarchy(Ref<Transform> selfTransform, const auto& action, bool depthFirst = true,
                             bool allComponents = false) {
    const auto visit = [&](Ref<Transform> transform) {
        if constexpr (std::is_void_v<T>) {
            return WalkDetail::Visit(action, transform);
        } else {
            // With a type it gets each object's first component of that type, or all of them.
            for (const Ref<T>& component : transform->GetComponents<T>()) {
                if (component && WalkDetail::Visit(action, component)) return true;
                if (!allComponents) break;
            }
            return false;
        }
    };
    return FindInHierarchy(selfTransform, visit, depthFirst);
}

/// Depth first, by the whole name.
Ref<Transform> FindRecursive(Ref<Transform> transform, std::string_view name, bool includeSelf = true);
/// The first descendant whose name holds the text; or, if that has a "/", whose path "Start/Child/" does.
Ref<Transform> FindPartial(Ref<Transform> selfTransform, std::string_view part, bool depthFirst = false);

/// Every transform has the missing parent above it.
bool HasParent(Ref<Transform> transform, Ref<Transform> parent, bool checkSelf = false);
/// Only an editor selects objects.
inline bool IsSelectedInHierarchy(Ref<Transform>, bool checkSelf = true) { return false; }

Matrix4x4 GetLocalToParentMatrix(Ref<Transform> transform);
Matrix4x4 GetParentToLocalMatrix(Ref<Transform> transform);
/// Between the transform's space and that of another, or of the world.
Matrix4x4 GetLocalToObjectMatrix(Ref<Transform> transform, Ref<Transform> other);
Matrix4x4 GetObjectToLocalMatrix(Ref<Transform> transform, Ref<Transform> other);

/// The object itself and all below it. An unknown layer changes nothing.
void RecursiveSetLayer(Ref<Transform> transform, int layer);
void RecursiveSetLayer(Ref<Transform> transform, std::string_view layerName);
void RecursiveSetTag(Ref<Transform> transform, std::string_view tag);

/// Puts it under the parent with that local pose.
void ResetToParent(Ref<Transform> transform, Ref<Transform> parent, Vector3 position, Quaternion rotation,
                   Vector3 scale);
inline void ResetToParent(Ref<Transform> transform, Ref<Transform> parent, Vector3 position = {},
                          Vector3 scale = Vector3::One()) {
    ResetToParent(transform, parent, position, Quaternion(), scale);
}

/// Measures the meshes, sprites and interface rectangles of a tree, by their vertices or the corners of their boxes.
/// `matrix` leads from the world into the space of `bounds`; without one that is the transform's own. The result is the
/// number of points; with none, `bounds` is untouched.
int UpdateBounds(Ref<Transform> transform, Bounds& bounds, bool useVertices = true, bool includeSelf = true);
int UpdateBounds(Ref<Transform> transform, const Matrix4x4& matrix, Bounds& bounds, bool useVertices = true,
                 bool includeSelf = true);
/// Goes on from the `count` points that `bounds` holds already.
void UpdateBounds(Ref<Transform> transform, const Matrix4x4& matrix, Bounds& bounds, int& count,
                  bool useVertices = true, bool includeSelf = true);

}  // namespace Zelk::ToolKit::TransformExtensions
