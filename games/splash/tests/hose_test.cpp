/*
 * Checks the two curves drawn for the hose: the tail between its base and its end, and the water
 * jet between the nozzle and the finger. Both are Bezier curves with four control points, which
 * are sampled into point entities and copied into a line renderer. The tests place the scene
 * objects, run one feature by hand and compare control points, samples and line vertices with
 * worked numbers. The last test leaves the jet's feature alone and steps frames to watch the
 * behaviour that sets its width and flow.
 */
#include <gmock/gmock.h>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/render/line_renderer.h"
#include "engine/testing/engine_test.h"
#include "games/splash/behaviours/behaviours.h"
#include "games/splash/features/hose.h"
#include "games/splash/settings.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

// Compares each axis with a tolerance of 0.001, since curve samples carry rounding errors.
MATCHER_P3(IsAt, x, y, z, "") {
    return std::abs(arg.x - x) < 1e-3f && std::abs(arg.y - y) < 1e-3f && std::abs(arg.z - z) < 1e-3f;
}

/// The hose with its tail and jet, as the set-up leaves them, without the rest of the game.
class HoseTest : public EngineTest {
protected:
    HoseTest() { CreateSettingsEntity(game); }

    // Runs after the members of a derived fixture are gone, so a feature held there no longer
    // exists when the contexts are reset.
    ~HoseTest() override { Contexts::sharedInstance().Reset(); }

    static Ref<Transform> Placed(const std::string& name, Vector3 at) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform->SetPosition(at);
        return object->transform;
    }

    // Puts the same renderer on the scene object and on the entity, so a test can read through the
    // returned reference what a feature draws through the entity.
    Ref<LineRenderer> Line(SplashGameEntity* entity, const std::string& name) {
        const Ref<Transform> object = Placed(name, {});
        entity->AddTransform(object);
        entity->AddLineRenderer(object->sceneObject->AddComponent<LineRenderer>());
        return entity->lineRenderer().value;
    }

    // Reads control points 0 to 3 of the jet or of the tail; each curve has its own index, so the
    // ids don't clash. The points come from the feature, which has to be set up before this is
    // called.
    std::vector<Vector3> Controls(bool spray) {
        std::vector<Vector3> positions;
        for (int k = 0; k < 4; ++k) {
            SplashGameEntity* point =
                spray ? game.GetEntityWithBezierSprayPointId(k) : game.GetEntityWithBezierPointId(k);
            positions.push_back(point->position().value);
        }
        return positions;
    }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
};

TEST_F(HoseTest, TheTailBendsFromTheBaseAndEndsExactlyAtTheHoseEnd) {
    SplashGameEntity* base = game.CreateEntity();
    base->isHoseBase(true);
    base->AddTransform(Placed("HOSE_BASE", {0, 0, 0}));
    SplashGameEntity* end = game.CreateEntity();
    end->isHoseEnd(true);
    end->AddTransform(Placed("HOSE_END", {300, 100, 0}));
    SplashGameEntity* tail = game.CreateEntity();
    tail->isHoseTail(true);
    const Ref<LineRenderer> line = Line(tail, "TAIL");
    line->SetPositionCount(10);
    std::vector<SplashGameEntity*> points;
    // Ten points are sampled at steps of a tenth, so the last sample would lie at 0.9 and stop
    // short of the end. The line's last vertex is therefore set to the end itself.
    for (int k = 0; k < 10; ++k) {
        points.push_back(game.CreateEntity());
        points.back()->isHoseTailPoint(true);
        points.back()->AddHoseTailPointId(k);
    }
    SplashHoseTailFeature feature(game);
    feature.Initialize();
    feature.Execute();
    EXPECT_THAT(Controls(false),
                testing::ElementsAre(IsAt(0, 0, 0), IsAt(0, -150, 0), IsAt(300, 525, 0), IsAt(300, 100, 0)));
    EXPECT_THAT(points[0]->position().value, IsAt(0, 0, 0));
    // Halfway, the weights are 1, 3, 3 and 1 eighths: x is (3 * 300 + 300) / 8 = 150 and y is (-3
    // * 150 + 3 * 525 + 100) / 8 = 153.125.
    EXPECT_THAT(points[5]->position().value, IsAt(150, 153.125f, 0));
    EXPECT_THAT(line->GetPosition(9), IsAt(300, 100, 0)) << "the end, not the sample at 0.9";
    EXPECT_THAT(line->GetPosition(5), IsAt(150, 153.125f, 0));

    // The bend keeps the shape it got from the first position: the third control point stays at
    // (300, 525) although the end has moved.
    end->transform().value->SetPosition({200, 50, 0});
    feature.Execute();
    EXPECT_THAT(Controls(false),
                testing::ElementsAre(IsAt(0, 0, 0), IsAt(0, -150, 0), IsAt(300, 525, 0), IsAt(200, 50, 0)))
        << "only the moving point follows the end";
    EXPECT_THAT(line->GetPosition(9), IsAt(200, 50, 0));
}

// Adds a hose with its tip, an inactive jet object and 20 sample points. Initialize comes last,
// once all of these exist.
class JetTest : public HoseTest {
protected:
    JetTest() {
        SplashGameEntity* hose = game.CreateEntity();
        hose->isHose(true);
        const Ref<Transform> object = Placed("HOSE", {0, 0, -50});
        // The second argument keeps the world position, so the tip stays at (100, -400, -50) under
        // its new parent.
        Placed("HOSE_TIP", {100, -400, -50})->SetParent(object, true);
        hose->AddTransform(object);
        spray = game.CreateEntity();
        spray->isSpray(true);
        line = Line(spray, "SPRAY");
        spray->transform().value->sceneObject->SetActive(false);
        for (int k = 0; k < 20; ++k) {
            points.push_back(game.CreateEntity());
            points.back()->isSprayPoint(true);
            points.back()->AddSprayPointId(k);
        }
        feature.Initialize();
    }

    SplashGameEntity* Touch(Vector3 at) { return CreateTouch(game, at); }

    SplashGameEntity* spray;
    Ref<LineRenderer> line;
    std::vector<SplashGameEntity*> points;
    SplashSprayFeature feature{game};
};

// The jet starts (20, -45, 225) from the tip and ends 20 above the finger. Its last two control
// points coincide there.
TEST_F(JetTest, TheJetRunsFromTheNozzleToJustAboveTheFingerAndGrowsAVertexAFrame) {
    Touch({300, 0, 0});
    feature.Execute();
    EXPECT_THAT(Controls(true),
                testing::ElementsAre(IsAt(120, -445, 175), IsAt(120, -435, 0), IsAt(300, 20, 0), IsAt(300, 20, 0)));
    EXPECT_FALSE(spray->isSmallWaterSpray()) << "465 above the start";
    // Point 10 of 20 is the middle of the curve: y is (-445 - 3 * 435 + 3 * 20 + 20) / 8 =
    // -208.75.
    EXPECT_THAT(points[10]->position().value, IsAt(210, -208.75f, 21.875f));
    EXPECT_TRUE(spray->transform().value->sceneObject->ActiveSelf());
    EXPECT_EQ(line->PositionCount(), 6) << "the first frame of a touch";
    // The line has 6 vertices after the first frame, so 14 more frames reach 6 + 14 = 20. The
    // frame after that shows that it stops at the number of points.
    for (int frame = 0; frame < 14; ++frame) feature.Execute();
    EXPECT_EQ(line->PositionCount(), 20);
    feature.Execute();
    EXPECT_EQ(line->PositionCount(), 20);
    EXPECT_THAT(line->GetPosition(10), IsAt(210, -208.75f, 21.875f));
}

TEST_F(JetTest, TheJetIsSmallBelow425AboveItsStartAndOffWithoutAFinger) {
    struct Case {
        float fingerY;
        bool small;
    };
    // The jet starts at y -445 and ends 20 above the finger.
    for (const Case& each : {Case{-41, true}, Case{-40, false}, Case{-300, true}}) {
        SplashGameEntity* touch = Touch({300, each.fingerY, 0});
        feature.Execute();
        EXPECT_EQ(spray->isSmallWaterSpray(), each.small) << each.fingerY;
        EXPECT_EQ(spray->hasSprayHeightMoveDelay(), each.small) << each.fingerY;
        touch->Destroy();
        feature.Execute();
        EXPECT_FALSE(spray->transform().value->sceneObject->ActiveSelf()) << "off once the finger is gone";
        // The small flag and the delay are cleared by hand so that the next case can't pass on
        // leftovers. The delay needs a check first, because the middle case never adds one.
        spray->isSmallWaterSpray(false);
        if (spray->hasSprayHeightMoveDelay()) spray->RemoveSprayHeightMoveDelay();
    }
}

TEST_F(JetTest, ATouchPressedAndReleasedInOneFrameLeavesTheJetAlone) {
    // Built by hand instead of with CreateTouch, so it has no position and there is nothing to aim
    // the jet at. The control points keep their zeros, and the samples get no position at all.
    SplashGameEntity* touch = game.CreateEntity();
    touch->isMouseTouch(true);
    touch->AddTouch(0);
    SplashSprayEndFeature end(game);
    feature.Execute();
    end.Execute();
    EXPECT_THAT(Controls(true), testing::Each(IsAt(0, 0, 0)));
    for (SplashGameEntity* point : points) EXPECT_FALSE(point->hasPosition());
}

TEST_F(JetTest, TheJetWidensWhileALetterIsWashedAndFlowsFasterThen) {
    // The fixture left the object inactive and this test never runs the feature that would switch
    // it on.
    spray->transform().value->sceneObject->SetActive(true);
    spray->transform().value->sceneObject->AddComponent<SprayBehaviour>();
    // Set before the first frame, because the widths checked below count from this value.
    line->widthMultiplier = 120;
    Touch({300, 0, 0});
    SplashGameEntity* letter = game.CreateEntity();
    letter->isHoseOwner(true);
    Step();
    const float start = line->widthMultiplier;
    EXPECT_FLOAT_EQ(start, 122);
    // The width grows by 2 a frame: 122 after the first and 122 + 14 * 2 = 150 after fourteen
    // more, where it stops.
    Step(14);
    EXPECT_FLOAT_EQ(line->widthMultiplier, 150);
    Step();
    EXPECT_FLOAT_EQ(line->widthMultiplier, 150) << "no wider";
    const float flowing = line->OwnMaterial()->GetTextureOffset().x;
    Step();
    // While a letter is washed the texture moves by 6 a second, which is 0.1 in a frame of a
    // sixtieth.
    EXPECT_NEAR(line->OwnMaterial()->GetTextureOffset().x, flowing - 6.f / 60, 1e-5f);
    letter->isHoseOwner(false);
    // It shrinks at the same pace, so 15 frames bring it from 150 back to 120.
    Step(15);
    EXPECT_FLOAT_EQ(line->widthMultiplier, 120);
    spray->isNeedSprayWidthChange(true);
    Step();
    EXPECT_FLOAT_EQ(line->widthMultiplier, 112.5f) << "a small jet is narrower";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
