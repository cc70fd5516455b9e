/*
 * Gives the tracing tests a camera, settings built in code, small letters made of straight parts,
 * and a mouse driven in world units. A test may change settings_, then calls Show, which builds
 * the letter and runs one frame, and then moves the finger with Press, MoveTo and Lift. These
 * helpers share finger_, the last world position, and turn it into screen points through the
 * camera. Steps of the engine happen inside the helpers, so input and frames stay paired.
 */
#pragma once

#include <memory>

#include "engine/input/feed.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/module.h"
#include "toolkit/visual/tracing/drawing_character.h"
#include "toolkit/visual/tracing/drawing_curve.h"
#include "toolkit/visual/tracing/sounds.h"

namespace Zelk::ToolKit::Calligraphy {

/// A camera over a letter's units, settings made here, and a mouse that is moved a frame a step.
class TracingFixture : public EngineTest {
protected:
    TracingFixture() {
        Visual::RegisterTypes();
        BaseAudio::Reset();
        camera_ = Spawn(R"({"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera",
            "orthographicSize": 1000}]})");
        // Letters lie at z = 0, so the camera stands back on the negative side to have them in
        // front of it.
        camera_->transform->SetPosition({0, 0, -1000});
        // Both settings objects are made fresh for the test, so a switch can be changed without
        // touching the loaded resources.
        look_ = CreateSettings<ScriptableRenderedBackgroundSettings>();
        settings_ = CreateSettings<ScriptableCalligraphySettings>();
        RenderedBackgroundSettings& look = look_->renderSettings;
        look.startCurveGO = Template("Start");
        look.endCurveGO = Template("End");
        look.handGO = Template("Hand");
        look.penGO = Template("Pen");
        settings_->calligraphySettings.spawnObject = Template("Blob");
    }

    /// An inactive object with a flat square, which the fades can drive through "_Color".
    static Ref<SceneObject> Template(const char* name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Quad({-20, -20, 40, 40});
        renderer->SetMaterial(Material::Create("Calligraphy/Color_Depth"));
        // The template itself stays hidden; code that places a marker copies it and activates the
        // copy.
        object->SetActive(false);
        return object;
    }

    // With control points at the thirds, position is linear in the parameter, so a share of the
    // part is the same share of its length.
    static CurvePart Straight(Vector2 from, Vector2 to) {
        return CurvePart(from, Vector2::LerpUnclamped(from, to, 1.f / 3), Vector2::LerpUnclamped(from, to, 2.f / 3),
                         to);
    }

    static std::shared_ptr<ScriptableCharacter> Letter(std::vector<Curve> curves, float width = 200) {
        auto letter = CreateSettings<ScriptableCharacter>();
        letter->character = Character(std::move(curves), width);
        return letter;
    }

    // The callback holds `this` and counts into ends_, which starts again at 0. A second call
    // replaces container_ but does not destroy the earlier letter. The frame at the end lets the
    // letter run once before a test reads its current stroke.
    Ref<DrawingCharacter> Show(std::shared_ptr<ScriptableCharacter> letter,
                               DrawingMethod method = DrawingMethod::Mesh) {
        container_ = SceneObject::Create("Container");
        ends_ = 0;
        const Ref<DrawingCharacter> shown = DrawingCharacter::CreateDrawingCharacter(
            container_, look_, settings_, std::move(letter), method, [this] { ++ends_; });
        Step();
        return shown;
    }

    // The world point is taken on the letter's plane, z = 0.
    Vector2 Screen(Vector2 world) const {
        const Vector3 point = camera_->GetComponent<Camera>()->WorldToScreenPoint({world.x, world.y, 0});
        return {point.x, point.y};
    }

    // Leaves finger_ alone, so a MoveTo after a bare Down would start from the old position; Press
    // sets both.
    void Down(Vector2 world) {
        InputFeed::MouseDown(0, Screen(world));
        Step();
    }
    /// In steps of at most `step` units, a frame each.
    void MoveTo(Vector2 world, float step = 12) {
        const Vector2 from = finger_;
        // Rounded up, so no step exceeds the limit: 600 units at 12 take 50 frames. At least one
        // event is sent, even when the finger is already there. The step must be above 0.
        const int count = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(from, world) / step)));
        for (int i = 1; i <= count; ++i) {
            InputFeed::MouseMove(Screen(Vector2::LerpUnclamped(from, world, static_cast<float>(i) / count)));
            Step();
        }
        finger_ = world;
    }
    void Press(Vector2 world) {
        finger_ = world;
        Down(world);
    }
    // Releases at the last position that Press or MoveTo stored.
    void Lift() {
        InputFeed::MouseUp(0, Screen(finger_));
        Step(2);
    }

    Ref<SceneObject> camera_;
    Ref<SceneObject> container_;
    std::shared_ptr<ScriptableRenderedBackgroundSettings> look_;
    std::shared_ptr<ScriptableCalligraphySettings> settings_;
    // In world units; converted to screen points only when an event is sent.
    Vector2 finger_;
    // How often the letter shown last has reported its end.
    int ends_ = 0;
};

}  // namespace Zelk::ToolKit::Calligraphy
