/*
 * Pins down the curve geometry that tentacle and letter paths rely on: the side to which a stretch
 * bulges, the order of its points and the length of a whole path.
 */
#include <gmock/gmock.h>

#include "games/bathyscaphe/bezier.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

// Allows a small distance, since the expected values are rounded to three decimals.
MATCHER_P(Near, expected, "") { return Vector3::Distance(arg, expected) < 0.01f; }

TEST(BeziePathsTest, EachStretchBulgesToTheSideOfItsDirection) {
    const BeziePaths paths;
    const Vector3 start{0, 0, 0};
    const Vector3 end{100, 0, 0};
    // The end comes first, then the two controls. Each control lies halfway between an end of the
    // stretch and the point (50, 70.711) checked below.
    EXPECT_THAT(paths.PointAndArm(start, end, 1),
                testing::ElementsAre(Near(end), Near(Vector3{25, 35.355f, 0}), Near(Vector3{75, 35.355f, 0})));
    EXPECT_THAT(paths.PointAndArm(start, end, -1),
                testing::ElementsAre(Near(end), Near(Vector3{25, -35.355f, 0}), Near(Vector3{75, -35.355f, 0})));
    // Straight, with the controls at a quarter and three quarters.
    EXPECT_THAT(paths.PointAndArm(start, end, 0),
                testing::ElementsAre(Near(end), Near(Vector3{25, 0, 0}), Near(Vector3{75, 0, 0})));
    // Only the sign counts.
    EXPECT_EQ(paths.PointAndArm(start, end, 3), paths.PointAndArm(start, end, 1));
    EXPECT_THAT(BeziePaths::CalculationNormal(start, end, 1), Near(Vector3{50, 70.711f, 0}));
}

TEST(BeziePathsTest, APathHasThreePointsAStretchAndLeavesItsStartOut) {
    const BeziePaths paths;
    EXPECT_TRUE(paths.StartCalculationFunction({{5, 5, 0}}, {}).empty());
    // Two stretches of three points make six, so the ends stand at indices 0 and 3.
    std::vector<Vector3> path = paths.StartCalculationFunction({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, {1, -1});
    ASSERT_EQ(path.size(), 6u);
    EXPECT_THAT(path[0], Near(Vector3{100, 0, 0}));
    EXPECT_THAT(path[3], Near(Vector3{100, 100, 0}));
    // The second stretch goes up and bulges to its right, towards +x.
    EXPECT_GT(path[4].x, 100);
    BeziePaths::SetZ(path, -7);
    for (const Vector3 point : path) EXPECT_EQ(point.z, -7);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bathyscaphe
