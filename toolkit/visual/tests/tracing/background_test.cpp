/*
 * Checks the scene objects built behind a letter: the bands under its strokes, the rows of dots
 * along them, the fade of the dots at an indent, and the start and end markers. The tests build a
 * small letter from straight parts, hand it to a static builder and read the result back through
 * child order, local positions, mesh bounds and material colours. Child order is therefore part of
 * what is checked, as is the z of an object, which comes from DrawingOrder. No frame is stepped,
 * so the tests see what a builder leaves when it returns.
 */
#include "toolkit/visual/tracing/background_generator.h"

#include <gtest/gtest.h>

#include "toolkit/visual/tests/tracing/tracing_fixture.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

class BackgroundTest : public TracingFixture {
protected:
    // The chain has no null checks, so the dot must carry a MeshRenderer with a material.
    static Color ColourOf(const Ref<Transform>& dot) {
        return dot->sceneObject->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor();
    }
};

TEST_F(BackgroundTest, EachStrokeHasAnOutlineBandAroundItsColourBand) {
    const auto shape = Letter({Curve({Straight({0, 0}, {500, 0})}), Curve({Straight({0, -300}, {500, -300})})});
    const Ref<SceneObject> parent = SceneObject::Create("Letter");
    const Ref<SceneObject> bands =
        BackgroundGenerator::CreateCharacterBackground(look_->renderSettings, shape->character, parent->transform);
    EXPECT_EQ(bands->name, "ParentForBackgrounds");
    // One outline per stroke hangs under the parent, and the colour band hangs under its outline.
    // The child counts are asserted because the GetChild calls that follow depend on them.
    ASSERT_EQ(bands->transform->ChildCount(), 2);
    const Ref<Transform> outline = bands->transform->GetChild(0);
    ASSERT_EQ(outline->ChildCount(), 1);
    EXPECT_EQ(outline->GetChild(0)->LocalPosition().z, DrawingOrder::InActiveBackground);
    const auto bounds = [](const Ref<Transform>& band) {
        return band->sceneObject->GetComponent<MeshRenderer>()->mesh->GetBounds();
    };
    // Extents are half sizes, and the stroke runs along x, so y measures its width. With a width
    // of 200 the colour band reaches 100 to either side and the outline 110, which leaves a rim of
    // 10.
    EXPECT_NEAR(bounds(outline).extents.y, 1.1f * 200 / 2, 0.5f) << "the outline is 1.1 times as wide";
    EXPECT_NEAR(bounds(outline->GetChild(0)).extents.y, 100, 0.5f);
    EXPECT_EQ(outline->GetChild(0)->sceneObject->GetComponent<MeshRenderer>()->SharedMaterial()->GetShader().Name(),
              "Calligraphy/Color_Depth");
}

TEST_F(BackgroundTest, DotsAreSizedByTheLetterAndColouredFromFirstToLast) {
    const auto shape = Letter({Curve({Straight({0, 0}, {1000, 0})}), Curve({Straight({0, -300}, {40, -300})})});
    const Ref<SceneObject> parent = SceneObject::Create("Stroke");
    const Ref<SceneObject> dots = BackgroundGenerator::CreateDotsCurve(look_->renderSettings, parent->transform,
                                                                       shape->character, shape->character.curves[0]);
    EXPECT_EQ(dots->name, "ParentForDots");
    EXPECT_EQ(dots->transform->LocalPosition().z, DrawingOrder::Dots);
    const Ref<Transform> row = dots->transform->GetChild(0);
    EXPECT_EQ(row->sceneObject->name, "Curve 0");
    const int count = row->ChildCount();
    // A dot and a gap take 50 + 45 = 95, and 1000 / 95 is about 10.5, so ten whole steps fit and
    // eleven dots bound them.
    EXPECT_EQ(count, 11) << "50 long with gaps of 45 along 1000, a dot at each end";
    const Bounds size = row->GetChild(0)->sceneObject->GetComponent<MeshRenderer>()->mesh->GetBounds();
    // The mesh is measured in the dot's own axes: its y points along the stroke, although this
    // stroke runs along x in the letter.
    EXPECT_NEAR(size.extents.x * 2, 100, 1e-3) << "across";
    EXPECT_NEAR(size.extents.y * 2, 50, 1e-3) << "along";
    EXPECT_EQ(ColourOf(row->GetChild(0)), look_->renderSettings.dotsColorStart);
    EXPECT_EQ(ColourOf(row->GetChild(count - 1)), look_->renderSettings.dotsColorEnd);
    const Ref<SceneObject> one = BackgroundGenerator::CreateDotsCurve(look_->renderSettings, parent->transform,
                                                                      shape->character, shape->character.curves[1]);
    // The second stroke is 40 long, less than one step of 95, so it gets a single dot. There is no
    // span to blend colours over, and the dot takes the start colour.
    ASSERT_EQ(one->transform->GetChild(0)->ChildCount(), 1);
    EXPECT_EQ(ColourOf(one->transform->GetChild(0)->GetChild(0)), look_->renderSettings.dotsColorStart);
}

TEST_F(BackgroundTest, AnIndentFadesTheDotsOutAndBackIn) {
    auto shape = Letter({Curve({Straight({0, 0}, {500, 0}), Straight({500, 0}, {1000, 0})})});
    // The indent is 30 long and sits where the second part begins, 500 along the stroke. The curve
    // is read by length: 1 up to 400, down to 0 at 500, still 0 at 530 and back to 1 at 630, so
    // both ramps are 100 long.
    shape->character.indents = {{0, 1, 30}};
    const KeyframeCurve alpha = BackgroundGenerator::GetAlphaCurve(shape->character, shape->character.curves[0]);
    EXPECT_NEAR(alpha.Evaluate(0), 1, 1e-5);
    EXPECT_NEAR(alpha.Evaluate(400), 1, 1e-5) << "100 before the part";
    EXPECT_NEAR(alpha.Evaluate(500), 0, 1e-3);
    EXPECT_NEAR(alpha.Evaluate(530), 0, 1e-3);
    EXPECT_NEAR(alpha.Evaluate(630), 1, 1e-3);
}

TEST_F(BackgroundTest, MarkersStandAtTheEndsAtTheirDepths) {
    auto shape = Letter({Curve({Straight({0, 0}, {500, 0}), Straight({500, 0}, {500, 500})}),
                         Curve({Straight({0, -300}, {500, -300})})});
    // The quality of a stroke decides the depth of its end marker, so this one stroke is changed
    // while the first keeps its default for comparison.
    shape->character.curves[1].CurveQuality = CurveQuality::Easy;
    const Ref<SceneObject> parent = SceneObject::Create("Stroke");
    const auto& letter = shape->character;
    const auto plain =
        BackgroundGenerator::InitStartAndEndObjects(look_->renderSettings, parent->transform, letter, letter.curves[0]);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].DrawingType, DrawingObjectType::StartObject);
    EXPECT_EQ(plain[0].SceneObject->transform->LocalPosition(), Vector3(0, 0, DrawingOrder::StartSceneObject));
    EXPECT_EQ(plain[1].SceneObject->transform->LocalPosition(), Vector3(500, 500, DrawingOrder::EndSceneObject));
    EXPECT_TRUE(plain[1].SceneObject->ActiveSelf());
    const auto easy =
        BackgroundGenerator::InitStartAndEndObjects(look_->renderSettings, parent->transform, letter, letter.curves[1]);
    EXPECT_EQ(easy[1].SceneObject->transform->LocalPosition().z, DrawingOrder::EndSceneObjectClosed);
    // The extra end names the first part of the first stroke, so a third marker appears at the
    // joint (500, 0), after the regular start and end markers and at the depth of an ordinary end.
    shape->character.additionalEnds = {{0, 0}};
    const auto extra = BackgroundGenerator::InitStartAndEndObjects(look_->renderSettings, parent->transform,
                                                                   shape->character, shape->character.curves[0]);
    ASSERT_EQ(extra.size(), 3u);
    EXPECT_EQ(extra[2].SceneObject->transform->LocalPosition(), Vector3(500, 0, DrawingOrder::EndSceneObject));
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
