#pragma once

// Grows a texture-tiled band along sampled stroke points step by step in the caller's lists, and takes it back: a row
// of `accuracy` vertices across the band for each point, and uvs that repeat the texture every `tileLength` units.

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy::TiledMeshRuntimeGenerator {

constexpr int HalfRoundVerticesCount = 11;
constexpr int HalfRoundTrianglesCount = 27;

using Points = std::vector<Vector2>;

void AddStartRound(const Points& points, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                   std::vector<int>& indices, float width, float tileLength, float currentUV);
void AddStartLine(const Points& points, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                  std::vector<int>& indices, int accuracy, float width, float tileLength, float currentUV);
/// Advances `currentUV` by the step to that point, and joins its row to the previous one.
void AddLine(const Points& points, int index, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
             std::vector<int>& indices, int accuracy, float width, float tileLength, float& currentUV);
void AddEndRound(const Points& points, int index, std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                 std::vector<int>& indices, float width, float tileLength, float currentUV);
void RemoveLastHalfRound(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs, std::vector<int>& indices);
void RemoveLastPart(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs, std::vector<int>& indices, int vCount,
                    int tCount);
/// A mesh with room for the band of the whole stroke sampled every `step`, but no vertices yet.
std::shared_ptr<Mesh> GetBackgroundMesh(const Curve& curve, float width, float step, float tileLength, int accuracy);

Vector2 RotateV2Clock(Vector2 p, float degrees);
/// Unit direction at point n.
Vector2 GetDirection(const Points& points, int n);
Vector2 ClampV2(Vector2 from, Vector2 to, float value);
float Range(Vector2 a, Vector2 b);

}  // namespace Zelk::ToolKit::Calligraphy::TiledMeshRuntimeGenerator
