#pragma once

// The older object helpers. Most are the newer ones under older names; switching all components, re-parenting,
// disposing, material copies, sprite hits and the pixel size of a canvas are its own.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/engine/scene/transform_extensions.h"

namespace Zelk::Modules::ToolKit::Scenario::ObjectUtils {

inline Matrix4x4 LocalToParentMatrix(Ref<Transform> tfm) {
    return Newer::TransformExtensions::GetLocalToParentMatrix(tfm);
}
inline Matrix4x4 ParentToLocalMatrix(Ref<Transform> tfm) {
    return Newer::TransformExtensions::GetParentToLocalMatrix(tfm);
}
inline Matrix4x4 LocalToObjectMatrix(Ref<Transform> tfm, Ref<Transform> other) {
    return Newer::TransformExtensions::GetLocalToObjectMatrix(tfm, other);
}
inline Matrix4x4 ObjectToLocalMatrix(Ref<Transform> tfm, Ref<Transform> other) {
    return Newer::TransformExtensions::GetObjectToLocalMatrix(tfm, other);
}

using Newer::SceneObjectExtensions::EnsureComponent;
using Newer::TransformExtensions::FindPartial;
using Newer::TransformExtensions::HasParent;
using Newer::TransformExtensions::RecursiveSetLayer;
using Newer::TransformExtensions::RecursiveSetTag;
using Newer::TransformExtensions::UpdateBounds;
using Newer::TransformExtensions::WalkHierarchy;

inline std::optional<std::string> HierarchyPath(Ref<Transform> tfm, Ref<Transform> root = {}) {
    return Newer::TransformExtensions::GetHierarchyPath(tfm, root);
}
/// Only an editor selects objects.
inline bool IsSelectedHierarchy(Ref<Transform>, bool checkSelf = true) { return false; }

/// The first renderer, the first collider and the emission of the first particle system, and every behaviour; the
/// same for the children, by index, when `recursive`.
void EnableAllComponents(Ref<SceneObject> obj, bool state, bool recursive = false, bool nonbehaviors = true,
                         bool behaviors = true);
/// Under the new parent, keeping the world pose first, then at rest in it.
void ResetToParent(Ref<Transform> tfm, Ref<Transform> parent);

/// Gives `dst` a renderer of the kind that `src` has, with its mesh, bones and material.
void CloneMeshAndRenderer(Ref<SceneObject> src, Ref<SceneObject> dst);
inline std::shared_ptr<Mesh> GetMesh(Ref<SceneObject> sceneObj) {
    return Newer::SceneObjectExtensions::GetRendererMesh(sceneObj);
}
inline void SetMesh(Ref<SceneObject> sceneObj, std::shared_ptr<Mesh> mesh) {
    Newer::SceneObjectExtensions::SetRendererMesh(sceneObj, std::move(mesh));
}
inline bool IsComponentEnabled(Ref<Component> component, bool checkSceneObj = false) {
    return Newer::ComponentExtensions::IsEnabled(component, checkSceneObj);
}
inline void SetComponentEnabled(Ref<Component> component, bool enabled) {
    Newer::ComponentExtensions::SetEnabled(component, enabled);
}

/// Destroys at the end of the frame, and ignores a failure to.
void TryDestroy(const Handle& obj);
template <class T>
Ref<T> Dispose(const Ref<T>& obj) {
    if constexpr (std::same_as<T, Transform>) {
        if (obj) TryDestroy(obj->sceneObject);
    } else {
        TryDestroy(obj);
    }
    return {};
}
/// An asset goes with its last holder; a render texture frees its picture first, pooled or not.
template <class T>
std::shared_ptr<T> Dispose(const std::shared_ptr<T>& asset) {
    if (const auto texture = std::dynamic_pointer_cast<RenderTexture>(asset)) texture->Release();
    return nullptr;
}

inline Vector2 PixelSize(Ref<Camera> cam, Ref<Transform> tfm = {}) {
    return Newer::CameraExtensions::GetPixelSize(cam, tfm, 0);
}
/// One screen pixel in the element's units: a world unit is a pixel on a screen-space canvas.
Vector2 PixelSize(Ref<Canvas> canvas, Ref<Transform> rtfm = {});

/// `dst`, or a new material where there is none, with the source's shader, values and keywords. It takes the source's
/// queue only where that is above 0.
std::shared_ptr<Material> CopyMaterial(const std::shared_ptr<Material>& src, std::shared_ptr<Material> dst = nullptr);

/// Whether a ray meets the visible part of a flat sprite or mesh: a pixel at least `alpha` opaque, any pixel above 0
/// for 0, and the shape alone for a negative `alpha`. With `takeBounds` the box is measured, else `bounds` is used.
bool DetectSpriteCollision(Ref<Transform> transform, float alpha, const Ray& ray, float distance, Bounds& bounds,
                           bool takeBounds = false);
/// Through a point of the screen, or the pointer, seen by the camera or the main one.
bool DetectSpriteCollision(Ref<Transform> transform, float alpha, Vector3 screen_pos, Ref<Camera> cam = {});
bool DetectSpriteCollision(Ref<Transform> transform, float alpha, Ref<Camera> cam = {});

}  // namespace Zelk::Modules::ToolKit::Scenario::ObjectUtils
