/*
 * Checks rotations, matrices, vectors, curves, colors and random numbers against results worked
 * out by hand. Vectors that pass through trigonometry are compared with Near, whose tolerance a
 * call may change; other results use the type's own equality or a gtest float comparison. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/error.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/geometry.h"
#include "engine/base/math/random.h"

namespace Engine {
namespace {

testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    if (Vector3::Approximately(actual, expected, tolerance)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << ToString(actual, 5) << " is not " << ToString(expected, 5);
}

TEST(RotationTest, EulerAnglesApplyInZXYOrderAndReadBackWithinOneTurn) {
    // Z turns right to up, X turns up to forward, and Y turns forward back to right. The next line
    // leaves Y out and so stops at forward.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 90) * Vector3::Right(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward()));
    EXPECT_TRUE(Near(Quaternion::Euler(-20, 400, -100).EulerAngles(), {340, 40, 260}));
    // At a pitch of 90, yaw and roll turn about one axis, so many angle triples fit. The rotations
    // are compared, not the angles.
    const Quaternion atThePole = Quaternion::Euler(90, 30, 10);
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Euler(atThePole.EulerAngles()), atThePole));

    for (float z = -720; z <= 720; z += 7.5f) {
        // The two factors leave a turn of z plus rounding, which near a whole turn could otherwise
        // read back as -0.00001 or 360.
        const Vector3 angles = (Quaternion::Euler(0, 0, z + 33) * Quaternion::Euler(0, 0, -33)).EulerAngles();
        EXPECT_EQ(angles.XY(), Vector2()) << z;
        EXPECT_TRUE(angles.z >= 0 && angles.z < 360) << z;
        // DeltaAngle compares across the wrap, so 359.9999 counts as close to 0.
        EXPECT_NEAR(Math::DeltaAngle(angles.z, z), 0, 1e-3f);
    }
}

TEST(RotationTest, TurnsGoTheShortWayAndLandExactly) {
    const Quaternion from = Quaternion::Euler(0, 0, 350), to = Quaternion::Euler(0, 0, 30);
    // From 350 to 30 is 40 degrees through 0: half way is 10, a step of 15 gives 5, and 41
    // overshoots, so the target itself is returned.
    EXPECT_TRUE(Near(Quaternion::Slerp(from, to, 0.5f).EulerAngles(), {0, 0, 10}));
    EXPECT_TRUE(Near(Quaternion::RotateTowards(from, to, 15).EulerAngles(), {0, 0, 5}));
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 41), to);
    // Opposite vectors fit many axes; this pins the turn to the z axis.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()).EulerAngles(), {0, 0, 180}));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward(), {-1, 1, 0}).EulerAngles(), {0, 0, 45}));
    EXPECT_TRUE(Near(Vector3::RotateTowards({2, 0, 0}, {-2, 0, 0}, Math::kPi / 2, 0), {0, 2, 0}));
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90, 1e-3f);
}

TEST(MatrixTest, APoseIsRecoveredAndUndoneEvenWhenMirroredOrFlat) {
    const Quaternion rotation = Quaternion::Euler(10, 20, 30);
    // A mirrored matrix does not tell which axis was flipped, so the sign is expected back on x.
    const Matrix4x4 mirrored = Matrix4x4::TRS({1, 2, 3}, rotation, {-2, 3, 4});
    EXPECT_TRUE(Near(mirrored.LossyScale(), {-2, 3, 4}));
    EXPECT_TRUE(Quaternion::Approximately(mirrored.Rotation(), rotation));

    const Vector3 point(5, 6, 7);
    // An axis scaled to zero loses its coordinate, which comes back as 0, while the others are
    // still undone: scale {2, 3, 0} turns 7 into 0.
    const std::pair<Vector3, Vector3> cases[] = {
        {{-2, 3, 4}, point}, {{2, 3, 0}, {5, 6, 0}}, {{0, 3, 0}, {0, 6, 0}}, {{}, {}}};
    for (const auto& [scale, undone] : cases) {
        const Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, rotation, scale);
        EXPECT_TRUE(Near(matrix.Inverse().MultiplyPoint(matrix.MultiplyPoint(point)), undone));
    }
}

TEST(VectorTest, SmoothDampKeepsItsTopSpeedAndNeverPassesTheTarget) {
    constexpr float kStep = 1.f / 60;
    Vector3 position, velocity;
    for (int frame = 0; frame < 300; ++frame) {
        // The velocity is carried from frame to frame. A frame may cover 50 / 60, about 0.83, plus
        // one percent for rounding.
        const Vector3 next = Vector3::SmoothDamp(position, {100, 0, 0}, velocity, 0.2f, 50, kStep);
        ASSERT_LE(next.x - position.x, 50 * kStep * 1.01f);
        ASSERT_LE(next.x, 100);
        position = next;
    }
    EXPECT_TRUE(Near(position, {100, 0, 0}, 0.01f));
    EXPECT_EQ(Vector3::MoveTowards({0.1f, 0.2f, 0}, {0.3f, 0.7f, 0}, 1), Vector3(0.3f, 0.7f, 0));
}

TEST(CurveTest, TangentsAreFlatUntilSmoothedAndEndsWrap) {
    Curve curve{{2, 20}, {0, 0}, {1, 10}};
    // Flat tangents give 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625; smoothed ones follow the
    // straight line to 2.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 1.5625f);
    // A key at a taken time is refused and the old value 10 stays.
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    for (int index = 0; index < curve.Length(); ++index) curve.SmoothTangents(index);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 2.5f);
    EXPECT_EQ(curve.Evaluate(2.5f), 20);
    curve.postWrap = CurveWrap::PingPong;
    // Time 2.5 is reflected at the end, 2, to 1.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 15);
    EXPECT_THROW(curve.RemoveKey(3), RangeError);

    // Two keys at one time make a step: the earlier is approached from the left, the later holds
    // from that time on.
    const Curve jump{{0, 0}, {1, 1}, {1, 5}, {2, 5}};
    EXPECT_NEAR(jump.Evaluate(0.999f), 1, 1e-3f);
    EXPECT_EQ(jump.Evaluate(1), 5);
}

TEST(ColorTest, TextHsvAndGradients) {
    EXPECT_EQ(Color::Parse("#f80")->ToHexRgba(), "FF8800FF");
    EXPECT_EQ(Color::Parse("Navy")->ToHexRgb(), "000080");
    EXPECT_FALSE(Color::Parse("#12345"));
    EXPECT_FALSE(Color::Parse("#12345g"));
    // Channels are clamped for the text, and NaN becomes 00.
    EXPECT_EQ(Color(2, -1, Math::kNaN).ToHexRgb(), "FF0000");
    for (float hue : {0.1f, 0.4f, 0.7f, 0.95f})
        EXPECT_TRUE(Near(Color::FromHsv(hue, 0.5f, 0.8f).ToHsv(), {hue, 0.5f, 0.8f}));
    EXPECT_EQ(Gradient::Between(Color::Clear(), Color::Red()).Evaluate(0.25f), Color(0.25f, 0, 0, 0.25f));
}

TEST(RandomTest, IntegerRangesExcludeTheSecondBoundAndASeedReplays) {
    RandomGenerator random(5);
    const auto drawn = [&](int from, int to) {
        std::set<int> values;
        for (int i = 0; i < 200; ++i) values.insert(random.Range(from, to));
        return values;
    };
    EXPECT_EQ(drawn(-1, 2), (std::set{-1, 0, 1}));
    // The bound left out is the second one given, even when it is the lower; equal bounds return
    // that number.
    EXPECT_EQ(drawn(2, -1), (std::set{0, 1, 2}));
    EXPECT_EQ(drawn(4, 4), (std::set{4}));
    // The published first output of SplitMix64 for the seed 0 is e220a8397b1dcdaf.
    EXPECT_EQ(RandomGenerator(0).NextBits(), 0xe220a839u);
}

}  // namespace
}  // namespace Engine
