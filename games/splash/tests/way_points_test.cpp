/*
 * Builds the way point graph from small hand-made paths and checks its ids, links and rows, then
 * which points count as taken. The set-up feature reads the paths from the settings entity and the
 * visible width from the main camera, so both must be in place before Initialize. The move feature
 * then works on the points that were made, marking them free or taken by where letters stand and
 * head. The entry points stay until the set-up feature's clean-up finds no letter walking in.
 */
#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <vector>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/tween/tweens.h"
#include "games/splash/features/letters.h"
#include "games/splash/features/set_up.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;
using testing::ElementsAre;
using testing::Pair;

// Wraps the points in a scene object with a path component, the form in which the settings hold
// their paths.
Ref<SceneObject> Path(const std::vector<Vector3>& points) {
    const Ref<SceneObject> path = SceneObject::Create("Path");
    path->AddComponent<TweenPath>()->points = points;
    return path;
}

/// Two entry paths and two rings, the second of which lies wholly beyond the edges of a narrow screen.
class WayPointsTest : public EngineTest {
protected:
    WayPointsTest() {
        SplashGameEntity& settings = CreateSettingsEntity(game);
        Vantorin::Components::SplashResourcesSettings resources;
        // Path ids run on from one list to the other: the entry paths become 0 and 1, the rings 2
        // and 3.
        resources.initPathsResource = {Path({{-1500, -200, -15}, {-300, -200, -15}}), Path({{1500, -300, -20}})};
        resources.runJumpPathsResource = {
            Path({{-700, -300, -16}, {-400, -300, -16}, {0, -300, -16}, {400, -300, -16}, {700, -300, -16}}),
            Path({{800, -400, -20}, {900, -400, -14}})};
        settings.AddSplashResourcesSettings(resources);
        const Ref<SceneObject> camera = SceneObject::Create("Main Camera");
        // The tag marks it as the main camera. Each test sets the size itself, and with this 4:3
        // aspect the visible width is 8/3 of it.
        camera->tag = "MainCamera";
        view = camera->AddComponent<Camera>();
        view->SetAspect(4.f / 3);
    }

    ~WayPointsTest() override { Contexts::sharedInstance().Reset(); }

    /// Path and link of every way point by its id; a link of -2 for none.
    std::map<int, std::pair<int, int>> Graph() {
        std::map<int, std::pair<int, int>> graph;
        for (SplashGameEntity* point : game.GetEntities(AllOf(M::WayPoint, M::WayPointId))) {
            // Keyed by id, so the order in which the context returns its points does not matter.
            graph[point->wayPointId().value] = {point->wayPoint().pathId,
                                                point->hasWayPointLink() ? point->wayPointLink().id : -2};
        }
        return graph;
    }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    Ref<Camera> view;
};

TEST_F(WayPointsTest, TheRingsLinkEachPointToTheOneBeforeAndANarrowScreenLosesTheOuterPoints) {
    view->orthographicSize = 768;  // 2048 wide
    SplashWayPointsFeature(game).Initialize();
    // Entry points have no link. In a ring the first point links to the last, which closes it: 3
    // goes to 7, then 4 to 3, 5 to 4 and so on, and the ring of two links both ways.
    EXPECT_THAT(Graph(), ElementsAre(Pair(0, Pair(0, -2)), Pair(1, Pair(0, -2)), Pair(2, Pair(1, -2)),
                                     Pair(3, Pair(2, 7)), Pair(4, Pair(2, 3)), Pair(5, Pair(2, 4)), Pair(6, Pair(2, 5)),
                                     Pair(7, Pair(2, 6)), Pair(8, Pair(3, 9)), Pair(9, Pair(3, 8))));
    EXPECT_EQ(game.GetEntityWithWayPointId(1)->movingRow().value, Vantorin::MoveRow::Middle);
    // Points 8 and 9 share a path and a y of -400 but differ in depth, -20 against -14, and so
    // land in different rows.
    EXPECT_EQ(game.GetEntityWithWayPointId(8)->movingRow().value, Vantorin::MoveRow::Down);
    EXPECT_EQ(game.GetEntityWithWayPointId(9)->movingRow().value, Vantorin::MoveRow::Top);
    EXPECT_TRUE(game.GetEntityWithWayPointId(0)->isAvailable() && game.GetEntityWithWayPointId(0)->isInitialWayPoint());

    // The old points have to go first, or the second graph would be mixed with the first.
    for (SplashGameEntity* point : game.GetEntities(AllOf(M::WayPoint))) point->Destroy();
    view->orthographicSize = 700;  // 1867 wide
    SplashWayPointsFeature(game).Initialize();
    // Only x from -520 to 600 is kept, and the ids go on without a gap.
    EXPECT_THAT(Graph(), ElementsAre(Pair(0, Pair(0, -2)), Pair(1, Pair(0, -2)), Pair(2, Pair(1, -2)),
                                     Pair(3, Pair(2, 5)), Pair(4, Pair(2, 3)), Pair(5, Pair(2, 4))));
    // The point at -700 is dropped, so id 3 passes to the one at -400, and the ring closes over
    // the three that are left. Entry points are kept even at -1500, far outside the limit.
    EXPECT_EQ(game.GetEntityWithWayPointId(3)->position().value.x, -400);
}

TEST_F(WayPointsTest, APointIsTakenByALetterWithinFiveOfItOrHeadingForItAndTheEntryPathsGoOnceAllHaveArrived) {
    view->orthographicSize = 768;
    SplashWayPointsFeature points(game);
    points.Initialize();
    SplashMoveFeature move(game);
    move.Initialize();
    SplashGameEntity* letter = game.CreateEntity();
    letter->AddLiveLetterCharacter("C", "C");
    // Point 7 lies at x 700, far from where the letter is put below, so it can be taken only as
    // the letter's target.
    letter->AddCurrentWayPoint(7);
    letter->isNeedRunJumpPath(true);
    SplashGameEntity* washed = game.CreateEntity();
    washed->AddLiveLetterCharacter("D", "D");
    washed->AddCurrentWayPoint(6);
    // Stands exactly on point 6 and heads for it too, so being clean is the one thing that leaves
    // the point free.
    washed->AddPosition({400, -300, -16});
    washed->isCleaned(true);
    for (const float off : {5.f, 5.01f}) {
        // Moved off point 4 by the same amount in x and y. At 5 the straight distance is about
        // 7.07 and the point still counts as taken, so each axis is compared on its own; the
        // depth, -30 against -16, plays no part.
        letter->ReplacePosition({-400 + off, -300 - off, -30});
        move.Execute();
        EXPECT_EQ(game.GetEntityWithWayPointId(4)->isAvailable(), off > 5) << off;
        EXPECT_FALSE(game.GetEntityWithWayPointId(7)->isAvailable()) << "its target";
        EXPECT_TRUE(game.GetEntityWithWayPointId(6)->isAvailable()) << "a washed letter takes no point";
    }

    points.Cleanup();
    // The two points of the first entry path and the one of the second.
    EXPECT_EQ(game.GetEntities(AllOf(M::InitialWayPoint)).size(), 3u) << "while a letter is still walking in";
    letter->isNeedRunJumpPath(false);
    points.Cleanup();
    EXPECT_TRUE(game.GetEntities(AllOf(M::InitialWayPoint)).empty());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
