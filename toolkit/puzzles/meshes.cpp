/*
 * Builds the render meshes and the collider outlines for turning pieces and for strips cut from a
 * picture. A piece starts as a profile, the polar points of one ray in rows from the inside out.
 * That profile is repeated round the centre, and the texture points, edge marks, colours and
 * triangles are filled in the same vertex order, so a change of order has to reach all of them. A
 * strip starts as lines cut at the picture's borders, which become either a six-point outline or a
 * ladder of quads. The collider code makes its outlines separately, as plain points, so a change
 * to a drawn shape needs the matching change there.
 */
#include "toolkit/puzzles/meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

using ::Engine::Math::kDeg2Rad;
using ::Engine::Math::kPi;
using Profile = std::vector<MeshMath::ProfilePoint>;

// The clamp means that a lerpArg outside 0 to 1 gives one of the two end shapes and never goes
// beyond them.
float Lerp(float a, float b, float t) { return a + (b - a) * ::Engine::Math::Clamp01(t); }

// Equals the cosine of half the ray angle: 6 rays give 60 degrees and 0.866, 3 rays give 120
// degrees and 0.5. Callers divide by it and it reaches zero at 180 degrees, so a piece needs at
// least 3 rays.
float ValleyFactor(float angle) { return std::sin((180 - angle) / 2 * kDeg2Rad); }

bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }

/// A whole piece: vertices, triangles, texture points, outline marks and colours from its profile of two rows.
std::shared_ptr<Mesh> WholeMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                const Profile& profile, int columns, Vector2 texturePosition) {
    const int rays = piece.RaysCount;
    const float angle = 360.f / static_cast<float>(rays);
    std::vector<Vector3> vertices = MeshMath::CalculateVerticesWithCenter(rays, angle, profile);
    const int length = static_cast<int>(profile.size());
    // Worked out in its own statement because the call below moves the vertices away, and the
    // order in which arguments are evaluated is not fixed.
    std::vector<Vector2> uv = MeshMath::CalculateMeshUV(data.TextureSize, texturePosition, vertices);
    return MeshFactory::MeshFromArrays(std::move(vertices), std::move(uv),
                                       MeshMath::CalculateMeshUV2WithCenter(rays, length, columns),
                                       MeshMath::CalculateColorsWithCenter(rays, length, data.backgroundIndex),
                                       MeshMath::CalculateTrianglesWithCenter(rays, length, columns));
}

// A ring's profile must hold four rows of `columns` points: the two rows of the inner edge, then
// the two of the outer edge. The mark start of 3 * columns and the three bands of triangles both
// count on this.
std::shared_ptr<Mesh> RingMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                               const Profile& profile, int columns, Vector2 texturePosition) {
    const int rays = piece.RaysCount;
    const float angle = 360.f / static_cast<float>(rays);
    std::vector<Vector3> vertices = MeshMath::CalculateVerticesWithoutCenter(rays, angle, profile);
    const int length = static_cast<int>(profile.size());
    std::vector<Vector2> uv = MeshMath::CalculateMeshUV(data.TextureSize, texturePosition, vertices);
    return MeshFactory::MeshFromArrays(std::move(vertices), std::move(uv),
                                       MeshMath::CalculateMeshUV2WithoutCenter(rays, length, columns, 3 * columns),
                                       MeshMath::CalculateColorsWithoutCenter(rays, length, data.backgroundIndex),
                                       MeshMath::CalculateTrianglesWithoutCenter(rays, length, columns));
}

float StarValley(float radius, float angle, float lerpArg) {
    return Lerp(radius * 0.5f / ValleyFactor(angle), radius, lerpArg);
}

// Adds two rows of two columns, valley then tip, with the inset row before the rim because the
// triangles expect rows from the inside out. The tip is inset by outline / s, more than the
// valley: 1.155 outlines for 6 rays.
void AddStarRows(Profile& profile, float radius, float angle, const RotatedPieceDescriptor& piece) {
    const float valley = StarValley(radius, angle, piece.lerpArg);
    const float s = ValleyFactor(angle);
    const float outline = piece.OutlineSize;
    profile.push_back({valley - outline, -angle / 2});
    profile.push_back({radius - outline / s, 0});
    profile.push_back({valley, -angle / 2});
    profile.push_back({radius, 0});
}

void AddFlowerRows(Profile& profile, float radius, float angle, const RotatedPieceDescriptor& piece, int accuracy) {
    const std::vector<float> angles = MeshMath::GetFlowerAngles(accuracy, angle);
    const std::vector<float> sizes = MeshMath::GetFlowerSizes({radius * 0.5f / ValleyFactor(angle)}, piece.OutlineSize,
                                                              angle, accuracy, piece.lerpArg);
    // Both rows share one set of angles, hence v % columns, while the sizes already hold the inset
    // row followed by the rim. With accuracy 3 that is 6 angles and 12 sizes.
    const int columns = 2 * accuracy;
    for (int v = 0; v < 2 * columns; ++v) {
        profile.push_back({sizes[static_cast<std::size_t>(v)], angles[static_cast<std::size_t>(v % columns)]});
    }
}

/// Entry and exit of a line of the strips, as the strip meshes take them.
std::pair<Vector2, Vector2> Crossings(Vector4 line, Vector2 size, bool positive) {
    Vector2 entry, exit;
    MeshMath::ChooseIntersectionsPoints(line, size, entry, exit, positive);
    return {entry, exit};
}

}  // namespace

// Piece meshes.

std::vector<Vector3> MeshMath::CalculateVerticesWithCenter(int rays, float angle, const Profile& profile) {
    // The centre is vertex 0, and point j of ray i is vertex 1 + i * profile.size() + j. The
    // functions for marks, colours and triangles rebuild this numbering on their own.
    std::vector<Vector3> vertices;
    vertices.reserve(static_cast<std::size_t>(rays) * profile.size() + 1);
    vertices.push_back(Vector3::Zero());
    for (int i = 0; i < rays; ++i) {
        for (const ProfilePoint& point : profile) {
            vertices.push_back(Math::RotateV3Clock(Math::RotateVector3UpClock(point.radius, point.angle),
                                                   static_cast<float>(i) * angle));
        }
    }
    return vertices;
}

std::vector<Vector3> MeshMath::CalculateVerticesWithoutCenter(int rays, float angle, const Profile& profile) {
    // Dropping the centre moves each index down by one, so point j of ray i becomes i *
    // profile.size() + j.
    std::vector<Vector3> vertices = CalculateVerticesWithCenter(rays, angle, profile);
    vertices.erase(vertices.begin());
    return vertices;
}

// Triangles of the first ray: c from the centre to the inner row, then 2c across the band to the
// outer row. The profile must be exactly two rows of c points. For c = 2 this ray owns vertices 1
// to 4, and its closing column is 5 and 7, the first column of the next ray.
std::vector<int> MeshMath::GetBasicTrianglesWithCenter(int c) {
    std::vector<int> triangles;
    // Column c is the first column of the next ray, whose vertices follow this ray's two rows.
    const auto vertex = [c](int row, int column) { return column < c ? 1 + row * c + column : 1 + 2 * c + row * c; };
    for (int k = 0; k < c; ++k) triangles.insert(triangles.end(), {0, vertex(0, k), vertex(0, k + 1)});
    for (int k = 0; k < c; ++k) {
        triangles.insert(triangles.end(), {vertex(0, k), vertex(1, k), vertex(1, k + 1)});
        triangles.insert(triangles.end(), {vertex(0, k), vertex(1, k + 1), vertex(0, k + 1)});
    }
    return triangles;
}

// The same idea for four rows without a centre: three bands of 2c triangles. For c = 1 the ray
// owns vertices 0 to 3 and closes on 4 to 7, so the profile length must be 4c.
std::vector<int> MeshMath::GetBasicTrianglesWithoutCenter(int c) {
    std::vector<int> triangles;
    const auto vertex = [c](int row, int column) { return column < c ? row * c + column : 4 * c + row * c; };
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < c; ++k) {
            triangles.insert(triangles.end(), {vertex(r, k), vertex(r + 1, k), vertex(r + 1, k + 1)});
            triangles.insert(triangles.end(), {vertex(r, k), vertex(r + 1, k + 1), vertex(r, k + 1)});
        }
    }
    return triangles;
}

std::vector<int> MeshMath::CalculateTrianglesWithCenter(int rays, int profileLength, int columns) {
    const std::vector<int> basic = GetBasicTrianglesWithCenter(columns);
    std::vector<int> triangles;
    triangles.reserve(basic.size() * static_cast<std::size_t>(rays));
    for (int i = 0; i < rays; ++i) {
        // Index 0 is the centre, shared by all rays, so it must not be shifted with the others.
        for (int index : basic) triangles.push_back(index == 0 ? 0 : index + i * profileLength);
    }
    FixLastRayWithCenter(triangles, rays * profileLength);
    return triangles;
}

std::vector<int> MeshMath::CalculateTrianglesWithoutCenter(int rays, int profileLength, int columns) {
    const std::vector<int> basic = GetBasicTrianglesWithoutCenter(columns);
    std::vector<int> triangles;
    triangles.reserve(basic.size() * static_cast<std::size_t>(rays));
    for (int i = 0; i < rays; ++i) {
        for (int index : basic) triangles.push_back(index + i * profileLength);
    }
    FixLastRayWithoutCenter(triangles, rays * profileLength);
    return triangles;
}

// The last ray closes on a ray past the end, and this wraps it back to the first. `vertexCount`
// leaves out the centre, so valid indices run from 0 to vertexCount, hence the + 1. With 6 rays of
// 2 points, the last ray asks for 13 and 14 and gets 1 and 2.
void MeshMath::FixLastRayWithCenter(std::vector<int>& triangles, int vertexCount) {
    for (int& index : triangles) {
        if (index >= vertexCount + 1) index -= vertexCount;
    }
}

// Without a centre the valid indices stop at vertexCount - 1, so the limit is one lower. With 6
// rays of 4 points, index 24 becomes 0.
void MeshMath::FixLastRayWithoutCenter(std::vector<int>& triangles, int vertexCount) {
    for (int& index : triangles) {
        if (index >= vertexCount) index -= vertexCount;
    }
}

// `texturePosition` is the picture point, in shares of the picture, under the piece's own origin;
// vertices must be in the units of `textureSize`. With a picture 10 wide and the piece at 0.5, a
// vertex at x = 2 gets 0.7. Nothing is clamped, so a piece over the border gets values outside 0
// to 1.
std::vector<Vector2> MeshMath::CalculateMeshUV(Vector2 textureSize, Vector2 texturePosition,
                                               const std::vector<Vector3>& vertices) {
    std::vector<Vector2> uv;
    uv.reserve(vertices.size());
    for (const Vector3& v : vertices) uv.push_back(texturePosition + Vector2(v.x / textureSize.x, v.y / textureSize.y));
    return uv;
}

// The second coordinate is 0 at the centre and on the inset row and 2 on the rim, so interpolation
// makes it rise only across the outline band. The first value stays 0.
std::vector<Vector2> MeshMath::CalculateMeshUV2WithCenter(int rays, int profileLength, int columns) {
    std::vector<Vector2> uv2{{0, 0}};
    for (int i = 0; i < rays; ++i) {
        for (int j = 0; j < profileLength; ++j) uv2.push_back({0, j >= columns ? 2.f : 0.f});
    }
    return uv2;
}

// A ring has an edge on both sides: the innermost and outermost rows get 2 and the two rows
// between them 0. The mark therefore falls across the inner outline, stays at 0 over the body and
// rises again across the outer one.
std::vector<Vector2> MeshMath::CalculateMeshUV2WithoutCenter(int rays, int profileLength, int columns, int rimStart) {
    std::vector<Vector2> uv2;
    for (int i = 0; i < rays; ++i) {
        for (int j = 0; j < profileLength; ++j) uv2.push_back({0, j < columns || j >= rimStart ? 2.f : 0.f});
    }
    return uv2;
}

// Colours are taken in turn, one per ray, and start again when the gradient runs out; an empty
// gradient would make the remainder divide by zero. The integer j / 2 gives points their shade in
// pairs: a profile of 4 has shares 0, 0, 1/3, 1/3 on the way to the next colour, and a profile of
// 2 keeps the ray's own colour. The centre is white.
std::vector<Color> MeshMath::CalculateColorsWithCenter(int rays, int profileLength, int backgroundIndex) {
    const std::vector<Color> gradient = RandomTools::AvailableGradients(backgroundIndex);
    const int g = static_cast<int>(gradient.size());
    std::vector<Color> colors{Color::White()};
    for (int i = 0; i < rays; ++i) {
        const Color c1 = gradient[static_cast<std::size_t>(i % g)],
                    c2 = gradient[static_cast<std::size_t>((i + 1) % g)];
        for (int j = 0; j < profileLength; ++j) {
            colors.push_back(
                Color::Lerp(c1, c2, static_cast<float>(j / 2) / static_cast<float>(profileLength / 2 + 1)));
        }
    }
    return colors;
}

std::vector<Color> MeshMath::CalculateColorsWithoutCenter(int rays, int profileLength, int backgroundIndex) {
    const std::vector<Color> gradient = RandomTools::AvailableGradients(backgroundIndex);
    const int g = static_cast<int>(gradient.size());
    // A quarter of the profile is one row, so j % quarter is the column and the four rows of a
    // column share a colour. With 2 columns the shares are 0 and 0.5, and the next ray begins on
    // the colour this one was fading to. The minimum of 1 keeps a profile of under 4 points from
    // dividing by zero.
    const int quarter = std::max(profileLength / 4, 1);
    std::vector<Color> colors;
    for (int i = 0; i < rays; ++i) {
        const Color c1 = gradient[static_cast<std::size_t>(i % g)],
                    c2 = gradient[static_cast<std::size_t>((i + 1) % g)];
        for (int j = 0; j < profileLength; ++j) {
            colors.push_back(Color::Lerp(c1, c2, static_cast<float>(j % quarter) / static_cast<float>(quarter)));
        }
    }
    return colors;
}

// Even steps from one valley up to, but not including, the next, because that closing column
// belongs to the following ray. Accuracy 2 and 60 degrees give -30, -15, 0 and 15.
std::vector<float> MeshMath::GetFlowerAngles(int accuracy, float angle) {
    std::vector<float> angles;
    for (int k = 0; k < 2 * accuracy; ++k) {
        angles.push_back(angle / static_cast<float>(2 * accuracy) * static_cast<float>(k) - angle / 2);
    }
    return angles;
}

// For each valley radius, gives a row inset by the outline and then the rim itself, the order
// AddFlowerRows reads.
std::vector<float> MeshMath::GetFlowerSizes(const std::vector<float>& sizes, float outline, float angle, int accuracy,
                                            float lerpArg) {
    const float cosA = std::cos(angle * kDeg2Rad);
    const int columns = 2 * accuracy;
    std::vector<float> values;
    for (float valley : sizes) {
        std::vector<float> rim;
        for (int k = 0; k < columns; ++k) {
            // phi climbs from 0 at the valley to 45 degrees at the tip, where k equals accuracy,
            // and comes back down, which makes the petal symmetrical.
            const float phi = static_cast<float>(std::min(k, columns - k)) * kPi / static_cast<float>(4 * accuracy);
            const float tan = std::tan(phi);
            // This is valley * sqrt(1 + cosA * sin(2 phi)): the valley radius at phi 0 and valley
            // * sqrt(1 + cosA) at the tip. With the valley AddFlowerRows passes, the tip comes to
            // 0.707 of the given radius for any ray count. For 6 rays that is 0.577 * 1.225. A
            // lerpArg of 1 puts the whole rim on that circle.
            const float curve = valley * std::cos(phi) * std::sqrt(tan * tan + 2 * cosA * tan + 1);
            rim.push_back(Lerp(curve, valley * std::sqrt(1 + cosA), lerpArg));
        }
        for (float r : rim) values.push_back(r - outline);
        values.insert(values.end(), rim.begin(), rim.end());
    }
    return values;
}

// Strips.

float MeshMath::CalculateStrokeLength(Vector2 size, float angle) {
    // The angle is measured from the vertical. The result is the shorter of the runs needed to
    // cross the picture's width and its height: for 4 by 3 at 30 degrees, the smaller of 8 and
    // 3.46. A border the line runs parallel to counts as infinitely far, which avoids a division
    // by zero. The cosine keeps its sign, so past 90 degrees only the width counts.
    const float s = std::abs(std::sin(angle * kDeg2Rad)), c = std::cos(angle * kDeg2Rad);
    const float across = s > 1e-6f ? size.x / s : ::Engine::Math::kInfinity;
    const float along = c > 1e-6f ? size.y / c : ::Engine::Math::kInfinity;
    return std::min(across, along);
}

float MeshMath::CalculateAllStrokesAngledWidth(Vector2 size, float angle) {
    // The picture's extent measured across the strips: at 0 degrees its width, at 90 its height,
    // and for 4 by 3 at 30 degrees 3.46 + 1.5 = 4.96.
    return size.x * std::abs(std::cos(angle * kDeg2Rad)) + size.y * std::abs(std::sin(angle * kDeg2Rad));
}

// Returns count + 1 points, relative to the picture's centre, on a line across the strips. The
// weights are running sums of random gaps, and the last gap repeats the first, so both end strips
// are equally wide. Dividing by the total makes the last point land on the full extent. A count
// below 2 is raised to 2, which gives fractions 0.5 and 1, so the middle point is then exactly the
// centre.
std::vector<Vector2> MeshMath::GoodPosesForStrokes(Vector2 size, float angle, int count, float strokeLength) {
    count = std::max(count, 2);
    std::vector<float> weights(static_cast<std::size_t>(count));
    weights[0] = Random::Range(1.2f, 1.2f * 1.33f);
    for (int i = 1; i < count - 1; ++i) {
        weights[static_cast<std::size_t>(i)] = weights[static_cast<std::size_t>(i - 1)] + Random::Range(1.f, 1.33f);
    }
    weights[static_cast<std::size_t>(count - 1)] = weights[static_cast<std::size_t>(count - 2)] + weights[0];
    const float total = weights.back();
    for (float& w : weights) w /= total;
    const float c = std::cos(angle * kDeg2Rad), s = std::sin(angle * kDeg2Rad);
    // The sign is chosen so that x does not decrease along the axis, which keeps the points in
    // order from left to right.
    const Vector2 axis = c > 0 ? Vector2(c, -s) : Vector2(-c, s);
    // The added stroke length puts the first and last points half that length beyond the picture's
    // extent on each side.
    const float extent = CalculateAllStrokesAngledWidth(size, angle) + strokeLength;
    std::vector<Vector2> points;
    const Vector2 first = axis * (-0.5f * extent);
    points.push_back(first);
    for (int j = 1; j <= count; ++j)
        points.push_back(first + axis * (extent * weights[static_cast<std::size_t>(j - 1)]));
    return points;
}

Vector4 MeshMath::GetIntersectionWithBordersPoints(Vector2 p, Vector2 size, float sin, float cos) {
    // A line along an axis never meets the borders parallel to it; far is far enough for the choice below.
    constexpr float kFar = 1e7f;
    const float tanSC = std::abs(cos) > 1e-7f ? sin / cos : (sin >= 0 ? kFar : -kFar);
    const float tanCS = std::abs(sin) > 1e-7f ? cos / sin : (cos >= 0 ? kFar : -kFar);
    // The line runs along (sin, cos) through p, measured from the picture's lower left corner. The
    // result holds x at the bottom, y at the left, x at the top and y at the right. For p (2, 1),
    // size (4, 3), sin 0.6 and cos 0.8 it is 1.25, -1.67, 3.5, 3.67. These are crossings with the
    // borders' endless lines, so some lie outside the picture.
    const float xB = p.x - p.y * tanSC;
    const float yL = p.y - p.x * tanCS;
    return {xB, yL, xB + size.y * tanSC, yL + size.x * tanCS};
}

// p1 becomes the lower end and p2 the upper. A line that misses the bottom or top edge leaves
// through a side, and `positiveSin` says which: true means it rises to the right, which holds
// while the cosine is not negative. In the example of crossings 1.25 and 3.5 on a width of 4, the
// ends are (1.25, 0) and (3.5, 3). A line that misses the picture altogether gets points outside
// it.
void MeshMath::ChooseIntersectionsPoints(Vector4 line, Vector2 size, Vector2& p1, Vector2& p2, bool positiveSin) {
    const float xB = line.x, yL = line.y, xT = line.z, yR = line.w;
    if (xB > 0 && xB < size.x) {
        p1 = {xB, 0};
    } else {
        p1 = positiveSin ? Vector2(0, yL) : Vector2(size.x, yR);
    }
    if (xT > 0 && xT < size.x) {
        p2 = {xT, size.y};
    } else {
        p2 = positiveSin ? Vector2(size.x, yR) : Vector2(0, yL);
    }
}

MeshMath::StrokePointsAndLines MeshMath::CalculateStrokePointsAndLines(const StrokeDescriptor& stroke, Vector2 size,
                                                                       Vector4 uv) {
    StrokePointsAndLines result;
    result.posLeft = {size.x * uv.x, size.y * uv.y};
    result.posRight = {size.x * uv.z, size.y * uv.w};
    const float c = std::cos(stroke.Angle * kDeg2Rad), s = std::sin(stroke.Angle * kDeg2Rad);
    // An offset across the strips, towards the left while the cosine is positive. Each boundary
    // gets a line on either side of it, making a band 0.96 mask lengths wide for the joint. When
    // Direction is the unit vector of Angle, MaskCoordinates puts the band's edges at 0.02 and
    // 0.98, just inside the mask.
    const Vector2 q = Vector2(-c, s) * (0.48f * stroke.MaskLength);
    const auto line = [&](Vector2 p) { return GetIntersectionWithBordersPoints(p, size, s, c); };
    result.line1 = line(result.posLeft + q);
    result.line2 = line(result.posLeft - q);
    result.line3 = line(result.posRight + q);
    result.line4 = line(result.posRight - q);
    result.posMid = (result.posLeft + result.posRight) * 0.5f;
    return result;
}

std::vector<Vector2> MeshMath::GetStrokeVertices(bool positive, Vector2 size, Vector2 p1, Vector2 p2, Vector2 p4,
                                                 Vector2 p5) {
    // If both upper ends lie on the same border the extra point repeats p4; otherwise the
    // picture's corner between them is needed, or the strip would be cut short there. For a strip
    // rising to the right in a 4 by 3 picture, ends (3.5, 3) and (4, 2) bring in (4, 3). The lower
    // ends work the same way. The count stays at six so that one fixed triangle list fits.
    const Vector2 top = Near(p2.x, p4.x) || Near(p2.y, p4.y) ? p4 : (positive ? size : Vector2(0, size.y));
    const Vector2 bottom = Near(p1.x, p5.x) || Near(p1.y, p5.y) ? p1 : (positive ? Vector2(0, 0) : Vector2(size.x, 0));
    return {p1, p2, top, p4, p5, bottom};
}

void MeshMath::GetMovedPointMeters(Vector2 center, float size, float sin, float cos, Vector2& left, Vector2& right) {
    left = center + Vector2(-size * cos, size * sin);
    right = center + Vector2(size * cos, -size * sin);
}

Vector2 MeshMath::MaskCoordinates(const StrokeDescriptor& stroke, bool leftToRight, Vector2 center, Vector2 point) {
    // Reversing the direction turns the mask half a turn about `center`, so one mask serves both
    // sides of a joint.
    const Vector2 dd = leftToRight ? stroke.Direction : stroke.Direction * -1.f;
    const float length = stroke.MaskLength;
    // These two columns map mask units to picture units, and inverting them gives the way back.
    // Direction (0, 1), length 2 and an offset of (-1, 4) from the centre give (1, 2); with the
    // direction reversed they give (0, -2). A zero direction or mask length leaves a matrix with
    // no inverse.
    Vector2 across{-dd.y * length, dd.x * length}, along{dd.x * length, dd.y * length};
    Math::Inverse2x2AsMatrix(across, along);
    const Vector2 delta = point - center;
    // The inverse's rows give the point's parts along the two columns.
    const float u = across.x * delta.x + along.x * delta.y;
    const float v = across.y * delta.x + along.y * delta.y;
    return {u + 0.5f, v};
}

// Meshes.

std::shared_ptr<Mesh> MeshFactory::PolygonMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                               float size, Vector2 texPosition) {
    const float angle = 360.f / static_cast<float>(piece.RaysCount);
    // `size` is the distance to a corner, not to a side, and the outline is taken off that
    // distance. On a square an outline of 0.1 therefore moves the sides in by only 0.07.
    return WholeMesh(piece, data, {{size - piece.OutlineSize, angle / 2}, {size, angle / 2}}, 1, texPosition);
}

std::shared_ptr<Mesh> MeshFactory::StarMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                            float size, Vector2 texPosition) {
    const float angle = 360.f / static_cast<float>(piece.RaysCount);
    Profile profile;
    AddStarRows(profile, size, angle, piece);
    return WholeMesh(piece, data, profile, 2, texPosition);
}

std::shared_ptr<Mesh> MeshFactory::FlowerMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                              float size, Vector2 texturePosition, int accuracy) {
    const float angle = 360.f / static_cast<float>(piece.RaysCount);
    Profile profile;
    AddFlowerRows(profile, size, angle, piece, accuracy);
    return WholeMesh(piece, data, profile, 2 * accuracy, texturePosition);
}

std::shared_ptr<Mesh> MeshFactory::PolygonConcentricMesh(const RotatedPieceDescriptor& piece,
                                                         const TexturedObjectData& data, float sizeIn, float sizeOut,
                                                         Vector2 texturePosition) {
    // The inner outline lies inside sizeIn, so the ring is drawn from sizeIn - outline to sizeOut.
    // It covers the band that a piece of outer size sizeIn uses for its own outline.
    const float half = 180.f / static_cast<float>(piece.RaysCount);
    const float outline = piece.OutlineSize;
    return RingMesh(piece, data,
                    {{sizeIn - outline, -half}, {sizeIn, -half}, {sizeOut - outline, -half}, {sizeOut, -half}}, 1,
                    texturePosition);
}

std::shared_ptr<Mesh> MeshFactory::StarConcentricMesh(const RotatedPieceDescriptor& piece,
                                                      const TexturedObjectData& data, float sizeIn, float sizeOut,
                                                      Vector2 texturePosition) {
    const float angle = 360.f / static_cast<float>(piece.RaysCount);
    Profile profile;
    // The inner edge must be added first: RingMesh reads the rows from the centre outwards.
    AddStarRows(profile, sizeIn, angle, piece);
    AddStarRows(profile, sizeOut, angle, piece);
    return RingMesh(piece, data, profile, 2, texturePosition);
}

std::shared_ptr<Mesh> MeshFactory::FlowerConcentricMesh(const RotatedPieceDescriptor& piece,
                                                        const TexturedObjectData& data, float sizeIn, float sizeOut,
                                                        Vector2 uvPosition, int accuracy) {
    const float angle = 360.f / static_cast<float>(piece.RaysCount);
    Profile profile;
    AddFlowerRows(profile, sizeIn, angle, piece, accuracy);
    AddFlowerRows(profile, sizeOut, angle, piece, accuracy);
    return RingMesh(piece, data, profile, 2 * accuracy, uvPosition);
}

std::shared_ptr<Mesh> MeshFactory::StrokeMesh(const StrokeDescriptor& stroke, const TexturedObjectData& data,
                                              bool setMask, bool leftToRightMask, Vector2 center, Vector4 line1,
                                              Vector4 line2) {
    const Vector2 size = data.TextureSize;
    const bool positive = stroke.Direction.x > 0;
    const auto [p1, p2] = Crossings(line1, size, positive);
    // The second line is unpacked upper end last, into p4, so that the six corners go round the
    // strip without crossing.
    const auto [p5, p4] = Crossings(line2, size, positive);
    const std::vector<Vector2> corners = MeshMath::GetStrokeVertices(positive, size, p1, p2, p4, p5);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv, uv2;
    for (const Vector2& corner : corners) {
        uv.push_back({corner.x / size.x, corner.y / size.y});
        if (setMask) uv2.push_back(MeshMath::MaskCoordinates(stroke, leftToRightMask, center, corner));
        vertices.push_back({corner.x - size.x / 2, corner.y - size.y / 2, 0});
    }
    // A fan of four triangles over the six corners. Where a corner only repeats p1 or p4, its
    // triangle has no area and draws nothing. Without a mask `uv2` is empty and the mesh gets no
    // second set.
    return MeshFactory::MeshFromArrays(std::move(vertices), std::move(uv), std::move(uv2),
                                       {0, 1, 5, 1, 2, 5, 2, 3, 4, 2, 4, 5});
}

std::shared_ptr<Mesh> MeshFactory::StrokeMeshGradient(const StrokeDescriptor& stroke, const TexturedObjectData& data,
                                                      bool setMask, bool leftToRightMask, Vector2 center, Vector4 line1,
                                                      Vector4 line2) {
    const Vector2 size = data.TextureSize;
    const bool positive = stroke.Direction.x > 0;
    const auto [p0, p1] = Crossings(line1, size, positive);
    const auto [p2, p3] = Crossings(line2, size, positive);
    std::vector<Vector2> ladder{p0, p1, p2, p3};
    FixVertices(ladder, stroke, leftToRightMask, center);
    const std::vector<Color> gradient = RandomTools::AvailableGradients(data.backgroundIndex);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> colors;
    for (std::size_t k = 0; k < ladder.size(); ++k) {
        const Vector2 point = ladder[k];
        // Both ends of a rung get the same colour, so the gradient runs along the strip and not
        // across it. Rungs may lie beyond the picture, and their texture points then fall outside
        // 0 to 1.
        colors.push_back(gradient[(k / 2) % gradient.size()]);
        if (setMask) uv2.push_back(MeshMath::MaskCoordinates(stroke, leftToRightMask, center, point));
        uv.push_back({point.x / size.x, point.y / size.y});
        vertices.push_back({point.x - size.x / 2, point.y - size.y / 2, 0});
    }
    std::vector<int> triangles;
    const int rungs = static_cast<int>(ladder.size()) / 2;
    for (int i = 0; i + 1 < rungs; ++i) {
        triangles.insert(triangles.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 2, 2 * i + 3, 2 * i + 1});
    }
    return MeshFromArrays(std::move(vertices), std::move(uv), std::move(uv2), std::move(colors), std::move(triangles));
}

void MeshFactory::FixVertices(std::vector<Vector2>& vertices, const StrokeDescriptor& stroke, bool leftToRight,
                              Vector2 center) {
    const Vector2 p0 = vertices[0], p1 = vertices[1], p3 = vertices[3];
    const auto v = [&](Vector2 p) { return MeshMath::MaskCoordinates(stroke, leftToRight, center, p).y; };
    const float m0 = v(p0), m1 = v(p1), m2 = v(vertices[2]), m3 = v(p3);
    // Places along the band are counted in mask lengths. Because conversion cuts towards zero, the
    // extra 1 puts `start` below the smaller value and `end` above the larger, both whole: -0.4
    // and 3.2 give -1 and 4, which makes 6 rungs.
    const int start = static_cast<int>(std::min(m0, m3) - 1);
    const int end = static_cast<int>(std::max(m1, m2) + 1);
    int n = end - start + 1;
    // The move that raises the mask coordinate by exactly 1. Taking it from the line itself gives
    // the right sign for a reversed mask too; the other branch avoids dividing by nearly zero when
    // both ends coincide.
    const Vector2 step = std::abs(m1 - m0) > 1e-6f ? (p1 - p0) / (m1 - m0) : stroke.Direction * stroke.MaskLength;
    // A long band gets 20 rungs spread from its start to its end. Both ends of a rung lie at the same place along
    // it, so that the rung runs across the band and the ladder covers all of it.
    float spacing = 1;
    if (n >= 51) {
        // Twenty rungs have 19 gaps: for n = 58 the spacing is 57 / 19 = 3, and the last rung
        // still lands on `end`.
        spacing = static_cast<float>(n - 1) / 19.f;
        n = 20;
    }
    std::vector<Vector2> ladder;
    ladder.reserve(static_cast<std::size_t>(2 * n));
    for (int j = 0; j < n; ++j) {
        const float rung = spacing * static_cast<float>(j);
        // Each side first slides along its own line to the place `start`, then on by the same
        // amount. Any point of the second line would do as its origin, since its own place m3 is
        // subtracted.
        ladder.push_back(p0 + step * (static_cast<float>(start) - m0) + step * rung);
        ladder.push_back(p3 + step * (static_cast<float>(start) - m3) + step * rung);
    }
    vertices = std::move(ladder);
}

std::shared_ptr<Mesh> MeshFactory::BasicNewMesh(Vector2 size) {
    const float w = size.x / 2, h = size.y / 2;
    return MeshFromArrays({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {},
                          {0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> MeshFactory::MeshFromArrays(std::vector<Vector3> vertices, std::vector<Vector2> uv,
                                                  std::vector<Vector2> uv2, std::vector<Color> colors,
                                                  std::vector<int> triangles) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUvs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    // Colours and the second texture set are optional and skipped when empty. When given, they
    // need one entry per vertex in the same order.
    if (!colors.empty()) mesh->SetColors(std::span<const Color>(colors));
    if (!uv2.empty()) mesh->SetUvs(std::move(uv2), 1);
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::MeshFromArrays(std::vector<Vector3> vertices, std::vector<Vector2> uv,
                                                  std::vector<Vector2> uv2, std::vector<int> triangles) {
    return MeshFromArrays(std::move(vertices), std::move(uv), std::move(uv2), {}, std::move(triangles));
}

// Colliders.

std::vector<Vector2> PolygonColliderFactory::PolygonPoints(float size, int raysCount) {
    const float angle = 360.f / static_cast<float>(raysCount);
    std::vector<Vector2> points;
    // Half a ray is subtracted so that the corners match PolygonMesh, whose points sit at plus
    // half a ray; the set is the same, started one corner earlier.
    for (int i = 0; i < raysCount; ++i)
        points.push_back(Math::RotateV2Clock({0, size}, angle * (static_cast<float>(i) - 0.5f)));
    return points;
}

std::vector<Vector2> PolygonColliderFactory::StarPoints(float size, int raysCount, float lerpArg) {
    const float angle = 360.f / static_cast<float>(raysCount);
    // Uses the same valley formula as the star mesh, so the touched shape keeps to the drawn rim
    // when size and lerpArg match. Points alternate valley and tip, giving two per ray.
    const float valley = StarValley(size, angle, lerpArg);
    std::vector<Vector2> points;
    for (int i = 0; i < raysCount; ++i) {
        const float turn = angle * static_cast<float>(i);
        points.push_back(Math::RotateV2Clock(Math::RotateV2({0, valley}, angle / 2), turn));
        points.push_back(Math::RotateV2Clock({0, size}, turn));
    }
    return points;
}

std::vector<Vector2> PolygonColliderFactory::FlowerPoints(float size, int raysCount, int quality, float lerpArg) {
    const float angle = 360.f / static_cast<float>(raysCount);
    const float valley = size * 0.5f / ValleyFactor(angle);
    const float cosA = std::cos(angle * kDeg2Rad);
    std::vector<Vector2> ray(static_cast<std::size_t>(2 * quality));
    ray[0] = Math::RotateV2({0, valley}, angle / 2) * Lerp(1, std::sqrt(1 + cosA), lerpArg);
    for (int i = 1; i <= quality; ++i) {
        // The maximum keeps a quality of 1 from dividing by zero.
        const float phi = static_cast<float>(i) * (kPi / 4) / static_cast<float>(std::max(quality - 1, 1));
        const float tan = std::tan(phi);
        const float rho = Lerp(valley * std::sqrt(tan * tan + 2 * cosA * tan + 1) * std::cos(phi),
                               valley * std::sqrt(1 + cosA), lerpArg);
        const float theta = angle / 2 - angle * static_cast<float>(i) / static_cast<float>(2 * quality);
        ray[static_cast<std::size_t>(i)] = Math::RotateV2({0, rho}, theta);
        // Fills the ray from both ends: with quality 3, index 1 pairs with 5 and 2 with 4, while 3
        // is the tip and has no partner. Index 0 is the valley, and the closing valley comes from
        // the next ray.
        if (i < quality) ray[static_cast<std::size_t>(2 * quality - i)] = Math::RotateV2Clock({0, rho}, theta);
    }
    std::vector<Vector2> points;
    for (int r = 0; r < raysCount; ++r) {
        for (const Vector2& point : ray) points.push_back(Math::RotateV2Clock(point, angle * static_cast<float>(r)));
    }
    return points;
}

std::vector<Vector2> PolygonColliderFactory::StrokePoints(Vector2 textureSize, Vector2 uvLeft, Vector2 uvRight,
                                                          Vector2 norm) {
    // Despite their names, `uvLeft` and `uvRight` are used as points in the units of
    // `textureSize`, from the lower left corner; nothing here scales them. `norm` holds the sine
    // and cosine of the strip's direction, so it runs along the strip.
    const bool positive = norm.x > 0;
    const auto [p1, p2] = Crossings(MeshMath::GetIntersectionWithBordersPoints(uvLeft, textureSize, norm.x, norm.y),
                                    textureSize, positive);
    const auto [p5, p4] = Crossings(MeshMath::GetIntersectionWithBordersPoints(uvRight, textureSize, norm.x, norm.y),
                                    textureSize, positive);
    std::vector<Vector2> points = MeshMath::GetStrokeVertices(positive, textureSize, p1, p2, p4, p5);
    // Moves the origin to the picture's centre, as StrokeMesh does with its vertices, so that
    // collider and mesh line up on one object.
    for (Vector2& point : points) point = point - textureSize * 0.5f;
    return points;
}

void PolygonColliderFactory::AddPolygon(const Ref<SceneObject>& object, float size, int raysCount) {
    object->AddComponent<PolygonCollider2D>()->points = PolygonPoints(size, raysCount);
}

void PolygonColliderFactory::AddStar(const Ref<SceneObject>& object, float size, int raysCount, float lerpArg) {
    object->AddComponent<PolygonCollider2D>()->points = StarPoints(size, raysCount, lerpArg);
}

void PolygonColliderFactory::AddFlower(const Ref<SceneObject>& object, float size, int raysCount, int quality,
                                       float lerpArg) {
    object->AddComponent<PolygonCollider2D>()->points = FlowerPoints(size, raysCount, quality, lerpArg);
}

void PolygonColliderFactory::AddStroke(Vector2 textureSize, const Ref<SceneObject>& container, Vector2 uvLeft,
                                       Vector2 uvRight, Vector2 norm) {
    // The outline runs exactly between the two boundary points, without the mask's extra width, so
    // strips given the same boundary meet there and do not overlap.
    container->AddComponent<PolygonCollider2D>()->points = StrokePoints(textureSize, uvLeft, uvRight, norm);
}

}  // namespace Zelk::ToolKit::Puzzles
