/*
 * Checks the general game helpers: random ranges and shuffles, nearness and curves, mesh outlines,
 * searches and layers in a hierarchy, and idle animation names. Tests of chance use either many
 * draws with wide limits or a fixed seed, so that they do not fail by luck. The rest compare small
 * hand-made inputs with exact results.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/layers.h"
#include "engine/testing/engine_test.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Utils {
namespace {

class GamesUtilsTest : public EngineTest {};

TEST_F(GamesUtilsTest, RandomHelpersKeepTheirRanges) {
    std::set<int> dice;
    // Both ends are inclusive, and with 600 rolls the odds of missing any face of the die are
    // negligible.
    for (int i = 0; i < 600; ++i) {
        dice.insert(Utils::RandomInt(1, 6));
        EXPECT_EQ(Utils::RandomInt(3, 3), 3);
        const float f = Utils::RandomFloat();
        EXPECT_TRUE(f >= 1.25f && f <= 2.5f);
        const Vector3 point = Utils::RandomPoint(Bounds({0, 0, 5}, {2, 2, 2}));
        // The z of 5 in the bounds must not reach the point, which always lies at z 0.
        EXPECT_TRUE(std::abs(point.x) <= 2 && std::abs(point.y) <= 2 && point.z == 0);
    }
    EXPECT_EQ(dice, (std::set{1, 2, 3, 4, 5, 6}));

    // About 10100 / 101 = 100 hits are expected, with a standard deviation near 10, so both limits
    // lie at least five deviations away.
    int hits = 0;
    for (int i = 0; i < 10100; ++i) {
        hits += Utils::Chance(0) ? 1 : 0;
        EXPECT_TRUE(Utils::Chance(150));
        EXPECT_TRUE(Utils::Chance(100));
    }
    EXPECT_GT(hits, 50);  // (0 + 1) / 101 of the calls
    EXPECT_LT(hits, 160);

    // In C++ -3 % 2 is -1, so a test that compared the remainder with 1 would take -3 for even.
    EXPECT_FALSE(Utils::IsEven(-3));
    EXPECT_TRUE(Utils::IsEven(0));
    const std::vector<int> none;
    EXPECT_THROW(Utils::RandomItem(none), RangeError);
    EXPECT_FALSE(Utils::IsAny(&none));
    EXPECT_FALSE(Utils::IsAny<std::vector<int>>(nullptr));
}

TEST_F(GamesUtilsTest, ShufflesReplayFromTheSeedAndDifferFromCallToCall) {
    // Twenty items have so many orders that two shuffles agreeing by chance can be ruled out.
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    Random::Seed(7);
    const std::vector<int> first = Utils::Shuffle(items).ToVector();
    const std::vector<int> second = Utils::Shuffle(items).ToVector();
    EXPECT_NE(first, second);  // two calls at once no longer share an order
    EXPECT_TRUE(std::ranges::is_permutation(first, items));
    // The same seed has to bring back the first order, whatever was drawn in between.
    Random::Seed(7);
    EXPECT_EQ(Utils::Shuffle(items).ToVector(), first);
    EXPECT_EQ(Utils::RandomItems(items, 3).ToVector().size(), 3u);
    // Asking for more items than there are gives the whole list, not an error.
    EXPECT_EQ(Utils::RandomItems(items, 50).ToVector().size(), 20u);

    std::vector<int> list = items;
    std::vector<int>& same = Quorvane::Games::Platforms::ListExtesions::Shuffle(list);
    EXPECT_EQ(&same, &list);
    EXPECT_TRUE(std::ranges::is_permutation(list, items));
    std::vector<int> single{4};
    EXPECT_EQ(Quorvane::Games::Platforms::ListExtesions::Shuffle(single), std::vector{4});
}

TEST_F(GamesUtilsTest, PointsAndCurves) {
    // The flat distance here is about 1.41, yet the points count as near: x and y are each held to
    // the limit, which is inclusive, and z is ignored.
    EXPECT_TRUE(Utils::IsNear({0, 0, 0}, {1, 1, 9}, 1));
    EXPECT_FALSE(Utils::IsNear({0, 0, 0}, {1.5f, 0, 0}, 1));
    // Only the first four are control points; the fifth is there to show that extra ones have no
    // effect.
    const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {9, 9, 9}};
    EXPECT_EQ(Utils::BezierPoint(0, points), points[0]);
    EXPECT_EQ(Utils::BezierPoint(1, points), points[3]);
    // A parameter past 1 is held at the end of the curve.
    EXPECT_EQ(Utils::BezierPoint(2, points), points[3]);
    // At one half the weights are 1, 3, 3 and 1 eighths: x is (0 + 3 + 9 + 4) / 8 = 2 and y is (0
    // + 6 + 6 + 0) / 8 = 1.5.
    EXPECT_EQ(Utils::BezierPoint(0.5f, points), Vector3(2, 1.5f, 0));
    EXPECT_THROW(Utils::BezierPoint(0.5f, std::span(points).first(3)), RangeError);
    EXPECT_EQ(Utils::WithNew(Color(1, 0, 0, 1), 0.5f), Color(1, 0, 0, 0.5f));
}

TEST_F(GamesUtilsTest, OutlinesOfTriangleMeshes) {
    // Two triangles that share the side between 1 and 2, each running along it in the opposite
    // direction.
    const std::vector<int> quad{0, 1, 2, 2, 1, 3};
    const std::vector<Edge> edges = EdgeHelpers::GetEdges(quad);
    EXPECT_EQ(edges.size(), 6u);
    // The third number is the position in the index list where the edge's triangle starts.
    EXPECT_EQ(edges[3], (Edge{2, 1, 3}));
    const std::vector<Edge> boundary = EdgeHelpers::FindBoundary(edges);
    // The shared side drops out in both directions, which leaves four of the six edges.
    EXPECT_EQ(boundary, (std::vector<Edge>{{0, 1, 0}, {2, 0, 0}, {1, 3, 3}, {3, 2, 3}}));
    // Sorting chains the edges so that each starts at the vertex where the one before it ended.
    EXPECT_EQ(EdgeHelpers::SortEdges(boundary), (std::vector<Edge>{{0, 1, 0}, {1, 3, 3}, {3, 2, 3}, {2, 0, 0}}));
    // Four indices do not make up whole triangles.
    EXPECT_THROW(EdgeHelpers::GetEdges(std::span(quad).first(4)), RangeError);
}

TEST_F(GamesUtilsTest, HierarchyHelpers) {
    const Ref<SceneObject> root = SceneObject::Create("root");
    const Ref<SceneObject> child = SceneObject::Create("child");
    const Ref<SceneObject> target = SceneObject::Create("target");
    const Ref<SceneObject> deeper = SceneObject::Create("target");
    const Ref<SceneObject> middle = SceneObject::Create("middle");
    child->transform->SetParent(root->transform);
    middle->transform->SetParent(root->transform);
    deeper->transform->SetParent(child->transform);
    target->transform->SetParent(middle->transform);
    Ref<SceneObject> grandchild = SceneObject::Create("x");
    grandchild->transform->SetParent(deeper->transform);
    // The search and the layer changes below must reach objects under an inactive parent too.
    deeper->SetActive(false);

    // The search begins with the root itself, not with its children.
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform, "root"), root->transform);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform, "x"), grandchild->transform);
    EXPECT_FALSE(TransformDeepChildExtension::FindDeepChild(root->transform, "nobody"));

    Utils::SetLayerRecursively(root, Layers::NameToLayer("UI"));
    // The recursive call changes the descendants and leaves the object it is given alone.
    EXPECT_EQ(root->layer, Layers::kDefault);
    EXPECT_EQ(grandchild->layer, Layers::NameToLayer("UI"));
    Utils::SetLayer(root->transform, "Default");
    EXPECT_EQ(grandchild->layer, Layers::kDefault);
}

struct Settings {
    std::string idleStateName = "idle";
};

/// What the helpers read of a generated letter entity.
struct FakeLetter {
    struct {
        Ref<Animator> value;
    } animatorComponent;
    bool hasAnimator() const { return static_cast<bool>(animatorComponent.value); }
    auto& animator() { return animatorComponent; }
    std::string ToString() const { return "Letter_A(12)"; }
};

TEST_F(GamesUtilsTest, IdleFlagsOfALetter) {
    EXPECT_EQ(Utils::IdleStates(Settings()), (std::vector<std::string>{"idle1", "idle2", "idle3"}));
    FakeLetter bare;
    try {
        Utils::ActiveIdleState(bare, Settings());
        FAIL();
    } catch (const InvalidOperationError& error) {
        // The message uses the entity's text up to the bracket, so Letter_A(12) becomes Letter_A.
        EXPECT_STREQ(error.what(), "Letter_A doesn't have Animator component");
    }
    EXPECT_EQ(Utils::AnimationLength(Ref<Animator>(), "idle"), 0);
}

}  // namespace
}  // namespace Zelk::Utils
