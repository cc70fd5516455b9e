/*
 * Moves and turns one entity by adding components to it, then compares where its scene object is
 * shown after a set number of frames. The features run once a frame, so speeds and step counts fix
 * the expected numbers. Later parts of a test go on from the place and components that the earlier
 * parts left.
 */
#include "app/world/features/timeout_feature.h"
#include "app/world/tests/world_test.h"

namespace Zelk::Quorvane {
namespace {

struct TransformTest : WorldTest {
    TransformTest() {
        systems.Add<TransformFeature>(game);
        systems.Add<TimeoutFeature>(game);
    }

    void MoveTo(Vector3 target, float speed) {
        thing->AddMoveToPosition(target);
        thing->AddSpeed(speed);
    }
    Vector3 Shown() const { return ObjectOf(thing)->Position(); }

    GameEntity* thing = AddThing({0, 0, 7});
};

TEST_F(TransformTest, AStraightMoveKeepsItsDepthAndSnapsAtTheEnd) {
    thing->isTowardsMove(true);
    MoveTo({25, 0, -100}, 6);
    Step(2);
    EXPECT_THAT(Shown(), IsNear(Vector3(12, 0, 7)));
    // At 6 a step, 12 of the 25 units are done; this step covers the other 13 at once. The
    // target's depth of -100 is ignored.
    Step();
    EXPECT_EQ(Shown(), Vector3(25, 0, 7));
    EXPECT_FALSE(thing->hasMoveToPosition());

    thing->isPendulumMove(true);
    thing->AddMoveToPosition({30, 0, 0});
    // Only 5 units remain, yet a pendulum move keeps its target.
    Step(5);
    EXPECT_TRUE(thing->hasMoveToPosition());
}

TEST_F(TransformTest, AnEasedMoveCoversAShareOfWhatIsLeft) {
    thing->isLerpMove(true);
    MoveTo({100, 0, 7}, 300);
    Step(2);
    EXPECT_THAT(Shown(), IsNear(Vector3(75, 0, 7)));
    // Each step halves what is left, from 100 to 50 to 25. Seven halvings alone would leave about
    // 0.8, so only a snap gives exactly 100.
    Step(5);
    EXPECT_EQ(Shown(), Vector3(100, 0, 7));
    EXPECT_FALSE(thing->hasMoveToPosition());
}

TEST_F(TransformTest, ABezierMoveArchesPausesAndIsReadyForTheNext) {
    thing->isBezierMove(true);
    thing->AddBezierStartPosition({});
    thing->AddBezierMoveOffset({0, 400, 0});
    thing->AddBezierMovePassedDistance(0);
    MoveTo({800, 0, 0}, 100);
    Step(30);
    // At t = 0.5, two control points 400 up add 3/8 * 400 each, which makes 300.
    EXPECT_THAT(Shown(), IsNear(Vector3(400, 300, 0)));

    thing->AddTimeout(0.16f);
    Step(10);
    EXPECT_THAT(Shown(), IsNear(Vector3(400, 300, 0)));
    Step(30);
    EXPECT_THAT(Shown(), IsNear(Vector3(800, 0, 0)));
    EXPECT_FALSE(thing->hasMoveToPosition() || thing->hasBezierStartPosition());
    EXPECT_EQ(thing->bezierMovePassedDistance().value, 0);
}

TEST_F(TransformTest, OnlyTheSinusoidalDriftWakesCollectors) {
    const Collector<GameEntity> moved(game, GameMatcher::Position.Added());
    thing->isDirectionMove(true);
    thing->AddDirectionAxis({0, 2, 0});
    thing->AddSpeed(5);
    Step(3);
    EXPECT_THAT(Shown(), IsNear(Vector3(0, 30, 7)));
    // The object has moved by 2 * 5 a step without a Position event for the collector.
    EXPECT_EQ(moved.Count(), 0);

    thing->isDirectionMove(false);
    thing->AddSinusoidalMove(30 * Math::kPi);  // a quarter of a wave a frame
    thing->AddSinusoidalAxis({1, 0, 0});
    thing->AddAmplitude(8);
    thing->AddTime(0);
    Step(2);
    EXPECT_THAT(Shown(), IsNear(Vector3(8, 30, 7)));
    EXPECT_EQ(moved.Count(), 1);
}

TEST_F(TransformTest, SpinsAndSwingsAddUpButAnglesOverrideThem) {
    thing->AddRotate(Vector3::Forward(), 2);
    thing->AddSinusoidalRotate(20, 1);
    Step(15);
    EXPECT_NEAR(ObjectOf(thing)->EulerAngles().z, 30 + 20, 0.01f);

    thing->AddEulerAngles({0, 0, 350});
    thing->AddRotateToAngles({0, 0, 10});
    thing->AddRotationSpeed(170);
    // From 350 the turn goes down by 170 to 180, not up through 360, and the second step reaches
    // 10. The spin and the swing are still on the entity but no longer count.
    Step();
    EXPECT_NEAR(ObjectOf(thing)->EulerAngles().z, 180, 0.01f) << "a turn does not wrap at 360";
    Step();
    EXPECT_FALSE(thing->hasRotateToAngles());
}

}  // namespace
}  // namespace Zelk::Quorvane
