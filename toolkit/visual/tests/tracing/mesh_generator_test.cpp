/*
 * Checks the meshes and scene objects made from strokes: plain bands, tiled bands with texture
 * coordinates, rows of dots, and bands grown step by step in the caller's lists. The pure geometry
 * is tested by vertex counts, positions and winding, without a scene. Dots need scene objects, so
 * those tests run on the engine fixture and read the children, materials and second uv set. The
 * layout helpers for dots, indents and partial polylines are tested on their own with small round
 * lengths.
 */
#include "toolkit/visual/tracing/mesh_generator.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/tiled_mesh.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

using namespace MeshGenerator;

// Control points at the thirds make the position linear in the curve parameter, so equal parameter
// steps are equal distances and the expected lengths stay simple.
CurvePart Straight(Vector2 from, Vector2 to) {
    return CurvePart(from, Vector2::LerpUnclamped(from, to, 1.f / 3), Vector2::LerpUnclamped(from, to, 2.f / 3), to);
}

// `at` is the position in t of a triangle's first index. The cross product is negative for a
// clockwise turn: (0, 0), (0, 10), (10, 0) gives -100. A triangle without area gives 0 and fails.
bool Clockwise(const std::vector<Vector3>& v, const std::vector<int>& t, std::size_t at) {
    const Vector2 a(v[t[at]].x, v[t[at]].y), b(v[t[at + 1]].x, v[t[at + 1]].y), c(v[t[at + 2]].x, v[t[at + 2]].y);
    return Vector2::Cross(b - a, c - a) < 0;
}

TEST(MeshGenerator, ABandOfOnePartHasTwoCapsAndARowAPoint) {
    const auto mesh = GetCurveMesh(Curve({Straight({0, 0}, {40, 0})}), 10);
    // Two vertices for each of the four samples, and 11 for each cap.
    EXPECT_EQ(mesh->VertexCount(), 2 * 4 + 22) << "40 long: four samples";
    // Three quads between the four rows, and 27 indices for each cap.
    EXPECT_EQ(mesh->Triangles().size(), 6u * 3 + 54);
    for (std::size_t at = 0; at < mesh->Triangles().size(); at += 3) {
        EXPECT_TRUE(Clockwise(mesh->Vertices(), mesh->Triangles(), at)) << at;
    }
    EXPECT_NEAR(mesh->Vertices()[0].y, -10, 1e-4) << "the start cap begins on the band's right side";
}

TEST(MeshGenerator, ATiledBandCarriesItsLengthInU) {
    const std::vector<Vector2> points{{0, 0}, {30, 0}, {60, 0}, {90, 0}};
    const auto mesh = GenerateTiledMeshFromPoints(20, 45, 3, {points});
    // Four points with three vertices across make 12, and the two caps add 22.
    EXPECT_EQ(mesh->VertexCount(), 12 + 22);
    EXPECT_EQ(mesh->Triangles().size(), 6u * 2 * 3 + 54);
    const auto& uvs = mesh->Uvs(0);
    // The start cap fills the first 11 places and rows of three follow, so the fourth row begins
    // at 11 + 9.
    EXPECT_FLOAT_EQ(uvs[11 + 9].x, 2) << "the last row: 90 over 45";
    EXPECT_FLOAT_EQ(uvs[11 + 11].y, 1) << "v runs from 0 on the left to 1 on the right";
    // The end cap starts after the cap and the 12 row vertices, and the sixth of its 11 vertices
    // is the tip. Half of the width 20 is 10, so u grows by 10 / 45 beyond the last row.
    EXPECT_NEAR(uvs[11 + 12 + 5].x, 2 + 10.f / 45, 1e-5) << "the end cap's middle lies half a width further";
}

TEST(MeshGenerator, DotsAreLaidOutAlongAPart) {
    struct Case {
        bool first;
        float length, dot, space;
        std::vector<float> starts;
    };
    // In the third case dots of 2 with gaps of 2 fill 0 to 10 exactly. A part that is not the
    // first opens with a gap instead of a dot: three dots take 6 and the remaining 4 is shared by
    // three gaps of 4 / 3, so the last dot still ends at 10.
    const Case cases[] = {
        {true, 1.5f, 2, 2, {0}},      // shorter than a dot: one dot over it all
        {true, 4, 2, 2, {2}},         // two dots long: one at the end
        {true, 10, 2, 2, {0, 4, 8}},  // dots at both ends
        {false, 10, 2, 2, {4.f / 3, 4.f / 3 + 2 + 4.f / 3, 4.f / 3 + 2 * (2 + 4.f / 3)}},
    };
    for (const Case& c : cases) {
        const DotLayout layout = InitDotParameters(c.first, {0, c.length}, false, 0, 0, c.dot, c.space);
        ASSERT_EQ(layout.starts.size(), c.starts.size()) << c.length;
        for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_NEAR(layout.starts[i], c.starts[i], 1e-4);
    }
    // The dot is cut to the part: it ends at 1.5, not at its full length of 2.
    EXPECT_NEAR(InitDotParameters(true, {0, 1.5f}, false, 0, 0, 2, 2).ends[0], 1.5f, 1e-5);
    EXPECT_TRUE(InitDotParameters(true, {0, 10}, false, 30, 0, 2, 2).starts.empty()) << "an indent past the end";
}

TEST(MeshGenerator, IndentsAndPolylinesBetweenLengths) {
    const std::vector<Vector3Int> indents{{1, 2, 30}, {0, 0, 5}};
    // An entry holds the stroke, the part and the indent's length; a pair without an entry has an
    // indent of 0.
    EXPECT_EQ(GetIndent(indents, 1, 2), 30);
    EXPECT_EQ(GetIndent(indents, 1, 0), 0);
    EXPECT_EQ(GetIndent({}, 0, 0), 0);
    const std::vector<Vector2> points{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    // The second list gives the length reached at each point. The cuts at 5 and 25 fall inside
    // segments and are interpolated, and the points between them are kept as they are.
    const auto part = GetPartPoints(points, {0, 10, 20, 30}, 5, 25);
    EXPECT_EQ(part, (std::vector<Vector2>{{5, 0}, {10, 0}, {20, 0}, {25, 0}}));
}

class MeshGeneratorObjects : public EngineTest {};

TEST_F(MeshGeneratorObjects, QuadDotsAreNumberedAndTurnedAlongTheStroke) {
    const Ref<SceneObject> row =
        GetSquareTexturedDotSceneObject(Curve({Straight({0, 0}, {0, 400})}), 20, 50, 50, {}, 3);
    EXPECT_EQ(row->name, "Curve 3");
    ASSERT_GE(row->transform->ChildCount(), 3);
    EXPECT_EQ(row->transform->GetChild(1)->sceneObject->name, "Dot 1");
    const Ref<SceneObject> dot = row->transform->GetChild(0)->sceneObject;
    EXPECT_TRUE(Vector3::Approximately(dot->transform->Up(), Vector3::Up(), 1e-4f)) << "a stroke that goes up";
    const auto renderer = dot->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), "Calligraphy/TexturedDot");
    EXPECT_EQ(renderer->mesh->Uvs(1)[0], Vector2(0, 0)) << "the dot's number in the second uv set";
    const Ref<SceneObject> sideways =
        GetSquareTexturedDotSceneObject(Curve({Straight({0, 0}, {400, 0})}), 20, 50, 50, {}, 0);
    // The dot's own up axis follows the stroke's heading, so a stroke to the right turns up into
    // right.
    EXPECT_TRUE(Vector3::Approximately(sideways->transform->GetChild(0)->Up(), Vector3::Right(), 1e-4f));
}

TEST_F(MeshGeneratorObjects, RoundDotsAreCappedBandsAndWholeLettersOneLine) {
    const Curve line({Straight({0, 0}, {0, 400})});
    const Ref<SceneObject> row = GetRoundUntexturedDotSceneObject(line, 10, 60, 40, {}, 1);
    ASSERT_GT(row->transform->ChildCount(), 2);
    const auto renderer = row->transform->GetChild(0)->sceneObject->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), "Calligraphy/UntexturedDot");
    const auto& dot = *renderer->mesh;
    EXPECT_EQ(dot.Uvs(1).size(), static_cast<std::size_t>(dot.VertexCount())) << "its number on every vertex";
    EXPECT_NEAR(dot.GetBounds().extents.y * 2, 60, 1) << "caps included, a rounded dot keeps its length";
    Character letter({line, Curve({Straight({100, 0}, {100, 400})})}, 40);
    EXPECT_EQ(GetCharacterMesh(letter, 20)->VertexCount(), 2 * GetCurveMesh(line, 20)->VertexCount());
    const auto joined = GetCharacterMesh2(letter, 40);
    // The strokes stand 100 apart and the line reaches 20 beyond each, so the 40 given here is a
    // full width. GetCurveMesh2 below takes half the width instead.
    EXPECT_NEAR(joined->GetBounds().extents.x * 2, 140, 0.5f) << "one line through both strokes";
    EXPECT_NEAR(GetCurveMesh2(line, 20)->GetBounds().extents.x * 2, 40, 0.5f) << "twice the given width";
}

TEST(TiledMeshRuntime, GrowsAndShrinksABandInTheCallersLists) {
    using namespace TiledMeshRuntimeGenerator;
    const Points points{{0, 0}, {90, 0}};
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    float u = 0;
    // The calls append in stroke order, which fixes the places used below: the cap at 0 to 10, the
    // first row at 11 and 12, the second at 13 and 14, and the end cap from 15.
    AddStartRound(points, vertices, uvs, indices, 20, 45, u);
    AddStartLine(points, vertices, uvs, indices, 2, 20, 45, u);
    AddLine(points, 1, vertices, uvs, indices, 2, 20, 45, u);
    // std::tuple copies the lists here, so the snapshot does not follow the later changes.
    const auto before = std::tuple(vertices, uvs, indices);
    AddEndRound(points, 1, vertices, uvs, indices, 20, 45, u);
    EXPECT_EQ(vertices.size(), 11u + 2 + 2 + 11);
    EXPECT_EQ(indices.size(), 27u + 6 + 27);
    EXPECT_FLOAT_EQ(uvs[15].x, 2) << "the end cap at 90 over 45";
    EXPECT_TRUE(Vector3::Approximately(vertices[0], vertices[12])) << "the start cap begins at the row's right";
    EXPECT_TRUE(Vector3::Approximately(vertices[10], vertices[11])) << "and ends at its left";
    // Only the lists are passed, so the end cap must still be their last part. It goes with its 11
    // vertices, their uvs and 27 indices.
    RemoveLastHalfRound(vertices, uvs, indices);
    EXPECT_TRUE(std::tuple(vertices, uvs, indices) == before);
    const auto empty = GetBackgroundMesh(Curve({Straight({0, 0}, {90, 0})}), 20, 15, 45, 2);
    EXPECT_EQ(empty->VertexCount(), 0);
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
