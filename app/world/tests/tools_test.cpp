/*
 * Checks random bags, box measuring, name conversion and two scene behaviours. Bags are reached by
 * item type and key through static calls, so a test fills one, draws from it and compares the
 * results mostly as a set, since their order is random. The box tests use shapes whose corners can
 * be worked out by hand, and the last test lets frames pass and looks at what the components have
 * done.
 */
#include "app/world/tests/world_test.h"
#include "app/world/tools/bounds_tool.h"
#include "app/world/tools/names_converter.h"
#include "app/world/tools/random_service.h"
#include "app/world/tools/scene_tools.h"
#include "app/world/tools/string_constants.h"
#include "engine/render/line_renderer.h"

namespace Zelk::Quorvane {
namespace {

using testing::Each;
using testing::UnorderedElementsAre;
using Bags = RandomService<int>;
using ToolsTest = WorldTest;

std::vector<int> Draw(std::string_view key, int count, bool withoutRepeat = false, int repeatChance = 0) {
    std::vector<int> drawn(count);
    for (int& item : drawn) item = Bags::GetRandomObject(key, withoutRepeat, repeatChance);
    return drawn;
}

TEST_F(ToolsTest, ABagGivesEachItemOnceACycleAndCanAvoidRepeats) {
    Bags::AddCollection({0, 1, 2}, "lines");
    int last = 0;  // the default value is held back like a last result
    for (int cycle = 0; cycle < 50; ++cycle) {
        // Three draws empty the bag, so each round is one whole cycle and a repeat could only show
        // where two cycles meet.
        const auto drawn = Draw("lines", 3, true);
        EXPECT_THAT(drawn, UnorderedElementsAre(0, 1, 2));
        EXPECT_NE(drawn.front(), last);
        last = drawn.back();
    }
}

TEST_F(ToolsTest, ABagWithNothingButTheLastResultGivesItAgain) {
    Bags::AddCollection(std::array{5, 5}, "twins");
    // After the first draw both items equal the last result, so there is no other item to avoid a
    // repeat with.
    EXPECT_THAT(Draw("twins", 6, true), Each(5));
}

TEST_F(ToolsTest, ARepeatLeavesTheBagAloneAndAResetForgetsIt) {
    Bags::AddCollection({1, 2, 3}, "key");
    // At a chance of 100 the four later draws repeat the first and take nothing out, which leaves
    // two items for the next two draws.
    auto drawn = Draw("key", 5, false, 100);
    EXPECT_THAT(drawn, Each(drawn.front()));
    drawn = {drawn.front(), Bags::GetRandomObject("key"), Bags::GetRandomObject("key")};
    EXPECT_THAT(drawn, UnorderedElementsAre(1, 2, 3));

    // One draw leaves two items. Without the reset, the last of the next three draws would begin a
    // new cycle and could double an item, which ten rounds make likely to show.
    for (int round = 0; round < 10; ++round) {
        Bags::GetRandomObject("key");
        Bags::ResetQueuesInCollection("key");
        EXPECT_THAT(Draw("key", 3), UnorderedElementsAre(1, 2, 3));
    }
}

TEST_F(ToolsTest, AMergeGoesOnWithTheCycle) {
    Bags::AddCollection({1, 2, 3}, "key");
    const int drawn = Bags::GetRandomObject("key");
    // Picks another of the three: 1 gives 2, 2 gives 3, 3 gives 1. If 2 was drawn, the merge of
    // {2, 3, 9} drops 1, leaves 3 for this cycle and holds 2 and 9 back for the next.
    const int kept = drawn % 3 + 1;
    Bags::AddCollection({drawn, kept, 9}, "key");
    EXPECT_EQ(Bags::GetRandomObject("key"), kept);
    EXPECT_THAT(Draw("key", 3), UnorderedElementsAre(drawn, kept, 9));

    for (int count = 0; count < 5; ++count) SceneObject::Create()->AddComponent<RandomTest>();
    Step();
    EXPECT_THAT(Draw("key1", 3), UnorderedElementsAre(1, 4, 5));
}

TEST_F(ToolsTest, MissingAndEmptyBagsGiveTheDefault) {
    Bags::AddCollection({7}, "");
    Bags::AddCollection({7}, "gone");
    Bags::DeleteCollection("gone");
    // A bag of another item type, which the int service must not find under the same key.
    RandomService<Vector2>::AddCollection({{1, 2}}, "points");
    for (const char* key : {"", "gone", "points"}) EXPECT_EQ(Bags::GetRandomObject(key), 0) << key;

    Bags::AddCollection({}, "empty");
    EXPECT_EQ(Bags::GetRandomObject("empty"), 0);
    EXPECT_TRUE(Logged("error 1"));
}

TEST_F(ToolsTest, BoundsHoldThePivotAndChooseTheirRenderers) {
    const BoundsTool& tool = BoundsTool::instance();
    const auto root = SceneObject::Create()->transform;
    EXPECT_EQ(tool.GetBoundsAllByMatrix(root), Bounds());
    // Spans x from 8 to 12. The next shape covers exactly 1 square unit, too little for
    // GetBoundsAll, and the third is inactive, so GetBounds leaves it out.
    AddShape({4, 4}, {10, 0}, root)->name = "BODY_LOW";
    AddShape({2, 0.5f}, {-9, 0}, root);
    AddShape({2, 2}, {1, 19}, root)->SetActive(false);

    EXPECT_EQ(tool.GetBounds(root), Bounds::MinMax({-10, -2}, {12, 2}));
    EXPECT_EQ(tool.GetBounds(root, "BODY"), Bounds::MinMax({0, -2}, {12, 2}));
    EXPECT_EQ(tool.GetBoundsAll(root), Bounds::MinMax({0, -2}, {12, 20}));
    EXPECT_EQ(tool.GetBoundsAllBySkinnedMesh(root), Bounds());
}

TEST_F(ToolsTest, BoundsByMatrixBeginWithTheFirstMeshOrElseThePivot) {
    const BoundsTool& tool = BoundsTool::instance();
    const auto root = SceneObject::Create()->transform;
    const auto shape = AddShape({4, 4}, {10, 0}, root)->transform;
    EXPECT_EQ(tool.GetBoundsAllByMatrix(root), Bounds::MinMax({8, -2}, {12, 2}));
    // The line renderer comes first but has no mesh, so the pivot at 0 stays in the box.
    root->AddComponent<LineRenderer>();
    EXPECT_EQ(tool.GetBoundsAllByMatrix(root), Bounds::MinMax({0, -2}, {12, 2}));

    shape->SetLocalScale({-1, 1, 1});
    // Mirrored, the mesh corner at -2 lands on 12 and the one at 2 on 8, so the size is 8 - 12 =
    // -4.
    EXPECT_EQ(tool.CountBounds(shape, *tool.GetMesh(shape)).Size().x, -4);
}

TEST_F(ToolsTest, NamesConvertToTheirOlderForm) {
    namespace Old = StringConstants::OldCharacterNames;
    namespace New = StringConstants::NewCharacterNames;
    const NamesConverter converter;
    EXPECT_EQ(converter.GetOld(New::DOG), Old::SHCHENOK);
    EXPECT_EQ(converter.GetOld(New::QUEEN_BEE), Old::QUEEN_BEE);
    EXPECT_EQ(converter.GetOld(New::RHINOCEROS), Old::NOSOROG);
    // The argument is built first, so its own GetOld call writes the error that Logged then looks
    // for.
    EXPECT_TRUE(Logged("<color=red>Error:" + converter.GetOld("shark") + " </color>"));
}

TEST_F(ToolsTest, SceneToolsEnableAndFade) {
    const auto shape = AddShape({1, 1});
    const auto fade = shape->AddComponent<ChangeAlphaFromTo>();
    fade->from = 1;
    shape->SetActive(false);
    const auto enabler = SceneObject::Create();
    enabler->AddComponent<EnableOnNextFrame>()->toEnable = {shape};
    // This object has no renderer to fade, and the component must be gone after one step.
    const auto lost = enabler->AddComponent<ChangeAlphaFromTo>();

    Step();
    EXPECT_TRUE(shape->ActiveSelf());
    EXPECT_FALSE(lost);
    Step(11);
    EXPECT_NEAR(shape->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor().a, 0.5f, 0.001f);
    StepSeconds(34);
    EXPECT_EQ(shape->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor().a, 0);
    EXPECT_FALSE(fade);
}

}  // namespace
}  // namespace Zelk::Quorvane
