/*
 * Checks the building blocks that turn a polyline into a thick band, mostly by counting the
 * vertices and indices a call appends to the caller's lists. A start cap comes first, then a pair
 * of side points for a segment, then a rounded joint before the next segment, and an end cap last.
 * The later tests run the whole chain through GenerateMeshFromLine, try the triangle helpers, and
 * copy bone weights from an example mesh by finding the triangle a vertex lies in.
 */
#include "toolkit/visual/tracing/mesh_from_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

using namespace MeshFromPointsTools;

struct Lists {
    Vertices vert;
    Indices tria;
};

/// A stroke started at (0, 0) towards +x, 20 wide, with its first segment to (100, 0).
Lists Started() {
    // Leaves 13 vertices and 36 indices: 11 and 30 from the cap, 2 and 6 from the segment. Other
    // tests count from these numbers. The cap takes the half width, 10.
    Lists lists;
    AddFirstHalfRound({0, 0}, {100, 0}, 10, lists.vert, lists.tria);
    AddNextCouplePoints({0, 0}, {100, 0}, lists.vert, lists.tria);
    return lists;
}

bool AllFinite(const Vertices& vert) {
    return std::ranges::all_of(vert, [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y); });
}

TEST(MeshFromPoints, AStartCapFromEqualPointsRunsAroundThePlusYSide) {
    // Equal points give no direction, yet the cap must still have its full size: nine arc points
    // and the two side points.
    Lists lists;
    AddFirstHalfRound({0, 0}, {0, 0}, 10, lists.vert, lists.tria);
    ASSERT_EQ(lists.vert.size(), 11u);
    EXPECT_EQ(lists.tria.size(), 30u);
    for (int i = 0; i < 9; ++i) EXPECT_GT(lists.vert[i].y, 0) << i;
    EXPECT_NEAR(lists.vert[9].x, 10, 1e-4) << "the left side point of a point heading (0, 1)";
    EXPECT_NEAR(lists.vert[10].x, -10, 1e-4);
}

TEST(MeshFromPoints, JointsRoundByEighteenDegreeSteps) {
    struct Case {
        Vector2 next;
        std::size_t vertices, indices;
    };
    // A joint is one centre plus two vertices and six indices a step. The right angle takes 90 /
    // 18 = 5 steps, so 1 + 2 * 5 = 11 vertices and 5 * 6 = 30 indices.
    const Case cases[] = {
        {{200, 0}, 3, 6},      // straight on: a centre and one pair
        {{100, 100}, 11, 30},  // a right angle: five steps
        {{0, 0}, 21, 60},      // a full reversal: ten steps
    };
    for (const Case& c : cases) {
        // Both overloads must agree, so the shorter one has to round as the longer one does when
        // given 10.
        for (const bool fiveArguments : {false, true}) {
            Lists lists = Started();
            const std::size_t before = lists.vert.size(), indices = lists.tria.size();
            if (fiveArguments) {
                AddSegments({100, 0}, c.next, 20, lists.vert, lists.tria);
            } else {
                AddSegments({100, 0}, c.next, 20, 10, lists.vert, lists.tria);
            }
            EXPECT_EQ(lists.vert.size() - before, c.vertices) << c.next.x << " " << c.next.y;
            EXPECT_EQ(lists.tria.size() - indices, c.indices);
            // The left normal is the direction turned a quarter counter-clockwise. For the
            // reversal the direction is (-1, 0) and the normal (0, -1), so the left point of the
            // last pair, the last vertex but one, lies at (100, -10).
            const Vector2 direction = (c.next - Vector2(100, 0)).Normalized();
            const Vector2 left(-direction.y, direction.x);
            const Vector3 last = lists.vert[lists.vert.size() - 2];
            EXPECT_NEAR(last.x, 100 + left.x * 10, 1e-3) << "the last pair lies on the new normal";
            EXPECT_NEAR(last.y, left.y * 10, 1e-3);
        }
    }
}

TEST(MeshFromPoints, AJointJustPastAFullTurnStillRounds) {
    // Told a width a little under the pair's own, the turn's cosine falls below -1; it must not become NaN steps.
    Lists lists = Started();
    AddSegments({100, 0}, {0, 0}, 19.99f, lists.vert, lists.tria);
    // The 13 vertices from Started plus the 21 of an exact reversal: the turn still gets ten
    // steps.
    EXPECT_EQ(lists.vert.size(), 13u + 21u);
    EXPECT_TRUE(AllFinite(lists.vert));
    Lists zero = Started();
    AddSegments({100, 0}, {0, 0}, 0, zero.vert, zero.tria);
    EXPECT_EQ(zero.vert.size(), 14u) << "a zero width has no turn: the centre alone";
    // Unchanged from Started, since a lone centre forms no triangle.
    EXPECT_EQ(zero.tria.size(), 36u);
}

TEST(MeshFromPoints, AnEndCapComesOffExactly) {
    Lists lists = Started();
    const Lists before = lists;
    AddLastHalfRound({100, 0}, lists.vert, lists.tria);
    EXPECT_EQ(lists.vert.size(), before.vert.size() + 9);
    // The arc must bulge forward, past the end of the stroke at x = 100; the small slack is for
    // rounding.
    for (std::size_t i = before.vert.size(); i < lists.vert.size(); ++i) EXPECT_GT(lists.vert[i].x, 100 - 1e-3);
    // The call gets only the two lists and no mark of where the cap begins, so the cap must be the
    // last thing appended. The comparison below has no tolerance: whatever was there before must
    // come back unchanged.
    RemoveLastHalfRound(lists.vert, lists.tria);
    EXPECT_EQ(lists.vert, before.vert);
    EXPECT_EQ(lists.tria, before.tria);
}

TEST(MeshFromPoints, TheWholeLineHasCapsJointsAndSegments) {
    const auto two = GenerateMeshFromLine({{0, 0}, {100, 0}}, 20, 10);
    // 11 for the start cap, 2 for the segment and 9 for the end cap, which shares the last pair.
    // The indices add up likewise: 30 + 6 + 27 = 63.
    EXPECT_EQ(two->VertexCount(), 22);
    EXPECT_EQ(two->Triangles().size(), 63u);
    const auto three = GenerateMeshFromLine({{0, 0}, {100, 0}, {200, 0}}, 20, 10);
    // The middle point adds a straight joint of 3 and the second segment a pair of 2.
    EXPECT_EQ(three->VertexCount(), 22 + 3 + 2);
    EXPECT_EQ(GenerateMeshFromLine({{5, 5}}, 20, 10)->VertexCount(), 0) << "one point has no direction";
    const auto still = GenerateMeshFromLine({{0, 0}, {100, 0}, {100, 0}, {200, 0}}, 20, 10);
    EXPECT_TRUE(AllFinite(still->Vertices())) << "a repeated point leaves the pair in place";
}

TEST(MeshFromPoints, AScribbleOfReversalsOutgrowsTheEstimate) {
    std::vector<Vector2> scribble;
    // x jumps between 0 and 100 while y creeps up by 1, so each inner point turns by almost 180
    // degrees and needs ten steps.
    for (int i = 0; i < 200; ++i) scribble.emplace_back(i % 2 ? 100.f : 0.f, static_cast<float>(i));
    const auto mesh = GenerateMeshFromLine(scribble, 20, 10);
    const double estimate = (10 + 5) * 200.0 + 25;
    EXPECT_GT(mesh->VertexCount(), estimate * 1.5) << "every point reverses: 23 vertices a point";
    EXPECT_TRUE(AllFinite(mesh->Vertices()));
    for (const int index : mesh->Triangles()) ASSERT_LT(index, mesh->VertexCount());
}

TEST(MeshFromPoints, TrianglesAndTheirAreas) {
    const Vector2 a{0, 0}, b{0, 10}, c{10, 0};  // clockwise
    EXPECT_TRUE(PointInTriangle2({2, 2}, a, b, c));
    EXPECT_FALSE(PointInTriangle2({0, 5}, a, b, c)) << "on an edge";
    EXPECT_FALSE(PointInTriangle2({2, 2}, a, c, b)) << "counter-clockwise";
    EXPECT_FLOAT_EQ(TriangleSquare(3, 4, 5), 6);
    float f1 = 0, f2 = 0, f3 = 0;
    // The probed point is a itself, so the whole weight goes to a's factor and the other two
    // vanish.
    InterpolateTriangle(a, b, c, {0, 0}, f1, f2, f3);
    EXPECT_NEAR(f1, 1, 1e-5);
    EXPECT_NEAR(f2 + f3, 0, 1e-5);
}

class CopyWeightsTest : public EngineTest {};

TEST_F(CopyWeightsTest, AVertexTakesTheBlendOfItsTriangleAndOneOutsideNone) {
    auto example = std::make_shared<Mesh>();
    example->SetVertices({{0, 0, 0}, {0, 100, 0}, {100, 0, 0}});
    example->SetTriangles({0, 1, 2});
    BoneWeight first, second;
    first.bones = {0, 0, 0, 0};
    first.weights = {1, 0, 0, 0};
    second.bones = {1, 0, 0, 0};
    second.weights = {1, 0, 0, 0};
    example->SetBoneWeights({first, first, second});
    example->SetBindPoses({Matrix4x4::Identity(), Matrix4x4::Identity()});
    const Ref<SceneObject> holder = SceneObject::Create("Example");
    const Ref<SkinnedMeshRenderer> renderer = holder->AddComponent<SkinnedMeshRenderer>();
    renderer->mesh = example;
    // Both bones may share one transform, because the checks read only bone numbers and weights.
    // Two entries are still needed to match the two bind poses.
    renderer->bones = {holder->transform, holder->transform};
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{25, 25, 0}, {500, 500, 0}});
    const Ref<SceneObject> preview = CopyWeights(mesh, *renderer);
    EXPECT_EQ(preview->name, "test skmr");
    ASSERT_EQ(mesh->BoneWeights().size(), 2u);
    const BoneWeight inside = mesh->BoneWeights()[0];
    EXPECT_EQ(inside.bones[0], 0) << "bone 0 carries three quarters";
    // (25, 25) splits into 0.5 of the first corner and 0.25 of each other one. The first two
    // corners hang on bone 0, which gives 0.5 + 0.25 = 0.75, and the third leaves 0.25 for bone 1.
    EXPECT_NEAR(inside.weights[0], 0.75f, 1e-4);
    EXPECT_EQ(inside.bones[1], 1);
    EXPECT_NEAR(inside.weights[1], 0.25f, 1e-4);
    EXPECT_EQ(mesh->BoneWeights()[1], BoneWeight()) << "outside every triangle";
    EXPECT_EQ(mesh->BindPoses().size(), 2u);
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
