/*
 * Tests the island map from its data up to the running scene. Pure rules for locks, flow entries,
 * bobbing and tiling come first, then single islands and the chain of three around the selected
 * one, then the level bar, the aquarium, the fader and other small behaviours, and last the map as
 * it opens from another scene. Flow and Progress make the learning path and the opened games that
 * the chain and the bar are built from, so the expected indices follow from the numbers given to
 * them. Locks, settings and event hooks are reached through static calls, so several tests set
 * them back themselves.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/language/presentation/font_presets.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/startup/clean_up.h"
#include "app/core/tests/support/fake_remote.h"
#include "app/maps/island/bootstrap.h"
#include "app/maps/island/buttons.h"
#include "app/maps/island/island.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/island/pagination.h"
#include "app/maps/island/units.h"
#include "app/maps/tests/support/maps_test.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

using Testing::MapsTest;

TEST(MapLockTest, TheMapStaysLockedWhileAnySourceHoldsIt) {
    MainMapLockInputManager locks;
    // Locking all at this point has no entries to set, yet the map must be locked. The flag for
    // all is thus kept apart from the entries by source.
    locks.AllLock(true);
    EXPECT_TRUE(locks.IsLock());
    EXPECT_TRUE(locks.StatusSceneLock().empty()) << "no entry is made";
    locks.Lock(LockScene::MainMap, true);
    locks.Lock(LockScene::Menu, true);
    // Releasing one source leaves the other's hold in place; the map opens when the last one lets
    // go.
    locks.Lock(LockScene::MainMap, false);
    EXPECT_TRUE(locks.IsLock());
    locks.Lock(LockScene::Menu, false);
    EXPECT_FALSE(locks.IsLock());
    // Both sources have entries by now, and this call sets them too. Releasing MainMap alone
    // therefore leaves Menu holding the map.
    locks.Lock(LockScene::All, true);
    locks.Lock(LockScene::MainMap, false);
    EXPECT_TRUE(locks.IsLock()) << "the menu's entry was set by the lock of all";
}

TEST(MinigamesDataTest, FlowEntriesFindTheirRecords) {
    MinigamesData table;
    // Makes a record with the fields that the lookup uses: its main name and the list of further
    // names it answers to.
    const auto record = [](SceneName scene, std::string name, std::vector<std::string> list = {}) {
        MinigameData data;
        data.Minigame = scene;
        data.MinigameName = std::move(name);
        data.MinigameNameList = std::move(list);
        return data;
    };
    table.MinigamesDatas = {record(SceneName::Bathroom, "Bathroom"), record(SceneName::Eraser, "Bathroom:a=word"),
                            record(SceneName::Pairs, "Pairs", {"Memory:a=x;t=2"})};
    // The pointers lead into the table's own vector, so it must not grow after this line. The rows
    // show how a name is narrowed: what follows ";" may be dropped, a middle part such as ":b" is
    // ignored, an argument without a record of its own ("a=other") falls back to the plain name,
    // and "Memory" is found through the further names of Pairs.
    const std::vector<std::pair<std::string, const MinigameData*>> cases{
        {"Bathroom;t=2", &table.MinigamesDatas[0]},      {"Bathroom:a=word;t=2", &table.MinigamesDatas[1]},
        {"Bathroom:b:a=word", &table.MinigamesDatas[1]}, {"Bathroom:a=other", &table.MinigamesDatas[0]},
        {"Memory:a=x;t=2", &table.MinigamesDatas[2]},    {"Unknown", nullptr},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(table.GetDataByName(name), expected) << name;
    using Split = std::pair<std::string, std::string>;
    EXPECT_EQ(MapGameUnitBehaviour::SplitEntry("Eraser:a=x"), Split("Eraser", "a=x"));
    // Just the first argument after the name is kept; a second colon ends it.
    EXPECT_EQ(MapGameUnitBehaviour::SplitEntry("Eraser:a=x:b"), Split("Eraser", "a=x"));
    EXPECT_EQ(MapGameUnitBehaviour::SplitEntry("Eraser"), Split("Eraser", ""));

    bool showIcon = true;
    // For an unknown name this lookup answers with the first record instead of null and clears the
    // flag, so the caller always has a game to show and knows not to show its icon.
    EXPECT_EQ(table.GetDataByNameWordsTheme("Nothing", showIcon), &table.MinigamesDatas[0]);
    EXPECT_FALSE(showIcon) << "the caller hides its own copy; the shared record is left alone";
}

TEST(IslandMotionTest, NeighboursBobInOppositePhaseAndTheCounterInsetFollowsTheProject) {
    for (const float time : {0.f, 1.3f, 4.f}) {
        // The first argument's parity gives the direction: the same moment moves 4 and 5 by equal
        // amounts in opposite ways, on both axes.
        const Vector3 even = IslandsBouncerBehaviour::Bob(4, false, time);
        const Vector3 odd = IslandsBouncerBehaviour::Bob(5, false, time);
        EXPECT_FLOAT_EQ(even.x, -odd.x);
        EXPECT_FLOAT_EQ(even.y, -odd.y);
        // The limit of 7 units matters elsewhere in this document, where the distance between
        // camera and arrow is allowed 8.
        EXPECT_LE(std::abs(even.y), 7.f);
        EXPECT_EQ(IslandsBouncerBehaviour::Bob(4, true, time).x, 0) << "undersea islands only rise and fall";
    }
    EXPECT_EQ(MapStarCounterBehaviour::Inset(false, false, 2.1f), 400);
    // This line and the next differ in the second flag alone, which raises the inset from 15 to
    // 250 at the same aspect.
    EXPECT_EQ(MapStarCounterBehaviour::Inset(true, false, 1.5f), 15);
    EXPECT_EQ(MapStarCounterBehaviour::Inset(true, true, 1.5f), 250);
}

class IslandBuildTest : public MapsTest {
protected:
    IslandBuildTest() { style = Resources::Load<IslandData>("Island/Meadow"); }

    // The root stands at x = 500 and not at 0, so a part placed relative to the world instead of
    // the island shows up in the position checks. The id is fixed at 3 for the same kind of check.
    Ref<Island> Build(int games, FirstLevelPosition first) {
        const Ref<SceneObject> root = SceneObject::Create("island");
        root->transform->SetPosition({500, 0, 0});
        root->AddComponent<IslandConstructor>()->GenerateIsland(*style, games, first, 3, SkyTypes::Day);
        return root->GetComponent<Island>();
    }
    // The parts hang under the island's first child. A negative x scale means that the part is
    // mirrored, which is how the tests tell left from right.
    static Vector3 PartScale(const Island& island, int part) {
        return island.transform->GetChild(0)->GetChild(part)->LocalScale();
    }

    std::shared_ptr<IslandData> style;
};

TEST_F(IslandBuildTest, PartsAlternateSidesAndTheLeftStairsStandAtTheRoot) {
    // Build dereferences the style, so the test stops here if the resource cannot be loaded.
    ASSERT_TRUE(style);
    const Ref<Island> four = Build(4, FirstLevelPosition::Top);
    EXPECT_EQ(four->levelHoldersSceneObjects.size(), 4u);
    EXPECT_EQ(PartScale(*four, 0).x, 1);
    EXPECT_EQ(PartScale(*four, 3).x, 1) << "ends on the right part";
    EXPECT_NEAR(four->leftStairsHolder->transform->Position().x, 500, 0.01f);
    EXPECT_GT(four->islandLenght, 0);
    EXPECT_EQ(four->islandId, 3);
    // World heights of the stages in playing order. Starting at the top they must go high, low,
    // high, low, since the stages alternate sides.
    std::vector<float> heights;
    for (const Ref<SceneObject>& stage : four->levelHoldersSceneObjects)
        heights.push_back(stage->transform->Position().y);
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]);
    EXPECT_GT(heights[2], heights[3]);

    const Ref<Island> three = Build(3, FirstLevelPosition::Top);
    EXPECT_EQ(PartScale(*three, 2).x, -1) << "an odd island ends on the left part, mirrored";

    // Starting at the bottom mirrors the first part. The stairs must still end up at the root's x,
    // or the bridge from the neighbouring island would miss them.
    const Ref<Island> down = Build(2, FirstLevelPosition::Down);
    EXPECT_EQ(PartScale(*down, 0).x, -1);
    EXPECT_NEAR(down->leftStairsHolder->transform->Position().x, 500, 0.01f);
    EXPECT_TRUE(down->pointerSceneObject);

    const Ref<Island> one = Build(1, FirstLevelPosition::Top);
    // One game is the smallest island: it has no second side to alternate with, but still needs a
    // stage, a pointer and a length above 0.
    EXPECT_EQ(one->levelHoldersSceneObjects.size(), 1u);
    EXPECT_TRUE(one->pointerSceneObject) << "a one-game island still names its element";
    EXPECT_GT(one->islandLenght, 0);
}

// Builds a learning path from counts: the outer list holds the levels, the inner ones the number
// of games of each element. Element ids, letters and game indices run on across levels. Flow({{4,
// 3}, {4}}) gives A with games 0 to 3 and B with 4 to 6 in level 1, and C with 7 to 10 in level 2.
LearningFlowContainer Flow(const std::vector<std::vector<int>>& levels, const std::string& game = "Rocket") {
    LearningFlowContainer flow;
    int element = 0;
    int index = 0;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        LearningLevel level;
        level.LearningLevelName = "Level " + std::to_string(l + 1);
        for (const int games : levels[l]) {
            LearningElement learning;
            learning.ElementId = element;
            // The element number goes up here, after the id above has been taken from it, so id 0
            // goes with "A".
            learning.ElementName = std::string(1, static_cast<char>('A' + element++));
            // The second game of an element gets a name that the table does not know, which gives
            // the chain tests a blank stage at index 1. Tests that need a playable game must use
            // another stage.
            for (int g = 0; g < games; ++g) learning.ElementMinigames.push_back({g == 1 ? "Unknown" : game, index++});
            level.LearningElements.push_back(learning);
        }
        flow.LearningLevels.push_back(level);
    }
    return flow;
}

// Makes one progress entry for each element. The number inside an entry starts again at 0, while
// the count compared with "opened" runs through the whole flow: with 5 opened, games 0 to 4 are
// open and game 5 is the first locked one, even in the middle of an element.
std::shared_ptr<GameFlowProgressContainer> Progress(const LearningFlowContainer& flow, int opened) {
    auto progress = std::make_shared<GameFlowProgressContainer>();
    int game = 0;
    for (const LearningLevel& level : flow.LearningLevels) {
        for (const LearningElement& element : level.LearningElements) {
            GameFlowLevelProgress entry;
            for (std::size_t g = 0; g < element.ElementMinigames.size(); ++g) {
                entry.MinigamesProgress.push_back(
                    {static_cast<int>(g), game++ >= opened, element.ElementMinigames[g].MinigameName});
            }
            progress->LevelsProgress.push_back(entry);
        }
    }
    return progress;
}

/// The islands of the baked map scene, built from a flow of the test's own.
class IslandChainTest : public MapsTest {
protected:
    // Loads the scene without its bootstrap and hands the visualizer a flow of the test's own. The
    // launcher has to exist before Initialize, which receives it, and the step afterwards lets the
    // new islands start.
    void Open(const LearningFlowContainer& flow, int opened, int selected) {
        OpenSceneOnly("QuorvaneMap");
        visualizer = FindObjectOfType<IslandsVisualizerBehaviour>();
        launcher = visualizer->sceneObject->AddComponent<MapGameLauncherBehaviour>();
        visualizer->Initialize(selected, launcher, Progress(flow, opened), flow);
        Step();
    }
    // Returned by reference, so a call after a jump sees the rebuilt window and not the earlier
    // one.
    const IslandRenderer& Window() const { return visualizer->islandsRenderer; }

    Ref<IslandsVisualizerBehaviour> visualizer;
    Ref<MapGameLauncherBehaviour> launcher;
};

TEST_F(IslandChainTest, SidesFollowTheOddIslandsAndTheArrowStandsAtTheFrontier) {
    const LearningFlowContainer flow = Flow({{4, 3}, {4}});
    Open(flow, 5, 1);
    ASSERT_TRUE(Window().leftIsland && Window().centerIsland && Window().rightIsland);
    // The side on which an island starts depends on the one before it. A has four games and leaves
    // the side at the top for B; B has three, an odd number, so C starts at the bottom.
    EXPECT_EQ(Window().leftIsland->islandFirstLevelPosition, FirstLevelPosition::Top);
    EXPECT_EQ(Window().centerIsland->islandFirstLevelPosition, FirstLevelPosition::Top);
    EXPECT_EQ(Window().rightIsland->islandFirstLevelPosition, FirstLevelPosition::Down);

    // Game 4 is the first of island 1 and the last opened one; game 5 is locked.
    ASSERT_TRUE(visualizer->arrowSceneObject);
    // B's first stage holds game 4, because A took games 0 to 3.
    EXPECT_EQ(visualizer->arrowSceneObject->transform->Parent(),
              Window().centerIsland->levelHoldersSceneObjects[0]->transform);
    EXPECT_NEAR(visualizer->CameraCenterOnLastLearningGame().x, visualizer->arrowSceneObject->transform->Position().x,
                0.01f);

    // An entry the table does not know leaves its stage blank.
    EXPECT_FALSE(Window().centerIsland->levelHoldersSceneObjects[1]->GetComponent<MapGameUnitBehaviour>());
    // Stage 2 of the centre is game 6, past the five opened ones, so it must be shown as not yet
    // learned.
    EXPECT_TRUE(Window().centerIsland->levelHoldersSceneObjects[2]->GetComponent<MapGameUnitBehaviour>()->Unlearned());

    // Only a change of level brings the star.
    EXPECT_FALSE(Window().centerIsland->transform->Find("LevelStar"));
    // C is the first element of level 2, while A and B both belong to level 1.
    EXPECT_TRUE(Window().rightIsland->transform->Find("LevelStar"));
}

TEST_F(IslandChainTest, ALongJumpRebuildsTheWindowAndTheOldIslandsGoOnceLeftBehind) {
    const LearningFlowContainer flow = Flow({{2, 2, 2, 2, 2, 2, 2, 2}});
    Open(flow, 1, 1);
    const Ref<Island> oldCentre = Window().centerIsland;
    // Spawning by camera position is held back during the jump, because the camera still stands at
    // the old place and would otherwise draw the window back to it.
    visualizer->LockAutoSpawn(true);
    visualizer->GenerateRemainingIslands(6);
    EXPECT_EQ(Window().centerIsland->islandId, 6);
    EXPECT_EQ(Window().leftIsland->islandId, 5);
    EXPECT_EQ(Window().rightIsland->islandId, 7);
    EXPECT_TRUE(oldCentre) << "kept while the camera still sees it";
    // Puts the view on the new centre, so that the old islands are out of sight. The calls of
    // Execute then clear them away, and the step completes the destruction, after which the Ref to
    // the old centre turns false.
    Camera::Main()->transform->SetPosition({Window().centerIsland->transform->Position().x, 0, -1000});
    for (int i = 0; i < 5; ++i) visualizer->Execute();
    Step();
    EXPECT_FALSE(oldCentre);
    visualizer->LockAutoSpawn(false);

    // A second jump before the first is cleared still lets every left island go.
    visualizer->LockAutoSpawn(true);
    visualizer->GenerateRemainingIslands(2);
    // Remembers an island that the first of two quick jumps has put aside. The Ref stays empty if
    // nothing was waiting, and the final check is skipped in that case.
    const Ref<Island> from = visualizer->bufferIslands.empty() ? Ref<Island>() : visualizer->bufferIslands.front();
    visualizer->GenerateRemainingIslands(5);
    // The extra 20000 units put the camera far past the islands of both jumps, so none of those
    // put aside can be kept for being in view.
    Camera::Main()->transform->SetPosition({Window().centerIsland->transform->Position().x + 20000, 0, -1000});
    for (int i = 0; i < 10; ++i) visualizer->Execute();
    Step();
    if (from) EXPECT_FALSE(from);
}

// Pieces of sky that others drawn after them hide whole, and the far sky while the chain's skies fill the view, are
// left out, and they come back where nothing hides them any more: across the view, the piece that shows at each
// point, the last drawn of those that reach it, is always drawn.
TEST_F(IslandChainTest, SkiesHiddenWholeAreLeftOutAndWhatShowsIsDrawn) {
    Open(Flow({{2, 2}, {2}, {2, 2}}), 1, 2);
    ASSERT_TRUE(Window().leftIsland && Window().centerIsland && Window().rightIsland);
    ASSERT_TRUE(visualizer->farSky);
    const Ref<Camera> camera = Camera::Main();
    const auto hidden = [&] {
        // Hidden pieces are switched off and not destroyed, so that they can come back; counting
        // the disabled renderers gives their number.
        return std::ranges::count_if(visualizer->skyPieces,
                                     [](const Ref<MeshRenderer>& piece) { return !piece->Enabled(); });
    };
    // Samples the view on a grid of 41 by 11 points, edges included: i = 0 gives -1, i = 20 the
    // middle and i = 40 gives 1, times half the view's width.
    const auto checkTheView = [&](const char* where) {
        const Vector2 middle = camera->transform->Position().XY();
        const Vector2 half(camera->orthographicSize * camera->Aspect(), camera->orthographicSize);
        bool bare = false;
        for (int i = 0; i <= 40; ++i) {
            for (int j = 0; j <= 10; ++j) {
                const Vector2 point = middle + Vector2(half.x * (i / 20.f - 1), half.y * (j / 5.f - 1));
                const MeshRenderer* top = nullptr;
                for (const Ref<MeshRenderer>& piece : visualizer->skyPieces) {
                    const Bounds bounds = piece->WorldBounds();
                    const bool reaches = point.x >= bounds.Min().x && point.x <= bounds.Max().x &&
                                         point.y >= bounds.Min().y && point.y <= bounds.Max().y;
                    // Drawn by falling z, then in the order that they were made.
                    if (reaches && (!top || bounds.center.z <= top->WorldBounds().center.z)) top = piece.Get();
                }
                if (top) EXPECT_TRUE(top->Enabled()) << where << " at " << point.x << ", " << point.y;
                // A point without any piece makes the view bare. The far sky must then be drawn,
                // as nothing else would fill that point.
                bare |= !top;
            }
        }
        if (bare) EXPECT_TRUE(visualizer->farSky->Enabled()) << where;
    };
    EXPECT_FALSE(visualizer->farSky->Enabled());
    EXPECT_GE(hidden(), 3);
    checkTheView("in the middle");

    // Without the island on the right, what it hid of the others' skies is shown again.
    const Ref<Transform> right = Window().rightIsland->transform;
    // Counts the hidden pieces that do not belong to the right island, before it is destroyed. The
    // total afterwards must be lower than this, which it can be just when some of the remaining
    // pieces were switched on again.
    const auto hiddenLeft = std::ranges::count_if(visualizer->skyPieces, [&](const Ref<MeshRenderer>& piece) {
        return !piece->Enabled() && !piece->transform->IsChildOf(right);
    });
    const float rightX = right->Position().x;
    Destroy(right->sceneObject);
    Step();
    Step();
    EXPECT_LT(hidden(), hiddenLeft);
    // The first place is where the others' skies must come back, and the last lies beyond the
    // chain, where the far sky has to fill the view.
    for (const float x : {rightX, rightX + 4000, rightX + 9000}) {
        camera->transform->SetPosition({x, 0, -1000});
        Step();
        checkTheView(x == rightX ? "where the right island was" : "past the skies");
    }
    EXPECT_TRUE(visualizer->farSky->Enabled());
}

TEST_F(IslandChainTest, AReachableGameLaunchesOnceAndALockedOneOnlyWobbles) {
    // A letters game on a letter, as the path gives it.
    const LearningFlowContainer flow = Flow({{3, 3}}, "Pairs");
    Open(flow, 1, 0);
    const Ref<MapGameUnitBehaviour> open =
        Window().centerIsland->levelHoldersSceneObjects[0]->GetComponent<MapGameUnitBehaviour>();
    // Stage 2 is used because stage 1 carries the unknown name and has no game on it. With one
    // game opened, stage 0 can be reached and stage 2 cannot.
    const Ref<MapGameUnitBehaviour> locked =
        Window().centerIsland->levelHoldersSceneObjects[2]->GetComponent<MapGameUnitBehaviour>();
    ASSERT_TRUE(open && locked);
    locked->DoIcoTouch(false);
    // A refused tap must leave the launcher unlocked, otherwise a touch on a locked game would
    // block the open ones as well.
    EXPECT_FALSE(locked->openGame);
    EXPECT_FALSE(launcher->isLocked);
    open->DoIcoTouch(false);
    EXPECT_TRUE(open->openGame);
    EXPECT_TRUE(launcher->isLocked);
    // The launch locks the input of the whole map, not just the launcher, so that a swipe or
    // another button cannot get in between.
    EXPECT_TRUE(MainMapManager::GetLockStatus());
    open->DoIcoTouch(false);
    EXPECT_FALSE(open->openGame) << "a second tap starts no second launch";
    // The lock is held behind static calls and not by the scene, so the test releases what the
    // launch has taken.
    MainMapManager::LockInput(false);
}

class MapPaginationTest : public MapsTest {};

TEST_F(MapPaginationTest, ASelectionIsFoundByItsPlaceInTheFlowAndButtonsFitTheirNames) {
    OpenSceneOnly("QuorvaneMap");
    const Ref<PaginationBehaviour> pagination = FindObjectOfType<PaginationBehaviour>();
    GameFlowConstructInformation flow(Flow({{1, 1, 1, 1}, {1, 1, 1}}));
    // The names are changed before Initialize, since the buttons are built from them. One is a
    // bonus, the other a text of two letters.
    flow.Levels[1].Elements[0].ElementName = "BONUS_1";
    flow.Levels[1].Elements[1].ElementName = "AT";
    pagination->Initialize(5, {}, flow);
    // The index counts elements through the whole flow: level 0 has four of them, so 5 is element
    // 5 - 4 = 1 of level 1.
    EXPECT_EQ(pagination->GetSelectedElementData(5).selectedLevelId, 1);
    EXPECT_EQ(pagination->GetSelectedElementData(5).selectedElementId, 1);
    EXPECT_EQ(pagination->GetSelectedElementData(99).selectedLevelId, 0) << "none matches";
    const auto& buttons = pagination->paginationElements[1]->buttonsSceneObjects;
    ASSERT_EQ(buttons.size(), 3u);
    // Takes the width of the mesh itself, so the size of the button is compared and not a scale
    // that an animation may be changing.
    const auto width = [](const Ref<SceneObject>& button) {
        return button->GetComponent<MeshRenderer>()->mesh->GetBounds().Size().x;
    };
    EXPECT_LT(width(buttons[0]), width(buttons[1])) << "a bonus element gets the small button";
    EXPECT_FALSE(buttons[0]->transform->Find("text")->GetComponent<TextLabel>()) << "and the gift in place of text";
    StepSeconds(1.5f);
    // After the movement the selected button rests at the raised height and its neighbour at the
    // normal one.
    EXPECT_NEAR(buttons[1]->transform->LocalPosition().y, PaginationLevelBehaviour::kActiveButtonY, 0.5f);
    EXPECT_NEAR(buttons[0]->transform->LocalPosition().y, PaginationLevelBehaviour::kDefaultButtonY, 0.5f);

    // A second tap before the camera has arrived does nothing.
    pagination->ButtonTapped(pagination->paginationElements[1], 2);
    EXPECT_TRUE(pagination->selectedElementChangedManually);
    // Button 2 of level 1 is element 4 + 2 = 6. The tap after this one would select 4 if it were
    // accepted.
    EXPECT_EQ(pagination->selectedGlobalElementIndex, 6);
    pagination->ButtonTapped(pagination->paginationElements[1], 0);
    EXPECT_EQ(pagination->selectedGlobalElementIndex, 6);
}

TEST(UnderseaAquariumTest, ASpanTakesTheWholeTilesThatFitStretchedOrOneWhenFewerThanTwoFit) {
    struct Case {
        float span;
        int count;
        float stretch;
    };
    // Tiles are 100 wide. For 370 three fit, stretched to 370 / 300; for 150 a single one is
    // stretched to 1.5; for 60 none fits, so one is squeezed to 0.6 instead of leaving a gap; and
    // 200 takes two as they are.
    for (const Case& c : {Case{150, 1, 1.5f}, Case{370, 3, 370.f / 300}, Case{60, 1, 0.6f}, Case{200, 2, 1}}) {
        const UnderseaIslandAquarium::Tiling tiling = UnderseaIslandAquarium::Fill(c.span, 100);
        EXPECT_EQ(tiling.count, c.count) << c.span;
        EXPECT_NEAR(tiling.stretch, c.stretch, 1e-4f) << c.span;
    }
}

TEST_F(MapPaginationTest, OnlyTheExpandedLevelShowsItsPartsShadowsAndTheTileShadowFitsTheTile) {
    OpenSceneOnly("QuorvaneMap");
    const Ref<PaginationBehaviour> pagination = FindObjectOfType<PaginationBehaviour>();
    // Makes a template with a flat quad centred on its origin, so that its width is known to the
    // test. The templates replace those of the scene and must be set before Initialize, which
    // copies them for the levels.
    const auto shadow = [](const std::string& name, float width) {
        const Ref<SceneObject> template_ = SceneObject::Create(name);
        template_->AddComponent<MeshRenderer>()->mesh = Mesh::Quad({-width / 2, -10, width, 20});
        return template_;
    };
    pagination->leftShadowSceneObject = shadow("leftShadow", 40);
    pagination->tileShadowSceneObject = shadow("tileShadow", 300);
    pagination->rightShadowSceneObject = shadow("rightShadow", 40);
    pagination->Initialize(5, {}, GameFlowConstructInformation(Flow({{1, 1, 1, 1}, {1, 1, 1}})));
    StepSeconds(1.5f);
    // Reads each copy's own active flag, in the order left, tile, right.
    const auto shown = [&](int level) {
        std::vector<bool> active;
        for (const Ref<SceneObject>& copy : pagination->paginationElements[level]->shadowSceneObjects)
            active.push_back(copy->ActiveSelf());
        return active;
    };
    // Element 5 lies in level 1, so that level is the one that opens and level 0 stays closed.
    EXPECT_EQ(shown(1), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(shown(0), (std::vector<bool>{false, false, false}));
    const Ref<PaginationLevelBehaviour> level = pagination->paginationElements[0];
    const Ref<Transform> tileShadow = level->transform->GetChild(1)->GetChild(0);
    // The shadow's mesh is 300 wide, and its scale is set against the width of the level's tile so
    // that the two match.
    EXPECT_NEAR(tileShadow->LocalScale().x, 300 / level->tileWidth, 1e-4f);
    EXPECT_EQ(level->transform->GetChild(0)->GetChild(0)->sceneObject->name, "textHolder") << "the text comes first";

    // Opening another level has to close the first, and the shadows must change over with it.
    pagination->ChangePaginationState(level, false);
    StepSeconds(1.5f);
    EXPECT_EQ(shown(0), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(shown(1), (std::vector<bool>{false, false, false}));
}

TEST_F(MapPaginationTest, ALevelLeftWhileItStillOpensTakesItsRestingColoursAgain) {
    // A level's capsule fills in its colour over half a second as it opens, and its words change colour in a tenth of
    // that; a level chosen in the meantime closes it again faster than either.
    for (const float after : {0.01f, 0.1f, 0.3f}) {
        // The scene is opened anew for each delay, so no colour left from the last round can help
        // or spoil the next one.
        OpenSceneOnly("QuorvaneMap");
        const Ref<PaginationBehaviour> pagination = FindObjectOfType<PaginationBehaviour>();
        pagination->Initialize(5, {}, GameFlowConstructInformation(Flow({{1, 1, 1, 1}, {1, 1, 1}})));
        StepSeconds(1.5f);
        const Ref<PaginationLevelBehaviour> left = pagination->paginationElements[0];
        // If the two colours were the same, the comparisons below would hold whatever the
        // animation did.
        ASSERT_NE(Color32(left->activeColor), Color32(left->passiveColor));
        pagination->ChangePaginationState(left, false);
        // At 0.01 s both colour changes are still running. At 0.1 s and 0.3 s the words are done,
        // while the capsule is still filling. A fill that went on after the closing would end on
        // the active colour.
        StepSeconds(after);
        pagination->ChangePaginationState(pagination->paginationElements[1], false);
        StepSeconds(1.5f);
        // Compared as Color32, so a rest smaller than one step of 8 bits does not count. A closed
        // capsule rests in the passive colour while its words rest in the active one, so the two
        // stay apart.
        EXPECT_EQ(Color32(left->material->GetColor()), Color32(left->passiveColor)) << "the capsule, after " << after;
        const std::vector<Ref<TextLabel>> words = left->transform->GetChild(0)->GetComponentsInChildren<TextLabel>();
        ASSERT_FALSE(words.empty());
        for (const Ref<TextLabel>& word : words)
            EXPECT_EQ(Color32(word->color), Color32(left->activeColor)) << "its words, after " << after;
    }
}

TEST_F(MapPaginationTest, TheShippedShadowsLieJustBelowTheExpandedLevelsParts) {
    OpenSceneOnly("QuorvaneMap");
    const Ref<PaginationBehaviour> pagination = FindObjectOfType<PaginationBehaviour>();
    for (const Ref<SceneObject>& shadow :
         {pagination->leftShadowSceneObject, pagination->tileShadowSceneObject, pagination->rightShadowSceneObject}) {
        ASSERT_TRUE(shadow);
        // The search includes inactive children, as the templates may be switched off until they
        // are copied.
        const Ref<MeshRenderer> art = shadow->GetComponentInChildren<MeshRenderer>(true);
        ASSERT_TRUE(art && art->mesh) << shadow->name << " has its art";
    }
    pagination->Initialize(0, {}, GameFlowConstructInformation(Flow({{1, 1, 1}, {1, 1}})));
    StepSeconds(1.5f);
    const Ref<PaginationLevelBehaviour> level = pagination->paginationElements[0];
    for (int part = 0; part < 3; ++part) {
        const Ref<Transform> body = level->transform->GetChild(part);
        // The shadow is the last child of its part; the first part has its text in front of it, so
        // index 0 would pick the wrong object there.
        const Ref<Transform> shadow = body->GetChild(body->ChildCount() - 1);
        ASSERT_TRUE(shadow->sceneObject->ActiveInHierarchy()) << "the expanded level's shadows show";
        const Bounds under = shadow->GetComponent<MeshRenderer>()->WorldBounds();
        const Bounds over = body->GetComponent<MeshRenderer>()->WorldBounds();
        // A larger z is farther from the camera. The nearest point of the shadow must lie behind
        // the farthest of its part, so that it cannot cover any of it.
        EXPECT_GT(under.Min().z, over.Max().z) << body->sceneObject->name << ": behind its part";
        EXPECT_NEAR(under.Size().x, over.Size().x, 1) << body->sceneObject->name << ": as wide";
        EXPECT_NEAR(under.center.x, over.center.x, 1) << body->sceneObject->name;
        // How far the shadow's lower edge hangs below the part. Under 5 units it would hardly
        // show, and above 40 it would look detached.
        const float drop = over.Min().y - under.Min().y;
        EXPECT_GT(drop, 5) << body->sceneObject->name << ": it shows below";
        EXPECT_LT(drop, 40) << body->sceneObject->name << ": and stays with it";
    }
}

class UnderseaAquariumSceneTest : public MapsTest {
protected:
    // A piece is a quad 100 high and as wide as asked, centred on its origin, so its edges lie
    // half a width to either side of its position.
    static Ref<SceneObject> Piece(const std::string& name, float width, Ref<Transform> parent) {
        const Ref<SceneObject> piece = SceneObject::Create(name, std::move(parent));
        piece->AddComponent<MeshRenderer>()->mesh = Mesh::Quad({-width / 2, -50, width, 100});
        return piece;
    }
};

TEST_F(UnderseaAquariumSceneTest, TheBorderAndTheWaterSpanTheGroundAndOnlyThePlacedPiecesStay) {
    const Ref<SceneObject> islandObject = SceneObject::Create("Island");
    islandObject->transform->SetPosition({0, 100, 0});
    const Ref<Island> island = islandObject->AddComponent<Island>();
    // The two ground pieces stand 1000 apart from centre to centre, and this is the distance that
    // the border and the water have to span.
    const Ref<SceneObject> ground = SceneObject::Create("landBody", islandObject->transform);
    Piece("first", 300, ground->transform);
    Piece("last", 300, ground->transform)->transform->SetLocalPosition({1000, 0, 0});

    const Ref<SceneObject> holder = SceneObject::Create("Aquarium", islandObject->transform);
    // The holder is set off by 40 on purpose. Initialize must bring it back to the island's
    // origin, or all the positions below would be shifted.
    holder->transform->SetLocalPosition({40, 40, 0});
    const Ref<UnderseaIslandAquarium> aquarium = holder->AddComponent<UnderseaIslandAquarium>();
    aquarium->LeftPartBorder = Piece("borderLeft", 100, holder->transform);
    aquarium->RightPartBorder = Piece("borderRight", 100, holder->transform);
    aquarium->TilePartBorder = Piece("borderTile", 200, holder->transform);
    aquarium->MoringWater = SceneObject::Create("morning", holder->transform);
    // The morning water starts switched off, and it is the one variant with odd and even tiles.
    // Finding such tiles at the end shows that the row was taken from it even though it was
    // inactive.
    aquarium->MoringWater->SetActive(false);
    Piece("waterLeft", 100, aquarium->MoringWater->transform);
    Piece("waterOdd", 200, aquarium->MoringWater->transform);
    Piece("waterEven", 200, aquarium->MoringWater->transform);
    Piece("waterRight", 100, aquarium->MoringWater->transform);
    for (Ref<SceneObject>* variant : {&aquarium->DayWater, &aquarium->EveningWater, &aquarium->NightWater}) {
        *variant = SceneObject::Create("variant", holder->transform);
        Piece("waterLeft", 100, (*variant)->transform);
    }

    aquarium->Initialize(island);
    Step();

    EXPECT_EQ(holder->transform->LocalPosition(), Vector3(0, 0, 0));
    // Both rows span 1000 - 50 - 50 = 900 between their ends: four tiles of 200 stretched to 225.
    std::vector<float> border;
    std::vector<std::string> water;
    for (int i = 0; i < holder->transform->ChildCount(); ++i) {
        const Ref<Transform> child = holder->transform->GetChild(i);
        const std::string& name = child->sceneObject->name;
        if (name.starts_with("borderTile")) {
            border.push_back(child->Position().x);
            // The island stands at y = 100, so the border lies 330 above its origin and the water,
            // checked further down, 667 above it.
            EXPECT_EQ(child->Position().y, 430);
            EXPECT_EQ(child->Position().z, -5);
            // A tile of 200 that has to cover 225 is scaled by 225 / 200 = 1.125.
            EXPECT_NEAR(child->LocalScale().x, 1.125f, 1e-4f);
        } else if (name.starts_with("waterOdd") || name.starts_with("waterEven")) {
            water.push_back(name.starts_with("waterEven") ? "even" : "odd");
            EXPECT_EQ(child->Position().y, 767);
        } else {
            EXPECT_TRUE(name == "borderLeft" || name == "borderRight" || name == "waterLeft" || name == "waterRight")
                << name << " is left over";
        }
    }
    ASSERT_EQ(border.size(), 4u);
    // The left end is centred at 0 and 100 wide, so the tiles start at 50. The first centre is 50
    // + 112.5 = 162.5 and the others follow at 387.5, 612.5 and 837.5.
    for (std::size_t i = 0; i < border.size(); ++i) EXPECT_NEAR(border[i], 162.5f + 225 * i, 1e-3f);
    // The water tiles take turns, beginning with the even one.
    EXPECT_EQ(water, (std::vector<std::string>{"even", "odd", "even", "odd"}));
    // The 12 are two rows of six: a left end, four tiles and a right end each.
    EXPECT_EQ(holder->transform->ChildCount(), 12) << "the templates and all four water variants are gone";
}

class MapFaderTest : public MapsTest {};

TEST_F(MapFaderTest, OneUnfadeRunsAndAFadeTakesOverFromWhereItIs) {
    const Ref<SceneObject> cover = SceneObject::Create("Cover");
    // The cover gets a material before Initialize, as the fader starts from full cover with an
    // alpha of 1.
    cover->AddComponent<MeshRenderer>()->SetMaterial(Material::Create("SVG/Complex/Alpha"));
    const Ref<MainMapFaderBehaviour> fader = SceneObject::Create("Fader")->AddComponent<MainMapFaderBehaviour>();
    fader->faderSceneObject = cover;
    fader->Initialize();
    EXPECT_EQ(fader->Alpha(), 1);
    fader->Unfade(0, 0.5f, false);
    StepSeconds(0.25f);
    // This call comes halfway through the first. Had it started the half second again, the cover
    // would still be visible at 0.55 s, when the check below wants 0.
    fader->Unfade(0, 0.5f, false);
    StepSeconds(0.3f);
    EXPECT_EQ(fader->Alpha(), 0) << "the second call changed nothing";
    fader->Fade(0, 1, 0.5f, false);
    StepSeconds(0.5f);
    // The fade lasts 1 s and ends at 0.5, so after half of the time it stands near 0.25. The
    // tolerance allows for the length of a frame.
    EXPECT_NEAR(fader->Alpha(), 0.25f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_EQ(fader->Alpha(), 0.5f);
}

TEST_F(MapFaderTest, ASignsTextTakesItsLanguagesStyleAndOutlineOnceAndTheHelpersGo) {
    const Ref<SceneObject> plain = SceneObject::Create("Plain");
    // This text has no Localize beside it, which is what makes its helper give up without touching
    // the style.
    plain->AddComponent<TextLabel>();
    plain->AddComponent<StylesSafetyLocalization>()->materialKey = "sign";
    const Ref<SceneObject> sign = SceneObject::Create("Sign");
    const Ref<TextLabel> text = sign->AddComponent<TextLabel>();
    sign->AddComponent<Localize>();
    sign->AddComponent<StylesSafetyLocalization>()->materialKey = "sign";
    // A copy of the label's own material: equal in content but another object, so comparing
    // pointers shows whether it was assigned.
    const auto styled = std::make_shared<Material>(*text->OwnMaterial());
    auto database = std::make_shared<FontPresetsLocalizationDatabase>();
    database->FontPresetLocalizations = {{"sign", {{TolvaneAppUILang::en, styled}}}};
    QuorvaneLocalizationManager::Initialize(database);
    Step();
    EXPECT_FALSE(plain->GetComponent<StylesSafetyLocalization>()) << "a text that is not localised keeps its style";
    // After one step the style must still be waiting. If it were set at once, the text's own
    // localisation could replace it afterwards.
    EXPECT_NE(text->OwnMaterial(), styled) << "the text's own localisation goes first";
    Step(3);
    EXPECT_EQ(text->OwnMaterial(), styled);
    EXPECT_FALSE(sign->GetComponent<StylesSafetyLocalization>());
    // The database is held behind static calls, so it is taken out again before the test goes on.
    QuorvaneLocalizationManager::Initialize(nullptr);

    // The same waiting holds for the outline: it is written into the label's current material, so
    // a later change of material would lose it.
    sign->AddComponent<PointerLocalizingBehaviour>()->Initialize(text, 0.3f, Color(1, 0, 0, 1));
    Step();
    EXPECT_EQ(text->OwnMaterial()->GetFloat("_OutlineWidth"), 0) << "not before the text has settled";
    Step(3);
    EXPECT_FLOAT_EQ(text->OwnMaterial()->GetFloat("_OutlineWidth"), 0.3f);
    EXPECT_TRUE(text->OwnMaterial()->IsKeywordEnabled(PointerLocalizingBehaviour::kOutlineKeyword));
    EXPECT_FALSE(sign->GetComponent<PointerLocalizingBehaviour>());
}

TEST_F(MapFaderTest, TheOlderDragMovesItsObjectAgainstAFingerHeldAboveTheMiddle) {
    const Ref<SceneObject> camera = SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    const Ref<Camera> view = camera->AddComponent<Camera>();
    const Ref<CameraSwipeController> swipe = camera->AddComponent<CameraSwipeController>();
    EXPECT_EQ(swipe->easing, 0.5f);
    EXPECT_EQ(swipe->percentThreshold, 0.2f);
    EXPECT_EQ(swipe->islandSwipeBuffer, 500);
    const Ref<Island> island = SceneObject::Create("island_0")->AddComponent<Island>();
    island->transform->SetPosition({100, 0, 0});
    IslandRenderer window;
    window.centerIsland = island;
    swipe->Initialize(window);
    const float width = 2 * view->orthographicSize * view->Aspect();
    // The camera's centre lies half a view to the right of 200, so its left edge is at x = 200,
    // with the island at 100.
    EXPECT_NEAR(camera->transform->Position().x, 200 + width / 2, 0.01f);
    EXPECT_NEAR(camera->transform->Position().y, 324.2f, 0.01f);
    EXPECT_NEAR(camera->transform->Position().z, -100, 0.01f);

    // Brought back to the origin, so that the middle of the screen is at height 0 in the world and
    // the two drags below fall on either side of it.
    camera->transform->SetPosition({0, 0, -100});
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Drags sideways at a given height and returns how far the object with the controller moved in
    // x. The gesture runs without a step in between, so no easing over time is included.
    const auto dragBy = [&](float y, float dx) {
        const float before = camera->transform->Position().x;
        Fingers::Down({screen.x / 2, y});
        Fingers::Move({screen.x / 2 + dx, y});
        Fingers::Up();
        return camera->transform->Position().x - before;
    };
    EXPECT_LT(dragBy(screen.y * 0.8f, 40), 0) << "the finger drags the object back";
    EXPECT_EQ(dragBy(screen.y * 0.2f, 40), 0) << "a press below the middle of the world moves nothing";
}

TEST_F(MapFaderTest, ABridgesBonesGrowUntilTheyReachItsTarget) {
    const Ref<SceneObject> bridge = SceneObject::Create("Bridge");
    const Ref<BridgesStretcherBehaviour> stretcher = bridge->AddComponent<BridgesStretcherBehaviour>();
    Ref<Transform> parent = bridge->transform;
    for (int i = 0; i < 4; ++i) {
        // Each bone hangs on the one before it, so moving one carries all that follow. With gaps
        // of 20 the chain reaches 60 at first.
        const Ref<SceneObject> bone = SceneObject::Create("B" + std::to_string(i), parent);
        bone->transform->SetLocalPosition({i == 0 ? 0.f : 20.f, 0, 0});
        stretcher->bridgeBones.push_back(bone->transform);
        parent = bone->transform;
    }
    const Ref<SceneObject> target = SceneObject::Create("IK");
    target->transform->SetPosition({300, 0, 0});
    stretcher->IK = target->transform;
    // Stretch is called repeatedly because the length is approached over several calls. To reach
    // 300 from 60, the gaps have to grow about fivefold.
    for (int i = 0; i < 10; ++i) stretcher->Stretch();
    EXPECT_NEAR(stretcher->bridgeBones.back()->Position().x, 300, 1);
}

/// The whole map as the navigator opens it from the logo.
/// The island map of a project without the hub, where the game room is reached from the map.
class IslandMapWithoutHubTest : public MapsTest {
protected:
    IslandMapWithoutHubTest() {
        // The fake is registered before the configuration is initialised, so that it takes part as
        // the cloud source. It is a member with its own initialiser and therefore exists before
        // this body runs.
        ToolKit::RemoteConfigServiceLocator::Register(cloud);
        ToolKit::RemoteConfig::Initialize();
    }

    // Kept as a member so that a test can put values into it after the set-up.
    std::shared_ptr<Testing::FakeRemoteConfig> cloud =
        std::make_shared<Testing::FakeRemoteConfig>(ToolKit::Remote::Source::CloudRemoteConfig);
};

TEST_F(IslandMapWithoutHubTest, TheGameRoomButtonIsPressedOnItsFaceAndNotInTheMiddleOfTheView) {
    cloud->values[ToolKit::AppAnalyticsKey("sc", "selectionSceneConfig").ToStringWithoutStore()] =
        R"({"Enabled":false,"SceneOrder":0,"BackToSelectionSceneButton":0})";
    // Makes sure that the value reached the settings. With the hub still enabled, the button
    // checks would test a different project.
    ASSERT_FALSE(QuorvaneRemoteManager::GetSelectionScenePreferences().Enabled);
    OpenSceneOnly("QuorvaneMap");
    const Ref<MapGameRoomButtonBehaviour> button = FindObjectOfType<MapGameRoomButtonBehaviour>();
    button->Initialize();
    ASSERT_TRUE(button->isInitialized);
    ASSERT_TRUE(button->boxCollider);
    EXPECT_FALSE(button->boxCollider->Enabled()) << "hidden until shown";
    const Vector3 face = button->buttonPosition;
    EXPECT_GT(face.x, 0);
    // The collider sits on an object that does not move with the face, so its offset has to carry
    // the face's position. Left at zero, it would take taps in the middle of the view, as the
    // test's name says.
    EXPECT_EQ(button->boxCollider->offset, Vector2(face.x, face.y));
}

class IslandMapSceneTest : public MapsTest {};

TEST_F(IslandMapSceneTest, TheMapTellsWhereItWasOpenedFromAndClosingTheSettingsFreesIt) {
    std::vector<std::string> sources;
    // Collects the "source" parameter of any event that has one as text, in the order of sending.
    ToolKit::AnalyticsService::OnEventSent = [&](const void*, const ToolKit::AnalyticsEventEventArgs& args) {
        if (const auto found = args.Params.find("source"); found != args.Params.end()) {
            if (const auto* text = std::get_if<std::string>(&found->second)) sources.push_back(*text);
        }
    };
    // Set before the opening, as the map decides then whether to create the tray manager, and set
    // back afterwards because the settings are shared.
    App::QuorvaneSettings().modulesSettings.ProcessTrayBarrage = true;
    const Ref<MainMapBootstrap> map =
        OpenScene<MainMapBootstrap>("QuorvaneMap", std::make_shared<MapSceneParameters>(SceneName::Logo));
    EXPECT_TRUE(ApplicationTrayManager::HasInstance());
    App::QuorvaneSettings().modulesSettings.ProcessTrayBarrage = false;

    // Two sources lock the map and the bar is hidden, so that closing the settings has something
    // to undo in all three places.
    MainMapManager::LockInput(LockScene::MainMap, true);
    MainMapManager::LockInput(LockScene::Menu, true);
    MainMapManager::HidePagination();
    MainMapManager::SettingsMenuClosed();
    EXPECT_FALSE(MainMapManager::GetLockStatus()) << "every source is let go";
    EXPECT_TRUE(map->linker->pagination->IsPaginationEnabled());

    OpenScene<MainMapBootstrap>("QuorvaneMap", std::make_shared<MapSceneParameters>(SceneName::Pairs));
    // The hook refers to a local list, so it must be gone before the test returns. Opening from
    // the logo reports "start" and opening from a game reports "btn".
    ToolKit::AnalyticsService::OnEventSent = nullptr;
    EXPECT_EQ(sources, (std::vector<std::string>{"start", "btn"}));
}

TEST_F(IslandMapSceneTest, TheMapOpensAtTheArrowWithThreeIslandsAndTheButtonsComeIn) {
    const Ref<MainMapBootstrap> map =
        OpenScene<MainMapBootstrap>("QuorvaneMap", std::make_shared<MapSceneParameters>(SceneName::Logo));
    StepSeconds(1);
    const IslandsVisualizerBehaviour& islands = *map->linker->islandsVisualizer;
    ASSERT_TRUE(islands.islandsRenderer.centerIsland);
    EXPECT_TRUE(islands.islandsRenderer.rightIsland);
    ASSERT_TRUE(islands.arrowSceneObject);
    // The islands bob by up to 7 units after the camera has been placed.
    EXPECT_NEAR(Camera::Main()->transform->Position().x, islands.arrowSceneObject->transform->Position().x, 8);
    EXPECT_FALSE(MainMapManager::GetLockStatus());
    EXPECT_EQ(map->faderBehaviour->Alpha(), 0);
    // The exit button need not have a collider; it is checked just when there is one.
    if (map->exitButton->boxCollider) EXPECT_TRUE(map->exitButton->boxCollider->Enabled());

    // A drag moves the camera; after it the level bar follows the island in the middle.
    const float before = Camera::Main()->transform->Position().x;
    // The finger goes 500 pixels to the left, which pulls the islands along and so moves the
    // camera to the right.
    Fingers::Drag({700, 400}, {200, 400}, 0.3f);
    StepSeconds(2);
    EXPECT_GT(Camera::Main()->transform->Position().x, before);
    // The bar counts elements through the whole flow and an island's id is the same count, so the
    // two can be compared directly.
    EXPECT_EQ(map->linker->pagination->selectedGlobalElementIndex, islands.islandsRenderer.centerIsland->islandId);

    // A tap on the button of the island in the middle flies nowhere, and leaves the bar ready for the next tap.
    PaginationBehaviour& bar = *map->linker->pagination;
    const Ref<PaginationLevelBehaviour> level = bar.paginationElements[bar.selectedPaginationLevelIndex];
    bar.ButtonTapped(level, level->SelectedButtonIndex);
    EXPECT_TRUE(bar.selectedElementChangedManually);
    Step();
    EXPECT_FALSE(bar.selectedElementChangedManually);
}

// The level bar goes with the finger that drags it, so that what the finger took stays under it, on a screen of
// any size.
TEST_F(IslandMapSceneTest, TheLevelBarStaysUnderTheFingerThatDragsIt) {
    for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{2340, 1080}}) {
        // The size is set before the map opens, because the bar and the camera are laid out from
        // it.
        Screen::SetSize(size.x, size.y);
        const Ref<MainMapBootstrap> map =
            OpenScene<MainMapBootstrap>("QuorvaneMap", std::make_shared<MapSceneParameters>(SceneName::Logo));
        StepSeconds(1.5f);
        const PaginationBehaviour& bar = *map->linker->pagination;
        const Ref<Transform> holder = bar.paginationHolder->transform;
        // The finger has to land on the bar itself, so its height is taken from the holder and not
        // from a fixed share of the screen.
        const float y = Fingers::ScreenPoint(holder->Position()).y;
        // Turns a pixel column into world x, the unit in which the holder moves. A factor fixed
        // for one screen would fail on the other size.
        const auto worldX = [](float x) { return Camera::Main()->ScreenToWorldPoint({x, 0, 0}).x; };
        // The drag covers a quarter of the width: 256 pixels at 1024 and 585 at 2340.
        const float from = static_cast<float>(size.x) * 0.7f, to = static_cast<float>(size.x) * 0.45f;
        const float start = holder->Position().x;
        Fingers::Down({from, y});
        Fingers::Slide({to, y}, 0.5f);
        // Measured before the finger lifts, so that any movement after the release stays out of
        // the comparison.
        const float moved = holder->Position().x - start;
        Fingers::Up();
        StepSeconds(1);
        EXPECT_NEAR(moved, worldX(to) - worldX(from), 1) << size.x << "x" << size.y;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
