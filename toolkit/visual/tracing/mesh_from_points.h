#pragma once

// Turns a polyline into a flat band of constant width with half-round caps and rounded joints, either point by point
// in the caller's own lists (a stroke that grows and shrinks under a finger) or all at once into a mesh.
//
// A stroke's lists hold, front to back: the start cap (11 vertices, 30 indices; vertices 9 and 10 are the side points
// of the first point), then for each further point a joint at the previous one and a segment to it, then the end cap
// (9 vertices, 27 indices). The last two vertices before the end cap are always the left and right side points of the
// last point. Triangles wind clockwise with x right and y up.

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Calligraphy {

namespace MeshFromPointsTools {

/// Cosine of 18 degrees: a joint that turns less is not rounded.
constexpr float oneTriangleCosValue = 0.95105654f;
constexpr float oneDivPI = 0.31830987f;
constexpr float pointsPerRound = 10;

/// One vertex's skinning.
struct BWData {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
};
/// For each of a corner's four bones, the slot it takes in its triangle's bone list.
struct BWTData {
    int listIndex0 = 0, listIndex1 = 0, listIndex2 = 0, listIndex3 = 0;
};
struct IntFloat {
    int Key = 0;
    float Value = 0;
};
/// The distinct bones of one triangle of an example mesh.
struct TriangleBWData {
    int count = 0;
    BWTData bwt0, bwt1, bwt2;

    TriangleBWData(const BWData& a, const BWData& b, const BWData& c);
};

using Vertices = std::vector<Vector3>;
using Indices = std::vector<int>;

/// The start cap at p0, facing away from p1. Expects empty lists.
void AddFirstHalfRound(Vector2 p0, Vector2 p1, float halfWidth, Vertices& vert, Indices& tria);
/// A segment from p0 to p1: the last side pair moved by p1 - p0.
void AddNextCouplePoints(Vector2 p0, Vector2 p1, Vertices& vert, Indices& tria);
/// The joint at p0 between the last side pair (full width w) and the direction p0 to p1 (half width hw).
void AddSegments(Vector2 p0, Vector2 p1, float w, float hw, Vertices& vert, Indices& tria);
/// The same joint with hw = w / 2.
void AddSegments(Vector2 p0, Vector2 p1, float w, Vertices& vert, Indices& tria);
/// The end cap at p0, in front of the last side pair.
void AddLastHalfRound(Vector2 p0, Vertices& vert, Indices& tria);
/// Undoes `AddLastHalfRound` exactly.
void RemoveLastHalfRound(Vertices& vert, Indices& tria);
void RemoveLastPart(Vertices& vert, Indices& tria, int vCount, int tCount);

/// The whole band along at least two points.
std::shared_ptr<Mesh> GenerateMeshFromLine(const std::vector<Vector2>& points, float width, float pointsPerRound);

/// Gives the mesh the skinning of an example skinned mesh under which it lies, and shows it on a new object.
Ref<SceneObject> CopyWeights(const std::shared_ptr<Mesh>& mesh, const SkinnedMeshRenderer& exampleRenderer);

bool PointInTriangle2(Vector2 p, Vector2 a, Vector2 b, Vector2 c);
/// Whether p lies strictly to the right of a to b.
bool MySide(Vector2 p, Vector2 a, Vector2 b);
float TriangleSquare(float a, float b, float c);
float TriangleSquare(Vector2 a, Vector2 b, Vector2 c);
void InterpolateTriangle(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 o, float& f1, float& f2, float& f3);
/// On the example triangle whose corners start at that index of the example's triangle list.
void InterpolateTriangle(int startIndex, Vector2 o, float& f1, float& f2, float& f3);
void BarInterpolateTriangle(int startIndex, Vector2 o, float& f1, float& f2, float& f3);
float Range(Vector2 a, Vector2 b);
/// The slot of that bone among the bones being summed, or -1.
int GetIndex(int boneIndex);
void SortList();
void SortListTest();

}  // namespace MeshFromPointsTools

}  // namespace Zelk::ToolKit::Calligraphy
