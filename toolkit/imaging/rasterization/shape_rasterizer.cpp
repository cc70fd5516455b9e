/*
 * Answers distance, winding and containment queries for shapes, and scans a viewport with them.
 * The base class derives every query from the virtual `Evaluate`, so a shape need only supply
 * that; the signed and discrete scans are in turn filters over `ScanSquared`. The circle overrides
 * most queries with direct formulas. Culling affects the scans but not the point queries, and a
 * shape must be set before its results mean anything.
 */
#include "toolkit/imaging/rasterization/shape_rasterizer.h"

#include <cmath>

#include "toolkit/imaging/circle_coverage.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

// A NaN bound would fail every comparison and silently reject all pixels, so it is replaced by the
// infinity that lets everything through.
float Bound(float value, float whenNotANumber) { return std::isnan(value) ? whenNotANumber : value; }

}  // namespace

bool ShapeRasterizer::IsInside(float windingNumber, bool selfIntersect) {
    // Compared with 0 rather than 1 because the remainder of a negative odd number is -1. A
    // winding of 2 is outside here, but inside under the rule below.
    if (selfIntersect) return std::lround(windingNumber) % 2 != 0;
    return windingNumber > 0.5f || windingNumber < -0.5f;
}

float ShapeRasterizer::GetSquaredDistance(Vector2 point) const {
    float squared = 0;
    float winding = 0;
    Evaluate(point, squared, winding);
    return squared;
}

float ShapeRasterizer::GetDistance(Vector2 point) const { return std::sqrt(GetSquaredDistance(point)); }

float ShapeRasterizer::GetWindingNumber(Vector2 point) const {
    float squared = 0;
    float winding = 0;
    Evaluate(point, squared, winding);
    return winding;
}

float ShapeRasterizer::GetSignedDistance(Vector2 point) const {
    float squared = 0;
    float winding = 0;
    Evaluate(point, squared, winding);
    const float distance = std::sqrt(squared);
    return IsInside(winding, selfIntersect) ? distance : -distance;
}

bool ShapeRasterizer::Contains(Vector2 point) const { return IsInside(GetWindingNumber(point), selfIntersect); }

void ShapeRasterizer::ScanSquared(const SquaredCallback& callback, float min, float max) const {
    min = Bound(min, -Math::kInfinity);
    max = Bound(max, Math::kInfinity);
    if (IsCulled()) {
        // Culled pixels count as infinitely far away, so only an infinite `max` admits them; any
        // `min` does, which is why it is not tested.
        if (max == Math::kInfinity) ScanCulled(callback);
        return;
    }
    EachPixel([&](int x, int y) {
        float squared = 0;
        float winding = 0;
        Evaluate(Centre(x, y), squared, winding);
        if (min <= squared && squared <= max) callback(x, y, squared, winding);
    });
}

void ShapeRasterizer::ScanSigned(const SignedCallback& callback, float min, float max) const {
    min = Bound(min, -Math::kInfinity);
    max = Bound(max, Math::kInfinity);
    if (IsCulled()) {
        if (min == -Math::kInfinity) ScanCulled(callback);
        return;
    }
    // Called without bounds, since the limits apply to the signed distance: -1 to 0 selects the
    // pixels outside the shape within one unit of its outline, which squared limits could not tell
    // from those inside.
    ScanSquared([&](int x, int y, float squared, float winding) {
        const float distance = std::sqrt(squared);
        const float signedDistance = IsInside(winding, selfIntersect) ? distance : -distance;
        if (min <= signedDistance && signedDistance <= max) callback(x, y, signedDistance);
    });
}

void ShapeRasterizer::ScanDiscrete(const DiscreteCallback& callback, bool filled) const {
    ScanSquared([&](int x, int y, float squared, float winding) {
        // Comparing the square with 1 equals comparing the distance with 1 and saves the root. A
        // culled shape yields nothing, as its pixels arrive with winding 0.
        if (IsInside(winding, selfIntersect) && (filled || squared <= 1)) callback(x, y);
    });
}

void ShapeRasterizer::ScanCulled(const SquaredCallback& callback) const {
    EachPixel([&](int x, int y) { callback(x, y, Math::kInfinity, 0); });
}

void ShapeRasterizer::ScanCulled(const SignedCallback& callback) const {
    EachPixel([&](int x, int y) { callback(x, y, -Math::kInfinity); });
}

void CircleRasterizer::Set(Vector2 newCenter, float newRadius) {
    center = newCenter;
    radius = newRadius;
    // Distances and containment use the magnitude and the square, so the radius's sign reaches
    // only `orientation`, and through it culling.
    absRadius = std::fabs(newRadius);
    squaredRadius = newRadius * newRadius;
    // NaN fails the comparison and so gives -1, while a zero radius gives 1.
    orientation = newRadius >= 0 ? 1 : -1;
}

void CircleRasterizer::Evaluate(Vector2 point, float& squaredDistance, float& windingNumber) const {
    // With radius 2 and a point 0.5 from the centre this is 1.5, giving a squared distance of 2.25
    // and winding 1. At 3 from the centre it is -1, giving 1 and winding 0.
    const float inside = absRadius - (point - center).Magnitude();
    squaredDistance = inside * inside;
    windingNumber = inside > 0 ? 1.f : 0.f;
}

float CircleRasterizer::GetDistance(Vector2 point) const { return std::fabs(GetSignedDistance(point)); }

float CircleRasterizer::GetWindingNumber(Vector2 point) const { return Contains(point) ? 1.f : 0.f; }

float CircleRasterizer::GetSignedDistance(Vector2 point) const { return absRadius - (point - center).Magnitude(); }

bool CircleRasterizer::Contains(Vector2 point) const { return (point - center).SqrMagnitude() < squaredRadius; }

void CircleRasterizer::ScanSigned(const SignedCallback& callback, float min, float max) const {
    min = Bound(min, -Math::kInfinity);
    max = Bound(max, Math::kInfinity);
    if (IsCulled()) {
        if (min == -Math::kInfinity) ScanCulled(callback);
        return;
    }
    EachPixel([&](int x, int y) {
        const float signedDistance = GetSignedDistance(Centre(x, y));
        if (min <= signedDistance && signedDistance <= max) callback(x, y, signedDistance);
    });
}

void CircleRasterizer::ScanAntialiased(const CoverageCallback& callback, float feather) const {
    if (IsCulled()) return;
    const float held = std::clamp(feather, 0.f, 2 * absRadius);
    // The viewport's `Max` is exclusive, while the scan is given the last column and row to visit,
    // hence the - 1.
    CircleCoverage::Scan(center.x, center.y, absRadius, held, viewport.Min.X, viewport.Min.Y, viewport.Max.X - 1,
                         viewport.Max.Y - 1, callback);
}

}  // namespace Zelk::ToolKit::ImageProcessing
