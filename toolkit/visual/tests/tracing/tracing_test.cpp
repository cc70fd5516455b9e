/*
 * Traces the shipped letters from end to end with a simulated mouse, using the loaded look and
 * settings rather than ones built in code. Trace walks the finger along a stroke at an even pace,
 * and the callbacks of the letter count finished strokes and finished letters. The second test
 * plays the same walk on a board scene, where the letter has its own place and scale, so its
 * points go through the letter's transform before they become screen points.
 */
#include <gtest/gtest.h>

#include "engine/input/feed.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/module.h"
#include "toolkit/visual/tests/support/tracing_scene.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/drawing_character.h"
#include "toolkit/visual/tracing/drawing_curve.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kFingerStep = 12;  // units a frame along the stroke: a brisk but careful child

class Tracing : public EngineTest {
protected:
    Tracing() {
        Visual::RegisterTypes();
        camera_ = Spawn(R"({"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera",
            "orthographicSize": 1000}]})");
        camera_->transform->SetPosition({0, 0, -1000});
        look_ = Resources::Load<ScriptableRenderedBackgroundSettings>("Calligraphy/Look");
        settings_ = Resources::Load<ScriptableCalligraphySettings>("Calligraphy/Settings");
    }

    // Reads camera_ at each call, so a test that loads a scene can point it at that scene's
    // camera.
    Vector2 Screen(Vector2 world) const {
        const Vector3 point = camera_->GetComponent<Camera>()->WorldToScreenPoint({world.x, world.y, 0});
        return {point.x, point.y};
    }

    /// Drags the mouse along a stroke from its start to its end, a frame a step, and lifts it.
    void Trace(const Curve& curve) {
        const float length = curve.length();
        InputFeed::MouseDown(0, Screen(curve.startPoint()));
        Step();
        // Running one step past the length, with the share capped at 1, makes the last move land
        // on the end. For a length of 100 the finger goes 12, 24 and so on to 96, then 108 is cut
        // to 100.
        for (float along = kFingerStep; along < length + kFingerStep; along += kFingerStep) {
            InputFeed::MouseMove(Screen(BezierMath::CubicInterpolation(curve, Math::Min(along, length) / length)));
            Step();
        }
        InputFeed::MouseUp(0, Screen(curve.endPoint()));
        Step(2);
    }

    Ref<SceneObject> camera_;
    std::shared_ptr<ScriptableRenderedBackgroundSettings> look_;
    std::shared_ptr<ScriptableCalligraphySettings> settings_;
};

TEST_F(Tracing, EveryLetterAndDigitIsTracedToItsEndByTouch) {
    // The rest of the test uses both objects, so a failed load must stop it here.
    ASSERT_TRUE(look_ && settings_);
    const auto shapes = Resources::LoadAll<ScriptableCharacter>("Calligraphy/Letters");
    ASSERT_GE(shapes.size(), 76u) << "English, Spanish and Russian capitals and the digits";
    for (const auto& shape : shapes) {
        const std::string symbol = shape->name;
        const Ref<SceneObject> container = SceneObject::Create("Letter " + symbol);
        int ends = 0;
        int finishedStrokes = 0;
        const Ref<DrawingCharacter> letter = DrawingCharacter::CreateDrawingCharacter(
            container, look_, settings_, shape, DrawingMethod::Mesh, [&ends] { ++ends; });
        // Set before the first frame, so that no finished stroke can be missed.
        letter->curveDrawedCallback = [&finishedStrokes] { ++finishedStrokes; };
        Step();
        const auto& curves = shape->character.curves;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            // The index is already one past the stroke being traced: 1 during the first. The test
            // stops on a mismatch, because tracing the wrong stroke would only produce misleading
            // failures after it.
            ASSERT_EQ(letter->currentCurveIndex, static_cast<int>(k + 1)) << symbol << " stroke " << k + 1;
            Trace(curves[k]);
        }
        EXPECT_EQ(ends, 1) << symbol << " was not finished";
        // The last stroke is reported by the end callback instead, so a letter of three strokes
        // gives 2 here and 1 there, and a letter of one stroke gives 0.
        EXPECT_EQ(finishedStrokes, static_cast<int>(curves.size()) - 1) << symbol;
        EXPECT_GT(letter->DrawedProgress(), 0.9f) << symbol << ": the last stroke ends within the end zone";
        // The old letter has to go before the next one is shown at the same place. The frame below
        // passes while the two counters still exist, since the callbacks hold them by reference.
        Destroy(container);
        Step();
    }
}

class TracingScene : public Tracing {};

TEST_F(TracingScene, TheBoardTakesTouchesInItsOwnPlaceAndScaleAndMovesOn) {
    // The scene must be registered before it can be loaded by name.
    RegisterTracingTestScene();
    Scenes::Load("Tracing");
    Step(2);
    const auto board = FindObjectOfType<TracingTestScene>();
    ASSERT_TRUE(board);
    // The touches must be projected through the loaded scene's camera, not the one the fixture
    // spawned.
    camera_ = Camera::Main()->sceneObject;
    const Ref<DrawingCharacter> first = board->Current();
    ASSERT_TRUE(first);
    const Ref<Transform> place = first->transform;
    // The strokes are read from the live letter, which stays on the board until the pause after
    // its end is over.
    for (const Curve& curve : first->Character().curves) {
        const float length = curve.length();
        // Does what Trace does for an unmoved letter, but the point is local to the letter and has
        // to pass through its transform to reach the world.
        const auto world = [&](float along) {
            const Vector2 local = BezierMath::CubicInterpolation(curve, Math::Min(along, length) / length);
            const Vector3 point = place->TransformPoint({local.x, local.y, 0});
            return Vector2(point.x, point.y);
        };
        InputFeed::MouseDown(0, Screen(world(0)));
        Step();
        for (float along = kFingerStep; along < length + kFingerStep; along += kFingerStep) {
            InputFeed::MouseMove(Screen(world(along)));
            Step();
        }
        InputFeed::MouseUp(0, Screen(world(length)));
        Step(2);
    }
    EXPECT_EQ(board->Finished(), 1);
    // The extra 0.1 s carries the clock clearly past the pause, so the swap to the next letter has
    // happened.
    StepSeconds(board->pause + 0.1f);
    // The reference reads as empty once its object is destroyed, so this checks the old letter is
    // gone, not merely replaced.
    EXPECT_FALSE(first) << "the finished letter makes room";
    EXPECT_TRUE(board->Current());
    EXPECT_NE(board->Current()->Character().curves.size(), 0u);
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
