/*
 * Edits and measures a path by handing its point list to the CurvePoints functions, and adds what
 * they leave out: a first segment for an empty path, and the balance of control points across an
 * anchor. The length is worked out on request and does not follow later edits.
 */
#include "app/world/tools/curves/curve_creator.h"

#include "app/world/tools/curves/curve_points.h"

namespace Zelk::Quorvane {
namespace {

constexpr float kChordStep = 0.05f;  // of the curve parameter

}  // namespace

void CurveCreator::Describe(Type<CurveCreator>& type) {
    type.Field("EvoPoint", &CurveCreator::EvoPoint)
        .Field("LengthOfBezier", &CurveCreator::LengthOfBezier)
        .Field("newPos", &CurveCreator::newPos)
        .Field("interval", &CurveCreator::interval);
}

Vector3 CurveCreator::GetPoint(int index) const { return index < EvoPointCount() - 1 ? EvoPoint.at(index) : Vector3(); }

Vector3 CurveCreator::SimpleBezier(int Ep, float t) const { return CurvePoints::PointOnSegment(EvoPoint, Ep, t); }

void CurveCreator::SetStarsCurve() { EvoPoint = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}}; }

void CurveCreator::AddToCurve() {
    // An append needs two points to go on from. An empty path therefore ends up with two segments,
    // 7 points in all.
    if (EvoPoint.empty()) SetStarsCurve();
    CurvePoints::AppendSegment(EvoPoint);
}

void CurveCreator::Delete() { CurvePoints::RemoveLastSegment(EvoPoint); }

void CurveCreator::SetPoint(int index, Vector3 currPoint) {
    if (!CurvePoints::IsAnchor(index) && index >= 2 && index + 2 < EvoPointCount()) {
        // Of 7 points, 2 and 4 are partners across the anchor 3. The partner moves first, while
        // the old position is still there to give the shift.
        const int partner = CurvePoints::IsAnchor(index + 1) ? index + 2 : index - 2;
        EvoPoint[partner] -= currPoint - EvoPoint[index];
    }
    CurvePoints::MovePoint(EvoPoint, index, currPoint);
}

void CurveCreator::CalculateLength() {
    LengthOfBezier = 0;
    // Straight chords stand in for the curve. With fewer than 4 points there is no segment, and
    // the length stays 0.
    for (int first = 0; first + CurvePoints::kPointsPerSegment < EvoPointCount();
         first += CurvePoints::kPointsPerSegment) {
        for (float t = 0; t < 1; t += kChordStep) {
            LengthOfBezier += Vector3::Distance(SimpleBezier(first, t), SimpleBezier(first, t + kChordStep));
        }
    }
}

}  // namespace Zelk::Quorvane
