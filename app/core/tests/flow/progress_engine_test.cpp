/*
 * Checks how a played game is recorded for the main path, the themes and the numbers, and which
 * file each language writes to. ProgressEngine chooses the progress that fits the launch
 * parameters and UpdateProgress records the game in it, while GameFlow hands out the container of
 * the current theme. The tests compare that container with the saved files, which Locks reads
 * back. The language and the theme are shared state, so a test sets them before it asks for
 * progress.
 */
#include <gtest/gtest.h>

#include "app/core/flow/game_flow.h"
#include "app/core/flow/progress_engine.h"
#include "app/core/flow/progress_file.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/tests/support/flow_fixture.h"
#include "engine/assets/preferences.h"
#include "engine/base/files.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

using Testing::FlowTest;

class ProgressEngineTest : public FlowTest {
protected:
    ProgressEngineTest() {
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        // Three elements of two games each give the global indices 0 to 5: A has 0 and 1, B has 2
        // and 3, C has 4 and 5. The tests below count on these numbers.
        WriteMainFlows({{"Level 1", {{"A", 2}, {"B", 2}}}, {"Level 2", {{"C", 2}}}});
    }

    // Puts the locks of all elements into one list, so a position in it is the global index of a
    // game. value() throws if the file could not be read.
    static std::vector<bool> Locks(const std::filesystem::path& file) {
        std::vector<bool> locks;
        const GameFlowProgressContainer stored = ProgressFile::Read<GameFlowProgressContainer>(file, {}).value();
        for (const auto& entry : stored.LevelsProgress) {
            for (const auto& game : entry.MinigamesProgress) locks.push_back(game.Locked);
        }
        return locks;
    }
};

TEST_F(ProgressEngineTest, OpeningAMainPathGameUnlocksItOnce) {
    ProgressEngine engine;
    EXPECT_EQ(engine.GetCurrentProgress(nullptr), nullptr) << "no path for a launch of no game";

    const auto game = std::make_shared<GameFlowMinigameSceneParameters>(
        SceneName::Pairs, "Pairs", "C", "", QuorvaneSceneLaunchSource::LineMenu, 1, 4, true);
    engine.UpdateProgress(game);
    // Game 4 is opened and game 0 is open from the start. The games between them stay locked, as
    // opening one does not open those before it.
    EXPECT_EQ(Locks(Profile("DefaultMap/progress.sav")), (std::vector<bool>{false, true, true, true, false, true}));
    // Despite its name the index is the place of the entry: C is the third element, so 2, although
    // it lies in the second level.
    EXPECT_EQ(GameFlow::GetGameFlowProgressContainer()->currentLearningLevelIndex, 2);

    // The progress is written on the writer thread.
    Files::Flush();
    const auto written = std::filesystem::last_write_time(Profile("DefaultMap/progress.sav"));
    engine.UpdateProgress(game);
    // Waits once more, so that a write set off by the second update would have changed the time by
    // now.
    Files::Flush();
    EXPECT_EQ(std::filesystem::last_write_time(Profile("DefaultMap/progress.sav")), written) << "nothing new to write";
}

TEST_F(ProgressEngineTest, TheNextGameFollowsTheFlowToItsEnd) {
    ProgressEngine engine;
    // The parameters live only until the end of this statement. They serve to choose the progress,
    // which is used after they are gone.
    IQuorvaneProgress* main = engine.GetCurrentProgress(
        std::make_shared<GameFlowMinigameSceneParameters>(SceneName::Pairs, "Pairs", "A", "",
                                                          QuorvaneSceneLaunchSource::LineMenu, 0, 0, true)
            .get());
    ASSERT_NE(main, nullptr);
    // The argument is a global index: 2 is the first game of B, which is still in Level 1.
    const auto second = main->GetMinigameSceneParameters(2, QuorvaneSceneLaunchSource::LineMenu);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->FullSceneName, "Game2");
    EXPECT_FALSE(second->IsFirstMinigameInLevel) << "its element does not begin a level";
    const auto third = main->GetMinigameSceneParameters(4, QuorvaneSceneLaunchSource::LineMenu);
    EXPECT_TRUE(third->IsFirstMinigameInLevel);
    // Game 4 is the first of C and opens Level 2. The index is 1, the place of that level, while
    // C's place among the elements would be 2.
    EXPECT_EQ(third->LearningElementIndex, 1);
    // The last game has the index 5, so 6 lies past the end and gives null.
    EXPECT_FALSE(main->GetMinigameSceneParameters(6, QuorvaneSceneLaunchSource::LineMenu));
}

TEST_F(ProgressEngineTest, AThemeGameKeepsItsNameAndTheNumbersOnlyTheirPlace) {
    ProgressEngine engine;
    // The theme decides which container GameFlow returns below, so it has to be set before the
    // update.
    GameFlow::SetCurrentTheme(UniversalMapType::WordsTheme);
    auto words = std::make_shared<WordsMinigameSceneParameters>(SceneName::Pairs, "Pairs:a=HAT", "B", "a=HAT",
                                                                QuorvaneSceneLaunchSource::LineMenu, 0, 3, false);
    // Asking twice gives the same object, so what one call records is there for the next.
    EXPECT_EQ(engine.GetCurrentProgress(words.get()), engine.GetCurrentProgress(words.get()));
    engine.UpdateProgress(words);
    // A copy, which later updates cannot change.
    const GameFlowProgressContainer stored = *GameFlow::GetGameFlowProgressContainer();
    EXPECT_EQ(stored.lastElementPlay, 3);
    EXPECT_EQ(stored.currentLearningLevelIndex, 1);
    // Game 3 is the second of B, hence entry 1 and game 1. The stored name keeps its parameters,
    // a=HAT included.
    EXPECT_EQ(stored.LevelsProgress[1].MinigamesProgress[1].MinigameName, "Pairs:a=HAT");
    EXPECT_FALSE(stored.LevelsProgress[1].MinigamesProgress[1].Locked);
    EXPECT_EQ(Locks(Profile("Alphabet/progress.sav")), std::vector<bool>(6, true)) << "the words theme's own file";

    auto numbers = std::make_shared<NumbersMinigameSceneParameters>(SceneName::Pairs, "Pairs", "3", "t=NUMBER",
                                                                    QuorvaneSceneLaunchSource::LineMenu);
    // Set by hand because this constructor takes no index. It is also the one thing stored for the
    // numbers, and the repeated update leaves it at 5.
    numbers->MinigameGlobalIndex = 5;
    engine.UpdateProgress(numbers);
    engine.UpdateProgress(numbers);
    EXPECT_EQ(Preferences::GetInt("QuorvaneGlobal/Progress/Numbers/CurrentOpenedMinigame"), 5);
}

TEST_F(ProgressEngineTest, EachLanguageHasItsOwnFiles) {
    // The Russian flow has a single element with two games, so its lock list has two entries, with
    // the first game open.
    WriteMainFlows({{"Level 1", {{"А", 2}}}}, "ru");
    // A main flow for Chinese that must not be used: it has one element, while the check below
    // finds the three of the English flow.
    WriteMainFlows({{"Level 1", {{"A", 1}}}}, "zh");
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
    GameFlow::ValidateGameFlow();
    GameFlow::SetCurrentTheme(UniversalMapType::AlphabetTheme);
    EXPECT_EQ(Locks(Profile("DefaultMap/ru_progress.sav")), (std::vector<bool>{false, true}));
    EXPECT_TRUE(Files::Exists(Profile("Alphabet/ru_progress.sav")));

    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::zh);
    GameFlow::SetCurrentTheme(UniversalMapType::AlphabetTheme);
    GameFlow::GetGameFlowProgressContainer();
    // In a theme Chinese does keep a file of its own, with the prefix zh_. On the main path it
    // shares the English file, which has no prefix.
    EXPECT_TRUE(Files::Exists(Profile("Alphabet/zh_progress.sav")));
    GameFlow::SetCurrentTheme(UniversalMapType::GameFlowMapType);
    EXPECT_EQ(GameFlow::GetGameFlowProgressContainer()->LevelsProgress.size(), 3U) << "Chinese learns the English path";
    EXPECT_TRUE(Files::Exists(Profile("DefaultMap/progress.sav")));
}

}  // namespace
}  // namespace Zelk::Quorvane
