#pragma once

// Helpers for one scene object and its components.

#include <memory>
#include <string>

#include "toolkit/engine/scene/scene_objects.h"

namespace Engine {
class Camera;
class Mesh;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Zelk::ToolKit {

namespace EngineExtensions {

/// Of a `Ref` or an asset: it is there and has not been destroyed.
bool IsAlive(const auto& object) { return static_cast<bool>(object); }
bool IsNotAlive(const auto& object) { return !IsAlive(object); }

void DisposeAsset(const std::shared_ptr<Asset>& asset);

/// Each gives none, so that a field is cleared in the same statement: `mask = Dispose(mask);`
template <class T>
Ref<T> Dispose(const Ref<T>& object) {
    Destroy(object);
    return {};
}
/// An asset goes when its last holder lets go. A render texture stops being the target, and frees its picture.
template <class T>
std::shared_ptr<T> Dispose(const std::shared_ptr<T>& asset) {
    DisposeAsset(asset);
    return nullptr;
}

}  // namespace EngineExtensions

namespace SceneObjectExtensions {

/// "Root/Child/Name".
inline std::string GetFullName(Ref<SceneObject> sceneObject) { return sceneObject->Path(); }
inline std::string GetHierarchyPath(Ref<SceneObject> sceneObject) { return sceneObject->Path(); }

/// The object itself or the first one below it of that name, depth first, active or not.
Ref<SceneObject> FindChild(Ref<SceneObject> sceneObject, std::string_view name);
inline Ref<SceneObject> GetRoot(Ref<SceneObject> sceneObject) { return sceneObject->transform->Root()->sceneObject; }

/// The functions from here to `ToComponents` take scene objects and components alike.
template <class T>
Ref<T> EnsureComponent(const auto& object) {
    return object->template GetOrAddComponent<T>();
}
Ref<Component> EnsureComponent(const auto& object, const TypeInfo& type) {
    Component* present = object->FindComponent(*type.type, Reach::Self);
    return present ? Ref<Component>(present) : object->AddComponent(type);
}

std::vector<Ref<Component>> ComponentsOf(const ComponentAccess& object, const std::type_info& type,
                                         bool multicomponent);

/// All of that type on the object, or only the first.
template <class T>
LazySequence<Ref<T>> EnumerateComponents(const auto& object, bool multicomponent = true) {
    return SceneObjects::Living<T>([=] { return ComponentsOf(*object, typeid(T), multicomponent); });
}
LazySequence<Ref<Component>> EnumerateComponents(const auto& object, const TypeInfo& type, bool multicomponent = true) {
    return SceneObjects::Living<Component>([=, &type] { return ComponentsOf(*object, *type.type, multicomponent); });
}

/// `EnumerateComponents` of each living object in turn.
template <class T>
LazySequence<Ref<T>> ToComponents(auto objects, bool multicomponent = true) {
    return SceneObjects::Living<T>([=] {
        std::vector<Ref<Component>> found;
        for (const auto& object : objects) {
            if (object) std::ranges::copy(ComponentsOf(*object, typeid(T), multicomponent), std::back_inserter(found));
        }
        return found;
    });
}

/// Renderers, colliders and particle systems are the components that count as no behaviours.
void EnableAllComponents(Ref<SceneObject> sceneObject, bool state, bool recursive = false, bool nonBehaviors = true,
                         bool behaviors = true);

/// The shared mesh of its skinned renderer, or else of its plain one.
std::shared_ptr<Mesh> GetRendererMesh(Ref<SceneObject> sceneObject);
void SetRendererMesh(Ref<SceneObject> sceneObject, std::shared_ptr<Mesh> mesh);

/// Both include the object itself and inactive ones.
template <class T>
void ForComponentsInChildren(Ref<SceneObject> sceneObject, const auto& callback) {
    for (const Ref<T>& component : sceneObject->GetComponentsInChildren<T>(true)) callback(component);
}
template <class T>
void ForComponentsInParents(Ref<SceneObject> sceneObject, const auto& callback) {
    for (const Ref<T>& component : sceneObject->GetComponentsInParent<T>(true)) callback(component);
}

}  // namespace SceneObjectExtensions

namespace ComponentExtensions {

using SceneObjectExtensions::EnsureComponent;
using SceneObjectExtensions::EnumerateComponents;
using SceneObjectExtensions::ToComponents;

/// The switch of a particle system is that of its emission. A transform has none and counts as enabled.
bool IsEnabled(Ref<Component> component, bool checkSceneObject = false);
void SetEnabled(Ref<Component> component, bool enabled);
/// Whether it has a switch and is no renderer, collider or particle system.
bool IsBehaviourKind(const Component& component);

LazySequence<Ref<SceneObject>> ToSceneObjects(auto components) {
    return SceneObjects::Living<SceneObject>([=] {
        std::vector<Ref<SceneObject>> objects;
        for (const auto& component : components) {
            if (component) objects.push_back(component->sceneObject);
        }
        return objects;
    });
}

/// Gives the object a mesh renderer of the same kind, sharing the mesh, the bones and the material.
void CopyTo(Ref<Renderer> source, Ref<SceneObject> sceneObject);

/// The posed vertices; see `SkinnedMeshHelper`.
std::vector<Vector3> GetSkinnedVertices(Ref<SkinnedMeshRenderer> skin, Space space, int maxBones = -1);
std::vector<Vector3> GetSkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix, int maxBones = -1);

}  // namespace ComponentExtensions

namespace CameraExtensions {

/// The width and height of one screen pixel, in world units or in those of a transform.
Vector2 GetPixelSize(Ref<Camera> camera, Ref<Transform> transform = {}, float z = 0);

}  // namespace CameraExtensions
}  // namespace Zelk::ToolKit
