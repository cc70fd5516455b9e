/*
 * Turns sampled stroke points into triangle meshes and into scene objects for dots. BezierMath
 * samples the parts; a vertex builder and a triangle builder then lay out a start cap, one row of
 * vertices per point and an end cap, and both must keep to that order because indices come from
 * counts alone. The tiled path adds uvs in the same order and carries the texture position from
 * part to part. The dot path plans starts and ends along each part's length, cuts out the points
 * between them and gives each dot its own mesh.
 */
#include "toolkit/visual/tracing/mesh_generator.h"

#include <cmath>

#include "engine/base/math/scalar.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/mesh_from_points.h"

namespace Zelk::ToolKit::Calligraphy::MeshGenerator {
namespace {

// Ten steps of 18 degrees make the half circle, hence the 11 vertices of halfRoundVerticesCount.
// The fan's literal 9 and 10 and the reserve sizes 22 and 54 rest on the same split, so they have
// to change together.
constexpr float kCapStepDegrees = 18;
constexpr float kTinyProduct = 1e-15f;  // below this two vectors have no angle between them

Vector2 Left(Vector2 direction) { return {-direction.y, direction.x}; }

// Points backwards out of the stroke, so that the start cap bulges away from it. Like EndDirection
// it needs at least two points.
Vector2 StartDirection(const std::vector<Vector2>& points) { return (points[0] - points[1]).Normalized(); }
Vector2 EndDirection(const std::vector<Vector2>& points) {
    const std::size_t n = points.size();
    return (points[n - 1] - points[n - 2]).Normalized();
}

void Append(std::vector<Vector3>& vertices, std::vector<int>& triangles, const std::vector<Vector2>& points,
            float halfWidth) {
    // Read before the insert below, since this part's indices must begin after the vertices
    // already collected.
    const int offset = static_cast<int>(vertices.size());
    // With both ends capped, two parts that share an end point overlap there, and the caps fill
    // the wedge a bend would leave open.
    const auto own = GetRoundedCurveVertices(points, true, true, halfWidth);
    const auto triangle = GetRoundedCurveTriangles(points, offset, true, true);
    vertices.insert(vertices.end(), own.begin(), own.end());
    triangles.insert(triangles.end(), triangle.begin(), triangle.end());
}

std::vector<std::vector<Vector2>> PartArrays(const Curve& curve) {
    std::vector<std::vector<Vector2>> arrays;
    for (const CurvePart& part : curve.parts) arrays.push_back(BezierMath::GetPathByStepArray(part, step));
    return arrays;
}

/// The angle between up and `v` in degrees, or 0 when `v` is too short to have one.
float AngleFromUp(Vector2 v) {
    if (v.Magnitude() < kTinyProduct) return 0;
    return Vector2::Angle(Vector2::Up(), v);
}

// The first two lists run in parallel: lengths[i] is the distance along the part at points[i], and
// the layout's starts and ends are measured on the same scale.
struct DotsOfPart {
    std::vector<Vector2> points;
    std::vector<float> lengths;
    DotLayout layout;
};

DotsOfPart LayOut(const Curve& curve, int part, const std::vector<Vector3Int>& indents, int curveNumber, bool round,
                  float halfWidth, float dotLength, float spaceLength) {
    DotsOfPart dots;
    dots.points = BezierMath::GetPathByStep(curve.parts[part], step);
    dots.lengths = BezierMath::CountStepLengths(dots.points);
    dots.layout = InitDotParameters(part == 0, dots.lengths, round, GetIndent(indents, curveNumber, part), halfWidth,
                                    dotLength, spaceLength);
    return dots;
}

struct BestDots {
    float dot = 0;
    int count = 0;
    float space = 0;
    bool leadingSpace = true;
};

// Chooses a dot count from the period and then stretches or shrinks the gap to fit. With two or
// more dots the last one ends at allLength, which is why a later part opens with a gap: it follows
// a dot.
BestDots GetBestDotParameters(bool firstPartInCurve, float allLength, float dotLength, float period) {
    BestDots best{dotLength, 1, 0, true};
    if (firstPartInCurve) {
        if (best.dot > allLength) {
            // A first part shorter than one dot becomes a single shortened dot. The -1 moves
            // nothing, as there is neither a leading gap nor a second dot.
            best = {allLength, 1, -1, false};
        } else if (allLength < 2.4f * best.dot) {
            // One dot at the far end, with the rest of the length before it: dot 50 and length 100
            // give a gap of 50 and a dot from 50 to 100.
            best.space = allLength - best.dot;
        } else {
            // A dot at each end leaves one gap fewer than dots. Dot 50, period 100 and length 330
            // give trunc(4.3) = 4 dots and gaps of (330 - 200) / 3 = 43.3.
            best.count = static_cast<int>(std::trunc(allLength / period + 1));
            best.leadingSpace = false;
            best.space = (allLength - static_cast<float>(best.count) * best.dot) / static_cast<float>(best.count - 1);
        }
    } else {
        // Each dot has a gap before it, so there are as many gaps as dots. The same figures give 4
        // dots and gaps of 130 / 4 = 32.5: the first dot starts at 32.5 and the last ends at 330.
        best.count = static_cast<int>(std::trunc(allLength / period + 1));
        best.space = (allLength - static_cast<float>(best.count) * best.dot) / static_cast<float>(best.count);
    }
    return best;
}

}  // namespace

// Each vertex is Left(u) * cos + u * sin. For d = (1, 0) and halfWidth 10 the arc runs from (0,
// 10) through (10, 0) to (0, -10). d must have length 1, or the cap's radius no longer matches the
// band.
void SetHalfRoundVertices(Vector2 centre, Vector2 d, float halfWidth, std::vector<Vector3>& out) {
    const Vector2 u = d * halfWidth;
    for (int i = 0; i < halfRoundVerticesCount; ++i) {
        const float theta = Math::kDeg2Rad * kCapStepDegrees * static_cast<float>(i);
        const float sin = std::sin(theta), cos = std::cos(theta);
        out.emplace_back(centre + Vector2(u.x * sin - u.y * cos, u.x * cos + u.y * sin));
    }
}

// Nine triangles share the last vertex as their hub; a tenth would use it twice and have no area.
// They wind clockwise with y up, the same way as the band's triangles.
void SetHalfRoundTriangles(int first, std::vector<int>& out) {
    for (int i = 0; i < 9; ++i) out.insert(out.end(), {first + i, first + i + 1, first + 10});
}

// The arc's tip lies halfWidth / tileLength away from `u`. v falls from 1 to 0 at the start but
// rises from 0 to 1 at the end: the start cap faces backwards, so its first vertex is on the
// stroke's right, where the rows have v = 1.
void SetHalfRoundUVs(float u, float xMult, bool start, std::vector<Vector2>& out) {
    for (int i = 0; i < halfRoundVerticesCount; ++i) {
        const float theta = Math::kDeg2Rad * kCapStepDegrees * static_cast<float>(i);
        const float shift = 0.5f * xMult * std::sin(theta);
        out.push_back(start ? Vector2(u - shift, 0.5f + 0.5f * std::cos(theta))
                            : Vector2(u + shift, 0.5f - 0.5f * std::cos(theta)));
    }
}

void SetTrianglesFromPoints(int row, std::vector<int>& out) {
    out.insert(out.end(), {row, row + 2, row + 3, row, row + 3, row + 1});
}

std::vector<Vector3> GetPointsOnSides(const std::vector<Vector2>& points, int index, float halfWidth, int accuracy) {
    const Vector2 side = Left(GetDirection(points, index)) * halfWidth;
    // An accuracy of 0 or 1 gives the bare pair, which also keeps accuracy - 1 from being a zero
    // divisor below. An accuracy of 5 places vertices at 0, 0.25, 0.5, 0.75 and 1 of the way
    // across.
    if (accuracy < 2) return {Vector3(points[index] + side), Vector3(points[index] - side)};
    std::vector<Vector3> row;
    for (int j = 0; j < accuracy; ++j) {
        row.emplace_back(ClampV2(points[index] + side, points[index] - side,
                                 static_cast<float>(j) / static_cast<float>(accuracy - 1)));
    }
    return row;
}

// Caps repeat the side positions of the end rows instead of sharing their vertices. Three points
// with both caps and the default accuracy give 11 + 6 + 11 = 28 vertices.
std::vector<Vector3> GetRoundedCurveVertices(const std::vector<Vector2>& points, bool addStart, bool addEnd,
                                             float halfWidth, int accuracy) {
    std::vector<Vector3> vertices;
    if (addStart) SetHalfRoundVertices(points.front(), StartDirection(points), halfWidth, vertices);
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const auto row = GetPointsOnSides(points, i, halfWidth, accuracy);
        vertices.insert(vertices.end(), row.begin(), row.end());
    }
    if (addEnd) SetHalfRoundVertices(points.back(), EndDirection(points), halfWidth, vertices);
    return vertices;
}

// Must get the same points, flags and accuracy as GetRoundedCurveVertices, because it works out
// where each block begins without seeing the vertices. `currentVertCount` is the index at which
// this band's first vertex will stand.
std::vector<int> GetRoundedCurveTriangles(const std::vector<Vector2>& points, int currentVertCount, bool addStart,
                                          bool addEnd, int accuracy) {
    std::vector<int> triangles;
    const int n = static_cast<int>(points.size());
    // A row holds two vertices even when accuracy is 0 or 1, so accuracy itself can't serve as the
    // row size.
    const int across = accuracy < 2 ? 2 : accuracy;
    if (addStart) SetHalfRoundTriangles(currentVertCount, triangles);
    const int rows = currentVertCount + (addStart ? halfRoundVerticesCount : 0);
    for (int i = 0; i + 1 < n; ++i) {
        const int a = rows + i * across;
        if (accuracy < 2) {
            SetTrianglesFromPoints(a, triangles);
            continue;
        }
        for (int j = 0; j + 1 < accuracy; ++j) {
            triangles.insert(triangles.end(),
                             {a + j, a + accuracy + j, a + j + 1, a + j + 1, a + accuracy + j, a + accuracy + j + 1});
        }
    }
    // The end cap starts right after the last row: three points, two vertices across, a start cap
    // and no offset give 11 + 3 * 2 = 17.
    if (addEnd) SetHalfRoundTriangles(rows + n * across, triangles);
    return triangles;
}

// Takes currentUV as the u of the first row and leaves it at that of the last, counted in tiles:
// 300 units with a tileLength of 100 add 3. accuracy must be 2 or more, so that each row gets as
// many uvs as vertices and v has a divisor.
std::vector<Vector2> GetRoundedCurveUVs(const std::vector<Vector2>& points, bool addStart, bool addEnd, float halfWidth,
                                        float tileLength, int accuracy, float& currentUV) {
    std::vector<Vector2> uvs;
    const float xMult = 2 * halfWidth / tileLength;
    if (addStart) SetHalfRoundUVs(currentUV, xMult, true, uvs);
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        // The first point adds nothing, so a part begins at the u where the one before it ended.
        if (i > 0) currentUV += Range(points[i - 1], points[i]) / tileLength;
        for (int j = 0; j < accuracy; ++j) {
            uvs.emplace_back(currentUV, static_cast<float>(j) / static_cast<float>(accuracy - 1));
        }
    }
    if (addEnd) SetHalfRoundUVs(currentUV, xMult, false, uvs);
    return uvs;
}

std::shared_ptr<Mesh> GetCurveMesh(const Curve& curve, float width) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (const auto& points : PartArrays(curve)) Append(vertices, triangles, points, width);
    return GetMeshByParameters(std::move(vertices), std::move(triangles));
}

std::shared_ptr<Mesh> GetCharacterMesh(const Character& character, float width) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (const Curve& curve : character.curves) {
        for (const auto& points : PartArrays(curve)) Append(vertices, triangles, points, width);
    }
    return GetMeshByParameters(std::move(vertices), std::move(triangles));
}

std::shared_ptr<Mesh> GetCurveMesh2(const Curve& curve, float width) {
    return MeshFromPointsTools::GenerateMeshFromLine(BezierMath::GetPathByStep(curve, step), 2 * width, 10);
}

std::shared_ptr<Mesh> GetCharacterMesh2(const Character& character, float width) {
    std::vector<Vector2> points;
    for (const Curve& curve : character.curves) {
        const auto own = BezierMath::GetPathByStep(curve, step);
        // The joined list keeps no mark of where one stroke ends and the next begins. The width
        // goes on undoubled below, unlike in GetCurveMesh2.
        points.insert(points.end(), own.begin(), own.end());
    }
    return MeshFromPointsTools::GenerateMeshFromLine(points, width, 10);
}

std::shared_ptr<Mesh> GetTiledMesh(const Curve& curve, float width, float tileLength, int accuracy) {
    return GenerateTiledMeshFromPoints(width, tileLength, accuracy, PartArrays(curve));
}

std::shared_ptr<Mesh> GetTiledMesh(const Character& character, float width, float tileLength, int accuracy) {
    std::vector<std::vector<Vector2>> arrays;
    for (const Curve& curve : character.curves) {
        // The temporary list lives until the loop ends, so its parts can be moved out. One flat
        // list lets the texture run on from stroke to stroke.
        for (auto& points : PartArrays(curve)) arrays.push_back(std::move(points));
    }
    return GenerateTiledMeshFromPoints(width, tileLength, accuracy, arrays);
}

// `width` is the full width here and is halved for the builders, whereas GetCurveMesh passes its
// width on as the half width.
std::shared_ptr<Mesh> GenerateTiledMeshFromPoints(float width, float tileLength, int accuracy,
                                                  const std::vector<std::vector<Vector2>>& pointArrays) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    float currentUV = 0;
    for (const auto& points : pointArrays) {
        const int n = static_cast<int>(points.size());
        vertices.reserve(vertices.size() + 22 + accuracy * n);
        // Two caps take 22 vertices and 54 indices; each of the n - 1 strips has accuracy - 1
        // cells of 6 indices.
        triangles.reserve(triangles.size() + 54 + (6 * accuracy - 6) * (n - 1));
        // The triangles come before this part's vertices are appended, since vertices.size() is
        // still the right offset only until then.
        const auto own = GetRoundedCurveTriangles(points, static_cast<int>(vertices.size()), true, true, accuracy);
        triangles.insert(triangles.end(), own.begin(), own.end());
        const auto rows = GetRoundedCurveVertices(points, true, true, width / 2, accuracy);
        vertices.insert(vertices.end(), rows.begin(), rows.end());
        const auto coordinates = GetRoundedCurveUVs(points, true, true, width / 2, tileLength, accuracy, currentUV);
        uvs.insert(uvs.end(), coordinates.begin(), coordinates.end());
    }
    return GetMeshByParameters(std::move(vertices), std::move(triangles), std::move(uvs));
}

Ref<SceneObject> GetRoundUntexturedDotSceneObject(const Curve& curve, float width, float length, float spaceLength,
                                                  const std::vector<Vector3Int>& indents, int curveNumber) {
    const Ref<SceneObject> parent = SceneObject::Create("Curve " + std::to_string(curveNumber));
    const auto material = Material::Create("Calligraphy/UntexturedDot");
    int number = 0;
    for (int part = 0; part < static_cast<int>(curve.parts.size()); ++part) {
        const DotsOfPart dots = LayOut(curve, part, indents, curveNumber, true, width, length, spaceLength);
        // The number runs on across parts. It goes up in the loop header, so a dot skipped by
        // `continue` still uses up its number.
        for (std::size_t i = 0; i < dots.layout.starts.size(); ++i, ++number) {
            const auto points = GetPartPoints(dots.points, dots.lengths, dots.layout.starts[i], dots.layout.ends[i]);
            if (points.size() < 2) continue;
            auto vertices = GetRoundedCurveVertices(points, true, true, width);
            auto triangles = GetRoundedCurveTriangles(points, 0, true, true);
            // Counted before the call, because arguments are evaluated in no fixed order and the
            // vector may already be moved from.
            const int count = static_cast<int>(vertices.size());
            const Ref<SceneObject> dot = CreateDotPart(parent->transform, std::move(vertices), {},
                                                       GetUv2ForMesh(number, count), std::move(triangles), material);
            dot->name += " " + std::to_string(number);
        }
    }
    return parent;
}

Ref<SceneObject> GetSquareTexturedDotSceneObject(const Curve& curve, float halfWidth, float dotLength,
                                                 float spaceLength, const std::vector<Vector3Int>& indents,
                                                 int curveNumber) {
    const Ref<SceneObject> parent = SceneObject::Create("Curve " + std::to_string(curveNumber));
    const auto material = Material::Create("Calligraphy/TexturedDot");
    int number = 0;
    for (int part = 0; part < static_cast<int>(curve.parts.size()); ++part) {
        const DotsOfPart dots = LayOut(curve, part, indents, curveNumber, false, halfWidth, dotLength, spaceLength);
        for (std::size_t i = 0; i < dots.layout.starts.size(); ++i, ++number) {
            const auto points = GetPartPoints(dots.points, dots.lengths, dots.layout.starts[i], dots.layout.ends[i]);
            // Just the two ends of the cut are used, so a dot is a straight quad even where the
            // stroke bends.
            const Vector2 a = points.front(), b = points.back();
            const Vector2 d = (b - a).Normalized();
            const Vector2 e = Left(d) * halfWidth;
            const float number2 = static_cast<float>(number);
            // u runs from the dot's start to its end, and v is 1 on the left side. uv2.x holds the
            // dot's number at all four corners.
            const Ref<SceneObject> dot =
                CreateDotPart(parent->transform, {Vector3(a + e), Vector3(b + e), Vector3(b - e), Vector3(a - e)},
                              {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, std::vector<Vector2>(4, Vector2(number2, 0)),
                              {0, 1, 2, 0, 2, 3}, material);
            dot->name += " " + std::to_string(number);
            const float alpha = AngleFromUp(Left(d));
            // The sign of d.y tells on which side of up Left(d) lies, which the angle alone
            // doesn't. For d = (1, 0) alpha is 0 and the turn -90; for (0, 1) they are 90 and 0;
            // for (0, -1) they are 90 and 180.
            const float turn = (d.y < 0 ? 360 - alpha : alpha) - 90;
            dot->transform->SetRotation(Quaternion::Euler({0, 0, turn}));
        }
    }
    return parent;
}

std::shared_ptr<Material> GetColorMaterial(Color color) {
    auto material = Material::Create("Calligraphy/Color_Depth");
    material->SetColor(color);
    return material;
}

// An empty uv list leaves its channel unset: `uvs` goes to channel 0 and `uv2` to channel 1. A
// list that is given needs one entry per vertex.
std::shared_ptr<Mesh> GetMeshByParameters(std::vector<Vector3> vertices, std::vector<int> triangles,
                                          std::vector<Vector2> uvs, std::vector<Vector2> uv2) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    if (!uvs.empty()) mesh->SetUvs(std::move(uvs), 0);
    if (!uv2.empty()) mesh->SetUvs(std::move(uv2), 1);
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

Ref<SceneObject> CreateDotPart(Ref<Transform> parent, std::vector<Vector3> vertices, std::vector<Vector2> uvs,
                               std::vector<Vector2> uv2, std::vector<int> triangles,
                               const std::shared_ptr<Material>& material) {
    const Ref<SceneObject> dot = SceneObject::Create("Dot", parent);
    // Shifts the vertices in place, so it has to run before they are moved into the mesh. The
    // object then takes the centre as its position, which leaves the dot where it was but with its
    // pivot in its middle.
    const Vector3 centre = VerticesCenter(vertices);
    dot->transform->SetLocalPosition({centre.x, centre.y, 0});
    const Ref<MeshRenderer> renderer = dot->AddComponent<MeshRenderer>();
    renderer->SetMaterial(material);
    renderer->mesh = GetMeshByParameters(std::move(vertices), std::move(triangles), std::move(uvs), std::move(uv2));
    return dot;
}

// The middle of the bounds is not the average: x values 0, 0 and 10 give 5. An empty list gives a
// default vector.
Vector3 VerticesCenter(std::vector<Vector3>& vertices) {
    if (vertices.empty()) return {};
    Vector3 low = vertices.front(), high = vertices.front();
    for (const Vector3& v : vertices) {
        low = Vector3::Min(low, v);
        high = Vector3::Max(high, v);
    }
    const Vector3 centre = (low + high) * 0.5f;
    for (Vector3& v : vertices) v = v - centre;
    return centre;
}

// The first matching entry wins, and a part without one has no indent.
float GetIndent(const std::vector<Vector3Int>& indents, int curveNum, int partNum) {
    for (const Vector3Int& indent : indents) {
        if (indent.x == curveNum && indent.y == partNum) return static_cast<float>(indent.z);
    }
    return 0;
}

// Expects `lengths` to rise along with `points`. A target at or past the total gives the last
// point and its index.
Vector2 GetPointByLength(const std::vector<Vector2>& points, const std::vector<float>& lengths, float targetLength,
                         int& nextIndex) {
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        // The strict test puts a target that equals a sample's length into the next segment with
        // fraction 0, so nextIndex names a sample beyond the target. It also passes over segments
        // of no length once the target has reached them.
        if (targetLength < lengths[i + 1]) {
            nextIndex = i + 1;
            const float fraction = (targetLength - lengths[i]) / (lengths[i + 1] - lengths[i]);
            return Vector2::LerpUnclamped(points[i], points[i + 1], fraction);
        }
    }
    nextIndex = static_cast<int>(points.size()) - 1;
    return points.back();
}

// Keeps the samples between two interpolated ends. With lengths 0, 15, 30, 45, from 10 and to 35,
// it gives the points at 10, 15, 30 and 35. When `to` lies past the total, the last sample closes
// the list.
std::vector<Vector2> GetPartPoints(const std::vector<Vector2>& points, const std::vector<float>& lengths, float from,
                                   float to) {
    std::vector<Vector2> result;
    int index = 0;
    result.push_back(GetPointByLength(points, lengths, from, index));
    while (index < static_cast<int>(points.size()) && lengths[index] < to) result.push_back(points[index++]);
    if (index < static_cast<int>(points.size())) {
        int ignored = 0;
        result.push_back(GetPointByLength(points, lengths, to, ignored));
    }
    return result;
}

// Two uvs per point, v = 1 and then v = 0, to match the left and right order of a two-vertex row.
// If all points coincide, t stays 0 instead of dividing by zero.
std::vector<Vector2> GetUvForDotMesh(const std::vector<Vector2>& points) {
    const std::vector<float> lengths = BezierMath::CountStepLengths(points);
    const float total = lengths.empty() ? 0 : lengths.back();
    std::vector<Vector2> uvs;
    for (const float length : lengths) {
        const float t = total > 0 ? length / total : 0;
        uvs.emplace_back(t, 1);
        uvs.emplace_back(t, 0);
    }
    return uvs;
}

std::vector<Vector2> GetUv2ForMesh(int index, int count) {
    return std::vector<Vector2>(static_cast<std::size_t>(count), Vector2(static_cast<float>(index), 0));
}

// An inner point takes the direction between its neighbours, so both strips that meet there share
// one row. For (0, 0), (10, 0), (10, 10) the middle one gets (0.71, 0.71). At least two points are
// needed.
Vector2 GetDirection(const std::vector<Vector2>& points, int n) {
    const int last = static_cast<int>(points.size()) - 1;
    if (n == 0) return (points[1] - points[0]).Normalized();
    if (n == last) return (points[n] - points[n - 1]).Normalized();
    return (points[n + 1] - points[n - 1]).Normalized();
}

// The length of the segment that ends at point n; point 0 has none and borrows the first segment.
float GetLength(const std::vector<Vector2>& points, int n) {
    return n == 0 ? Range(points[0], points[1]) : Range(points[n - 1], points[n]);
}

// Positive degrees turn counterclockwise: (1, 0) by 90 gives (0, 1).
Vector2 RotateV2(Vector2 p, float degrees) {
    const float a = degrees * Math::kDeg2Rad;
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

Vector2 RotateV2Clock(Vector2 p, float degrees) { return RotateV2(p, -degrees); }

// Nothing limits `value`: 0 gives `from`, 1 gives `to`, and values outside that range run past the
// ends.
Vector2 ClampV2(Vector2 from, Vector2 to, float value) { return from + (to - from) * value; }

float Range(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

DotLayout InitDotParameters(bool firstPartInCurve, const std::vector<float>& lengths, bool round, float firstIndent,
                            float halfWidth, float dotLength, float spaceLength) {
    float allLength = (lengths.empty() ? 0 : lengths.back()) - firstIndent;
    BestDots best;
    // A spaceLength of exactly -1 selects a mode in which dotLength is the whole period and the
    // dot takes half of it.
    if (spaceLength == -1) {
        best = GetBestDotParameters(firstPartInCurve, allLength, dotLength / 2, dotLength);
    } else {
        if (round) {
            // Caps add halfWidth at each end, so the core shrinks and the gap grows by as much:
            // halfWidth 10 turns dot 50 and space 50 into 30 and 70, with the period still 100.
            // The floor of 1 keeps a short dot from shrinking to nothing and being dropped below.
            dotLength = Math::Max(1.f, dotLength - 2 * halfWidth);
            spaceLength += 2 * halfWidth;
            allLength -= 2 * halfWidth;
        }
        best = GetBestDotParameters(firstPartInCurve, allLength, dotLength, dotLength + spaceLength);
    }
    DotLayout layout;
    // An indent as long as the part leaves no room for a dot.
    if (best.count < 1 || best.dot <= 0) return layout;
    // Starts mark the core of a dot; for a round one the shift by halfWidth leaves room for the
    // cap before it.
    float start = (best.leadingSpace ? best.space : 0) + firstIndent + (round ? halfWidth : 0);
    for (int i = 0; i < best.count; ++i) {
        layout.starts.push_back(start);
        layout.ends.push_back(start + best.dot);
        start += best.dot + best.space;
    }
    return layout;
}

}  // namespace Zelk::ToolKit::Calligraphy::MeshGenerator
