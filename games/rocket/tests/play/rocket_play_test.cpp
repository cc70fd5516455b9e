#include <gmock/gmock.h>

#include <string>
#include <tuple>

#include "app/world/contexts/contexts.h"
#include "contexts/background.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "games/rocket/tests/support/rocket_player.h"
#include "games/shared/components.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using M = GameMatcher;

/// The rocket game, opened through the navigator as the learning path opens it.
class RocketPlayTest : public PlayTest {
protected:
    static void Open(Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry("RocketSyllables");
        ASSERT_TRUE(StepUntil([] { return Game().rocketEntity() != nullptr; }, 20)) << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
};

TEST_F(RocketPlayTest, WrongMovesSeatNobodyTheHintShowsADragAndThePlayerWinsByTouch) {
    Open();
    RocketPlayer player;
    player.MakeWrongMoves();
    EXPECT_EQ(RocketPlayer::Seated(), 0);
    player.IdleForTheHint();
    player.SeatTheLetters();
    EXPECT_EQ(RocketPlayer::Silhouettes(), 0);
    Drive::AwaitWinMenu();
}

TEST_F(RocketPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    for (const float leaveAfter : {0.2f, 6.f}) {
        StepSeconds(leaveAfter);
        Drive::Open("SelectionScene");
        StepSeconds(3);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        EXPECT_EQ(Contexts::sharedInstance().background.Count(), 0) << "and space is gone";
        Drive::OpenEntry("RocketSyllables");
        ASSERT_TRUE(StepUntil(&RocketPlayer::CanPlay, 40));
    }
    RocketPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(RocketPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

/// Through the driver, at each shape of screen and on several seeds; the syllable games play English syllables.
class RocketEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

TEST_P(RocketEverywhereTest, ThePlayerWinsByTouch) {
    const auto& [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("RocketSyllables");
}

INSTANTIATE_TEST_SUITE_P(Screens, RocketEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7)));

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
