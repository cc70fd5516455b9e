#pragma once

#include "engine/base/math/vector.h"
#include "toolkit/imaging/rasterization/shape_rasterizer.h"
#include "toolkit/imaging/triangle_scan.h"

namespace Zelk::ToolKit::ImageProcessing {

/// The triangle: distances and winding as every shape, and the barycentric weights of the pixels it covers, found on
/// a fixed-point grid of `SubpixelBits` bits so that triangles sharing an edge never both draw a pixel on it.
class TriangleRasterizer final : public ShapeRasterizer {
public:
    using BarycentricCallback = std::function<void(int x, int y, Vector3 weights)>;

    /// The fixed-point scan of the covered pixels.
    struct RasterizationHelper {
        TriangleScan::RasterizationHelper scan;

        void Initialize(Vector2 vertex0, Vector2 vertex1, Vector2 vertex2, int orientation, int subBits) {
            scan.Initialize(vertex0, vertex1, vertex2, orientation > 0, subBits);
        }
        /// Clips to the rectangle unless it has no area; whether anything is left to draw.
        bool CalculateBoundaries(const IntRect& rect) {
            return scan.CalculateBoundaries(rect.Min.X, rect.Min.Y, rect.Max.X, rect.Max.Y,
                                            TriangleScan::LeftTie::Earlier);
        }
        template <class Visit>
        void Rasterize(Visit&& visit) {
            scan.Rasterize(visit);
        }
    };

    Vector2 Vertex0() const { return vertex0; }
    Vector2 Vertex1() const { return vertex1; }
    Vector2 Vertex2() const { return vertex2; }
    int SubpixelBits() const { return subpixelBits; }
    void SetSubpixelBits(int value) { subpixelBits = value; }

    void Set(Vector2 newVertex0, Vector2 newVertex1, Vector2 newVertex2);
    /// The edge over its squared length, or zero for an edge of no length.
    static Vector2 ScaleEdge(Vector2 edge);

    /// The nearest edge's squared distance; winding 1 strictly inside, points on an edge outside.
    void Evaluate(Vector2 point, float& squaredDistance, float& windingNumber) const override;
    /// The weights of vertex 0, 1 and 2.
    Vector3 GetBarycentric(Vector2 point) const;
    /// With `extrapolate`, every viewport pixel's centre whatever the culling; otherwise the covered pixels of a shape
    /// that is not culled.
    void ScanBarycentric(const BarycentricCallback& callback, bool extrapolate = false) const;

private:
    Vector2 vertex0, vertex1, vertex2;
    Vector2 edge0, edge1, edge2;
    Vector2 scaledEdge0, scaledEdge1, scaledEdge2;
    Vector2 orientedEdge0, orientedEdge1, orientedEdge2;
    Vector2 barycentricFactor1, barycentricFactor2;
    int subpixelBits = 4;
};

}  // namespace Zelk::ToolKit::ImageProcessing
