/*
 * Walks the shipped learning path through the navigator and checks where the buttons of the win
 * menu and the overlay lead. A test takes a game from the path by its index, opens it, presses a
 * button and lets the navigation settle before it looks at the active scene. Progress is shared
 * state: the tests read it from GameFlow, and once from a newly built progress object that loads
 * what was saved.
 */
#include <gtest/gtest.h>

#include "app/core/flow/game_flow.h"
#include "app/core/flow/progress_engine.h"
#include "app/core/flow/progress_records.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

/// The shipped English path, with a probe in the place of every scene.
class FlowNavigationTest : public NavigationTest {
protected:
    FlowNavigationTest() {
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        // Scene names can share an asset, as Colors and Shapes do with WordTheme, so the same
        // probe may be provided more than once.
        for (const auto& [scene, info] : QuorvaneSceneUtilities::QuorvaneScenes()) {
            if (scene != SceneName::ServiceScene) ProvideProbeScene(info.SceneAssetName);
        }
    }

    /// The game of the path at that index, as its map opens it.
    static std::shared_ptr<MinigameSceneParameters> PathGame(int index) {
        // This launch is never opened. It tells the engine which progress is meant, and the index
        // then picks the game. Callers check the result, as an index past the end of the path
        // gives no game.
        auto first = std::make_shared<GameFlowMinigameSceneParameters>(SceneName::Pairs, "Pairs", "A", "",
                                                                       QuorvaneSceneLaunchSource::LineMenu, 0, 0, true);
        return ProgressEngine()
            .GetCurrentProgress(first.get())
            ->GetMinigameSceneParameters(index, QuorvaneSceneLaunchSource::LineMenu);
    }

    void Open(std::shared_ptr<ISceneParameters> parameters) {
        Navigator().LoadScene(std::move(parameters));
        SettleNavigation();
    }

    static std::shared_ptr<MinigameSceneParameters> ActiveGame() {
        return QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters());
    }
};

TEST_F(FlowNavigationTest, NextOpensTheFlowsNextGame) {
    const auto first = PathGame(0);
    ASSERT_TRUE(first);
    Open(first);
    // The same object must arrive, not an equal copy, because the scene works on the parameters it
    // was launched with.
    ASSERT_EQ(ActiveGame(), first);
    const auto expected = PathGame(1);
    // If game 1 opened a new level, Forward would lead to the map instead, and the checks below
    // would test the wrong case.
    ASSERT_TRUE(expected && !expected->IsFirstMinigameInLevel) << "the path's first level has two games";

    winMenu.Press(AppUIButtonType::Forward);
    SettleNavigation();
    ASSERT_TRUE(ActiveGame());
    EXPECT_EQ(ActiveGame()->MinigameGlobalIndex, 1);
    EXPECT_EQ(ActiveGame()->FullSceneName, expected->FullSceneName);
}

TEST_F(FlowNavigationTest, TheEndOfALevelReturnsToTheMapWithTheNextLevelOpen) {
    // The search starts at 1 because game 0 is the first of its own level. With first-in-level
    // flags of true, false, true it stops at 2, and game 1 is opened as the last of level 1. It
    // also stops at the end of the path, which the assertion then catches.
    int firstOfLevel2 = 1;
    while (PathGame(firstOfLevel2) && !PathGame(firstOfLevel2)->IsFirstMinigameInLevel) ++firstOfLevel2;
    ASSERT_TRUE(PathGame(firstOfLevel2));
    Open(PathGame(firstOfLevel2 - 1));
    // Read once the game is open, so that a rise can come only from what follows the press on
    // Skip.
    const int levelBefore = GameFlow::GetGameFlowProgressContainer()->currentLearningLevelIndex;

    overlay.Press(AppUIButtonType::Skip);
    SettleNavigation();
    EXPECT_EQ(Scenes::Active().name, "QuorvaneMap");
    EXPECT_GT(GameFlow::GetGameFlowProgressContainer()->currentLearningLevelIndex, levelBefore);

    // After a restart, which reads the file anew, the next level's first game is still open.
    const ProgressPtr reread = DefaultGameFlowProgress().GameFlowProgressContainer();
    // Counts games across all levels, turning the nested lists into the path's global index. With
    // two games in the first level, the count is 2 at the first game of the second.
    int running = 0;
    // Stays empty if the index is never reached, which fails the check below just as a locked game
    // does.
    std::optional<bool> locked;
    for (const GameFlowLevelProgress& entry : reread->LevelsProgress) {
        for (const GameFlowMinigameProgress& game : entry.MinigamesProgress) {
            if (running++ == firstOfLevel2) locked = game.Locked;
        }
    }
    EXPECT_EQ(locked, std::optional(false));
    EXPECT_GT(reread->currentLearningLevelIndex, levelBefore);
}

TEST_F(FlowNavigationTest, ReloadKeepsAFlowGamesElementAndRedrawsARoomGames) {
    const auto flowGame = PathGame(0);
    Open(flowGame);
    const std::string element = flowGame->Letter;
    overlay.Press(AppUIButtonType::Reload);
    SettleNavigation();
    EXPECT_EQ(ActiveGame(), flowGame);
    EXPECT_EQ(ActiveGame()->Letter, element);

    auto room =
        std::make_shared<GameRoomMinigameSceneParameters>(SceneName::Pairs, SceneName::GameRoom, "Pairs", "", 0);
    Open(room);
    // The first letter and eight reloads give nine draws. One that differs is enough, and nine in
    // a row rarely agree: with two equally likely letters, once in 256 runs.
    std::set<std::string> drawn{room->Letter};
    for (int reload = 0; reload < 8; ++reload) {
        winMenu.Press(AppUIButtonType::Reload);
        SettleNavigation();
        drawn.insert(ActiveGame()->Letter);
    }
    EXPECT_GT(drawn.size(), 1u);
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
