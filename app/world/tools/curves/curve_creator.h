#pragma once

#include <vector>

#include "app/world/tools/bezier.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// One editable Bezier path for something to follow; curve_points.h describes the list of points.
class CurveCreator final : public Behaviour {
public:
    std::vector<Vector3> EvoPoint;
    /// As of the last `CalculateLength`.
    float LengthOfBezier = 2.786111f;
    /// These two are kept for whoever edits the curve.
    Vector3 newPos;
    float interval = 0;

    static void Describe(Type<CurveCreator>& type);

    int EvoPointCount() const { return static_cast<int>(EvoPoint.size()); }
    /// Zero from the last point on.
    Vector3 GetPoint(int index) const;
    /// On the segment that begins at the anchor `Ep`.
    Vector3 SimpleBezier(int Ep, float t) const;
    static Vector3 GetBezier(Vector3 P0, Vector3 P1, Vector3 P2, Vector3 P3, float t) {
        return FloatExtensions::GetBezier(t, P0, P1, P2, P3);
    }

    void AddToCurve();
    void Delete();
    /// Keeps the path smooth: a control point's partner across the anchor moves the other way.
    void SetPoint(int index, Vector3 currPoint);
    void CalculateLength();

private:
    void SetStarsCurve();
};

}  // namespace Zelk::Quorvane
