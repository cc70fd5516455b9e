#pragma once

#include <vector>

#include "engine/base/math/curve.h"
#include "engine/render/renderer.h"

namespace Engine {

/// Whether u runs from 0 to 1 along a whole line, or grows by 1 with each world unit.
enum class LineTextureMode { Stretch, Tile };

/// Draws a band through a list of points, flat to the camera. Its width is in world units, whatever the object's scale.
class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> points;
    bool useWorldSpace = true;
    /// The width is this curve, over 0..1 of the length, times the multiplier. An empty curve counts as 1.
    Curve widthCurve;
    float widthMultiplier = 1;
    /// Above 0, the ends are round, with so many further vertices.
    int capVertices = 0;
    Color startColor = Color::White();
    Color endColor = Color::White();
    LineTextureMode textureMode = LineTextureMode::Stretch;

    LineRenderer() { materials = {Material::DefaultForSprites()}; }
    static void Describe(Type<LineRenderer>& type);

    int PositionCount() const { return static_cast<int>(points.size()); }
    /// New points lie at the origin.
    void SetPositionCount(int count) { points.resize(Math::Max(count, 0)); }
    /// Both throw `RangeError` if there is no such point.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 point);

    float StartWidth() const { return WidthAt(0); }
    float EndWidth() const { return WidthAt(1); }
    /// Replaces the curve by a straight one, and the multiplier by 1.
    void SetWidths(float start, float end);

    Bounds WorldBounds() const override;

private:
    void Submit() override;
    float WidthAt(float share) const;
    Vector3 WorldPoint(Vector3 point) const { return useWorldSpace ? point : transform->TransformPoint(point); }
};

}  // namespace Engine
