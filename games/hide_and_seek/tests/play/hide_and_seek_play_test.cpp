#include <gmock/gmock.h>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "engine/scene/scenes.h"
#include "games/hide_and_seek/components.h"
#include "games/hide_and_seek/tests/support/hide_and_seek_player.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

using M = GameMatcher;

/// The hide-and-seek game, opened through the navigator as the learning path opens it.
class HideAndSeekPlayTest : public PlayTest {
protected:
    static void Open(Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry("HideAndSeek");
        ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::GameLogic).empty(); }, 20)) << "the game did not open";
    }

    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
};

TEST_F(HideAndSeekPlayTest, TheLetterGreetsThenThreeShadowsFadeInAndTheCharactersPeekOutTwoAtMost) {
    Open();
    EXPECT_EQ(Count(AllOf(M::HideAndSeekCharacter, M::CorrectCharacter)), 3);
    EXPECT_GE(Count(AllOf(M::HideAndSeekCharacter).NoneOf(M::CorrectCharacter)), 1);
    EXPECT_EQ(Count(M::ShadowBaked), 0) << "no shadow before the letter has greeted";
    ASSERT_TRUE(StepUntil(&HideAndSeekPlayer::CanPlay, 20));
    const auto shadows = Game().GetEntities(AllOf(M::ShadowBaked, M::ColorHighlighterID));
    ASSERT_EQ(shadows.size(), 3u);
    for (const GameEntity* shadow : shadows) {
        const GameEntity* container = Game().GetEntityWithSilhouetteContainerID(shadow->colorHighlighterID().value);
        ASSERT_TRUE(container) << "each shadow belongs to its container";
    }
    // For half a minute, at most two characters are out at once.
    int most = 0;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        Step();
        most = std::max(most, Count(AllOf(M::HideAndSeekCharacter).NoneOf(M::Chilling)));
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2);
}

TEST_F(HideAndSeekPlayTest, WrongMovesSeatNobodyTheHintShowsADragAndThePlayerWinsByTouch) {
    Open();
    HideAndSeekPlayer player;
    player.MakeWrongMoves();
    EXPECT_EQ(HideAndSeekPlayer::Seated(), 0);
    player.IdleForTheHint();
    player.SeatTheCharacters();
    EXPECT_EQ(HideAndSeekPlayer::Seated(), 3);
    Drive::AwaitWinMenu();
}

TEST_F(HideAndSeekPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open();
    for (const float leaveAfter : {0.2f, 5.f}) {
        StepSeconds(leaveAfter);
        Drive::Open("SelectionScene");
        StepSeconds(3);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        Drive::OpenEntry("HideAndSeek");
        ASSERT_TRUE(StepUntil(&HideAndSeekPlayer::CanPlay, 20));
    }
    HideAndSeekPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(HideAndSeekPlayTest, RandomTouchesInTheGameBreakNothingAndTheHubCanBeReachedAgain) {
    Open({.seed = 3});
    const Drive::MonkeyReport report = Drive::Monkey(1.5f, 3);
    EXPECT_GT(report.touches, 30);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

/// Through the driver, at each shape of screen, on several seeds and in each language.
class HideAndSeekEverywhereTest : public PlayTest,
                                  public testing::WithParamInterface<std::tuple<Vector2Int, int, std::string>> {};

TEST_P(HideAndSeekEverywhereTest, ThePlayerWinsByTouch) {
    const auto& [size, seed, language] = GetParam();
    Drive::Start({.language = language, .seed = seed, .size = size});
    Drive::PlayEntry("HideAndSeek");
}

INSTANTIATE_TEST_SUITE_P(Screens, HideAndSeekEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7), testing::Values("en", "es", "ru")));

}  // namespace
}  // namespace Zelk::Quorvane::Games::HideAndSeek
