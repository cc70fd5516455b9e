#pragma once

// The judge of tracing for one stroke: it keeps the stretch of the stroke that lies near the finger (the available
// range, as lengths along the stroke) and tells whether a finger move stays inside the corridor of half width h.

#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

class TouchCounter {
public:
    /// Sampling step along the stroke, in length units.
    static constexpr float Step = 10;
    static constexpr float HardDistance = 0.6f;
    static constexpr float EasyDistance = 1.0f;

    TouchCounter(float drawingZoneHalfWidth, Calligraphy::Curve curve, float curveLength,
                 KeyframeCurve lengthToProgress);

    /// The normalized position of the middle of the available range.
    float PositionOnCurve() const { return (minAvailableRange + maxAvailableRange) / 2 / curveLength; }
    float MinAvailableRange() const { return minAvailableRange; }
    float MaxAvailableRange() const { return maxAvailableRange; }

    void CountRange(Vector2 touchPosition, bool first);
    /// Whether the move from the last position stays inside the corridor all along; the range follows either way.
    bool CountIsSwipeGood(Vector2 touchPosition, bool& moved);
    void SetProgress(float positionOnCurve, Vector2 spawnPoint);
    bool DrawingBack(float progressLength, float drawingBackDistance) const;
    bool CheckCloseDrawing(float progress, Vector2 touchPosition) const;
    /// 0 on the edge of the inner corridor of that width, 1 on the edge of the corridor.
    float HowCloseToFail(float zoneWidth) const;

    float MaxProgressToUp(float startValue, Vector2 touchPos) const;
    float FirstOkProgressToDown(float startValue, Vector2 touchPos) const;
    float MinProgressToDown(float startValue, Vector2 touchPos) const;
    float MaxProgressToUp(float startValue, Vector2 pos1, Vector2 pos2) const;
    float MinProgressToDown(float startValue, Vector2 pos1, Vector2 pos2) const;
    void CalculateAllEnableRange(float startMin, float startMax, Vector2 pos1, Vector2 pos2, float& min,
                                 float& max) const;
    float WhichPartOfSegmentIsOk(float min, float max, Vector2 pos1, Vector2 pos2, float maxStep) const;
    bool PointIsOk(float min, float max, Vector2 point) const;
    static float Range(Vector2 a, Vector2 b);

private:
    Vector2 Sample(float length) const;

    float drawingZoneHalfWidth;
    Calligraphy::Curve curve;
    float curveLength;
    KeyframeCurve lengthToProgress;
    float minAvailableRange = 0;
    float maxAvailableRange = 0;
    Vector2 previousTouchPosition{0, 0};
};

}  // namespace Zelk::ToolKit::Calligraphy
