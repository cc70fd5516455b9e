#include <gmock/gmock.h>

#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "engine/scene/scenes.h"
#include "games/boxes/components.h"
#include "games/boxes/tests/support/boxes_player.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using M = GameMatcher;

/// The character boxes game, opened through the navigator from the game room.
class BoxesPlayTest : public PlayTest {
protected:
    static void Open(Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry("Boxes");
        ASSERT_TRUE(StepUntil([] { return Game().isInfo(); }, 20)) << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
};

TEST_F(BoxesPlayTest, WrongMovesPlaceNothingTheHintShowsADragAndThePlayerWinsByTouch) {
    Open();
    BoxesPlayer player;
    player.MakeWrongMoves();
    EXPECT_EQ(BoxesPlayer::LettersPlaced(), 0);
    player.IdleForTheHint();
    player.PlaceEverything();
    EXPECT_EQ(BoxesPlayer::LettersLeft(), 0);
    EXPECT_EQ(BoxesPlayer::PartsLeft(), 0);
    Drive::AwaitWinMenu(40);
}

TEST_F(BoxesPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    for (const float leaveAfter : {0.2f, 4.f}) {
        StepSeconds(leaveAfter);
        Drive::Open("SelectionScene");
        StepSeconds(3);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        Drive::OpenEntry("Boxes");
        ASSERT_TRUE(StepUntil(&BoxesPlayer::CanPlay, 30));
    }
    BoxesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu(40);
}

TEST_F(BoxesPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

/// Through the driver, at each shape of screen, on several seeds, in each language, on its shortest and longest names
/// and a hyphenated one.
class BoxesEverywhereTest
    : public PlayTest,
      public testing::WithParamInterface<std::tuple<Vector2Int, int, std::pair<std::string, std::string>>> {};

TEST_P(BoxesEverywhereTest, ThePlayerWinsByTouch) {
    const auto& [size, seed, game] = GetParam();
    const auto& [language, character] = game;
    Drive::Start({.language = language, .seed = seed, .size = size});
    Drive::PlayEntry("Boxes", character);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BoxesEverywhereTest,
    testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                     testing::Values(1, 7),
                     testing::Values(std::pair{"en", "CAT"}, std::pair{"en", "ELEPHANT"}, std::pair{"en", "X-RAY FISH"},
                                     std::pair{"es", "SUN"}, std::pair{"es", "VAN"}, std::pair{"ru", "WHALE"},
                                     std::pair{"ru", "TURTLE"})));

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
