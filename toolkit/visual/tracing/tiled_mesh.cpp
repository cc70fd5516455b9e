/*
 * Appends pieces of a band to three lists that grow together: positions, uvs and triangle indices.
 * A round may come first, then AddStartLine lays the first row and AddLine adds a row for each
 * further point, while the caller carries currentUV from call to call. AddEndRound closes the
 * band, and its round has to come off before the next AddLine, which joins to whatever vertices
 * are last.
 */
#include "toolkit/visual/tracing/tiled_mesh.h"

#include <cmath>

#include "engine/base/math/scalar.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/mesh_generator.h"

namespace Zelk::ToolKit::Calligraphy::TiledMeshRuntimeGenerator {
namespace {

// Fills the strip between the row that starts at previousRow and the row right after it, two
// triangles to a gap. With previousRow 0 and accuracy 3 they are 0 3 1, 1 3 4, 1 4 2 and 2 4 5.
void SetTrianglesLine(int previousRow, int accuracy, std::vector<int>& indices) {
    const int c = previousRow;
    for (int j = 0; j + 1 < accuracy; ++j) {
        indices.insert(indices.end(),
                       {c + j, c + accuracy + j, c + j + 1, c + j + 1, c + accuracy + j, c + accuracy + j + 1});
    }
}

void AddRow(const Points& points, int index, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs, int accuracy,
            float width, float currentUV) {
    const auto row = MeshGenerator::GetPointsOnSides(points, index, width / 2, accuracy);
    vertices.insert(vertices.end(), row.begin(), row.end());
    for (int j = 0; j < accuracy; ++j) {
        // The second coordinate runs from 0 to 1 across the band, so accuracy must be at least 2.
        uvs.emplace_back(currentUV, static_cast<float>(j) / static_cast<float>(accuracy - 1));
    }
}

}  // namespace

void AddStartRound(const Points& points, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                   std::vector<int>& indices, float width, float tileLength, float currentUV) {
    // The indices go first because the vertex count before the append is the index of the round's
    // first vertex.
    MeshGenerator::SetHalfRoundTriangles(static_cast<int>(vertices.size()), indices);
    MeshGenerator::SetHalfRoundVertices(points[0], (points[0] - points[1]).Normalized(), width / 2, vertices);
    MeshGenerator::SetHalfRoundUVs(currentUV, width / tileLength, true, uvs);
}

void AddStartLine(const Points& points, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs, std::vector<int>&,
                  int accuracy, float width, float, float currentUV) {
    AddRow(points, 0, vertices, uvs, accuracy, width, currentUV);
}

void AddLine(const Points& points, int index, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
             std::vector<int>& indices, int accuracy, float width, float tileLength, float& currentUV) {
    currentUV += Range(points[index - 1], points[index]) / tileLength;
    // The last accuracy vertices are taken as the previous row, so this has to run before AddRow
    // appends the new one.
    SetTrianglesLine(static_cast<int>(vertices.size()) - accuracy, accuracy, indices);
    AddRow(points, index, vertices, uvs, accuracy, width, currentUV);
}

void AddEndRound(const Points& points, int index, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                 std::vector<int>& indices, float width, float tileLength, float currentUV) {
    MeshGenerator::SetHalfRoundTriangles(static_cast<int>(vertices.size()), indices);
    MeshGenerator::SetHalfRoundVertices(points[index], GetDirection(points, index), width / 2, vertices);
    MeshGenerator::SetHalfRoundUVs(currentUV, width / tileLength, false, uvs);
}

// Fits only while a half round is the last piece in the lists. The count of 27 is in indices,
// which makes 9 triangles.
void RemoveLastHalfRound(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs, std::vector<int>& indices) {
    vertices.resize(vertices.size() - HalfRoundVerticesCount);
    uvs.resize(uvs.size() - HalfRoundVerticesCount);
    indices.resize(indices.size() - HalfRoundTrianglesCount);
}

// vCount and tCount are the sizes to keep, not the amounts to remove, and tCount counts indices.
void RemoveLastPart(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs, std::vector<int>& indices, int vCount,
                    int tCount) {
    vertices.resize(static_cast<std::size_t>(vCount));
    uvs.resize(static_cast<std::size_t>(vCount));
    indices.resize(static_cast<std::size_t>(tCount));
}

std::shared_ptr<Mesh> GetBackgroundMesh(const Curve& curve, float width, float step, float tileLength, int accuracy) {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    for (const CurvePart& part : curve.parts) {
        const int n = static_cast<int>(BezierMath::GetPathByStepArray(part, step).size());
        // Builds on the capacity because the size stays 0, so the room for successive parts adds
        // up. The 22 and 54 cover two half rounds: with accuracy 5 and 10 points, a part asks for
        // 72 vertices and 270 indices.
        vertices.reserve(vertices.capacity() + 22 + accuracy * n);
        uvs.reserve(uvs.capacity() + 22 + accuracy * n);
        indices.reserve(indices.capacity() + 54 + (6 * accuracy - 6) * (n - 1));
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetUvs(std::move(uvs), 0);
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

Vector2 RotateV2Clock(Vector2 p, float degrees) { return MeshGenerator::RotateV2Clock(p, degrees); }
Vector2 GetDirection(const Points& points, int n) { return MeshGenerator::GetDirection(points, n); }
Vector2 ClampV2(Vector2 from, Vector2 to, float value) { return from + (to - from) * value; }
float Range(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

}  // namespace Zelk::ToolKit::Calligraphy::TiledMeshRuntimeGenerator
