/*
 * Evaluates strokes built of cubic Bézier parts, measures them as chains of short chords and finds
 * nearest points by sampling. Part-level functions do the sampling, and the stroke-level ones walk
 * the parts in order, adding up lengths or adding a part's index to its own parameter. The length
 * tables at the end sample each part at the same 50 steps as the length measurement, so looking up
 * a length agrees with the lengths measured here.
 */
#include "toolkit/visual/tracing/bezier_math.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/base/math/scalar.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr int kLengthSamples = 50;          // chords of a part's measured length
constexpr int kNearestSteps = 50;           // samples of a nearest-point pass
// Equals one coarse step, 1 / kNearestSteps, so the fine pass reaches both neighbours of the best
// coarse sample; change the two together.
constexpr float kNearestRefine = 0.02f;     // half width of the fine pass, in part or stroke parameter
constexpr float kFineStep = 0.0004f;        // step of the fine pass over a stroke
constexpr float kEndDirectionStep = 0.02f;  // stroke parameter over which the end directions are taken

std::unique_ptr<BezierMathCoef>& SharedCoef() {
    static std::unique_ptr<BezierMathCoef> shared;
    return shared;
}

int PartCount(const Curve& curve) { return static_cast<int>(curve.parts.size()); }

}  // namespace

const BezierMathCoef& BezierMathCoef::instance() {
    if (!SharedCoef()) InitNew(kNearestSteps);
    return *SharedCoef();
}

// The old table is destroyed when the new one takes its place, so references from earlier calls
// must not be used afterwards. The count must be above zero, as it divides the index.
const BezierMathCoef& BezierMathCoef::InitNew(int count) {
    auto coef = std::make_unique<BezierMathCoef>();
    for (int i = 0; i <= count; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(count);
        const float b = 1 - a;
        coef->c1.push_back(b * b * b);
        coef->c2.push_back(3 * a * b * b);
        coef->c3.push_back(3 * a * a * b);
        coef->c4.push_back(a * a * a);
    }
    SharedCoef() = std::move(coef);
    return *SharedCoef();
}

namespace BezierMath {

Vector2 CubicInterpolation(const CurvePart& part, float t) {
    const float b = 1 - t;
    return part.startPoint * (b * b * b) + part.startTangent * (3 * b * b * t) + part.endTangent * (3 * b * t * t) +
           part.endPoint * (t * t * t);
}

Vector2 CubicInterpolationByCountedCoef(const CurvePart& part, float c1, float c2, float c3, float c4) {
    return part.startPoint * c1 + part.startTangent * c2 + part.endTangent * c3 + part.endPoint * c4;
}

Vector2 CubicInterpolationUnnormilized(const Curve& curve, float u) {
    int index = static_cast<int>(std::floor(u));
    // At u = n the floor names a part past the last; stepping back makes t = 1 there, the end of
    // the last part.
    if (index == PartCount(curve)) --index;
    return CubicInterpolation(curve.parts.at(index), u - static_cast<float>(index));
}

// Each part takes a share of [0, 1] equal to its share of the length, and t runs evenly within it.
// With lengths 1 and 3, p = 0.5 lies in the share from 0.25 to 1 and gives t = 0.25 / 0.75, about
// 0.33.
Vector2 CubicInterpolation(const Curve& curve, float p) {
    std::vector<float> lengths;
    float total = 0;
    for (const CurvePart& part : curve.parts) total += lengths.emplace_back(CurvePartLength(part));
    float before = 0;
    float cumulative = 0;
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        cumulative += lengths[k];
        const float fraction = cumulative / total;
        if (p <= fraction) return CubicInterpolation(curve.parts[k], Math::Clamp01((p - before) / (fraction - before)));
        before = fraction;
    }
    return curve.parts.back().endPoint;
}

Vector2 CubicInterpolationCurveByLength(const Curve& curve, float length) {
    float sum = 0;
    for (const CurvePart& part : curve.parts) {
        const float partLength = CurvePartLength(part);
        if (length <= sum + partLength) return CubicInterpolation(part, (length - sum) / partLength);
        sum += partLength;
    }
    return curve.endPoint();
}

// Chords cut the bends, so a curved part comes out slightly short. Every call samples the part
// anew; nothing is cached.
float CurvePartLength(const CurvePart& part) {
    float length = 0;
    Vector2 previous = CubicInterpolation(part, 0);
    for (int i = 1; i <= kLengthSamples; ++i) {
        const Vector2 next = CubicInterpolation(part, static_cast<float>(i) / kLengthSamples);
        length += Range(previous, next);
        previous = next;
    }
    return length;
}

float CurveLength(const Curve& curve) {
    float length = 0;
    for (const CurvePart& part : curve.parts) length += CurvePartLength(part);
    return length;
}

float GetCurvePartLengthByProgress(const CurvePart& part, float t) { return CurvePartLength(part) * t; }

// Full parts count whole and the last one by its parameter: with lengths 1 and 3, u = 1.5 gives 1
// + 0.5 * 3 = 2.5. A u past the end gives the whole length.
float GetCurveLengthByUnNormilizedProgress(const Curve& curve, float u) {
    float before = 0;
    for (int k = 0; k < PartCount(curve); ++k) {
        const float partLength = CurvePartLength(curve.parts[k]);
        if (u <= static_cast<float>(k + 1)) return before + (u - static_cast<float>(k)) * partLength;
        before += partLength;
    }
    return before;
}

float GetValueFromCurve(const KeyframeCurve& curve, float key) { return curve.Evaluate(key); }

// Length 1 with step 0.3 gives 3 + 2 = 5 points, both ends included. The count is at least 2 for a
// positive step, so the count - 1 in GetPathByStep is never zero.
int GetStepsCount(const CurvePart& part, float step) {
    return static_cast<int>(std::floor(CurvePartLength(part) / step)) + 2;
}

std::vector<Vector2> GetPathByStep(const CurvePart& part, float step) {
    const int count = GetStepsCount(part, step);
    std::vector<Vector2> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        points.push_back(CubicInterpolation(part, static_cast<float>(i) / static_cast<float>(count - 1)));
    }
    return points;
}

std::vector<Vector2> GetPathByStepArray(const CurvePart& part, float step) { return GetPathByStep(part, step); }

std::vector<Vector2> GetPathByStep(const Curve& curve, float step) {
    std::vector<Vector2> points;
    for (const CurvePart& part : curve.parts) {
        // The next part's first sample is this joint again, so the earlier copy goes.
        if (!points.empty()) points.pop_back();
        const std::vector<Vector2> own = GetPathByStep(part, step);
        points.insert(points.end(), own.begin(), own.end());
    }
    return points;
}

std::vector<float> CountStepLengths(const std::vector<Vector2>& points) {
    std::vector<float> lengths(points.size(), 0.f);
    for (std::size_t i = 1; i < points.size(); ++i) lengths[i] = lengths[i - 1] + Range(points[i - 1], points[i]);
    return lengths;
}

// Both prevLength and currProgress are lengths here. The point at prevLength is left out: from 1
// to 1.35 with step 0.1 the points lie at 1.1, 1.2 and 1.3, and lastProgress becomes 1.3. When no
// full step fits, the list is empty and lastProgress equals prevLength.
std::vector<Vector2> CountsPerfectPointsForSpawn(const Curve& curve, const KeyframeCurve& lengthToProgress,
                                                 float prevLength, float currProgress, float step,
                                                 float& lastProgress) {
    const int count = static_cast<int>(std::floor((currProgress - prevLength) / step));
    std::vector<Vector2> points;
    for (int i = 1; i <= count; ++i) {
        const float length = prevLength + static_cast<float>(i) * step;
        points.push_back(CubicInterpolationUnnormilized(curve, lengthToProgress.Evaluate(length)));
    }
    lastProgress = prevLength + static_cast<float>(count > 0 ? count : 0) * step;
    return points;
}

float FindClosestPositionInRange(const CurvePart& part, Vector2 point, int stepsCount, float from, float to) {
    if (from > to) return 0;
    const float step = (to - from) / static_cast<float>(stepsCount);
    // A range of one point has no step to advance by: that point is the answer.
    if (step <= 0) return from;
    float best = std::numeric_limits<float>::max();
    float bestPosition = from;
    for (float position = from; position <= to; position += step) {
        const float distance = Range(CubicInterpolation(part, position), point);
        // The strict comparison keeps the first of equally near samples.
        if (distance < best) {
            best = distance;
            bestPosition = position;
        }
    }
    return bestPosition;
}

// The coarse pass picks the neighbourhood and the fine one searches only there: a rough 0.5 leads
// to 0.48 to 0.52 in steps of 0.0008. The clamps keep that range inside the part at its ends.
float GetNearestSplineCoefficient(const CurvePart& part, Vector2 point) {
    const float rough = FindClosestPositionInRange(part, point, kNearestSteps, 0, 1);
    return FindClosestPositionInRange(part, point, kNearestSteps, Math::Max(rough - kNearestRefine, 0.f),
                                      Math::Min(rough + kNearestRefine, 1.f));
}

Vector2 FindClosestPointOnCurvePart(const CurvePart& part, Vector2 point) {
    return CubicInterpolation(part, GetNearestSplineCoefficient(part, point));
}

float GetRangeFromPointToCurvePart(const CurvePart& part, Vector2 point) {
    return Range(point, FindClosestPointOnCurvePart(part, point));
}

float GetRangeFromPointToCurve(const Curve& curve, Vector2 point) {
    float best = std::numeric_limits<float>::max();
    for (const CurvePart& part : curve.parts) best = Math::Min(best, GetRangeFromPointToCurvePart(part, point));
    return best;
}

// One coarse pass per part without refinement, so arg is good to about 0.02. The earlier part wins
// a tie at a joint, and a stroke without parts gives arg 0 and the largest float.
float GetRangeFromPointToCurve(const Curve& curve, Vector2 point, float& arg) {
    float best = std::numeric_limits<float>::max();
    arg = 0;
    for (int k = 0; k < PartCount(curve); ++k) {
        const float t = FindClosestPositionInRange(curve.parts[k], point, kNearestSteps, 0, 1);
        const float distance = Range(CubicInterpolation(curve.parts[k], t), point);
        if (distance < best) {
            best = distance;
            arg = static_cast<float>(k) + t;
        }
    }
    return best;
}

float GetRangeFromPointToCurve(const Curve& curve, Vector2 point, float min, float max, float& arg) {
    // Both loops stop short of max, so max is measured first; it is also the answer when min is
    // not below it.
    float best = Range(CubicInterpolationUnnormilized(curve, max), point);
    arg = max;
    const auto consider = [&](float u) {
        const float distance = Range(CubicInterpolationUnnormilized(curve, u), point);
        if (distance < best) {
            best = distance;
            arg = u;
        }
    };
    if (min < max) {
        float u = min;
        do {
            consider(u);
            u += kNearestRefine;
        } while (u < max);
    }
    // Fixed before the fine loop starts, because consider moves arg while the loop runs.
    const float fineEnd = Math::Min(max, arg + kNearestRefine);
    for (float u = Math::Max(min, arg - kNearestRefine); u < fineEnd; u += kFineStep) consider(u);
    return best;
}

float GetRangeFromPointToCurveByCountedCoef(const Curve& curve, Vector2 point, float& arg, const std::vector<float>& c1,
                                            const std::vector<float>& c2, const std::vector<float>& c3,
                                            const std::vector<float>& c4) {
    float best = std::numeric_limits<float>::max();
    arg = 0;
    for (int k = 0; k < PartCount(curve); ++k) {
        const CurvePart& part = curve.parts[k];
        const float t = FindClosestPositionByCountedCoef(part, point, kNearestSteps, c1, c2, c3, c4);
        const float distance = Range(CubicInterpolation(part, t), point);
        if (distance < best) {
            best = distance;
            arg = static_cast<float>(k) + t;
        }
    }
    return best;
}

// An index becomes t by division by stepsCount, 25 of 50 giving 0.5, so the tables must have been
// built with that many intervals.
float FindClosestPositionByCountedCoef(const CurvePart& part, Vector2 point, float stepsCount,
                                       const std::vector<float>& c1, const std::vector<float>& c2,
                                       const std::vector<float>& c3, const std::vector<float>& c4) {
    float best = std::numeric_limits<float>::max();
    int bestIndex = 0;
    for (int i = 0; static_cast<float>(i) < stepsCount && i < static_cast<int>(c1.size()); ++i) {
        const float distance = Range(CubicInterpolationByCountedCoef(part, c1[i], c2[i], c3[i], c4[i]), point);
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    return static_cast<float>(bestIndex) / stepsCount;
}

float Range(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

float DistancePointToSegment(Vector2 point, Vector2 p0, Vector2 p1) {
    const Vector2 d = p1 - p0;
    const float s = Vector2::Dot(point - p0, d);
    // Also catches a segment of zero length, whose dd would be a zero divisor below.
    if (s <= 0) return Range(point, p0);
    const float dd = Vector2::Dot(d, d);
    if (s >= dd) return Range(point, p1);
    // For the point (1, 3) and the segment from (0, 0) to (4, 0), s = 4 and dd = 16 put the foot a
    // quarter along, at (1, 0), at distance 3.
    return Range(point, p0 + d * (s / dd));
}

int GetPartIndex(const Curve& curve, const CurvePart& part) {
    for (int k = 0; k < PartCount(curve); ++k) {
        if (&curve.parts[k] == &part) return k;
    }
    return -1;
}

// Compares addresses, so a copy of the stroke, such as the one a drawer keeps, gives -1.
int GetCurveIndex(const Character& character, const Curve& curve) {
    for (int k = 0; k < static_cast<int>(character.curves.size()); ++k) {
        if (&character.curves[k] == &curve) return k;
    }
    return -1;
}

// A short chord gives the direction, which works even where the last control point coincides with
// the end and the derivative is zero.
Vector2 GetEndCurvePoint(const Curve& curve, float halfWidth) {
    const Vector2 before =
        CubicInterpolationUnnormilized(curve, static_cast<float>(PartCount(curve)) - kEndDirectionStep);
    return curve.endPoint() + (curve.endPoint() - before).Normalized() * halfWidth;
}

Vector2 GetSecondStartCurvePoint(const Curve& curve, float halfWidth) {
    const Vector2 after = CubicInterpolationUnnormilized(curve, kEndDirectionStep);
    return curve.startPoint() + (after - curve.startPoint()).Normalized() * halfWidth;
}

}  // namespace BezierMath

namespace LengthProgressCurveCounter {
namespace {

/// Calls back with (running length, stroke parameter) for every key.
template <class Key>
KeyframeCurve Table(const Curve& curve, Key key) {
    std::vector<Keyframe> keys;
    keys.reserve(curve.parts.size() * StepCount + 1);
    // The start has its own key and j begins at 1, so a joint gives one key, not two: two parts
    // make 101 keys, the one at index 75 standing for u = 1.5.
    keys.push_back(key(0.f, 0.f));
    float length = 0;
    // Carried over from part to part, so the length keeps running across joints.
    Vector2 previous = curve.startPoint();
    for (int i = 0; i < static_cast<int>(curve.parts.size()); ++i) {
        for (int j = 1; j <= StepCount; ++j) {
            const float t = static_cast<float>(j) / StepCount;
            const Vector2 point = BezierMath::CubicInterpolation(curve.parts[i], t);
            length += BezierMath::Range(previous, point);
            previous = point;
            keys.push_back(key(length, static_cast<float>(i) + t));
        }
    }
    return KeyframeCurve(std::move(keys));
}

}  // namespace

KeyframeCurve GetLengthToUnnormalizedCurve(const Curve& curve) {
    return Table(curve, [](float length, float u) { return Keyframe(length, u); });
}

KeyframeCurve GetUnnormalizedToLengthCurve(const Curve& curve) {
    return Table(curve, [](float length, float u) { return Keyframe(u, length); });
}

}  // namespace LengthProgressCurveCounter

}  // namespace Zelk::ToolKit::Calligraphy
