/*
 * Follows the finger along a stroke by sampling the curve at every Step of length and comparing
 * distances with the half width. CountRange with first set opens the available range at the start
 * of the stroke, and SetProgress opens it at a given place. CountIsSwipeGood then judges each move
 * against the range widened along that move, and narrows the range to the new position. All three
 * store the touch position, from which the next move is judged.
 */
#include "toolkit/visual/tracing/touch_counter.h"

#include <cmath>

#include "toolkit/visual/tracing/bezier_math.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kStill = 1e-10f;       // squared move below which the finger has not moved
constexpr float kWhole = 1e-6f;        // how near 1 a fully good move must come
constexpr float kMoveTestSpacing = 5;  // largest spacing of the tested points of a move
constexpr float kEndZoneTrace = 3;     // the traced length must come within this many h of the end

}  // namespace

TouchCounter::TouchCounter(float drawingZoneHalfWidth, Calligraphy::Curve curve, float curveLength,
                           KeyframeCurve lengthToProgress)
    : drawingZoneHalfWidth(drawingZoneHalfWidth),
      curve(std::move(curve)),
      curveLength(curveLength),
      lengthToProgress(std::move(lengthToProgress)) {}

Vector2 TouchCounter::Sample(float length) const {
    return BezierMath::CubicInterpolationUnnormilized(curve, lengthToProgress.Evaluate(length));
}

// Returns the first sample out of reach: from 0, with 10 and 20 within and 30 outside, the result
// is 30. The search stops there, so a later stretch that bends back to the finger is not taken in.
float TouchCounter::MaxProgressToUp(float startValue, Vector2 touchPos) const {
    for (float s = startValue + Step;; s += Step) {
        if (s >= curveLength) return curveLength;
        if (Range(Sample(s), touchPos) > drawingZoneHalfWidth) return s;
    }
}

float TouchCounter::MaxProgressToUp(float startValue, Vector2 pos1, Vector2 pos2) const {
    for (float s = startValue + Step;; s += Step) {
        if (s >= curveLength) return curveLength;
        if (BezierMath::DistancePointToSegment(Sample(s), pos1, pos2) > drawingZoneHalfWidth) return s;
    }
}

float TouchCounter::MinProgressToDown(float startValue, Vector2 touchPos) const {
    float s = startValue - Step;
    for (; s > 0; s -= Step) {
        // Goes back to the last sample within reach, while the overload for a move returns the one
        // outside: from 50, with 40 within and 30 outside, this gives 40 and the overload 30.
        if (Range(Sample(s), touchPos) > drawingZoneHalfWidth) return s + Step;
    }
    return std::max(s, 0.f);
}

float TouchCounter::MinProgressToDown(float startValue, Vector2 pos1, Vector2 pos2) const {
    float s = startValue - Step;
    for (; s > 0; s -= Step) {
        if (BezierMath::DistancePointToSegment(Sample(s), pos1, pos2) > drawingZoneHalfWidth) return s;
    }
    return std::max(s, 0.f);
}

float TouchCounter::FirstOkProgressToDown(float startValue, Vector2 touchPos) const {
    for (float s = startValue; s > 0; s -= Step) {
        // One step above the sample found, so that MinProgressToDown, which begins a step below
        // its start, tests this very sample first.
        if (Range(Sample(s), touchPos) < drawingZoneHalfWidth) return s + Step;
    }
    return 0;
}

void TouchCounter::CalculateAllEnableRange(float startMin, float startMax, Vector2 pos1, Vector2 pos2, float& min,
                                           float& max) const {
    min = MinProgressToDown(startMin, pos1, pos2);
    max = MaxProgressToUp(startMax, pos1, pos2);
}

bool TouchCounter::PointIsOk(float min, float max, Vector2 point) const {
    for (float s = min; s < max; s += Step) {
        if (Range(Sample(s), point) < drawingZoneHalfWidth) return true;
    }
    return Range(Sample(max), point) < drawingZoneHalfWidth;
}

float TouchCounter::WhichPartOfSegmentIsOk(float min, float max, Vector2 pos1, Vector2 pos2, float maxStep) const {
    // No piece is longer than maxStep: a move of 12 with maxStep 5 is cut into 3 pieces of 4, and
    // the result is 1/3 if the second point fails. A move of no length still tests its end.
    const int count = static_cast<int>(std::floor(Range(pos1, pos2) / maxStep)) + 1;
    for (int i = 1; i <= count; ++i) {
        const Vector2 point = pos1 + (pos2 - pos1) * (static_cast<float>(i) / static_cast<float>(count));
        if (!PointIsOk(min, max, point)) return static_cast<float>(i - 1) / static_cast<float>(count);
    }
    return 1;
}

void TouchCounter::CountRange(Vector2 touchPosition, bool first) {
    if (first) {
        minAvailableRange = 0;
        maxAvailableRange = MaxProgressToUp(0, touchPosition);
    } else {
        // The upper end comes first because the lower one is searched from it. If no sample on the
        // way down is within reach, both become 0.
        maxAvailableRange = FirstOkProgressToDown(maxAvailableRange, touchPosition);
        minAvailableRange = MinProgressToDown(maxAvailableRange, touchPosition);
    }
    previousTouchPosition = touchPosition;
}

bool TouchCounter::CountIsSwipeGood(Vector2 touchPosition, bool& moved) {
    const Vector2 previous = previousTouchPosition;
    float a = 0, b = 0;
    CalculateAllEnableRange(minAvailableRange, maxAvailableRange, previous, touchPosition, a, b);
    const bool good = std::abs(WhichPartOfSegmentIsOk(a, b, previous, touchPosition, kMoveTestSpacing) - 1) <= kWhole;
    // After a bad move the widened range is dropped, and CountRange searches from the old upper
    // end.
    if (good) {
        minAvailableRange = a;
        maxAvailableRange = b;
    }
    moved = (touchPosition - previous).SqrMagnitude() >= kStill;
    CountRange(touchPosition, false);
    return good;
}

// positionOnCurve is a length along the stroke here, unlike the normalized result of
// PositionOnCurve.
void TouchCounter::SetProgress(float positionOnCurve, Vector2 spawnPoint) {
    maxAvailableRange = MaxProgressToUp(positionOnCurve, spawnPoint);
    minAvailableRange = MinProgressToDown(positionOnCurve, spawnPoint);
    previousTouchPosition = spawnPoint;
}

// progressLength is a normalized share: 0.5 against a position of 0.3 on a stroke of 400 is 80
// units back.
bool TouchCounter::DrawingBack(float progressLength, float drawingBackDistance) const {
    return (progressLength - PositionOnCurve()) * curveLength > drawingBackDistance;
}

bool TouchCounter::CheckCloseDrawing(float progress, Vector2 touchPosition) const {
    // With a half width of 20, the touch must be nearer than 40 to both end points for Easy and 24
    // otherwise, with less than 60 of the length left to trace.
    const float q = drawingZoneHalfWidth * (curve.CurveQuality == CurveQuality::Easy ? EasyDistance : HardDistance);
    return Range(touchPosition, curve.endPoint()) < 2 * q &&
           Range(touchPosition, BezierMath::GetEndCurvePoint(curve, drawingZoneHalfWidth)) < 2 * q &&
           std::abs((1 - progress) * curveLength) < kEndZoneTrace * drawingZoneHalfWidth;
}

// Measures from the last stored touch position. With a half width of 30 and a zoneWidth of 20, a
// distance of 20 gives 0.5, and one below 10 gives a negative result.
float TouchCounter::HowCloseToFail(float zoneWidth) const {
    const float distance = BezierMath::GetRangeFromPointToCurve(curve, previousTouchPosition);
    const float inner = zoneWidth / 2;
    return (distance - inner) / (drawingZoneHalfWidth - inner);
}

float TouchCounter::Range(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

}  // namespace Zelk::ToolKit::Calligraphy
