/*
 * The touch entity passes through the systems in the order the feature adds them: the pointer
 * creates and places it, a sphere is made for it once it has a position, and the sphere then
 * follows that position. Releasing the pointer only sets `Destroyed`; the scene object goes while
 * the entity still holds its transform, and the entity itself goes in the cleanup. These last two
 * steps match on the flag, not on touches, so they serve other entities of the context too.
 */
#pragma once

// Turns the primary pointer into a touch entity with a marker, and destroys entities flagged `Destroyed` together
// with their objects.

#include "app/world/components/letters.h"
#include "engine/ecs/systems.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Vantorin {

namespace TouchSystems {

template <class Context>
class RegisterMouseTouchSystem final : public IExecuteSystem {
public:
    explicit RegisterMouseTouchSystem(Context& context) : context_(context) {}

    void Execute() override {
        // The check for an existing touch keeps the `MouseTouch` entity single.
        if (Input::GetMouseButtonDown(0) && !context_.mouseTouchEntity()) {
            auto* touch = context_.CreateEntity();
            touch->AddTouch(0);
            touch->isMouseTouch(true);
        }
        if (Input::GetMouseButton(0)) {
            const Ref<Camera> camera = Camera::Main();
            // Without a main camera the touch exists but gets no position, and so no marker until
            // a later frame supplies one.
            if (auto* touch = context_.mouseTouchEntity(); touch && camera) {
                Vector3 point = camera->ScreenToWorldPoint(Input::MousePosition());
                // The converted point has a depth that depends on the camera, so it is flattened
                // onto the plane of the game.
                point.z = 0;
                touch->ReplacePosition(point);
            }
        }
        if (Input::GetMouseButtonUp(0)) {
            if (auto* touch = context_.mouseTouchEntity()) touch->isDestroyed(true);
        }
    }

private:
    Context& context_;
};

template <class Context>
class RenderCircleForTouchSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit RenderCircleForTouchSystem(Context& context)
        : GroupSystem<E>(context, AllOf(M::Touch, M::Position).NoneOf(M::Rendered)) {}

private:
    void Process(E* touch) override {
        const Ref<SceneObject> sphere = SceneObject::Create("Sphere");
        sphere->AddComponent<MeshRenderer>()->mesh = Mesh::Sphere();
        // Leaves the marker without a collider, so that it cannot itself be hit in place of what
        // lies under the pointer.
        DestroyImmediate(sphere->AddComponent<SphereCollider>());
        sphere->transform->SetLocalScale(Vector3::One());
        sphere->transform->SetPosition(touch->position().value);
        // Takes the touch out of this system's group; otherwise each pass would make another
        // sphere and add a second transform.
        touch->isRendered(true);
        touch->AddTransform(sphere->transform);
    }
};

template <class Context>
class MoveMouseTouchSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit MoveMouseTouchSystem(Context& context) : GroupSystem<E>(context, AllOf(Context::Matcher::Touch)) {}

private:
    // A touch that got no place in its first frame has no marker yet.
    void Process(E* touch) override {
        if (!touch->hasTransform() || !touch->hasPosition() || !touch->transform().value) return;
        touch->transform().value->SetPosition(touch->position().value);
    }
};

template <class Context>
class DestroyTransformSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit DestroyTransformSystem(Context& context) : GroupSystem<E>(context, AllOf(M::Transform, M::Destroyed)) {}

private:
    void Process(E* entity) override {
        // The object is found only through the entity's transform, so `Destroyed` has to be set
        // before this system runs in a frame: the cleanup of the same frame takes the entity away.
        if (const Ref<Transform> transform = entity->transform().value) Destroy(transform->sceneObject);
    }
};

template <class Context>
class CleanupDestroyedSystem final : public ICleanupSystem {
public:
    explicit CleanupDestroyedSystem(Context& context) : group_(context.GetGroup(Context::Matcher::Destroyed)) {}

    void Cleanup() override {
        for (auto* entity : group_.GetEntities()) entity->Destroy();
    }

private:
    Group<typename Context::Entity> group_;
};

}  // namespace TouchSystems

/// While the primary pointer is down, the context's `MouseTouch` entity is where it points, at z 0.
template <class Context>
class BasicTouchFeature final : public Feature {
public:
    explicit BasicTouchFeature(Context& context) {
        using namespace TouchSystems;
        Add<RegisterMouseTouchSystem<Context>>(context);
        Add<RenderCircleForTouchSystem<Context>>(context);
        Add<MoveMouseTouchSystem<Context>>(context);
        Add<DestroyTransformSystem<Context>>(context);
        Add<CleanupDestroyedSystem<Context>>(context);
    }
};

}  // namespace Zelk::Quorvane::Vantorin
