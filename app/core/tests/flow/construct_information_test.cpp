/*
 * Checks the view that joins a learning flow with its stored progress and tells which games and
 * elements are learned and which element is the last open one. Progress() makes entries that match
 * a flow, with a chosen number of games unlocked; GameFlowConstructInformation is built from both,
 * and its flags and indices are compared. The final test covers the choice of flow files by
 * language and the reading of a character from a game's name.
 */
#include "app/core/flow/construct_information.h"

#include <gtest/gtest.h>

#include "app/core/tests/support/flow_fixture.h"

namespace Zelk::Quorvane {
namespace {

/// Entries for a flow with the first `open` games unlocked.
GameFlowProgressContainer Progress(const LearningFlowContainer& flow, int open) {
    GameFlowProgressContainer progress;
    // Counts through the whole flow and is not reset for an element, while j starts again at zero.
    // With games split 2, 1, 2 and `open` at 3, the first two elements are unlocked and the third
    // is locked.
    int running = 0;
    for (const LearningElement& element : flow.Elements()) {
        GameFlowLevelProgress& entry =
            progress.LevelsProgress.emplace_back(GameFlowLevelProgress{element.ElementId, {}});
        for (std::size_t j = 0; j < element.ElementMinigames.size(); ++j, ++running) {
            entry.MinigamesProgress.push_back({static_cast<int>(j), running >= open, ""});
        }
    }
    return progress;
}

// One case: how many games are open, and the flags expected for the elements in the order of the
// flow.
struct Expected {
    int open;
    std::vector<bool> learned;
    std::vector<bool> lastOpen;
};

class ConstructInformation : public testing::TestWithParam<Expected> {};

TEST_P(ConstructInformation, FollowsTheOpenGames) {
    // Three elements in two levels, with 2, 1 and 2 games, so each expected list has three flags.
    const LearningFlowContainer flow = Testing::MakeFlow({{"Level 1", {{"A", 2}, {"B", 1}}}, {"Level 2", {{"C", 2}}}});
    const GameFlowConstructInformation info(flow, Progress(flow, GetParam().open));

    std::vector<bool> learned, lastOpen;
    for (const auto& element : info.GetLearningElementsConstructInfo()) {
        learned.push_back(element.Learned);
        lastOpen.push_back(element.IsLastOpenElement);
    }
    EXPECT_EQ(learned, GetParam().learned);
    EXPECT_EQ(lastOpen, GetParam().lastOpen);
    // The second game of A is open as soon as two games are, even when later ones are not.
    EXPECT_EQ(info.Levels[0].Elements[0].Minigames[1].Learned, GetParam().open >= 2);
}

// An element is learned when all its games are open, and last open when it holds the furthest open
// game. With 1 open, A is last open but not learned; with 3, B is both; with 4, C has one of two
// games and is last open only; with 5, C is learned too.
INSTANTIATE_TEST_SUITE_P(Flow, ConstructInformation,
                         testing::Values(Expected{1, {false, false, false}, {true, false, false}},
                                         Expected{3, {true, true, false}, {false, true, false}},
                                         Expected{4, {true, true, false}, {false, false, true}},
                                         Expected{5, {true, true, true}, {false, false, true}}));

TEST(ConstructInformation, EachNumberGameTeachesAnElementOfItsOwn) {
    LearningFlowContainer flow = Testing::MakeFlow(
        {{"1", {{"A", 1}}}, {"2", {{"B", 1}}}, {"3", {{"C", 1}}}, {"4", {{"D", 1}}}, {"5", {{"x123", 3}, {"E", 2}}}});
    const GameFlowConstructInformation info(flow, Progress(flow, 0));
    std::vector<int> numbers, other;
    for (const auto& game : info.Levels[4].Elements[0].Minigames) numbers.push_back(game.LearningElementIndex);
    for (const auto& game : info.Levels[4].Elements[1].Minigames) other.push_back(game.LearningElementIndex);
    // The three games of x123 carry their own places, 0 to 2, instead of one shared index.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
    // E is the sixth element but lies in the fifth level, and both its games carry 4, that level's
    // place counted from zero.
    EXPECT_EQ(other, (std::vector<int>{4, 4}));
    // The global index does count the number games: four before this level, then 4 to 6 for x123,
    // then 7 and 8 for E.
    EXPECT_EQ(info.Levels[4].Elements[1].Minigames[1].MinigameGlobalIndex, 8);
}

TEST(ConstructInformation, AStoredElementOfAnotherShapeCountsItsMissingGamesAsLocked) {
    const LearningFlowContainer flow = Testing::MakeFlow({{"Level 1", {{"A", 3}}}});
    // The progress comes from a flow with two games, both open, while the flow itself has three.
    // The third has no entry, and it must count as locked rather than be read past the end.
    GameFlowProgressContainer progress = Progress(Testing::MakeFlow({{"Level 1", {{"A", 2}}}}), 2);
    const GameFlowConstructInformation info(flow, progress);
    const auto& games = info.Levels[0].Elements[0].Minigames;
    EXPECT_TRUE(games[1].Learned);
    EXPECT_FALSE(games[2].Learned);

    // Without any progress everything counts as open, so the last element is also the last open
    // one.
    const GameFlowConstructInformation everything(flow);
    EXPECT_TRUE(everything.Levels[0].Elements[0].Minigames[2].Learned);
    EXPECT_TRUE(everything.Levels[0].Elements[0].IsLastOpenElement);
}

}  // namespace
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane {
namespace {

TEST(LearningFlowPaths, ChineseTakesTheEnglishMainPathOnly) {
    const auto ends = [](const std::string& path, std::string_view end) { return path.ends_with(end); };
    // The Chinese main path leads to the English file. The flag chooses the folder: Default when
    // true, WithoutDrawABC when false.
    EXPECT_TRUE(ends(LearningFlowPaths::MainPath(TolvaneAppUILang::zh, true),
                     "GameFlow/MainPath/Default/en_LearningFlow.json"));
    EXPECT_TRUE(ends(LearningFlowPaths::MainPath(TolvaneAppUILang::ru, false),
                     "GameFlow/MainPath/WithoutDrawABC/ru_LearningFlow.json"));
    // The character is the value of p among the parts after the colon. A name without parts, or
    // with others only, gives nullopt.
    EXPECT_EQ(GameFlowCharactersChecker::GetCharacterFromMiniGame("Boxes:a=X;p=CAT"), "CAT");
    EXPECT_EQ(GameFlowCharactersChecker::GetCharacterFromMiniGame("Boxes"), std::nullopt);
    EXPECT_EQ(GameFlowCharactersChecker::GetCharacterFromMiniGame("Boxes:a=X"), std::nullopt);
}

}  // namespace
}  // namespace Zelk::Quorvane
