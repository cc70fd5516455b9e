#include <gmock/gmock.h>

#include "app/world/contexts/contexts.h"
#include "contexts/bathyscaphe_game.h"
#include "engine/scene/scenes.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/tests/support/bathyscaphe_player.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

using M = BathyscapheGameMatcher;

/// The bathyscaphe game, opened through the navigator as the learning path opens it.
class BathyscaphePlayTest : public PlayTest {
protected:
    static BathyscapheGameContext& Game() { return Contexts::sharedInstance().bathyscapheGame; }
};

TEST_F(BathyscaphePlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Drive::Start();
    Drive::Open("Bathyscaphe", "AT");
    for (const float leaveAfter : {0.1f, 2.5f, 8.f, -1.f}) {
        if (leaveAfter < 0) {
            BathyscaphePlayer().PlayToTheEnd();
            StepSeconds(3);
        } else {
            StepSeconds(leaveAfter);
        }
        Drive::Open("Rocket", "AT");
        StepSeconds(3);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        Drive::Open("Bathyscaphe", "AT");
    }
    BathyscaphePlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(20);
}

/// Through the driver, at each shape of screen and on several seeds.
class BathyscapheEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

TEST_P(BathyscapheEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Bathyscaphe");
}

INSTANTIATE_TEST_SUITE_P(Screens, BathyscapheEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42)));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bathyscaphe
