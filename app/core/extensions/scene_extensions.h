#pragma once

// Small operations on rectangles, boxes and scene objects that the games and maps share.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

namespace RectExtensions {

/// The smallest rectangle that holds both.
Rect Add(const Rect& rect1, const Rect& rect2);
/// The first, grown by every one whose area is above 1.
Rect Sum(const std::vector<Rect>& rects);

}  // namespace RectExtensions

namespace BoundsExtensions {

Bounds Add(const Bounds& b1, const Bounds& b2);
/// The object's position, grown by every renderer on and below it, active or not, whose area is above 1.
Bounds AggregateBounds(Ref<Transform> transform);
inline Bounds AggregateBounds(Ref<SceneObject> sceneObject) { return AggregateBounds(sceneObject->transform); }

}  // namespace BoundsExtensions

namespace SceneObjectExtensions {

/// A copy with the original's name, at the parent's origin and at the given scale or else 1.
Ref<SceneObject> Instantiate(Ref<SceneObject> source, Ref<Transform> parent = {},
                             std::optional<Vector3> localScale = {});
std::vector<Ref<SceneObject>> InstantiateEach(const std::vector<Ref<SceneObject>>& sourceCollection,
                                              Ref<Transform> parent = {}, std::optional<Vector3> localScale = {});
std::vector<Ref<SceneObject>> DoForEach(std::vector<Ref<SceneObject>> collection,
                                        const std::function<void(Ref<SceneObject>)>& action);

}  // namespace SceneObjectExtensions

/// Each gives the transform.
namespace TransformExtensions {

/// Of the world position.
Ref<Transform> SetX(Ref<Transform> transform, float x);
Ref<Transform> SetZ(Ref<Transform> transform, float z);
Ref<Transform> SetLocalScale(Ref<Transform> transform, Vector3 newScale);

}  // namespace TransformExtensions

namespace TransformDeepChildExtension {

/// The shallowest of that name, beginning with `parent` itself.
Ref<Transform> FindDeepChild(Ref<Transform> parent, std::string_view name);

}  // namespace TransformDeepChildExtension
}  // namespace Zelk::Quorvane
