/*
 * Switches, re-parents, copies and destroys scene objects and materials, and tests whether a ray
 * hits a sprite. The hit test is layered: the pointer overload supplies the mouse position, the
 * screen overload picks a camera and builds a ray, and the ray overload does the work. That last
 * one goes from coarse to fine, from the box through a mesh collider to the opacity of one pixel,
 * and can stop at each stage. No state is kept between calls.
 */
#include "toolkit/engine/older/object_utils.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/behaviour.h"
#include "engine/services/device.h"

namespace Zelk::Modules::ToolKit::Scenario {

void ObjectUtils::EnableAllComponents(Ref<SceneObject> obj, bool state, bool recursive, bool nonbehaviors,
                                      bool behaviors) {
    if (nonbehaviors) {
        if (const auto renderer = obj->GetComponent<Renderer>()) renderer->SetEnabled(state);
        if (const auto collider = obj->GetComponent<Collider>()) collider->SetEnabled(state);
        if (const auto particles = obj->GetComponent<ParticleSystem>()) particles->emission.enabled = state;
    }
    if (behaviors) {
        for (const Ref<Behaviour>& behaviour : obj->GetComponents<Behaviour>()) behaviour->SetEnabled(state);
    }
    if (!recursive) return;
    for (int child = 0; child < obj->transform->ChildCount(); ++child) {
        // The flags pass down unchanged, so a whole subtree is switched by the same choice of
        // component kinds.
        EnableAllComponents(obj->transform->GetChild(child)->sceneObject, state, true, nonbehaviors, behaviors);
    }
}

void ObjectUtils::ResetToParent(Ref<Transform> tfm, Ref<Transform> parent) {
    tfm->SetParent(parent, true);
    // The local values are overwritten only after the parent is set, as they are relative to it;
    // the pose kept by SetParent does not survive.
    tfm->SetLocalPosition({});
    tfm->SetLocalRotation({});
    tfm->SetLocalScale(Vector3::One());
}

void ObjectUtils::CloneMeshAndRenderer(Ref<SceneObject> src, Ref<SceneObject> dst) {
    // The skinned kind is tried first, since it needs its bones copied as well as its mesh.
    if (const auto skin = src->GetComponent<SkinnedMeshRenderer>()) {
        const auto copy = dst->AddComponent<SkinnedMeshRenderer>();
        copy->bones = skin->bones;
        copy->mesh = skin->mesh;
    } else {
        const auto plain = src->GetComponent<MeshRenderer>();
        // The destination gets a renderer even when the source has none; its mesh is then null.
        dst->AddComponent<MeshRenderer>()->mesh = plain ? plain->mesh : nullptr;
    }
    const auto from = src->GetComponent<Renderer>();
    const auto to = dst->GetComponent<Renderer>();
    if (from && to && from->SharedMaterial()) to->SetMaterial(from->SharedMaterial());
}

void ObjectUtils::TryDestroy(const Handle& obj) {
    if (!obj) return;
    try {
        Destroy(obj);
    } catch (const std::exception&) {
        // Whatever cannot be destroyed stays, as the callers have always had it.
    }
}

Vector2 ObjectUtils::PixelSize(Ref<Canvas> canvas, Ref<Transform> rtfm) {
    if (!canvas) return {};
    // A world-space canvas has no fixed pixel size, so the main camera decides it; without a
    // camera the result is zero.
    if (canvas->renderMode == CanvasMode::WorldSpace) {
        const Ref<Camera> main = Camera::Main();
        return main ? PixelSize(main, rtfm) : Vector2();
    }
    if (!rtfm) return {1, 1};
    // Measures how long one world unit along x and y is in the element's space. Taking distances
    // from the transformed origin cancels its position and rotation: an element scaled by 2 and 4
    // gives 0.5 and 0.25.
    const Vector3 origin = rtfm->InverseTransformPoint({0, 0, 0});
    return {Vector3::Distance(rtfm->InverseTransformPoint({1, 0, 0}), origin),
            Vector3::Distance(rtfm->InverseTransformPoint({0, 1, 0}), origin)};
}

// `src` must not be null, even when `dst` is given.
std::shared_ptr<Material> ObjectUtils::CopyMaterial(const std::shared_ptr<Material>& src,
                                                    std::shared_ptr<Material> dst) {
    if (!dst) dst = src->Clone();
    // Read before the shader and properties are replaced, so that the fallback is the queue the
    // destination came with. A source queue of 3000 wins over it; one of -1 leaves a destination
    // at 2000.
    const int ownQueue = dst->renderQueue;
    dst->SetShader(&src->GetShader());
    dst->CopyPropertiesFrom(*src);  // the keywords too, which replace the destination's
    dst->renderQueue = src->renderQueue > 0 ? src->renderQueue : ownQueue;
    return dst;
}

namespace {

constexpr const char* kMainTexture = "_MainTex";

float OpacityAt(const Texture& texture, float u, float v) {
    if (texture.filterMode != FilterMode::Point) return texture.GetPixelBilinear(u, v).a;
    // The far edge, u or v of exactly 1, reads the last pixel rather than wrapping round to the first.
    const int column = std::min(static_cast<int>(u * static_cast<float>(texture.Width())), texture.Width() - 1);
    const int row = std::min(static_cast<int>(v * static_cast<float>(texture.Height())), texture.Height() - 1);
    return texture.GetPixel(column, row).a;
}

}  // namespace

bool ObjectUtils::DetectSpriteCollision(Ref<Transform> transform, float alpha, const Ray& ray, float distance,
                                        Bounds& bounds, bool takeBounds) {
    if (!transform || !transform->sceneObject->ActiveInHierarchy()) return false;
    const Matrix4x4 toLocal = transform->WorldToLocal();
    // Mesh bounds are in local space, so the ray is brought there too.
    const Ray localRay(toLocal.MultiplyPoint(ray.origin), toLocal.MultiplyVector(ray.direction));
    const Ref<Collider> collider = transform->sceneObject->GetComponent<Collider>();
    const Ref<Renderer> renderer = transform->sceneObject->GetComponent<Renderer>();

    Ray used = localRay;
    if (takeBounds) {
        if (const std::shared_ptr<Mesh> mesh = GetMesh(transform->sceneObject)) {
            bounds = mesh->GetBounds();
        } else if (renderer) {
            bounds = renderer->WorldBounds();
            // A renderer's or collider's world bounds must be compared with the untransformed ray;
            // mixing the spaces would give a meaningless position.
            used = ray;
        } else if (collider) {
            bounds = collider->WorldBounds();
            used = ray;
        } else {
            used = ray;
        }
    }
    const Vector3 size = bounds.Size();
    // The position across the box as a fraction: an x of 3 in a box from 1 to 5 gives 0.5. The
    // same fractions later serve as texture coordinates.
    float u = (used.origin.x - bounds.Min().x) / size.x;
    float v = (used.origin.y - bounds.Min().y) / size.y;
    if (v > 1 || u < 0 || u > 1 || v < 0) return false;

    // A mesh collider is tested with the world ray, and its texture coordinates replace the box
    // fractions, which fit only a picture stretched over the whole box.
    if (const auto meshCollider = collider.As<MeshCollider>()) {
        const std::optional<RaycastHit> hit = meshCollider->Raycast(ray, distance);
        if (!hit) return false;
        u = hit->textureCoord.x;
        v = hit->textureCoord.y;
    }
    // Written as a negation so that NaN also means the shape alone, like a negative value.
    if (!(alpha >= 0)) return true;
    if (!renderer || !renderer->Enabled()) return false;
    const std::shared_ptr<Material> material = renderer->SharedMaterial();
    // With no picture to sample, the shape counts as opaque; the render texture and unreadable
    // cases below answer the same way.
    if (!material || !material->HasProperty(kMainTexture)) return true;
    const std::shared_ptr<Texture> texture = material->GetTexture(kMainTexture);
    if (!texture || std::dynamic_pointer_cast<RenderTexture>(texture)) return true;
    if (!texture->IsReadable()) {
        if (Services::Device().IsDebugBuild()) {
            Log::Error(fmt::format("Collision detection warning: {} has unreadable texture {}",
                                   transform->sceneObject->name, texture->name));
        }
        return true;
    }
    const float opacity = OpacityAt(*texture, u, v);
    // The comparison is strict at 0, or a fully transparent pixel would count as a hit. With 0.5,
    // an opacity of exactly 0.5 is enough.
    return alpha > 0 ? opacity >= alpha : opacity > 0;
}

bool ObjectUtils::DetectSpriteCollision(Ref<Transform> transform, float alpha, Vector3 screen_pos, Ref<Camera> cam) {
    if (!cam) cam = Camera::Main();
    if (!cam) return false;
    // Receives the measured box, which this overload's callers do not get.
    Bounds empty;
    return DetectSpriteCollision(transform, alpha, cam->ScreenPointToRay(screen_pos),
                                 cam->farClipPlane - cam->nearClipPlane, empty, true);
}

bool ObjectUtils::DetectSpriteCollision(Ref<Transform> transform, float alpha, Ref<Camera> cam) {
    return DetectSpriteCollision(transform, alpha, Input::MousePosition(), cam);
}

}  // namespace Zelk::Modules::ToolKit::Scenario
