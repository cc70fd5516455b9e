/*
 * Builds the triangles of a stroke's band and can give such a mesh the skinning of an example
 * mesh. The band functions work on the ends of the caller's lists: each reads the last two
 * vertices as the left and right side points and leaves a new such pair for the next, so they must
 * run in the order cap, segment, joint, segment, end cap. CopyWeights loads the example into one
 * static set of buffers, finds for each vertex the example triangle around it and blends the
 * corners' bone weights. The triangle and sorting helpers read those buffers, so they depend on
 * what was loaded last.
 */
#include "toolkit/visual/tracing/mesh_from_points.h"

#include <array>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/math/scalar.h"
#include "engine/base/text/format.h"

namespace Zelk::ToolKit::Calligraphy::MeshFromPointsTools {
namespace {

constexpr float kCos18 = 0.95105654f;
constexpr float kSin18 = 0.309017f;
constexpr int kCapSteps = 10;  // rotations of the start cap
constexpr int kEndCapVertices = 9;
constexpr int kEndCapIndices = 27;
// A squared distance, so points closer than 0.00001 count as the same.
constexpr float kSameSquared = 1e-10f;  // below this the next point counts as the joint itself
constexpr int kMaxBones = 12;           // bone slots of one triangle: three corners of four

Vector2 Xy(Vector3 v) { return {v.x, v.y}; }

/// Unit and turned counter-clockwise from p0 to p1; (1, 0) for two equal points.
Vector2 Normal(Vector2 p0, Vector2 p1) {
    const float length = Vector2::Distance(p0, p1);
    if (length == 0) return {1, 0};
    return Vector2(p0.y - p1.y, p1.x - p0.x) / length;
}

// Both turns take the cosine and sine ready made, so a row of equal steps computes them once.
Vector2 TurnClockwise(Vector2 v, float cos, float sin) { return {v.x * cos + v.y * sin, v.y * cos - v.x * sin}; }
Vector2 TurnCounterClockwise(Vector2 v, float cos, float sin) { return {v.x * cos - v.y * sin, v.y * cos + v.x * sin}; }

/// Rounding steps of a joint whose turn has this angle; zero when the angle is not a number.
int RoundingSteps(double angle) {
    if (!std::isfinite(angle)) return 0;
    // One step for each full 18 degrees and one more, which keeps a step from exceeding 18
    // degrees. A turn of 45 degrees gives 2.5 + 1, cut to 3 steps of 15 degrees.
    return static_cast<int>(std::trunc(angle * 10 * static_cast<double>(oneDivPI) + 1));
}

enum class Guard { LogNaN, Quiet };

/// The joint shared by both list forms: `Guard::LogNaN` is the six-argument form, which reports a joint that cannot
/// be turned and leaves its side points out.
void Joint(Vector2 p0, Vector2 p1, float invWidth, float hw, Vertices& vert, Indices& tria, Guard guard) {
    const int z = static_cast<int>(vert.size());
    int lastUp = z - 2;
    int lastDown = z - 1;
    // The left side point minus the right one is a full width long, so the inverse width makes
    // this a unit vector, the normal of the incoming segment. Its dot product with the new normal
    // is then the cosine of the turn.
    const Vector2 o = (Xy(vert[z - 2]) - Xy(vert[z - 1])) * invWidth;
    vert.emplace_back(p0);
    const Vector2 n = Normal(p0, p1);
    const float c = Vector2::Dot(o, n);
    // The sign of the cross product of the old and new normals tells which way the stroke turns.
    const bool clockwise = o.x * n.y < o.y * n.x;
    // Joins the pair just added to the pair before it with one triangle on each side, both meeting
    // at the centre vertex z. Call it right after adding the two points. The order of the corners
    // changes with the turn, so that the triangles wind clockwise either way.
    const auto couple = [&] {
        const int m = static_cast<int>(vert.size());
        if (clockwise) {
            tria.insert(tria.end(), {z, lastUp, m - 2, z, lastDown, m - 1});
        } else {
            tria.insert(tria.end(), {z, m - 2, lastUp, z, m - 1, lastDown});
        }
        lastUp = m - 2;
        lastDown = m - 1;
    };
    // A turn below 18 degrees gets a single pair, already at right angles to the new direction: 3
    // vertices and 6 indices in all. A NaN cosine fails this comparison and goes on to the step
    // count below, which is then 0.
    if (c > oneTriangleCosValue) {
        vert.emplace_back(p0 + n * hw);
        vert.emplace_back(p0 - n * hw);
        couple();
        return;
    }
    // Clamped, so that a cosine a little past 1 in single precision still turns; NaN stays NaN and turns nothing.
    const double a = std::acos(std::isnan(c) ? static_cast<double>(c) : Math::Clamp(static_cast<double>(c), -1.0, 1.0));
    const int k = RoundingSteps(a);
    if (k < 1) {
        if (guard == Guard::LogNaN) {
            Log::Error(Text::Format("SHITSHITSHIT {0}", k));
            Log::Error(Text::Format("cos {0} xo {1} yo {2} xn {3} yn {4}", c, o.x, o.y, n.x, n.y));
            Log::Error(Text::Format("p0 x {0} y {1} p1 x {2} y {3}", p0.x, p0.y, p1.x, p1.y));
        }
        return;
    }
    // A negative step makes TurnClockwise turn the other way, so one loop serves both directions.
    const double step = (clockwise ? a : -a) / k;
    const float cos = static_cast<float>(std::cos(step));
    const float sin = static_cast<float>(std::sin(step));
    // Starts at the old left side point and reaches the new one after k steps, so the last pair
    // fits the next segment. A turn of 45 degrees adds 1 + 3 * 2 = 7 vertices and 18 indices.
    Vector2 v = o * hw;
    for (int i = 0; i < k; ++i) {
        v = TurnClockwise(v, cos, sin);
        vert.emplace_back(p0 + v);
        vert.emplace_back(p0 - v);
        couple();
    }
}

// The working data of one CopyWeights call: the example's triangles, flat vertices and weights,
// then the bone sums of the vertex in hand. bwArr is valid only up to BWLCount; keys beyond that
// are left from earlier vertices.
struct WeightBuffers {
    std::vector<int> exampleTria;
    std::vector<Vector2> exampleVert;
    std::vector<BWData> exampleBW;
    std::vector<TriangleBWData> triangleBWData;
    std::array<IntFloat, kMaxBones> bwArr{};
    bool bwArrMade = false;
    int BWLCount = 0;
    int lastTriaIndex = 0;
};

WeightBuffers& Shared() {
    static WeightBuffers buffers;
    return buffers;
}

// Needs no clearing between triangles, because only the entries below the current count are read.
std::array<int, kMaxBones>& SlotScratch() {
    static std::array<int, kMaxBones> indices{};
    return indices;
}

BWData FromEngine(const BoneWeight& weight) {
    return {weight.bones[0],   weight.bones[1],   weight.bones[2],   weight.bones[3],
            weight.weights[0], weight.weights[1], weight.weights[2], weight.weights[3]};
}

// Tries the triangle of the previous vertex first, since neighbouring vertices often share one,
// then those before it and those after it. The remembered index may be -1 or come from a larger
// example, hence the range checks. Gives -1 when no triangle contains the point, which includes a
// point exactly on an edge.
int TriangleContaining(Vector2 point) {
    WeightBuffers& b = Shared();
    const int triangles = static_cast<int>(b.exampleTria.size() / 3);
    const auto contains = [&](int t) {
        return PointInTriangle2(point, b.exampleVert[b.exampleTria[t * 3]], b.exampleVert[b.exampleTria[t * 3 + 1]],
                                b.exampleVert[b.exampleTria[t * 3 + 2]]);
    };
    const int last = b.lastTriaIndex < 0 ? 0 : b.lastTriaIndex;
    if (last < triangles && contains(last)) return last;
    for (int t = 0; t < last && t < triangles; ++t) {
        if (contains(t)) return t;
    }
    for (int t = last + 1; t < triangles; ++t) {
        if (contains(t)) return t;
    }
    return -1;
}

// Adds up each bone's weight over the three corners, scaled by the corner's share, and keeps the
// four largest sums. If the corners hold bone 5 alone, bones 5 and 7 at half each, and bone 5
// alone, shares of 0.5, 0.5 and 0 give bone 5 a sum of 0.75 and bone 7 one of 0.25.
BoneWeight InterpolateBW(int triangle, float f1, float f2, float f3) {
    WeightBuffers& b = Shared();
    for (IntFloat& slot : b.bwArr) slot.Value = 0;
    const TriangleBWData& data = b.triangleBWData[triangle];
    const auto add = [&](const BWData& corner, const BWTData& slots, float share) {
        const std::array<int, 4> bones{corner.boneIndex0, corner.boneIndex1, corner.boneIndex2, corner.boneIndex3};
        const std::array<float, 4> weights{corner.weight0, corner.weight1, corner.weight2, corner.weight3};
        const std::array<int, 4> list{slots.listIndex0, slots.listIndex1, slots.listIndex2, slots.listIndex3};
        for (int i = 0; i < 4; ++i) {
            // Stops at the first zero weight, so a corner's weights must be packed to the front.
            // The first bone is taken even at weight zero, just as the slot list was built.
            if (i > 0 && weights[i] == 0) break;
            b.bwArr[list[i]].Key = bones[i];
            b.bwArr[list[i]].Value += weights[i] * share;
        }
    };
    add(b.exampleBW[b.exampleTria[triangle * 3]], data.bwt0, f1);
    add(b.exampleBW[b.exampleTria[triangle * 3 + 1]], data.bwt1, f2);
    add(b.exampleBW[b.exampleTria[triangle * 3 + 2]], data.bwt2, f3);
    // SortList reads this count, so it must be set before the call.
    b.BWLCount = data.count;
    SortList();
    BoneWeight result;
    const float A = b.bwArr[0].Value, B = b.bwArr[1].Value, C = b.bwArr[2].Value, D = b.bwArr[3].Value;
    // Beyond four bones the smallest sums are dropped and the rest scaled up to a total of 1: with
    // 0.4, 0.3, 0.15, 0.1 and 0.05 the divisor is 0.95 and the first weight becomes about 0.42.
    // The last weight is taken as the remainder, so that rounding does not disturb the total.
    const int count = Math::Min(b.BWLCount, 4);
    if (count == 1) {
        result.weights = {1, 0, 0, 0};
    } else if (count == 2) {
        const float w0 = A / (A + B);
        result.weights = {w0, 1 - w0, 0, 0};
    } else if (count == 3) {
        const float s = A + B + C;
        const float w0 = A / s, w1 = B / s;
        result.weights = {w0, w1, 1 - w0 - w1, 0};
    } else if (count >= 4) {
        const float s = A + B + C + D;
        const float w0 = A / s, w1 = B / s, w2 = C / s;
        result.weights = {w0, w1, w2, 1 - w0 - w1 - w2};
    }
    for (int i = 0; i < count; ++i) result.bones[i] = b.bwArr[i].Key;
    return result;
}

}  // namespace

// Gives each distinct bone of the three corners one slot, in order of first appearance, so that
// InterpolateBW can add up a bone shared by several corners without searching. Three corners of
// four bones fill at most the 12 scratch entries.
TriangleBWData::TriangleBWData(const BWData& a, const BWData& b, const BWData& c) {
    std::array<int, kMaxBones>& seen = SlotScratch();
    const auto slot = [&](int bone) {
        for (int i = 0; i < count; ++i) {
            if (seen[i] == bone) return i;
        }
        seen[count] = bone;
        return count++;
    };
    const auto corner = [&](const BWData& data) {
        BWTData slots;
        slots.listIndex0 = slot(data.boneIndex0);
        // A bone without weight gets no slot, which keeps it out of count; its index stays 0 and
        // must not be used.
        if (data.weight1 != 0) slots.listIndex1 = slot(data.boneIndex1);
        if (data.weight2 != 0) slots.listIndex2 = slot(data.boneIndex2);
        if (data.weight3 != 0) slots.listIndex3 = slot(data.boneIndex3);
        return slots;
    };
    bwt0 = corner(a);
    bwt1 = corner(b);
    bwt2 = corner(c);
}

// Starts from the right side point and turns clockwise behind p0 to the left one, which becomes
// vertex 9; vertex 10 is the right one. The indices are absolute, which is why the lists must be
// empty.
void AddFirstHalfRound(Vector2 p0, Vector2 p1, float halfWidth, Vertices& vert, Indices& tria) {
    Vector2 s = -Normal(p0, p1) * halfWidth;
    for (int i = 0; i < kCapSteps; ++i) {
        s = TurnClockwise(s, kCos18, kSin18);
        vert.emplace_back(p0 + s);
    }
    vert.emplace_back(p0 - s);
    // A fan around vertex 0. Its last triangle uses vertex 11, the first one the next segment
    // adds, so a cap needs a segment after it.
    for (int i = 2; i <= 11; ++i) tria.insert(tria.end(), {0, i - 1, i});
}

// Moving the old pair keeps the width exactly, but the pair must already stand at right angles to
// the new direction, as the cap or joint leaves it. Right after the start cap c is 11, and the
// triangles are 9, 11, 12 and 9, 12, 10.
void AddNextCouplePoints(Vector2 p0, Vector2 p1, Vertices& vert, Indices& tria) {
    const int c = static_cast<int>(vert.size());
    const Vector3 shift(p1 - p0);
    vert.push_back(vert[c - 2] + shift);
    vert.push_back(vert[c - 1] + shift);
    tria.insert(tria.end(), {c - 2, c, c + 1, c - 2, c + 1, c - 1});
}

// w must not be zero, as its inverse scales the old side pair to unit length. The new pair lies hw
// from p0.
void AddSegments(Vector2 p0, Vector2 p1, float w, float hw, Vertices& vert, Indices& tria) {
    Joint(p0, p1, 1 / w, hw, vert, tria, Guard::LogNaN);
}

void AddSegments(Vector2 p0, Vector2 p1, float w, Vertices& vert, Indices& tria) {
    Joint(p0, p1, 1 / w, w / 2, vert, tria, Guard::Quiet);
}

// Turns from the right side point around the front in nine steps of 18 degrees, up to 162; the
// left side point already stands at 180. The triangles fan out from that left point, and p0 must
// be the middle of the last pair.
void AddLastHalfRound(Vector2 p0, Vertices& vert, Indices& tria) {
    const int c = static_cast<int>(vert.size());
    Vector2 r = Xy(vert[c - 1]) - p0;
    for (int j = 0; j < kEndCapVertices; ++j) {
        r = TurnCounterClockwise(r, kCos18, kSin18);
        vert.emplace_back(p0 + r);
    }
    for (int j = 0; j < kEndCapVertices; ++j) tria.insert(tria.end(), {c - 2, c + j, c + j - 1});
}

// Valid only while the cap is still the last thing in both lists, since it just cuts fixed counts
// from their ends. A growing stroke does this before adding its next joint.
void RemoveLastHalfRound(Vertices& vert, Indices& tria) {
    vert.resize(vert.size() - kEndCapVertices);
    tria.resize(tria.size() - kEndCapIndices);
}

// vCount and tCount are the sizes to keep, not the amounts to remove, and must not exceed the
// present sizes.
void RemoveLastPart(Vertices& vert, Indices& tria, int vCount, int tCount) {
    vert.resize(static_cast<std::size_t>(vCount));
    tria.resize(static_cast<std::size_t>(tCount));
}

std::shared_ptr<Mesh> GenerateMeshFromLine(const std::vector<Vector2>& points, float width, float pointsPerRound) {
    // Static so that their memory is reused from call to call; two calls must therefore not run at
    // the same time.
    static Vertices vert;
    static Indices tria;
    const int n = static_cast<int>(points.size());
    // A line needs two points to have a direction; one of fewer has no band.
    if (n < 2) return std::make_shared<Mesh>();
    // The estimate reserves room; a scribble with many sharp turns needs more, and the lists then simply grow.
    const auto need = [](double estimate) { return static_cast<std::size_t>(std::trunc(estimate * 1.5)); };
    vert.clear();
    tria.clear();
    vert.reserve(need((pointsPerRound + 5) * n + 25));
    tria.reserve(need((pointsPerRound + 2) * n * 6 + 66));
    // The cap already faces along the first segment, so no joint is needed before it.
    AddFirstHalfRound(points[0], points[1], width / 2, vert, tria);
    for (int i = 1;; ++i) {
        AddNextCouplePoints(points[i - 1], points[i], vert, tria);
        // Leaves before points[i + 1] would run past the end; the last point gets the end cap
        // instead of a joint.
        if (i >= n - 1) break;
        if ((points[i + 1] - points[i]).SqrMagnitude() < kSameSquared) {
            // No direction to turn to: the pair stays where it is, as two flat triangles.
            const int z = static_cast<int>(vert.size());
            vert.push_back(vert[z - 2]);
            vert.push_back(vert[z - 1]);
            tria.insert(tria.end(), {z, z - 2, z, z, z - 1, z + 1});
            continue;
        }
        Joint(points[i], points[i + 1], 1 / width, width / 2, vert, tria, Guard::Quiet);
    }
    AddLastHalfRound(points[n - 1], vert, tria);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vert);
    mesh->SetTriangles(tria);
    return mesh;
}

// Both meshes must use the same local coordinates, as vertices are compared by x and y directly,
// and the example needs a bone weight for each vertex. The buffers must be filled before the
// vertex loop, whose helpers read them.
Ref<SceneObject> CopyWeights(const std::shared_ptr<Mesh>& mesh, const SkinnedMeshRenderer& exampleRenderer) {
    WeightBuffers& b = Shared();
    const Mesh& example = *exampleRenderer.mesh;
    b.exampleTria = example.Triangles();
    b.exampleVert.clear();
    for (const Vector3& v : example.Vertices()) b.exampleVert.push_back(Xy(v));
    b.exampleBW.clear();
    for (const BoneWeight& weight : example.BoneWeights()) b.exampleBW.push_back(FromEngine(weight));
    b.triangleBWData.clear();
    for (std::size_t t = 0; t + 2 < b.exampleTria.size(); t += 3) {
        b.triangleBWData.emplace_back(b.exampleBW[b.exampleTria[t]], b.exampleBW[b.exampleTria[t + 1]],
                                      b.exampleBW[b.exampleTria[t + 2]]);
    }
    std::vector<BoneWeight> weights;
    for (const Vector3& vertex : mesh->Vertices()) {
        const int triangle = TriangleContaining(Xy(vertex));
        // Kept even when it is -1; the next search then begins at triangle 0.
        b.lastTriaIndex = triangle;
        if (triangle < 0) {
            // A vertex outside the example still gets an entry, so that weights and vertices stay
            // matched by index.
            weights.emplace_back();
            continue;
        }
        float f1 = 0, f2 = 0, f3 = 0;
        BarInterpolateTriangle(triangle * 3, Xy(vertex), f1, f2, f3);
        weights.push_back(InterpolateBW(triangle, f1, f2, f3));
    }
    // Bone indices were copied unchanged, so the bind poses here and the bone list below must come
    // from the same example.
    mesh->SetBindPoses(example.BindPoses());
    mesh->SetBoneWeights(std::move(weights));
    const Ref<SceneObject> preview = SceneObject::Create("test skmr");
    const Ref<SkinnedMeshRenderer> renderer = preview->AddComponent<SkinnedMeshRenderer>();
    renderer->mesh = mesh;
    renderer->bones = exampleRenderer.bones;
    renderer->SetMaterial(exampleRenderer.SharedMaterial());
    return preview;
}

// True only for corners given clockwise, with p strictly inside; corners in the other order
// contain no point.
bool PointInTriangle2(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return MySide(p, a, b) && MySide(p, b, c) && MySide(p, c, a);
}

bool MySide(Vector2 p, Vector2 a, Vector2 b) { return (p.y - a.y) * (b.x - a.x) < (p.x - a.x) * (b.y - a.y); }

float TriangleSquare(float a, float b, float c) {
    const float p = (a + b + c) / 2;
    // Heron's formula: sides 3, 4 and 5 give p = 6 and the root of 36, which is 6. For a nearly
    // flat triangle rounding can push the product below zero, where the root would be NaN.
    return std::sqrt(Math::Max(p * (p - a) * (p - b) * (p - c), 0.f));
}

float TriangleSquare(Vector2 a, Vector2 b, Vector2 c) { return TriangleSquare(Range(a, b), Range(b, c), Range(c, a)); }

// Each corner's share is the area of the triangle between o and the other two corners. Outside the
// triangle the shares add up to more than 1.
void InterpolateTriangle(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 o, float& f1, float& f2, float& f3) {
    const float whole = TriangleSquare(p1, p2, p3);
    f1 = TriangleSquare(p2, p3, o) / whole;
    f2 = TriangleSquare(p1, p3, o) / whole;
    f3 = TriangleSquare(p1, p2, o) / whole;
}

void InterpolateTriangle(int startIndex, Vector2 o, float& f1, float& f2, float& f3) {
    const WeightBuffers& b = Shared();
    const Vector2 p1 = b.exampleVert[b.exampleTria[startIndex]];
    const Vector2 p2 = b.exampleVert[b.exampleTria[startIndex + 1]];
    const Vector2 p3 = b.exampleVert[b.exampleTria[startIndex + 2]];
    const float a1 = TriangleSquare(p2, p3, o), a2 = TriangleSquare(p1, p3, o), a3 = TriangleSquare(p1, p2, o);
    // Dividing by the sum of the parts instead of the whole area makes the shares add up to 1 even
    // for a point outside.
    const float sum = a1 + a2 + a3;
    f1 = a1 / sum;
    f2 = a2 / sum;
    f3 = 1 - f1 - f2;
}

// Solves for the shares with signed areas, so a point outside gets a negative share, and the
// triangle must not be flat, or det is 0. For corners (0, 0), (0, 4), (4, 0) and the point (1, 1),
// det is -16 and the shares are 0.5, 0.25 and 0.25.
void BarInterpolateTriangle(int startIndex, Vector2 o, float& f1, float& f2, float& f3) {
    const WeightBuffers& b = Shared();
    const Vector2 p1 = b.exampleVert[b.exampleTria[startIndex]];
    const Vector2 p2 = b.exampleVert[b.exampleTria[startIndex + 1]];
    const Vector2 p3 = b.exampleVert[b.exampleTria[startIndex + 2]];
    const float det = (p2.y - p3.y) * (p1.x - p3.x) + (p3.x - p2.x) * (p1.y - p3.y);
    f1 = ((p2.y - p3.y) * (o.x - p3.x) + (p3.x - p2.x) * (o.y - p3.y)) / det;
    f2 = ((p3.y - p1.y) * (o.x - p3.x) + (p1.x - p3.x) * (o.y - p3.y)) / det;
    f3 = 1 - f1 - f2;
}

float Range(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

// Refers to the vertex blended last, in the order SortList left, so a slot found here is a rank by
// weight and not a listIndex.
int GetIndex(int boneIndex) {
    const WeightBuffers& b = Shared();
    for (int i = 0; i < b.BWLCount; ++i) {
        if (b.bwArr[i].Key == boneIndex) return i;
    }
    return -1;
}

// Bubble sort, largest sum first, over the slots in use; each pass settles the smallest one left
// at the back. Keys move with their values, and equal sums keep their order.
void SortList() {
    WeightBuffers& b = Shared();
    for (int pass = 0; pass < b.BWLCount; ++pass) {
        for (int i = 0; i + 1 < b.BWLCount - pass; ++i) {
            if (b.bwArr[i].Value < b.bwArr[i + 1].Value) std::swap(b.bwArr[i], b.bwArr[i + 1]);
        }
    }
}

void SortListTest() { SortList(); }

}  // namespace Zelk::ToolKit::Calligraphy::MeshFromPointsTools
