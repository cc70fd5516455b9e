/*
 * Follows whole letters through the fixture's touches: strokes are traced one after another,
 * callbacks fire and progress is summed over the strokes. A stroke is completed when the finger
 * lifts after reaching its end. If another stroke follows, it is set up first and
 * curveDrawedCallback runs after that; the last stroke leads to the end of the letter instead,
 * counted in ends_. The remaining tests change colours while a letter is in use and check that a
 * finished drawing morphs onto the ideal line with each drawing method.
 */
#include "toolkit/visual/tracing/drawing_character.h"

#include <gtest/gtest.h>

#include "toolkit/visual/tests/tracing/tracing_fixture.h"
#include "toolkit/visual/tracing/effects.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

class DrawingCharacterTest : public TracingFixture {
protected:
    // The lift is part of the trace, because reaching the end of a stroke does not finish it by
    // itself.
    void TraceAlong(Vector2 from, Vector2 to) {
        Press(from);
        MoveTo(to);
        Lift();
    }
};

TEST_F(DrawingCharacterTest, ALetterOfOneStrokeEndsOnceWithoutAStrokeCallback) {
    const Ref<DrawingCharacter> letter = Show(Letter({Curve({Straight({0, 0}, {600, 0})})}));
    int strokes = 0;
    letter->curveDrawedCallback = [&strokes] { ++strokes; };
    // The index is one ahead of the stroke being traced: it counts the strokes set up so far, so
    // it is 1 while the first is drawn.
    EXPECT_EQ(letter->currentCurveIndex, 1) << "the first stroke is set up when the behaviour starts";
    TraceAlong({0, 0}, {600, 0});
    EXPECT_EQ(strokes, 0);
    EXPECT_EQ(ends_, 1);
    // The extra second shows that the end is not reported again in later frames, and it gives the
    // background time to fade.
    StepSeconds(1);
    EXPECT_EQ(ends_, 1);
    const Ref<Transform> band = letter->background->transform->GetChild(0);
    EXPECT_EQ(band->sceneObject->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor().a, 0) << "faded, kept";
    EXPECT_TRUE(letter->background);
}

TEST_F(DrawingCharacterTest, EachFinishedStrokeSetsUpTheNextBeforeTheCallback) {
    const Ref<DrawingCharacter> letter =
        Show(Letter({Curve({Straight({0, 0}, {500, 0})}), Curve({Straight({0, -400}, {500, -400})}),
                     Curve({Straight({0, -800}, {500, -800})})}));
    std::vector<int> seen;
    std::vector<float> progress;
    letter->curveDrawedCallback = [&] {
        // The index is recorded inside the callback, because the order is what matters: after the
        // first stroke it is already 2, so the second has been set up by then.
        seen.push_back(letter->currentCurveIndex);
        progress.push_back(letter->DrawedProgress());
    };
    TraceAlong({0, 0}, {500, 0});
    TraceAlong({0, -400}, {500, -400});
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    ASSERT_EQ(progress.size(), 2u);
    // The three strokes are equally long, so each weighs a third.
    EXPECT_FLOAT_EQ(progress[0], 1.f / 3) << "the finished stroke fully, the new one at 0";
    EXPECT_FLOAT_EQ(progress[1], 2.f / 3);
    TraceAlong({0, -800}, {500, -800});
    // The last stroke does not call the stroke callback, so the list stays at two entries.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(ends_, 1);
}

TEST_F(DrawingCharacterTest, ProgressWeighsStrokesByLength) {
    const Ref<DrawingCharacter> letter =
        Show(Letter({Curve({Straight({0, 0}, {100, 0})}), Curve({Straight({0, -400}, {300, -400})})}));
    EXPECT_EQ(letter->DrawedProgress(), 0);
    TraceAlong({0, 0}, {100, 0});
    Press({0, -400});
    MoveTo({200, -400});
    // The stroke's own progress is read back rather than assumed to be 200 / 300, since it need
    // not match the finger exactly. The first stroke adds 100 and the second its share of 300, out
    // of 400.
    const float second = letter->currentCurve->Progress();
    EXPECT_NEAR(letter->DrawedProgress(), (100 + second * 300) / 400, 1e-5);
    EXPECT_GT(letter->DrawedProgress(), 0.25f);
}

TEST_F(DrawingCharacterTest, ColoursChangeOverTimeAndLaterStrokesTakeThem) {
    const auto shape = Letter({Curve({Straight({0, 0}, {500, 0})}), Curve({Straight({0, -400}, {500, -400})})});
    container_ = SceneObject::Create("Container");
    // The letter is created directly and no frame is run before LerpColor, so the call meets a
    // letter whose first stroke is not set up yet.
    const Ref<DrawingCharacter> letter =
        DrawingCharacter::CreateDrawingCharacter(container_, look_, settings_, shape, DrawingMethod::Mesh, {});
    const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    letter->LerpColor(red, green, blue, 0.2f);
    EXPECT_EQ(letter->drawingColors.DrawingColor, red) << "no stroke yet: only the colours change";
    Step();
    TraceAlong({0, 0}, {500, 0});
    StepSeconds(0.6f);
    // The second child is the outline of the second stroke. The wait of 0.6 seconds is three times
    // the 0.2 the change is given.
    const Ref<Transform> band = letter->background->transform->GetChild(1);
    // The tint stops at the last frame before its end, so it comes close to the colour rather than onto it.
    EXPECT_TRUE(
        Color::Approximately(band->sceneObject->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(), blue, 0.1f))
        << "the second stroke's outline takes the new outline colour";
    // The stroke set up after the change draws in the new colour.
    EXPECT_EQ(letter->currentCurve->drawer->Color, red);
}

TEST_F(DrawingCharacterTest, EveryMethodDrawsAndMorphsIntoThePerfectStroke) {
    for (const DrawingMethod method :
         {DrawingMethod::Mesh, DrawingMethod::PerfectMesh, DrawingMethod::Spawn, DrawingMethod::PerfectSpawn}) {
        const Ref<DrawingCharacter> letter = Show(Letter({Curve({Straight({0, 0}, {600, 0})})}), method);
        // Taken before tracing, so that the drawing can still be reached through its stroke after
        // the letter has ended.
        const Ref<DrawingCurve> stroke = letter->currentCurve;
        // The finger stays 40 above the line. The two perfect methods draw on the line anyway, but
        // the other two follow the finger and have to be moved by the morph.
        Press({0, 40});
        MoveTo({300, 40});
        const Ref<SceneObject> drawing = stroke->drawer->DrawedSceneObject();
        ASSERT_TRUE(drawing) << EnumName(method);
        if (IsMeshed(method)) {
            // A mesh of two points has 22 vertices, so more than that means the drawing grew with
            // the move.
            EXPECT_GT(drawing->GetComponent<MeshRenderer>()->mesh->VertexCount(), 22) << EnumName(method);
        } else {
            EXPECT_GT(drawing->transform->ChildCount(), 5) << EnumName(method);
        }
        MoveTo({600, 40});
        Lift();
        // Expecting 1 in every round relies on the count starting afresh with each letter shown.
        EXPECT_EQ(ends_, 1) << EnumName(method);
        EXPECT_TRUE(drawing->GetComponent<DrawedToPerfectBehaviour>()) << EnumName(method);
        StepSeconds(1);
        EXPECT_FALSE(drawing->GetComponent<DrawedToPerfectBehaviour>()) << "it removes itself";
        const float y = IsMeshed(method) ? drawing->GetComponent<MeshRenderer>()->mesh->GetBounds().center.y
                                         : drawing->transform->GetChild(2)->LocalPosition().y;
        EXPECT_NEAR(y, 0, 1) << EnumName(method) << ": on the ideal line, not the finger's 40 above it";
        // The finished letter is removed before the next round shows another in its place.
        Destroy(container_);
        Step();
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
