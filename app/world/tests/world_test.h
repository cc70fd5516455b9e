#pragma once

#include <gmock/gmock.h>

#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "app/world/module.h"
#include "contexts/game.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"

namespace Zelk::Quorvane {

MATCHER_P(IsNear, wanted, "") {
    *result_listener << ToString(Vector3(arg), 4);
    return Vector3::Distance(arg, wanted) < 0.02f;
}

/// Runs the features that a test adds to `systems` in every frame, as a bootstrap does.
class WorldTest : public EngineTest {
protected:
    struct Runner final : Behaviour {
        void Update() override {
            systems.Execute();
            systems.Cleanup();
        }
        Feature systems;
    };

    WorldTest() { World::RegisterTypes(); }

    static Ref<Camera> AddMainCamera(float halfHeight) {
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->sceneObject->tag = "MainCamera";
        camera->transform->SetPosition({0, 0, -10});
        camera->orthographicSize = halfHeight;
        return camera;
    }

    /// An object that shows a box of that size.
    static Ref<SceneObject> AddShape(Vector2 size, Vector3 position = {}, Ref<Transform> parent = {}) {
        const auto object = SceneObject::Create("Shape", parent);
        object->transform->SetLocalPosition(position);
        object->AddComponent<MeshRenderer>()->OwnMesh()->SetBounds({{}, size});
        return object;
    }

    /// Puts a shipped sound at that path too.
    static void ProvideSound(const std::string& path) {
        Resources::Provide(path + ".ogg",
                           Files::ReadText(Files::DataFolder() / "assets/Common/Sounds/step.ogg").value());
    }

    /// It rests in IDLE_0, and plays JOY or RUN for half a second when its parameters ask for them.
    static Ref<Animator> SpawnCharacter() {
        return Spawn(R"({"name": "Character", "components": [{"type": "Animator", "controller": {
            "parameters": {"JOY": "bool", "MOVING": "int", "WAVE": "trigger", "GAZE": "float"},
            "clips": {"IDLE_0": {"wrap": "Loop"}, "JOY": {"length": 0.5}, "RUN": {"length": 0.5}},
            "fade": 0,
            "layers": [{
                "states": {
                    "IDLE_0": {},
                    "JOY": {"next": "IDLE_0", "behaviours": [{"type": "AnimatorStateMachineController"}]},
                    "RUN": {"next": "IDLE_0", "tag": "MOVING"}},
                "any": [{"to": "JOY", "when": "JOY"}, {"to": "RUN", "when": "MOVING == 3"}]}]}}]})")
            ->GetComponent<Animator>();
    }

    /// An entity tied to an object of its own.
    GameEntity* AddThing(Vector3 position = {}) {
        GameEntity* entity = game.CreateEntity();
        entity->AddPosition(position);
        entity->AddTransformReplacer(AddShape({4, 4}, position)->AddComponent<TransformReplacerBehaviour>());
        return entity;
    }
    static Ref<Transform> ObjectOf(const GameEntity* entity) {
        return entity->transformReplacer().value->GetTransform();
    }

    GameContext& game = Contexts::sharedInstance().game;
    Feature& systems = SceneObject::Create("Bootstrap")->AddComponent<Runner>()->systems;
};

}  // namespace Zelk::Quorvane
