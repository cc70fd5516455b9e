/*
 * Judges a finger against a straight stroke of 1000 units with a corridor of 125 to each side.
 * CountRange or SetProgress first places the stretch of the stroke that the finger covers;
 * position, falling back, swipes and the warning level are then read from that state. The tests
 * follow this order and use round numbers, so an expected value can be worked out by hand.
 */
#include "toolkit/visual/tracing/touch_counter.h"

#include <gtest/gtest.h>

#include "toolkit/visual/tracing/bezier_math.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

// Half the corridor's width: a finger up to this far from the stroke counts as on it.
constexpr float kHalf = 125;

Curve Line(Vector2 from, Vector2 to, CurveQuality quality = CurveQuality::Hard) {
    Curve curve(
        {CurvePart(from, Vector2::LerpUnclamped(from, to, 1.f / 3), Vector2::LerpUnclamped(from, to, 2.f / 3), to)});
    curve.CurveQuality = quality;
    return curve;
}

// The length and the length table must come from the same curve that is passed in, or progress and
// position would not match.
TouchCounter CounterOn(const Curve& curve) {
    return TouchCounter(kHalf, curve, curve.length(), LengthProgressCurveCounter::GetLengthToUnnormalizedCurve(curve));
}

TEST(TouchCounter, TheRangeCoversTheStretchUnderTheFinger) {
    const Curve line = Line({0, 0}, {1000, 0});
    TouchCounter counter = CounterOn(line);
    counter.CountRange({0, 0}, true);
    EXPECT_EQ(counter.MinAvailableRange(), 0);
    EXPECT_NEAR(counter.MaxAvailableRange(), 130, 0.01f) << "the first sample farther than 125";
    // The position is the middle of the range as a share of the length: (0 + 130) / 2 / 1000.
    EXPECT_NEAR(counter.PositionOnCurve(), 0.065f, 1e-4);
    counter.SetProgress(620, {620, 0});
    // Searching up from 620, the sample at 740 is 120 away and still inside; 750 is 130 away and
    // ends the range.
    EXPECT_NEAR(counter.MaxAvailableRange(), 750, 0.01f);
    counter.CountRange({500, 0}, false);  // the finger at rest at 500, with a max of 750 before
    EXPECT_NEAR(counter.MaxAvailableRange(), 630, 0.01f) << "620 is inside, so 620 + 10";
    EXPECT_NEAR(counter.MinAvailableRange(), 380, 0.01f) << "370 is outside, so 370 + 10";
    // (380 + 630) / 2 = 505, although the finger is at 500: the range is sampled every 10, so its
    // middle can be a little off.
    EXPECT_NEAR(counter.PositionOnCurve(), 0.505f, 1e-4);
}

TEST(TouchCounter, TheSearchesStayOnTheStroke) {
    const Curve line = Line({0, 0}, {1000, 0});
    const TouchCounter counter = CounterOn(line);
    EXPECT_EQ(counter.MaxProgressToUp(950, {1000, 0}), 1000);
    EXPECT_EQ(counter.MinProgressToDown(40, {0, 0}), 0);
    EXPECT_EQ(counter.FirstOkProgressToDown(500, {0, 900}), 0) << "nothing inside: the range collapses";
}

TEST(TouchCounter, AMoveIsGoodOnlyWhenItsWholePathStaysInTheCorridor) {
    const Curve line = Line({0, 0}, {1000, 0});
    TouchCounter counter = CounterOn(line);
    counter.CountRange({0, 0}, true);
    bool moved = false;
    EXPECT_TRUE(counter.CountIsSwipeGood({100, 20}, moved));
    EXPECT_TRUE(moved);
    // The counter remembers the last finger position, so the same point again is still good but no
    // longer a move.
    EXPECT_TRUE(counter.CountIsSwipeGood({100, 20}, moved));
    EXPECT_FALSE(moved) << "standing still";
    // Both ends lie inside, but the arc between them bulges out: tested every 5 units, the middle fails.
    TouchCounter bent = CounterOn(Line({0, 0}, {1000, 0}));
    bent.CountRange({0, 0}, true);
    EXPECT_TRUE(bent.CountIsSwipeGood({100, 0}, moved));
    EXPECT_FALSE(bent.CountIsSwipeGood({100, 140}, moved)) << "straight up out of the corridor";
    // The points are 200 / 41 = 4.88 apart. The 26th would lie at 126.8, outside the 125, so the
    // good share is 25 of 41.
    EXPECT_NEAR(bent.WhichPartOfSegmentIsOk(0, 1000, {100, 0}, {100, 200}, 5), 25.f / 41, 1e-4)
        << "41 points 4.9 apart; the 25th, at 122, is the last inside";
}

TEST(TouchCounter, FallingBackAndTheEndZone) {
    const Curve hard = Line({0, 0}, {1000, 0});
    TouchCounter counter = CounterOn(hard);
    counter.SetProgress(550, {550, 0});
    counter.CountRange({550, 0}, false);
    EXPECT_NEAR(counter.PositionOnCurve(), 0.55f, 0.01f);
    // 0.8 of 1000 is 800 and the finger is at 550, so it fell back 250, more than the 200 allowed.
    // From 0.7 it is only 150.
    EXPECT_TRUE(counter.DrawingBack(0.8f, 200)) << "250 behind the furthest point";
    EXPECT_FALSE(counter.DrawingBack(0.7f, 200));
    struct Case {
        CurveQuality quality;
        Vector2 finger;
        float progress;
        bool closes;
    };
    // With h = 125 a hard end reaches 150 and the point beyond lies at (1125, 0). A finger at
    // (1050, 100) is 112 from the end and 125 from that point, so it closes. One at (900, 0) is
    // 225 from the point beyond and does not. An easy end reaches 250, which takes in an offset of
    // 160.
    const Case cases[] = {
        {CurveQuality::Hard, {1000, 0}, 0.9f, true},
        {CurveQuality::Hard, {1050, 100}, 0.9f, true},  // within 1.2h of the end and of the point h beyond
        {CurveQuality::Hard, {1000, 160}, 0.9f, false},
        {CurveQuality::Easy, {1000, 160}, 0.9f, true},  // an easy end reaches 2h
        {CurveQuality::Easy, {1000, 0}, 0.6f, false},   // but 400 are still to trace
        {CurveQuality::Hard, {900, 0}, 0.9f, false},    // short of the end: too far from the point beyond
    };
    for (const Case& c : cases) {
        const TouchCounter judge = CounterOn(Line({0, 0}, {1000, 0}, c.quality));
        EXPECT_EQ(judge.CheckCloseDrawing(c.progress, c.finger), c.closes) << c.finger.x << " " << c.finger.y;
    }
}

TEST(TouchCounter, TheWarningRisesFromTheInnerCorridorToTheEdge) {
    const Curve line = Line({0, 0}, {1000, 0});
    TouchCounter counter = CounterOn(line);
    // The inner corridor is 200 wide, so 100 to each side. The level is (offset - 100) / (125 -
    // 100): 0 at its edge, 1 at the outer edge, and -2 at an offset of 50, as it is not cut off
    // below 0.
    for (const auto& [offset, level] : {std::pair{100.f, 0.f}, {125.f, 1.f}, {50.f, -2.f}}) {
        counter.CountRange({500, offset}, true);
        EXPECT_NEAR(counter.HowCloseToFail(200), level, 1e-3) << offset;
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
