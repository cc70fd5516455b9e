/*
 * Walks a right-angled path of two legs, 200 units in all, and checks the point and rotation it
 * gives within its length and past either end.
 */
#include "engine/animation/bezier_path.h"

#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

using BezierPathTest = EngineTest;

TEST_F(BezierPathTest, GivesPointsAndRotationsByEachEndRule) {
    // 100 to the right, then 100 up, with the controls bunched at the anchors.
    const auto path = Spawn(R"({"position": [1000, 0], "components": [{"type": "BezierPath",
        "points": [[0, 0], [0, 0], [10, 0], [100, 0], [100, 0], [100, 100], [100, 100]]}]})")
                          ->GetComponent<BezierPath>();
    // A distance of 230 overshoots by 30: Loop wraps to 30 on the first leg, Reverse turns back to
    // 170, which is 70 up the second, and Stop stays at 200.
    const struct {
        float distance;
        EndOfPath end;
        Vector3 point;
        float angle;
    } cases[] = {{0, EndOfPath::Loop, {1000, 0}, 0},        {30, EndOfPath::Stop, {1030, 0}, 0},
                 {230, EndOfPath::Loop, {1030, 0}, 0},      {-30, EndOfPath::Loop, {1100, 70}, 90},
                 {230, EndOfPath::Reverse, {1100, 70}, 90}, {230, EndOfPath::Stop, {1100, 100}, 90}};
    for (const auto& [distance, end, point, angle] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", distance, EnumName(end)));
        EXPECT_LT(Vector3::Distance(path->PointAtDistance(distance, end), point), 0.1f);
        EXPECT_LT(Quaternion::Angle(path->RotationAtFraction(distance / 200, end), Quaternion::Euler(0, 0, angle)),
                  0.5f);
    }
    EXPECT_EQ(path->PointAtFraction(1), Vector3(1100, 100));
    // Seven points make two cubic pieces that share an anchor; two points make not even one.
    EXPECT_THROW(path->SetPoints({{0, 0}, {1, 1}}), ArgumentError);
}

}  // namespace
}  // namespace Engine
