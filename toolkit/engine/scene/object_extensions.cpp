/*
 * Implements helpers that find, switch, copy and measure the components of a scene object. The
 * enabling functions rest on one classification: a transform has no switch, a particle system is
 * switched through its emission, and other components use their own flag. Reading and writing an
 * object's mesh go through the same renderer choice, so both reach the same component.
 */
#include "toolkit/engine/scene/object_extensions.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "toolkit/engine/mesh/skinned_mesh_helper.h"

namespace Zelk::ToolKit {
namespace {

// True for derived kinds as well, since dynamic_cast succeeds on them.
template <class... Kinds>
bool IsAnyOf(const Component& component) {
    return (dynamic_cast<const Kinds*>(&component) || ...);
}

bool HasSwitch(const Component& component) { return !IsAnyOf<Transform>(component); }

// The skinned renderer is asked for first because the general lookup could return another mesh
// renderer on the same object.
Ref<BasicMeshRenderer> MeshRendererOf(const SceneObject& object) {
    if (const auto skin = object.GetComponent<SkinnedMeshRenderer>()) return skin;
    return object.GetComponent<BasicMeshRenderer>();
}

}  // namespace

// Acts on render textures alone; a null or any other asset passes through untouched.
void EngineExtensions::DisposeAsset(const std::shared_ptr<Asset>& asset) {
    const auto texture = std::dynamic_pointer_cast<RenderTexture>(asset);
    if (!texture) return;
    // The texture is taken off as drawing target before its release, so that drawing does not go
    // on into a freed picture. This happens for pooled textures too, which are then left
    // unreleased.
    if (Draw::Target() == texture) Draw::SetTarget(nullptr);
    const bool isPooled = (texture->hideFlags & SceneObjects::kInternalHideFlags) != HideFlags::None;
    if (!isPooled) texture->Release();
}

Ref<SceneObject> SceneObjectExtensions::FindChild(Ref<SceneObject> sceneObject, std::string_view name) {
    if (sceneObject->name == name) return sceneObject;
    const Ref<Transform> found = sceneObject->transform->FindDeep(name);
    return found ? found->sceneObject : nullptr;
}

std::vector<Ref<Component>> SceneObjectExtensions::ComponentsOf(const ComponentAccess& object,
                                                                const std::type_info& type, bool multicomponent) {
    const std::vector<Component*> all = object.FindComponents(type, Reach::Self);
    // The test for an empty list keeps begin() + 1 from stepping past the end.
    return {all.begin(), multicomponent || all.empty() ? all.end() : all.begin() + 1};
}

void SceneObjectExtensions::EnableAllComponents(Ref<SceneObject> sceneObject, bool state, bool recursive,
                                                bool nonBehaviors, bool behaviors) {
    const auto components =
        recursive ? sceneObject->GetComponentsInChildren<Component>(true) : sceneObject->GetComponents<Component>();
    for (const Ref<Component>& component : components) {
        // Each component obeys exactly one of the two flags. With behaviors false, renderers and
        // particle systems still change. Transforms fall under nonBehaviors, but SetEnabled leaves
        // them as they are.
        if (ComponentExtensions::IsBehaviourKind(*component) ? behaviors : nonBehaviors) {
            ComponentExtensions::SetEnabled(component, state);
        }
    }
}

std::shared_ptr<Mesh> SceneObjectExtensions::GetRendererMesh(Ref<SceneObject> sceneObject) {
    const auto renderer = MeshRendererOf(*sceneObject);
    return renderer ? renderer->mesh : nullptr;
}

void SceneObjectExtensions::SetRendererMesh(Ref<SceneObject> sceneObject, std::shared_ptr<Mesh> mesh) {
    if (const auto renderer = MeshRendererOf(*sceneObject)) renderer->mesh = std::move(mesh);
}

// A null component counts as disabled. With checkSceneObject, an inactive object or ancestor makes
// the answer false before any switch is read.
bool ComponentExtensions::IsEnabled(Ref<Component> component, bool checkSceneObject) {
    if (!component || (checkSceneObject && !component->sceneObject->ActiveInHierarchy())) return false;
    if (const auto particles = component.As<ParticleSystem>()) return particles->emission.enabled;
    return !HasSwitch(*component) || component->Enabled();
}

// Null components and transforms are ignored, so callers can pass a mixed list without filtering
// it.
void ComponentExtensions::SetEnabled(Ref<Component> component, bool enabled) {
    if (!component) return;
    if (const auto particles = component.As<ParticleSystem>()) {
        particles->emission.enabled = enabled;
    } else if (HasSwitch(*component)) {
        component->SetEnabled(enabled);
    }
}

bool ComponentExtensions::IsBehaviourKind(const Component& component) {
    return HasSwitch(component) && !IsAnyOf<Renderer, ParticleSystem>(component);
}

// Adds a new renderer on each call that has a source. A source that is neither skinned nor
// mesh-based still yields a MeshRenderer, but without a mesh from it; a source without a material
// leaves the new renderer's own setting alone.
void ComponentExtensions::CopyTo(Ref<Renderer> source, Ref<SceneObject> sceneObject) {
    if (!source) return;
    Ref<BasicMeshRenderer> copy;
    if (const auto skin = source.As<SkinnedMeshRenderer>()) {
        const auto skinCopy = sceneObject->AddComponent<SkinnedMeshRenderer>();
        skinCopy->bones = skin->bones;
        copy = skinCopy;
    } else {
        copy = sceneObject->AddComponent<MeshRenderer>();
    }
    if (const auto meshed = source.As<BasicMeshRenderer>()) copy->mesh = meshed->mesh;
    if (source->SharedMaterial()) copy->SetMaterial(source->SharedMaterial());
}

std::vector<Vector3> ComponentExtensions::GetSkinnedVertices(Ref<SkinnedMeshRenderer> skin, Space space, int maxBones) {
    // The test of skin guards the transform access below. A null skin is passed on with the
    // default matrix, and the helper decides the result.
    const bool local = skin && space == Space::Self;
    return GetSkinnedVertices(skin, local ? skin->transform->WorldToLocal() : Matrix4x4(), maxBones);
}

std::vector<Vector3> ComponentExtensions::GetSkinnedVertices(Ref<SkinnedMeshRenderer> skin, const Matrix4x4& matrix,
                                                             int maxBones) {
    return SkinnedMeshHelper::GetSkinnedVertices(skin, matrix, maxBones);
}

// Viewport coordinates run from 0 to 1, so one pixel of a 1920 wide camera is a step of 1/1920.
// Each size is the distance between the corner and the point one pixel away, both at depth z.
Vector2 CameraExtensions::GetPixelSize(Ref<Camera> camera, Ref<Transform> transform, float z) {
    const auto place = [&](float x, float y) {
        const Vector3 world = camera->ViewportToWorldPoint({x, y, z});
        // Points are converted before measuring, so the scale of the transform enters the
        // distances.
        return transform ? transform->InverseTransformPoint(world) : world;
    };
    // Stored as floats on purpose: with integers, 1 / 1920 would be 0 and both sizes would vanish.
    const Vector2 pixels = Vector2Int(camera->PixelWidth(), camera->PixelHeight());
    const Vector3 origin = place(0, 0);
    return {Vector3::Distance(place(1 / pixels.x, 0), origin), Vector3::Distance(place(0, 1 / pixels.y), origin)};
}

}  // namespace Zelk::ToolKit
