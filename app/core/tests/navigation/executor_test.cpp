/*
 * Finishes games through the executor of their launch parameters and checks what follows. The kind
 * of launch decides the source given to the win menu and whether the current word of a syllable
 * family moves on. No scene is loaded: FinishGame is called directly, and the fixture's winMenu
 * records what it was asked to show.
 */
#include <gtest/gtest.h>

#include "app/core/flow/syllable_learning_system.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

class ExecutorTest : public NavigationTest {
protected:
    ExecutorTest() { ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en); }
};

TEST_F(ExecutorTest, AWonFlowGameLearnsItsWordAndShowsTheWinMenu) {
    const std::string family = SyllableLearningSystem::GetRandomFamily();
    // Read before the game ends, because winning replaces the family's current word.
    const std::string word = SyllableLearningSystem::GetCurrentSyllableFromFamily(family);
    GameFlowMinigameSceneParameters game(SceneName::Splash, "Splash", family, "", QuorvaneSceneLaunchSource::LineMenu,
                                         0, 3, false);
    game.Executor->FinishGame(0.5f);
    ASSERT_EQ(winMenu.shown.size(), 1u);
    EXPECT_EQ(winMenu.shown[0].source, YouWinShowSource::GameFlow);
    // The argument of FinishGame reaches the menu unchanged as its delay.
    EXPECT_EQ(winMenu.shown[0].delay, 0.5f);
    EXPECT_NE(SyllableLearningSystem::GetCurrentSyllableFromFamily(family), word);
}

TEST_F(ExecutorTest, GamesFromTheHubAndTheRoomLearnNothing) {
    CustomMinigameSceneParameters hub(SceneName::Splash, "Splash", SceneName::SelectionScene,
                                      QuorvaneSceneLaunchSource::HeadMenu);
    // The hub launch picks its own family, so the word can be looked up only after the launch is
    // built.
    const std::string word = SyllableLearningSystem::GetCurrentSyllableFromFamily(hub.SyllableFamily);
    hub.Executor->FinishGame(0);
    GameRoomMinigameSceneParameters room(SceneName::Pairs, SceneName::GameRoom, "Pairs", "", 0);
    room.Executor->FinishGame(0);

    ASSERT_EQ(winMenu.shown.size(), 2u);
    EXPECT_EQ(winMenu.shown[0].source, YouWinShowSource::Custom);
    EXPECT_EQ(winMenu.shown[1].source, YouWinShowSource::GameRoom);
    // Checked after both games, so neither the hub nor the room may have advanced the word.
    EXPECT_EQ(SyllableLearningSystem::GetCurrentSyllableFromFamily(hub.SyllableFamily), word);
}

TEST_F(ExecutorTest, MergingLettersMovesStraightOn) {
    const std::string family = SyllableLearningSystem::GetRandomFamily();
    GameFlowMinigameSceneParameters merging(SceneName::LettersMerging, "LettersMerging", family, "",
                                            QuorvaneSceneLaunchSource::LineMenu, 0, 1, false);
    merging.Executor->FinishGame(0);
    // The game skips the menu and triggers its next action once instead, so the player has nothing
    // to press.
    EXPECT_TRUE(winMenu.shown.empty());
    EXPECT_EQ(winMenu.nextPresses, 1);
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
