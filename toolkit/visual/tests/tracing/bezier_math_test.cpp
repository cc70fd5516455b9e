/*
 * Checks the geometry that tracing rests on: evaluating cubic parts and strokes, sampling them,
 * finding the nearest point, and converting between length and parameter. A place on a stroke is
 * given in three ways: by the unnormalised parameter u, whose whole numbers are the joints; by
 * progress from 0 to 1, which follows length; and by length itself. The tests use straight parts,
 * on which the right answers can be worked out by hand. They need no scene or fixture.
 */
#include "toolkit/visual/tracing/bezier_math.h"

#include <gtest/gtest.h>

namespace Zelk::ToolKit::Calligraphy {
namespace {

using namespace BezierMath;

/// A straight part whose control points lie at thirds, so that t is proportional to length.
CurvePart Straight(Vector2 from, Vector2 to) {
    // With the control points at 1/3 and 2/3 the cubic terms add up to from + t * (to - from), so
    // t = 0.25 on a part 100 long is the point 25 along.
    return CurvePart(from, Vector2::LerpUnclamped(from, to, 1.f / 3), Vector2::LerpUnclamped(from, to, 2.f / 3), to);
}

TEST(BezierMath, EvaluatesPartsAndStrokesByEachParameter) {
    EXPECT_EQ(CubicInterpolation(CurvePart(), 0.5f), Vector2(0.5f, 0.75f));
    // The parts are 100 and 300 long, so parameter and length disagree: u = 1 is half of the
    // parameter range but a quarter of the length. A mix-up of the two would show in the results
    // below.
    const Curve two({Straight({0, 0}, {100, 0}), Straight({100, 0}, {100, 300})});
    EXPECT_EQ(CubicInterpolationUnnormilized(two, 2), Vector2(100, 300)) << "u = n is the end of the last part";
    EXPECT_EQ(CubicInterpolationUnnormilized(two, 1), Vector2(100, 0)) << "the start of the second part";
    EXPECT_NEAR(two.length(), 400, 1e-3);
    // Half of 400 is 200, which is 100 into the second part.
    EXPECT_NEAR(CubicInterpolation(two, 0.5f).y, 100, 1e-2) << "progress follows length across parts";
    EXPECT_NEAR(CubicInterpolationCurveByLength(two, 250).y, 150, 1e-2);
    EXPECT_EQ(CubicInterpolationCurveByLength(two, 1000), Vector2(100, 300));
    // u = 1.5 is the whole first part and half of the second: 100 + 150 = 250.
    EXPECT_NEAR(two.LengthProgress(1.5f), 250, 1e-2);
    EXPECT_NEAR(two.LengthProgress(2), 400, 1e-2);
    // u = 0.5 lies 50 along, and 50 / 400 = 0.125.
    EXPECT_NEAR(two.RecalculatedArg(0.5f), 0.125f, 1e-5);
    EXPECT_NEAR(GetCurveLengthByUnNormilizedProgress(two, 1.5f), 250, 1e-2);
    // A parameter past the last part is held at the end, so 7 gives the full length, as 2 does.
    EXPECT_NEAR(GetCurveLengthByUnNormilizedProgress(two, 7), 400, 1e-2);
}

TEST(BezierMath, SamplesPartsByStepAndListsEachJointOnce) {
    const CurvePart shortPart = Straight({0, 0}, {5, 0});
    // A part shorter than the step still yields both of its ends.
    EXPECT_EQ(GetPathByStep(shortPart, 10), (std::vector<Vector2>{{0, 0}, {5, 0}}));
    EXPECT_EQ(GetStepsCount(Straight({0, 0}, {40, 0}), 15), 4);
    const Curve three({shortPart, Straight({5, 0}, {10, 0}), Straight({10, 0}, {15, 0})});
    // Three parts of two points each would give six; the two shared joints are listed once, which
    // leaves four.
    EXPECT_EQ(GetPathByStep(three, 10).size(), 4u);
    EXPECT_EQ(CountStepLengths({{0, 0}}), std::vector<float>{0});
    // The lengths are running totals: 5 for the 3-4-5 step, then 4 more. The first entry is 0, so
    // the list is as long as the list of points.
    EXPECT_EQ(CountStepLengths({{0, 0}, {3, 4}, {3, 8}}), (std::vector<float>{0, 5, 9}));
}

TEST(BezierMath, FindsTheNearestSampleAndKeepsTheEarlierOfEqualOnes) {
    const CurvePart part = Straight({0, 0}, {100, 0});
    EXPECT_EQ(FindClosestPositionInRange(part, {-50, 0}, 50, 0, 1), 0);
    EXPECT_NEAR(FindClosestPositionInRange(part, {51, 0}, 50, 0, 1), 0.5f, 1e-5) << "0.5 and 0.52 are equally near";
    EXPECT_EQ(FindClosestPositionInRange(part, {50, 0}, 50, 0.7f, 0.3f), 0) << "an empty range";
    // The distance hardly depends on hitting x = 30.3 exactly: a sample 1 to the side would
    // measure about 40.01, within the tolerance.
    EXPECT_NEAR(GetRangeFromPointToCurvePart(part, {30.3f, 40}), 40, 0.05f);
    const auto& coef = BezierMathCoef::instance();
    EXPECT_EQ(coef.c1.size(), 51u);
    // The tables hold 51 entries, but the last is not searched, so a point beyond the end is
    // answered with 49 / 50 = 0.98 rather than 1.
    EXPECT_NEAR(FindClosestPositionByCountedCoef(part, {200, 0}, 50, coef.c1, coef.c2, coef.c3, coef.c4), 0.98f, 1e-6)
        << "samples 0 to 49 only";
}

TEST(BezierMath, ARangeOfOnePointGivesThatPoint) {
    // With from equal to to the step is zero; the search must answer rather than spin.
    EXPECT_EQ(FindClosestPositionInRange(Straight({0, 0}, {100, 0}), {80, 0}, 50, 0.25f, 0.25f), 0.25f);
    EXPECT_EQ(FindClosestPositionInRange(Straight({0, 0}, {100, 0}), {80, 0}, 50, 1, 1), 1);
}

TEST(BezierMath, MeasuresDistancesToStrokesAndSegments) {
    const Curve two({Straight({0, 0}, {100, 0}), Straight({100, 0}, {100, 300})});
    // The value -1 lies outside the parameter range, so the check on arg fails if the call does
    // not write it.
    float arg = -1;
    EXPECT_NEAR(GetRangeFromPointToCurve(two, {150, 150}, arg), 50, 0.5f);
    EXPECT_NEAR(arg, 1.5f, 0.021f);
    // The nearest point is (100, 150), u = 1.5. The overload that takes a range is held to a
    // tighter tolerance than the one that searches the whole stroke.
    EXPECT_NEAR(GetRangeFromPointToCurve(two, {150, 150}, 0, 2, arg), 50, 0.1f);
    EXPECT_NEAR(arg, 1.5f, 0.001f);
    EXPECT_NEAR(GetRangeFromPointToCurve(two, {50, -20}), 20, 0.1f);
    // Beyond either end the distance is taken to the end point, so 3 past it and 4 aside gives 5.
    EXPECT_EQ(DistancePointToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
    EXPECT_EQ(DistancePointToSegment({13, 4}, {0, 0}, {10, 0}), 5);
    EXPECT_EQ(DistancePointToSegment({5, 4}, {0, 0}, {10, 0}), 4);
}

TEST(BezierMath, FindsPartsAndStrokesByIdentityAndPointsBeyondTheEnds) {
    Character letter({Curve({Straight({0, 0}, {0, 100})})}, 100);
    // A copy with equal points is not found, because strokes and parts are matched by identity.
    // Callers must pass a reference to the letter's own stroke, not a copy of it.
    const Curve stranger = letter.curves[0];
    EXPECT_EQ(GetCurveIndex(letter, letter.curves[0]), 0);
    EXPECT_EQ(GetCurveIndex(letter, stranger), -1);
    EXPECT_EQ(GetPartIndex(letter.curves[0], letter.curves[0].parts[0]), 0);
    EXPECT_EQ(GetPartIndex(letter.curves[0], stranger.parts[0]), -1);
    EXPECT_TRUE(Vector2::Approximately(GetEndCurvePoint(letter.curves[0], 10), {0, 110}, 1e-3f));
    EXPECT_TRUE(Vector2::Approximately(GetSecondStartCurvePoint(letter.curves[0], 10), {0, 10}, 1e-3f));
}

TEST(BezierMath, LengthTablesMapLengthAndParameterBothWays) {
    const Curve line({Straight({0, 0}, {100, 0})});
    const KeyframeCurve toParameter = LengthProgressCurveCounter::GetLengthToUnnormalizedCurve(line);
    EXPECT_EQ(toParameter.Length(), 51);
    EXPECT_NEAR(toParameter.Evaluate(50), 0.5f, 1e-4);
    EXPECT_EQ(toParameter.Evaluate(500), 1) << "the end value holds beyond the last key";
    const KeyframeCurve toLength = LengthProgressCurveCounter::GetUnnormalizedToLengthCurve(line);
    EXPECT_NEAR(toLength.Evaluate(0.25f), 25, 1e-2);
    float last = -1;
    // No whole step of 10 fits between 40 and 45, so last stays at 40 and the next call starts
    // from there. The unused 5 is thus not lost.
    EXPECT_TRUE(CountsPerfectPointsForSpawn(line, toParameter, 40, 45, 10, last).empty());
    EXPECT_EQ(last, 40);
    // From 40 to 65 the points fall at 50 and 60. last becomes 60, the place of the last point,
    // and not the 65 that was asked for.
    const auto points = CountsPerfectPointsForSpawn(line, toParameter, 40, 65, 10, last);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[1].x, 60, 1e-2);
    EXPECT_EQ(last, 60);
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
