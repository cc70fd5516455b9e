/*
 * The game room map is tested by opening its real scene and then feeding its constructor small
 * hand-written flows. Block, or a test itself, calls Initialize again with a new flow and the
 * constructor's own storage, settings and promotion manager, and then asks for the built element.
 * From that the tests read the order of places, the length of a block and what a tap does. The
 * background test leaves the flow alone and works on the scene's Reskin.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/maps/gameroom/map.h"
#include "app/maps/tests/support/maps_test.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

// One number serves as both the local and the global index, so a test with several blocks has to
// number its entries on from one block to the next.
GameFlowMinigameInfo Entry(std::string name, int index) {
    return {.MinigameName = std::move(name), .MinigameLocalIndex = index, .MinigameGlobalIndex = index};
}

/// The game room as the hub opens it, on a 16:9 screen.
class GameRoomMapTest : public Testing::MapsTest {
protected:
    GameRoomMapTest() : MapsTest(1600, 900) {}

    // Nothing is asserted here; if the scene has another kind of constructor, the cast leaves the
    // pointer null.
    void SetUp() override {
        map = OpenScene<GameRoomBoostrap>("GameRoom", std::make_shared<GameRoomSceneParameters>());
        constructor = dynamic_cast<GameRoomContentConstructor*>(map->MapContentConstructor.Get());
        StepSeconds(0.5f);
    }
    /// One block built from these entries.
    Ref<ElementContentVisual> Block(std::vector<GameFlowMinigameInfo> entries) {
        // The global index 7 differs from the element's position in the flow on purpose: it turns
        // up in the object's name, while VisualizeElement below is asked for position 0.
        GameFlowLearningElementInfo element{
            .ElementName = "Games", .ElementGlobalIndex = 7, .Minigames = std::move(entries)};
        GameFlowConstructInformation flow;
        flow.Levels.push_back({.LevelIndex = 0, .LevelName = "Games", .Elements = {element}});
        // Passing the constructor's own parts back in means that the flow is the one thing that
        // changes.
        constructor->Initialize(flow, constructor->MinigamesDataStorage, constructor->gameRoomConstructorSettings,
                                constructor->crossPromoManager);
        return constructor->VisualizeElement(0);
    }
    // Names of the direct children in order, one for each place that was really made.
    static std::vector<std::string> Places(const Ref<ElementContentVisual>& block) {
        std::vector<std::string> names;
        for (const Ref<Transform>& child : block->transform->Children()) names.push_back(child->sceneObject->name);
        return names;
    }

    Ref<GameRoomBoostrap> map;
    GameRoomContentConstructor* constructor = nullptr;
};

TEST_F(GameRoomMapTest, PlacesFillTheColumnsTopRowFirstAndTheWidthSpansThem) {
    ASSERT_TRUE(constructor);
    // Pairs of column and row: place n is in column n / 2, and odd places are in the lower row,
    // -1. Place 3 is thus {1, -1}.
    const std::vector<std::pair<int, int>> expected{{0, 0}, {0, -1}, {1, 0}, {1, -1}, {2, 0}};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(constructor->GetMapUnitPosition(n), expected[n]) << n;
    const Ref<ElementContentVisual> block = Block({Entry("Pairs:a=BOX", 0), Entry("Pairs:a=HAT", 1),
                                                   Entry("ComingSoon", 2), Entry("Rocket", 3), Entry("ComingSoon", 4)});
    ASSERT_TRUE(block);
    EXPECT_EQ(block->sceneObject->name, "GameRoomElement_7");
    ASSERT_EQ(block->transform->ChildCount(), 5);
    const Vector3 origin = block->transform->Position();
    const Vector3 second = block->transform->GetChild(3)->Position() - origin;
    // The fourth child stands in column 1, so its distance from the block's origin in x is exactly
    // one column step. Five places fill columns 0 to 2, and a block with none after it ends at its
    // last column, which gives the length of two steps.
    const float w = second.x;
    EXPECT_GT(w, 0);
    EXPECT_LT(second.y, 0) << "the fourth place stands in the second column's lower row";
    EXPECT_FLOAT_EQ(block->Length(), w * 2);
    EXPECT_EQ(block->InteractiveUnits().size(), 3u) << "the three games, not the places to come";
}

// Laid flush one after another along the row, a block that another follows reaches one column step beyond its last
// column, where the next block's first column stands; the last block ends at its last column.
TEST_F(GameRoomMapTest, TheNextBlockBeginsOneColumnBeyondTheLastColumnOfTheBlockBefore) {
    GameFlowConstructInformation flow;
    flow.Levels.push_back({.LevelIndex = 0, .LevelName = "Games", .Elements = {}});
    for (int block = 0; block < 2; ++block) {
        // Block 0 gets entries 0 to 2 and block 1 gets 3 to 5, so no index occurs twice.
        flow.Levels[0].Elements.push_back(
            {.ElementName = "Games",
             .ElementGlobalIndex = block,
             .Minigames = {Entry("Pairs:a=BOX", 3 * block), Entry("Rocket", 3 * block + 1),
                           Entry("Boxes", 3 * block + 2)}});
    }
    constructor->Initialize(flow, constructor->MinigamesDataStorage, constructor->gameRoomConstructorSettings,
                            constructor->crossPromoManager);
    const Ref<ElementContentVisual> first = constructor->VisualizeElement(0);
    const Ref<ElementContentVisual> second = constructor->VisualizeElement(1);
    ASSERT_TRUE(first && second);
    second->PosByDirection(first.Get(), ElementDirection::Right);
    // Three entries fill two columns: children 0 and 1 share the first, child 2 starts the second.
    // Their distance is one step, w. The first block is 2w long, one step to its second column and
    // one more because a block follows; the second is w long.
    const float w = first->transform->GetChild(2)->Position().x - first->transform->GetChild(0)->Position().x;
    EXPECT_GT(w, 0);
    EXPECT_FLOAT_EQ(first->Length(), w * 2);
    EXPECT_FLOAT_EQ(second->Length(), w) << "the last block ends at its last column";
    // The gap across the seam equals the step inside a block, so the columns run on evenly.
    EXPECT_FLOAT_EQ(second->transform->GetChild(0)->Position().x - first->transform->GetChild(2)->Position().x, w);
}

// Skipped entries must not leave holes. The two that remain are entries 2 and 4 of the list but
// take places 0 and 1, both in the first column. Had the holes been kept, they would stand in the
// second and third columns.
TEST_F(GameRoomMapTest, TheABCGameAndPromotionsWithoutAnIconGetNoPlaceAndTheRestCloseUp) {
    const Ref<ElementContentVisual> block = Block({Entry("ABC", 0), Entry("CrossPromo", 1), Entry("Pairs:a=BOX", 2),
                                                   Entry("Nowhere", 3), Entry("ComingSoon", 4)});
    // The space before "Holder_" belongs to the object's name.
    EXPECT_EQ(Places(block), (std::vector<std::string>{" Holder_Pairs:a=BOX", "ComingSoon(Clone)"}));
    EXPECT_EQ(block->transform->GetChild(1)->Position().x, block->transform->GetChild(0)->Position().x)
        << "the second place sits under the first";
}

// The press and the release are sent separately so that the camera can move between them, which
// stands for a drag of the map. The launch is decided by how far the map has moved, and exactly 50
// units is already too far.
TEST_F(GameRoomMapTest, ATapOpensItsGameUnlessTheMapWasDraggedFiftyUnits) {
    const Ref<ElementContentVisual> block = Block({Entry("Pairs:a=BOX", 0)});
    Step();
    const Ref<GameRoomMiniGameButton> place = block->transform->GetChild(0)->GetComponent<GameRoomMiniGameButton>();
    ASSERT_TRUE(place);
    // The entry's name is split at the colon: the part after it is handed to the game as its
    // parameter.
    EXPECT_EQ(place->additionalParameters, std::optional<std::string>("a=BOX"));
    const Ref<Transform> camera = Camera::Main()->transform;
    const Vector2 at = Fingers::ScreenPoint(place->sceneObject);
    Fingers::Down(at);
    camera->SetPosition(camera->Position() + Vector3{50, 0, 0});
    Fingers::Up();
    EXPECT_FALSE(App::Navigator().IsChangingScene());
    // Moving the camera back puts the place under the same screen point again, so that "at" can be
    // used for the real tap.
    camera->SetPosition(camera->Position() - Vector3{50, 0, 0});
    Fingers::Tap(at);
    EXPECT_TRUE(App::Navigator().IsChangingScene());
}

TEST_F(GameRoomMapTest, TheProjectTargetChoosesTheBackground) {
    const Ref<Reskin> reskin = FindObjectOfType<Reskin>();
    ASSERT_TRUE(reskin);
    for (const auto& [target, standard, girl] :
         std::vector<std::tuple<QuorvaneProjectStatus, bool, bool>>{{QuorvaneProjectStatus::ForGirls, false, true},
                                                                    {QuorvaneProjectStatus::Standalone, true, false},
                                                                    {QuorvaneProjectStatus::Platform, true, false}}) {
        // Init is called on one and the same object in turn, so it has to switch the unwanted
        // background off as well as the wanted one on. The girls' background comes first and must
        // be gone again in the second round.
        reskin->Init(target);
        EXPECT_EQ(reskin->BackgroundDefault->ActiveSelf(), standard) << static_cast<int>(target);
        EXPECT_EQ(reskin->BackgroundGirl->ActiveSelf(), girl) << static_cast<int>(target);
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
