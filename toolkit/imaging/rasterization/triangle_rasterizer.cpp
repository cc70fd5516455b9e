/*
 * Computes a triangle's distances, winding and barycentric weights from edge data that `Set`
 * prepares once, so `Set` must run before any query. Point queries work in floating point, while
 * the scan of covered pixels goes through the fixed-point helper and does not consult `Evaluate`.
 */
#include "toolkit/imaging/rasterization/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>

namespace Zelk::ToolKit::ImageProcessing {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

/// The squared distance from the point to the edge that starts at `start`.
float EdgeDistance(Vector2 point, Vector2 start, Vector2 edge, Vector2 scaledEdge) {
    const Vector2 offset = point - start;
    // `scaledEdge` is already divided by the squared length, so the dot product is the position
    // along the edge. For edge (4, 0) and offset (6, 3) it is 1.5, clamped to 1, and the squared
    // distance is 2 * 2 + 3 * 3 = 13.
    const float t = std::clamp(Vector2::Dot(offset, scaledEdge), 0.f, 1.f);
    return (offset - edge * t).SqrMagnitude();
}

}  // namespace

void TriangleRasterizer::Set(Vector2 newVertex0, Vector2 newVertex1, Vector2 newVertex2) {
    vertex0 = newVertex0;
    vertex1 = newVertex1;
    vertex2 = newVertex2;
    edge0 = vertex1 - vertex0;
    edge1 = vertex2 - vertex1;
    edge2 = vertex0 - vertex2;
    scaledEdge0 = ScaleEdge(edge0);
    scaledEdge1 = ScaleEdge(edge1);
    scaledEdge2 = ScaleEdge(edge2);
    const float area = edge0.x * edge2.y - edge2.x * edge0.y;
    // A triangle of zero area counts as orientation 1.
    orientation = area >= 0 ? 1 : -1;
    const auto sign = static_cast<float>(orientation);
    // Flipping the edges by the orientation lets `Evaluate` use the same > 0 tests for either
    // vertex order.
    orientedEdge0 = edge0 * sign;
    orientedEdge1 = edge1 * sign;
    orientedEdge2 = edge2 * sign;
    barycentricFactor1 = edge2 / area;
    barycentricFactor2 = edge0 / area;
}

Vector2 TriangleRasterizer::ScaleEdge(Vector2 edge) {
    const float squared = edge.SqrMagnitude();
    // A zero vector makes `EdgeDistance` measure to the edge's start instead of dividing by almost
    // nothing.
    return squared > Math::kEpsilon ? edge / squared : Vector2();
}

void TriangleRasterizer::Evaluate(Vector2 point, float& squaredDistance, float& windingNumber) const {
    squaredDistance =
        std::min({EdgeDistance(point, vertex0, edge0, scaledEdge0), EdgeDistance(point, vertex1, edge1, scaledEdge1),
                  EdgeDistance(point, vertex2, edge2, scaledEdge2)});
    const bool inside = Cross(point - vertex0, orientedEdge0) > 0 && Cross(point - vertex1, orientedEdge1) > 0 &&
                        Cross(point - vertex2, orientedEdge2) > 0;
    windingNumber = inside ? 1.f : 0.f;
}

Vector3 TriangleRasterizer::GetBarycentric(Vector2 point) const {
    const Vector2 offset = point - vertex0;
    // For vertices (0, 0), (4, 0), (0, 4) the area term is -16 and the factors are (0, 0.25) and
    // (-0.25, 0), so point (1, 1) gets weights 0.5, 0.25, 0.25.
    const float b1 = Cross(offset, barycentricFactor1);
    const float b2 = Cross(offset, barycentricFactor2);
    return {1 - b1 - b2, b1, b2};
}

void TriangleRasterizer::ScanBarycentric(const BarycentricCallback& callback, bool extrapolate) const {
    if (extrapolate) {
        // Centres outside the triangle get weights below 0, though the three still sum to 1 up to
        // rounding.
        EachPixel([&](int x, int y) { callback(x, y, GetBarycentric(Centre(x, y))); });
        return;
    }
    if (IsCulled()) return;
    RasterizationHelper helper;
    helper.Initialize(vertex0, vertex1, vertex2, orientation, subpixelBits);
    if (helper.CalculateBoundaries(viewport)) helper.Rasterize(callback);
}

}  // namespace Zelk::ToolKit::ImageProcessing
