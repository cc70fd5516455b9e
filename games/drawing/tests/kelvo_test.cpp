/*
 * Checks how a row container places its children, how the screen fade begins and ends, and which
 * screen shapes move or remove objects. The row tests build a container, step one frame and
 * refresh it, then read the children's positions; after a change of mode they have to call Refresh
 * again before reading. The fade and wide-screen tests step the engine and look at what became of
 * the live objects.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/rect_transform.h"
#include "games/drawing/kelvo.h"
#include "games/drawing/module.h"

namespace Zelk::Quorvane::Games::DudovovADU::Kelvo {
namespace {

/// A container 1000 wide with children of the widths given, anchored at its left edge.
struct RowTest : EngineTest {
    Ref<DUIContainer> row;
    std::vector<Ref<RectTransform>> children;

    // Meant to be called once in a test: children is only added to, so a second call would leave
    // the first row's children at the front of the list that Left reads.
    void Make(DistributeModes mode, std::vector<float> widths) {
        RegisterTypes();
        const Ref<SceneObject> object = SceneObject::Create("Row");
        object->AddComponent<RectTransform>()->sizeDelta = {1000, 100};
        for (const float width : widths) {
            const Ref<SceneObject> child = SceneObject::Create("Child", object->transform);
            const Ref<RectTransform> rect = child->AddComponent<RectTransform>();
            // With anchor and pivot at x = 0, a child's anchored x is the distance from the row's
            // left edge to its own. A centred pivot would add half a width to the numbers expected
            // below.
            rect->anchorMin = rect->anchorMax = {0, 0.5f};
            rect->pivot = {0, 0.5f};
            rect->sizeDelta = {width, 100};
            children.push_back(rect);
        }
        row = object->AddComponent<DUIContainer>();
        row->distributeAxis = DistributeAxes::X;
        row->distributeMode = mode;
        Step();
        row->Refresh();
    }
    float Left(int i) const { return children[static_cast<std::size_t>(i)]->AnchoredPosition().x; }
};

TEST_F(RowTest, DistributePutsTheLastFlushWithTheFarEdge) {
    Make(DistributeModes::Distribute, {100, 200});
    EXPECT_FLOAT_EQ(Left(0), 0);
    // The last child is 200 wide, so its left side stands at 1000 - 200 = 800.
    EXPECT_FLOAT_EQ(Left(1), 800);
}

TEST_F(RowTest, SpreadCentresALoneChildAndDistributeLeavesItAtTheStart) {
    Make(DistributeModes::Spread, {200});
    // The free 800 is halved: (1000 - 200) / 2 = 400.
    EXPECT_FLOAT_EQ(Left(0), 400);
    row->distributeMode = DistributeModes::Distribute;
    row->Refresh();
    EXPECT_FLOAT_EQ(Left(0), 0);
}

TEST_F(RowTest, MiddleAndEnd) {
    Make(DistributeModes::Middle, {100, 100});
    // Together the two take 200, which leaves 400 on each side. The second then starts at 400 +
    // 100 = 500, and in End mode at 1000 - 100 = 900.
    EXPECT_FLOAT_EQ(Left(0), 400);
    EXPECT_FLOAT_EQ(Left(1), 500);
    row->distributeMode = DistributeModes::End;
    row->Refresh();
    EXPECT_FLOAT_EQ(Left(1), 900);
}

TEST_F(RowTest, ScaleFillsTheRow) {
    Make(DistributeModes::Scale, {100, 150});
    // The widths add up to 250 and 1000 / 250 = 4. The first child then covers 400, and the second
    // goes from 400 to 400 + 4 * 150 = 1000.
    EXPECT_FLOAT_EQ(children[0]->transform->LocalScale().x, 4);
    EXPECT_FLOAT_EQ(Left(1), 400);
}

TEST_F(RowTest, ScaleLeavesChildrenOfNoLengthAsTheyAre) {
    Make(DistributeModes::Scale, {0, 0});
    EXPECT_FLOAT_EQ(children[0]->transform->LocalScale().x, 1) << "once a division by zero";
    EXPECT_TRUE(std::isfinite(Left(1)));
}

struct FadingTest : EngineTest {
    FadingTest() { RegisterTypes(); }
};

TEST_F(FadingTest, AFadeToTheColourStaysAndAFadeBackHidesItself) {
    EXPECT_FLOAT_EQ(Fading::BeginFade(1, 0.5f, Color(0, 0, 1, 1)), 0.5f);
    // A tenth of a second past the fade's length, so it has surely ended when the checks run.
    StepSeconds(0.6f);
    EXPECT_GE(Fading::Instance()->Alpha(), 1);
    EXPECT_TRUE(Fading::Instance()->sceneObject->ActiveSelf()) << "it stays until stopped";
    Fading::BeginFade(-1, 0.5f, Color(0, 0, 0, 0));
    EXPECT_EQ(Fading::Instance()->FadeColor(), Color(0, 0, 1, 1)) << "a colour of zeros keeps the last one";
    StepSeconds(0.6f);
    EXPECT_FALSE(Fading::Instance()->sceneObject->ActiveSelf());
}

struct WideScreenTest : EngineTest {
    WideScreenTest() { RegisterTypes(); }
};

TEST_F(WideScreenTest, OnlyScreensWiderThanTwoPointOneMoveTheirPiecesAndOnlyNarrowerOnesLoseThem) {
    const struct {
        float aspect;
        bool moved, removed;
    } screens[] = {{2.2f, true, false}, {2.1f, false, false}, {16.f / 9, false, true}};
    for (const auto& screen : screens) {
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>()->SetAspect(screen.aspect);
        const Ref<SceneObject> piece = SceneObject::Create("Piece");
        piece->AddComponent<iPhoneXSetObjectPos>()->positionOnIphoneX = {40, 50, 0};
        const Ref<SceneObject> rect = SceneObject::Create("Rect");
        rect->AddComponent<RectTransform>();
        rect->AddComponent<iPhoneXSetObjectPos>()->positionOnIphoneX = {70, 80, 9};
        const Ref<SceneObject> extra = SceneObject::Create("Extra");
        extra->AddComponent<IphoneX_Deleter>();
        Step();
        EXPECT_EQ(piece->transform->LocalPosition() == Vector3(40, 50, 0), screen.moved) << screen.aspect;
        EXPECT_EQ(rect->GetComponent<RectTransform>()->AnchoredPosition() == Vector2(70, 80), screen.moved)
            << "a rectangle takes x and y as its anchored position";
        // Gives the removal a further frame; a reference to a destroyed object then tests as
        // false, which is what the next line reads.
        Step();
        EXPECT_EQ(!extra, screen.removed) << screen.aspect;
        // The camera goes before the next round makes its own, so that two objects tagged
        // MainCamera with different aspects do not stand side by side.
        Destroy(eye);
        Step();
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::DudovovADU::Kelvo
