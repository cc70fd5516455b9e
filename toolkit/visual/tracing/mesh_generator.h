#pragma once

// Meshes and objects built from letter shapes: capped bands along strokes (the band under a stroke), texture-tiled
// bands, and rows of dots along a stroke (the guide that shows where to trace). Parts are sampled every 15 units.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy::MeshGenerator {

constexpr int halfRoundVerticesCount = 11;
constexpr int halfRoundTrianglesCount = 27;
constexpr float step = 15;

/// One capped band per part; `width` is the half width.
std::shared_ptr<Mesh> GetCurveMesh(const Curve& curve, float width);
std::shared_ptr<Mesh> GetCharacterMesh(const Character& character, float width);
/// One rounded line through all parts, 2 * `width` wide.
std::shared_ptr<Mesh> GetCurveMesh2(const Curve& curve, float width);
/// One rounded line through every stroke in turn, `width` wide.
std::shared_ptr<Mesh> GetCharacterMesh2(const Character& character, float width);
std::shared_ptr<Mesh> GetTiledMesh(const Curve& curve, float width, float tileLength, int accuracy);
std::shared_ptr<Mesh> GetTiledMesh(const Character& character, float width, float tileLength, int accuracy);
std::shared_ptr<Mesh> GenerateTiledMeshFromPoints(float width, float tileLength, int accuracy,
                                                  const std::vector<std::vector<Vector2>>& pointArrays);

std::vector<Vector3> GetRoundedCurveVertices(const std::vector<Vector2>& points, bool addStart, bool addEnd,
                                             float halfWidth, int accuracy = 0);
std::vector<int> GetRoundedCurveTriangles(const std::vector<Vector2>& points, int currentVertCount, bool addStart,
                                          bool addEnd, int accuracy = 0);
std::vector<Vector2> GetRoundedCurveUVs(const std::vector<Vector2>& points, bool addStart, bool addEnd, float halfWidth,
                                        float tileLength, int accuracy, float& currentUV);

/// "Curve N" holding one rounded dot object per dot.
Ref<SceneObject> GetRoundUntexturedDotSceneObject(const Curve& curve, float width, float length, float spaceLength,
                                                  const std::vector<Vector3Int>& indents, int curveNumber);
/// "Curve N" holding one quad per dot, each turned so that its local up axis follows the stroke.
Ref<SceneObject> GetSquareTexturedDotSceneObject(const Curve& curve, float halfWidth, float dotLength,
                                                 float spaceLength, const std::vector<Vector3Int>& indents,
                                                 int curveNumber);

std::shared_ptr<Material> GetColorMaterial(Color color);
std::shared_ptr<Mesh> GetMeshByParameters(std::vector<Vector3> vertices, std::vector<int> triangles,
                                          std::vector<Vector2> uvs = {}, std::vector<Vector2> uv2 = {});
Ref<SceneObject> CreateDotPart(Ref<Transform> parent, std::vector<Vector3> vertices, std::vector<Vector2> uvs,
                               std::vector<Vector2> uv2, std::vector<int> triangles,
                               const std::shared_ptr<Material>& material);
/// Moves the vertices so that the centre of their bounds is the origin, and gives that centre.
Vector3 VerticesCenter(std::vector<Vector3>& vertices);

float GetIndent(const std::vector<Vector3Int>& indents, int curveNum, int partNum);
std::vector<Vector2> GetPartPoints(const std::vector<Vector2>& points, const std::vector<float>& lengths, float from,
                                   float to);
Vector2 GetPointByLength(const std::vector<Vector2>& points, const std::vector<float>& lengths, float targetLength,
                         int& nextIndex);
/// The 11 vertices of a cap from the left of `d` through `d` to its right, around `centre`.
void SetHalfRoundVertices(Vector2 centre, Vector2 d, float halfWidth, std::vector<Vector3>& out);
/// A cap's fan of 27 indices, its first vertex at `first`.
void SetHalfRoundTriangles(int first, std::vector<int>& out);
/// A cap's uvs at `u`, with xMult the band's width over the tile length.
void SetHalfRoundUVs(float u, float xMult, bool start, std::vector<Vector2>& out);
/// The two triangles of a plain band from the row that starts at `row` to the next.
void SetTrianglesFromPoints(int row, std::vector<int>& out);
/// The row of one point: its left and right side points, or `accuracy` vertices evenly from left to right.
std::vector<Vector3> GetPointsOnSides(const std::vector<Vector2>& points, int index, float halfWidth, int accuracy = 0);
std::vector<Vector2> GetUvForDotMesh(const std::vector<Vector2>& points);
std::vector<Vector2> GetUv2ForMesh(int index, int count);
Vector2 GetDirection(const std::vector<Vector2>& points, int n);
float GetLength(const std::vector<Vector2>& points, int n);
Vector2 RotateV2(Vector2 p, float degrees);
Vector2 RotateV2Clock(Vector2 p, float degrees);
Vector2 ClampV2(Vector2 from, Vector2 to, float value);
float Range(Vector2 a, Vector2 b);

/// The starts and ends of the dots along one sampled part.
struct DotLayout {
    std::vector<float> starts;
    std::vector<float> ends;
};
DotLayout InitDotParameters(bool firstPartInCurve, const std::vector<float>& lengths, bool round, float firstIndent,
                            float halfWidth, float dotLength, float spaceLength);

}  // namespace Zelk::ToolKit::Calligraphy::MeshGenerator
