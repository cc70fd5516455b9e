#pragma once

// The geometry of strokes that every part of tracing computes with. A point on a stroke is named in one of three ways:
// the part parameter t in [0, 1], the stroke parameter u in [0, n] (whole part index plus t), or the length L along
// the stroke, with its normalized progress p = L / length.

#include <vector>

#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

/// The cubic Bernstein weights at evenly spaced parameters, shared by all.
class BezierMathCoef {
public:
    std::vector<float> c1, c2, c3, c4;

    /// Built with 50 intervals on first use.
    static const BezierMathCoef& instance();
    /// Replaces the shared instance by one of count + 1 samples.
    static const BezierMathCoef& InitNew(int count);
};

namespace BezierMath {

// Evaluation and length.
Vector2 CubicInterpolation(const CurvePart& part, float t);
Vector2 CubicInterpolationByCountedCoef(const CurvePart& part, float c1, float c2, float c3, float c4);
/// u in [0, n]; u = n is the end of the last part.
Vector2 CubicInterpolationUnnormilized(const Curve& curve, float u);
/// The point at normalized progress p, proportional to length part by part.
Vector2 CubicInterpolation(const Curve& curve, float p);
Vector2 CubicInterpolationCurveByLength(const Curve& curve, float length);
/// The polyline through 51 samples.
float CurvePartLength(const CurvePart& part);
float CurveLength(const Curve& curve);
float GetCurvePartLengthByProgress(const CurvePart& part, float t);
float GetCurveLengthByUnNormilizedProgress(const Curve& curve, float u);
float GetValueFromCurve(const KeyframeCurve& curve, float key);

// Sampling.
int GetStepsCount(const CurvePart& part, float step);
std::vector<Vector2> GetPathByStep(const CurvePart& part, float step);
std::vector<Vector2> GetPathByStepArray(const CurvePart& part, float step);
/// All parts in one list, each joint once.
std::vector<Vector2> GetPathByStep(const Curve& curve, float step);
std::vector<float> CountStepLengths(const std::vector<Vector2>& points);
/// The stroke points at lengths prevLength + i * step that fit below currProgress.
std::vector<Vector2> CountsPerfectPointsForSpawn(const Curve& curve, const KeyframeCurve& lengthToProgress,
                                                 float prevLength, float currProgress, float step, float& lastProgress);

// Nearest points and distances.
float FindClosestPositionInRange(const CurvePart& part, Vector2 point, int stepsCount, float from, float to);
float GetNearestSplineCoefficient(const CurvePart& part, Vector2 point);
Vector2 FindClosestPointOnCurvePart(const CurvePart& part, Vector2 point);
float GetRangeFromPointToCurvePart(const CurvePart& part, Vector2 point);
float GetRangeFromPointToCurve(const Curve& curve, Vector2 point);
float GetRangeFromPointToCurve(const Curve& curve, Vector2 point, float& arg);
float GetRangeFromPointToCurve(const Curve& curve, Vector2 point, float min, float max, float& arg);
float GetRangeFromPointToCurveByCountedCoef(const Curve& curve, Vector2 point, float& arg, const std::vector<float>& c1,
                                            const std::vector<float>& c2, const std::vector<float>& c3,
                                            const std::vector<float>& c4);
float FindClosestPositionByCountedCoef(const CurvePart& part, Vector2 point, float stepsCount,
                                       const std::vector<float>& c1, const std::vector<float>& c2,
                                       const std::vector<float>& c3, const std::vector<float>& c4);
float Range(Vector2 a, Vector2 b);
float DistancePointToSegment(Vector2 point, Vector2 p0, Vector2 p1);

// Look-ups and end points.
/// The index of that very part object, or -1.
int GetPartIndex(const Curve& curve, const CurvePart& part);
int GetCurveIndex(const Character& character, const Curve& curve);
/// A point halfWidth beyond the end, along the final direction.
Vector2 GetEndCurvePoint(const Curve& curve, float halfWidth);
/// A point halfWidth inside the stroke from its start, along the first direction.
Vector2 GetSecondStartCurvePoint(const Curve& curve, float halfWidth);

}  // namespace BezierMath

/// The tables between length and stroke parameter, as keyframe curves of n * 50 + 1 flat keys.
namespace LengthProgressCurveCounter {

constexpr int StepCount = 50;

/// Time is the length, value the stroke parameter.
KeyframeCurve GetLengthToUnnormalizedCurve(const Curve& curve);
/// Time is the stroke parameter, value the length.
KeyframeCurve GetUnnormalizedToLengthCurve(const Curve& curve);

}  // namespace LengthProgressCurveCounter

}  // namespace Zelk::ToolKit::Calligraphy
