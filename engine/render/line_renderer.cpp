/*
 * Turns a list of points into a flat band of triangles and hands it to `Draw::Triangles`. `Submit`
 * first reduces the points to a world-space path without repeats, then walks it, making one rib
 * per kept point and adding its vertices to the shared `Band`. Width, colour and stretched u
 * depend on a point's share of the whole length, so the length is summed before the first rib is
 * made. Lengths and directions are measured in x and y only; z is merely carried along to the
 * vertices.
 */
#include "engine/render/line_renderer.h"

#include <fmt/format.h>

#include "engine/base/immortal.h"

namespace Engine {
namespace {

/// A sharp corner is widened by no more than this, in half widths.
constexpr float kLongestMitre = 2;
constexpr int kMostCapVertices = 90;

/// Where the band crosses a point of the line.
struct Rib {
    Vector3 centre;
    /// From the centre to the left edge.
    Vector2 side;
    float u;
    Color32 color;
};

/// The triangles of one line. All lines take turns with the same memory.
struct Band {
    std::vector<Vector3> path;
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<int> indices;

    // Clearing a vector keeps its capacity, so later lines reuse the memory. Each call empties
    // what the last caller filled, so one band must be drawn before the next is begun.
    static Band& Empty() {
        static Immortal<Band> band;
        band->path.clear();
        band->positions.clear();
        band->uvs.clear();
        band->colors.clear();
        band->indices.clear();
        return *band;
    }

    int AddVertex(const Rib& rib, Vector2 offset, float v) {
        positions.push_back(rib.centre + offset);
        uvs.emplace_back(rib.u, v);
        colors.push_back(rib.color);
        return static_cast<int>(positions.size()) - 1;
    }

    // Joining counts back two vertices, so the previous rib's pair must be the last thing added.
    // Ribs at 0, 1 and 2, 3 give the triangles 0, 1, 3 and 0, 3, 2. That is why the start cap goes
    // in before the first rib and the end cap after the last.
    void AddRib(const Rib& rib, bool joined) {
        const int right = AddVertex(rib, -rib.side, 0);
        const int left = AddVertex(rib, rib.side, 1);
        if (joined) indices.insert(indices.end(), {right - 2, left - 2, left, right - 2, left, right});
    }

    /// Half a disc from the left edge to the right one; `turn` is 1 at the start and -1 at the end.
    void AddCap(const Rib& rib, float turn, int innerVertices) {
        const int centre = AddVertex(rib, {}, 0.5f);
        for (int i = 0; i <= innerVertices + 1; ++i) {
            // With one inner vertex the rim lies at 0, 90 and 180 degrees, where v is 1, 0.5 and
            // 0, matching the rib's own edges.
            const float degrees = 180.f * static_cast<float>(i) / static_cast<float>(innerVertices + 1);
            const float v = 0.5f + Math::Cos(degrees * Math::kDeg2Rad) / 2;
            const int vertex = AddVertex(rib, rib.side.Rotated(turn * degrees), v);
            // Skipped for the first rim vertex, whose predecessor is the centre itself.
            if (i > 0) indices.insert(indices.end(), {centre, vertex - 1, vertex});
        }
    }
};

/// To the left edge of a band of half width 1, at a point of a path without repeated points.
Vector2 SideAt(std::span<const Vector3> path, std::size_t index) {
    const auto heading = [&](std::size_t from) { return (path[from + 1] - path[from]).XY().Normalized(); };
    const Vector2 in = heading(index == 0 ? 0 : index - 1);
    const Vector2 out = index + 1 < path.size() ? heading(index) : in;
    const Vector2 through = (in + out).Normalized();
    // The two headings cancel where the line doubles straight back, which leaves no middle
    // direction to use.
    if (through == Vector2()) return Vector2::Perpendicular(in);
    // The dot product is the cosine of half the turn, and dividing by it keeps both segments at
    // full width. A right-angle turn gives 1 / 0.707, about 1.41; from a turn of 120 degrees on,
    // the limit of 2 holds.
    return Vector2::Perpendicular(through) / Math::Max(Vector2::Dot(through, in), 1 / kLongestMitre);
}

void CheckIndex(const LineRenderer& line, int index) {
    if (index < 0 || index >= line.PositionCount()) {
        throw RangeError(fmt::format("A line of {} points has no point {}", line.PositionCount(), index));
    }
}

}  // namespace

void LineRenderer::Describe(Type<LineRenderer>& type) {
    type.Base<Renderer>()
        .Field("points", &LineRenderer::points)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("widthCurve", &LineRenderer::widthCurve)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("capVertices", &LineRenderer::capVertices)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("textureMode", &LineRenderer::textureMode);
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(*this, index);
    return points[index];
}

void LineRenderer::SetPosition(int index, Vector3 point) {
    CheckIndex(*this, index);
    points[index] = point;
}

void LineRenderer::SetWidths(float start, float end) {
    widthCurve = Curve::Linear(0, start, 1, end);
    widthMultiplier = 1;
}

float LineRenderer::WidthAt(float share) const {
    return widthMultiplier * (widthCurve.Empty() ? 1 : widthCurve.Evaluate(share));
}

Bounds LineRenderer::WorldBounds() const {
    if (points.empty()) return {transform->Position(), {}};
    Bounds bounds = Bounds::Around(points);
    if (!useWorldSpace) bounds = bounds.Transformed(transform->LocalToWorld());
    // An empty curve counts as width 1, as in `WidthAt`.
    float widest = widthCurve.Empty() ? 1 : 0;
    for (const Keyframe& key : widthCurve.Keys()) widest = Math::Max(widest, Math::Abs(key.value));
    // Comes after the transform because the width is in world units and must not be scaled with
    // the object.
    bounds.Expand(Vector3(1, 1) * widest * Math::Abs(widthMultiplier));
    return bounds;
}

void LineRenderer::Submit() {
    Band& band = Band::Empty();
    std::vector<Vector3>& path = band.path;
    float length = 0;
    for (const Vector3 point : points) {
        const Vector3 world = WorldPoint(point);
        const float step = path.empty() ? 0 : Vector2::Distance(path.back().XY(), world.XY());
        // Compares with the last point kept, so a run of tiny steps counts once it has moved far
        // enough. Points that differ only in z are dropped too, since they would give `SideAt` no
        // heading.
        if (!path.empty() && !(step > kVectorEpsilon)) continue;
        path.push_back(world);
        length += step;
    }
    // Two kept points also mean that `length` is above zero for the division below.
    if (path.size() < 2) return;

    const int cap = Math::Min(capVertices, kMostCapVertices);
    float distance = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) distance += Vector2::Distance(path[i - 1].XY(), path[i].XY());
        // For (0, 0), (3, 0), (3, 1) the distances are 0, 3, 4 and the shares 0, 0.75, 1.
        const float share = distance / length;
        const Rib rib{path[i], SideAt(path, i) * WidthAt(share) / 2,
                      textureMode == LineTextureMode::Tile ? distance : share,
                      Color::Lerp(startColor, endColor, share)};
        if (cap > 0 && i == 0) band.AddCap(rib, 1, cap);
        band.AddRib(rib, i > 0);
        if (cap > 0 && i + 1 == path.size()) band.AddCap(rib, -1, cap);
    }
    Draw::Triangles({band.positions, band.indices, band.colors, band.uvs}, {}, MaterialAt(0), Options());
}

}  // namespace Engine
