/*
 * Drives the four drawers directly, without a letter or touches: two build one mesh, two place
 * copies of an object, and one of each kind follows the ideal stroke instead of the finger. A
 * drawing begins with DrawStart, grows through TryDraw, which takes a position and the progress
 * reached, and shrinks through Erase or goes with Clean. The tests compare the drawer's lists of
 * points with the mesh or child objects made from them, since the two must stay in step. A frame
 * is stepped before a test checks that a drawing has been destroyed.
 */
#include "toolkit/visual/tracing/drawers.h"

#include <gtest/gtest.h>

#include "toolkit/visual/tests/tracing/tracing_fixture.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kSpacing = 25;

class DrawersTest : public TracingFixture {
protected:
    DrawersTest() : parent_(SceneObject::Create("Stroke")->transform) {}

    // Two parts of 1000 with a corner between them. The total is 2000, which is why the tests pass
    // progress as a length divided by 2000.
    Curve Line() const { return Curve({Straight({0, 0}, {1000, 0}), Straight({1000, 0}, {1000, 1000})}); }
    // The drawing is 100 wide. A stop is the index of a part, and erasing halts near that part's
    // end; an empty list lets it run back to the start.
    MeshDrawer Meshed(std::vector<int> stops = {}, float spacing = kSpacing) const {
        return MeshDrawer(Line(), parent_, Color::Red(), 100, spacing, std::move(stops));
    }
    SpawnDrawer Spawned(std::vector<int> stops = {}) const {
        return SpawnDrawer(Line(), parent_, Color::Red(), settings_->calligraphySettings.spawnObject, 60, kSpacing,
                           std::move(stops));
    }

    Ref<Transform> parent_;
};

TEST_F(DrawersTest, AMeshDrawingStartsWithTwoPointsAndFollowsLargerMoves) {
    MeshDrawer drawer = Meshed();
    const Ref<SceneObject> drawing = drawer.DrawStart({0, 0});
    EXPECT_EQ(drawing->name, "MeshedGO");
    EXPECT_EQ(drawing->transform->LocalPosition().z, DrawingOrder::DrawingPart);
    EXPECT_EQ(drawer.Count(), 2);
    EXPECT_EQ(drawer.PointVerticesCount, (std::vector<int>{11, 13}));
    EXPECT_EQ(drawer.PointTrianglesCount, (std::vector<int>{30, 36}));
    EXPECT_EQ(drawing->GetComponent<MeshRenderer>()->mesh->VertexCount(), 22);
    drawer.TryDraw({kSpacing, 0}, 0.1f);
    // The comparison is strict: 25 adds nothing and 26 adds a point.
    EXPECT_EQ(drawer.Count(), 2) << "a move of exactly the spacing is ignored";
    drawer.TryDraw({kSpacing + 1, 0}, 0.1f);
    EXPECT_EQ(drawer.Count(), 3);
    EXPECT_EQ(drawer.Material->GetShader().Name(), "Calligraphy/Color_Depth");
}

TEST_F(DrawersTest, ErasingTakesLengthFromTheEndAndHaltsAtAStopPoint) {
    MeshDrawer drawer = Meshed({}, 5);
    drawer.DrawStart({0, 0});
    // The points land at 99, 199 and 219. Together with the two from DrawStart that makes five.
    for (const float x : {100.f, 200.f, 220.f}) drawer.TryDraw({x - 1, 0}, x / 2000);
    ASSERT_EQ(drawer.Count(), 5);
    // Of the 30, the step from 219 to 199 uses up 20 and its point is dropped. The remaining 10
    // move the next point from 199 to 189.
    drawer.Erase(30);
    EXPECT_EQ(drawer.Count(), 4) << "the last step of 20 goes";
    EXPECT_NEAR(drawer.LastPoint().x, 189, 1e-3) << "and the one before it shortens by 10";
    const std::size_t vertices = drawer.MeshVertices.size();
    // Erasing has to update the mesh as well as the vertex list, or the picture would keep the
    // erased end.
    EXPECT_EQ(drawer.Mesh->VertexCount(), static_cast<int>(vertices));

    // The stop is the corner (1000, 0). Half the width of 100 is 50, so erasing from 100 above the
    // corner to 40 above it brings the end inside the stop's reach, and the next call changes
    // nothing.
    MeshDrawer stopped = Meshed({0});
    stopped.DrawStart({0, 0});
    for (float x = 100; x <= 1000; x += 100) stopped.TryDraw({x, 0}, x / 2000);
    stopped.TryDraw({1000, 100}, 0.55f);
    stopped.Erase(60);
    EXPECT_EQ(stopped.LastPoint(), Vector2(1000, 40)) << "erasing reaches the stop point's half width";
    stopped.Erase(100);
    EXPECT_EQ(stopped.LastPoint(), Vector2(1000, 40)) << "and halts there";
}

TEST_F(DrawersTest, CleaningWithoutADrawingDoesNothingAndEraseToOnePointDestroys) {
    MeshDrawer drawer = Meshed();
    drawer.Clean();
    EXPECT_EQ(drawer.Count(), 0);
    const Ref<SceneObject> drawing = drawer.DrawStart({0, 0});
    drawer.Clean();
    Step();
    EXPECT_FALSE(drawing);
    // The second call comes after the drawing is gone, so Clean must cope with a drawer that has
    // been used as well as with a fresh one.
    drawer.Clean();

    SpawnDrawer spawn = Spawned();
    const Ref<SceneObject> copies = spawn.DrawStart({0, 0});
    spawn.TryDraw({30, 0}, 0.03f);
    // The drawing is 30 long, so asking for 100 takes off more than there is.
    spawn.Erase(100);
    Step();
    EXPECT_FALSE(copies) << "erased down to one point";
}

TEST_F(DrawersTest, ASpawnDrawerSpacesItsCopiesEvenly) {
    SpawnDrawer drawer = Spawned();
    const Ref<SceneObject> copies = drawer.DrawStart({0, 0});
    EXPECT_EQ(copies->name, "SpawnParent");
    // The move of 65 is split into three equal steps of about 21.7 rather than two of 25 and a
    // rest. Progress is shared out in the same way, 0.1 a step up to 0.3. With the one copy from
    // DrawStart that makes four.
    drawer.TryDraw({2.6f * kSpacing, 0}, 0.3f);
    ASSERT_EQ(drawer.Count(), 4);
    EXPECT_EQ(copies->transform->ChildCount(), 4);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(drawer.PointPosition[i].x, 2.6f * kSpacing * static_cast<float>(i) / 3, 1e-3);
        EXPECT_NEAR(drawer.PointProgress[i], 0.1f * static_cast<float>(i), 1e-6);
    }
    const Ref<Transform> copy = copies->transform->GetChild(1);
    EXPECT_TRUE(copy->sceneObject->ActiveSelf());
    EXPECT_EQ(copy->LocalScale(), Vector3(60, 60, 1));
}

TEST_F(DrawersTest, PerfectDrawersFollowTheStrokeByProgress) {
    PerfectMeshDrawer drawer(Line(), parent_, Color::Red(), 100, 5, {});
    drawer.DrawStart({300, 300});
    EXPECT_EQ(drawer.PointPosition[0], Vector2(0, 0)) << "the finger's place is not used";
    drawer.TryDraw({0, 500}, 25.f / 2000);
    // A progress of 25 / 2000 is 25 along the stroke. Points are added at 10 and 20, and the two
    // from DrawStart bring the count to four.
    ASSERT_EQ(drawer.Count(), 4) << "10 and 20 further";
    EXPECT_NEAR(drawer.LastPoint().x, 20, 0.05f);
    EXPECT_FLOAT_EQ(drawer.previousSpawnProgress, 25.f / 2000) << "from the new progress next time, not from 20";
    // Counting resumes at 25, so the next point is at 35; the one after it, at 45, lies beyond the
    // 40 reached.
    drawer.TryDraw({0, 500}, 40.f / 2000);
    // The length table blends between its keys 20 apart, so 35 along lies a little further on.
    EXPECT_NEAR(drawer.LastPoint().x, 35, 2);

    PerfectSpawnDrawer spawn(Line(), parent_, Color::Red(), settings_->calligraphySettings.spawnObject, 60, 5, {});
    const Ref<SceneObject> copies = spawn.DrawStart({300, 300});
    // The finger position is ignored here too. 1100 along is the first part of 1000 and 100 of the
    // second, so the last copy stands near (1000, 100).
    spawn.TryDraw({}, 1100.f / 2000);
    EXPECT_NEAR(spawn.LastPoint().y, 100, 0.5f) << "round the corner onto the second part";
    EXPECT_EQ(copies->transform->ChildCount(), spawn.Count());
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
