/*
 * Writes learning flows into a test profile, lets GameFlow build or repair the saved progress, and
 * compares the locks in the file with those held in memory. A flow has to be on disk before
 * ValidateGameFlow or SetCurrentTheme, since these bring the progress in line with it. Stored and
 * Locks then turn a file into rows of booleans, where true means locked. Tests about a later start
 * put each start in InAnotherRun and pass state on through the files alone. The others damage,
 * move or clear a file and check what takes its place.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/core/flow/game_flow.h"
#include "app/core/flow/progress_file.h"
#include "app/core/tests/support/flow_fixture.h"
#include "engine/base/files.h"

namespace Zelk::Quorvane {
namespace {

using Testing::FlowTest;
using Testing::MakeFlow;

// A failed read is recorded but does not end the test, because ASSERT macros cannot be used in a
// function that returns a value. The empty container returned instead has no rows, so a comparison
// of the locks fails as well.
GameFlowProgressContainer Stored(const std::filesystem::path& file) {
    const auto read = ProgressFile::Read<GameFlowProgressContainer>(file, {});
    EXPECT_TRUE(read) << file;
    return read.value_or(GameFlowProgressContainer{});
}

/// Each game's lock, element by element.
std::vector<std::vector<bool>> Locks(const GameFlowProgressContainer& container) {
    // There is one row for each element, not for each level: LevelsProgress runs through the
    // elements of all levels in order.
    std::vector<std::vector<bool>> locks;
    for (const GameFlowLevelProgress& level : container.LevelsProgress) {
        auto& row = locks.emplace_back();
        for (const GameFlowMinigameProgress& game : level.MinigamesProgress) row.push_back(game.Locked);
    }
    return locks;
}

// Two levels holding three elements of 2, 3 and 2 games, so the progress has three rows of those
// lengths.
const std::vector<Testing::LevelShape> kThreeElements = {{"Level 1", {{"A", 2}, {"B", 3}}}, {"Level 2", {{"C", 2}}}};

TEST_F(FlowTest, AFirstRunOpensOnlyTheFirstGameOfTheMainPath) {
    WriteMainFlows(kThreeElements);
    GameFlow::ValidateGameFlow();

    const GameFlowProgressContainer main = Stored(Profile("DefaultMap/progress.sav"));
    EXPECT_EQ(Locks(main), (std::vector<std::vector<bool>>{{false, true}, {true, true, true}, {true, true}}));
    EXPECT_EQ(main.currentLearningLevelIndex, 0);
    EXPECT_EQ(main.lastElementPlay, 0);
    EXPECT_EQ(main.LevelsProgress[1].levelId, 1);
    // Games are numbered from 0 across elements: A holds 0 and 1, B holds 2, 3 and 4, so the third
    // game of B is Game4.
    EXPECT_EQ(main.LevelsProgress[1].MinigamesProgress[2].MinigameName, "Game4");
    EXPECT_EQ(*GameFlow::GetGameFlowProgressContainer(), main);

    // Choosing a theme is enough to create its file. Unlike the main path, a new theme starts with
    // its first game locked too.
    GameFlow::SetCurrentTheme(UniversalMapType::AlphabetTheme);
    GameFlow::SetCurrentTheme(UniversalMapType::WordsTheme);
    for (const char* theme : {"Alphabet/progress.sav", "Words/progress.sav"}) {
        EXPECT_EQ(Locks(Stored(Profile(theme))),
                  (std::vector<std::vector<bool>>{{true, true}, {true, true, true}, {true, true}}))
            << theme;
    }
}

TEST_F(FlowTest, ANewGameInTheMainPathKeepsAsManyGamesOpen) {
    // Each run is a process of its own, as a later start of the app would be.
    InAnotherRun([] {
        WriteMainFlows({{"Level 1", {{"A", 3}, {"B", 3}, {"C", 3}}}});
        GameFlow::ValidateGameFlow();
        GameFlowProgressContainer seven = *GameFlow::GetGameFlowProgressContainer();
        // Games 0 to 6 are spread over rows of three: game 6 gives row 6 / 3 = 2 and place 6 % 3 =
        // 0, so the last row has one open game.
        for (int game = 0; game < 7; ++game) seven.LevelsProgress[game / 3].MinigamesProgress[game % 3].Locked = false;
        // Written straight to the file, past GameFlow, so the next run has nothing but the file to
        // learn the seven open games from.
        ProgressFile::Write(Profile("DefaultMap/progress.sav"), seven.ToStored());
    });

    InAnotherRun([this] {
        WriteMainFlows({{"Level 1", {{"A", 3}, {"B", 3}, {"C", 4}}}});
        GameFlow::ValidateGameFlow();
        // The path grew from nine games to ten. Seven were open, and the first seven in path order
        // are open again: 3 + 3 + 1. The added game, at the end of the last row, starts locked.
        EXPECT_EQ(
            Locks(Stored(Profile("DefaultMap/progress.sav"))),
            (std::vector<std::vector<bool>>{{false, false, false}, {false, false, false}, {false, true, true, true}}));
        EXPECT_TRUE(Logged("GameFlow successfully updated since previous session"));
    });
}

TEST_F(FlowTest, ARenamedThemeGameIsLockedAndTheOthersKeepTheirLocks) {
    // The second level has two elements, which once were both held against the level's entry.
    const std::vector<Testing::LevelShape> shape = {{"A", {{"A", 2}}}, {"B", {{"B", 2}, {"C", 2}}}};
    InAnotherRun([&shape] {
        WriteMainFlows(shape);
        GameFlow::SetCurrentTheme(UniversalMapType::AlphabetTheme);
        GameFlow::UnlockGames();
        ProgressPtr open = GameFlow::GetGameFlowProgressContainer();
        // A lock in the middle of open games, and a position other than 0, give the file values
        // that a freshly made one would not have. The later runs can tell by them whether the
        // progress was kept or rebuilt.
        open->LevelsProgress[2].MinigamesProgress[0].Locked = true;
        open->currentLearningLevelIndex = 2;
        open->lastElementPlay = 5;
        GameFlow::SaveProgressContainer(open);
    });

    InAnotherRun([&shape] {
        WriteMainFlows(shape);
        GameFlow::SetCurrentTheme(UniversalMapType::AlphabetTheme);
        const GameFlowProgressContainer unchanged = Stored(Profile("Alphabet/progress.sav"));
        EXPECT_EQ(unchanged.currentLearningLevelIndex, 2) << "an unchanged theme is not rebuilt";
        EXPECT_EQ(Locks(unchanged), (std::vector<std::vector<bool>>{{false, false}, {false, false}, {true, false}}));
    });

    InAnotherRun([&shape] {
        LearningFlowContainer renamed = MakeFlow(shape);
        // Level 1, element 0 is the second element of the whole flow, so the renamed game is found
        // in row 1, place 1 of the progress.
        renamed.LearningLevels[1].LearningElements[0].ElementMinigames[1].MinigameName = "Renamed";
        WriteFlow("Themes/Alphabet", renamed);
        WriteFlow("MainPath/Default", renamed);
        GameFlow::SetCurrentTheme(UniversalMapType::AlphabetTheme);
        const GameFlowProgressContainer rebuilt = Stored(Profile("Alphabet/progress.sav"));
        // Just the renamed game changes from open to locked. The lock set by hand in the last row
        // is still there, so the rebuild carried the other locks over instead of starting afresh.
        EXPECT_EQ(Locks(rebuilt), (std::vector<std::vector<bool>>{{false, false}, {false, true}, {true, false}}));
        // The place in the flow is not carried over by a rebuild: 2 and 5 both go back to 0.
        EXPECT_EQ(rebuilt.currentLearningLevelIndex, 0);
        EXPECT_EQ(rebuilt.lastElementPlay, 0);
        EXPECT_EQ(rebuilt.LevelsProgress[1].MinigamesProgress[1].MinigameName, "Renamed");
    });
}

TEST_F(FlowTest, ADamagedFileIsSetAsideAndStartedAgain) {
    WriteMainFlows(kThreeElements);
    // The length is given because the bytes begin with a zero. A view made from the literal alone
    // would end there and be empty.
    Files::Save(Profile("DefaultMap/progress.sav"), std::string_view("\0\1\0\0\0\xff", 6));
    GameFlow::ValidateGameFlow();

    EXPECT_TRUE(Files::Exists(Profile("DefaultMap/progress.sav.damaged")));
    // The new file has the locks of a first run, with the first game open.
    EXPECT_EQ(Locks(Stored(Profile("DefaultMap/progress.sav")))[0], (std::vector<bool>{false, true}));
}

TEST_F(FlowTest, AFileOfTheFormerNamespaceAndPlaceIsRead) {
    WriteMainFlows({{"Level 1", {{"A", 2}}}});
    const Nrbf::TypeName game{"Mechanisms.GameFlowSystem.GameFlowMinigameProgress", Nrbf::LibraryName("Old")};
    const Nrbf::TypeName level{"Mechanisms.GameFlowSystem.GameFlowLevelProgress", Nrbf::LibraryName("Old")};
    std::vector<Nrbf::Value> games;
    for (int index = 0; index < 2; ++index) {
        // Both games are open here, while a new file would lock the second. That difference shows
        // below that the old file was read and not replaced.
        games.push_back(
            Nrbf::Value::Record(game, {{"minigameLocalIndex", index}, {"Locked", false}, {"MinigameName", "X"}}));
    }
    const Nrbf::Value old = Nrbf::Value::Record(
        {"Mechanisms.GameFlowSystem.GameFlowProgressContainer", Nrbf::LibraryName("Old")},
        {{"lastElementPlay", 0},
         {"currentLearningLevelIndex", 0},
         {"LevelsProgress",
          Nrbf::Value::List(level,
                            {Nrbf::Value::Record(
                                level, {{"levelId", 0}, {"MinigamesProgress", Nrbf::Value::Array(game, games)}})})}});
    // Before there were theme folders the main path's file lay in the profile itself.
    ProgressFile::Write(Profile("progress.sav"), old);

    GameFlow::ValidateGameFlow();
    EXPECT_EQ(Locks(*GameFlow::GetGameFlowProgressContainer()), (std::vector<std::vector<bool>>{{false, false}}));
    // Clearing writes to the place the progress was read from, so the file stays in the profile
    // itself and no second one appears in the theme folder.
    GameFlow::ClearProgress();
    EXPECT_EQ(Locks(Stored(Profile("progress.sav"))), (std::vector<std::vector<bool>>{{false, true}}));
    EXPECT_FALSE(Files::Exists(Profile("DefaultMap/progress.sav")));
}

TEST_F(FlowTest, ClearingAndUnlockingReachTheFileAndTheCurrentContainer) {
    WriteMainFlows(kThreeElements);
    // No theme has been chosen yet, so this acts on the main path.
    GameFlow::UnlockGames();
    for (const auto& row : Locks(Stored(Profile("DefaultMap/progress.sav"))))
        EXPECT_EQ(std::ranges::count(row, true), 0);
    for (const auto& row : Locks(*GameFlow::GetGameFlowProgressContainer()))
        EXPECT_EQ(std::ranges::count(row, true), 0);

    GameFlow::SetCurrentTheme(UniversalMapType::WordsTheme);
    GameFlow::UnlockGames();
    GameFlow::ClearProgress();
    // No open game is left, not even the first: a cleared theme is fully locked, whereas a cleared
    // main path keeps its first game open.
    for (const auto& row : Locks(*GameFlow::GetGameFlowProgressContainer()))
        EXPECT_EQ(std::ranges::count(row, false), 0);
    EXPECT_EQ(Locks(Stored(Profile("Words/progress.sav"))), Locks(*GameFlow::GetGameFlowProgressContainer()));
}

TEST_F(FlowTest, OnlyTheMapsWithAStoreCanBeCurrent) {
    WriteMainFlows(kThreeElements);
    EXPECT_THROW(GameFlow::SetCurrentTheme(UniversalMapType::NumbersTheme), RangeError);
    EXPECT_THROW(GameFlow::SetCurrentTheme(UniversalMapType::GameRoomMapType), RangeError);
    // The addresses are compared, to show that the refused calls left the main path as the current
    // theme.
    EXPECT_EQ(&GameFlow::CurrentTheme(), &GameFlow::GetDefaultGameFlowProgress());

    GameFlow::UnlockGames();
    // A map can be asked for without being current. The numbers have no progress of their own and
    // answer with the main path, unlocked just above, while the words still have their own locked
    // games.
    const GameFlowConstructInformation numbers =
        GameFlow::GetGameFlowConstructInformation(UniversalMapType::NumbersTheme);
    EXPECT_TRUE(numbers.Levels[1].Elements[0].Learned) << "the numbers show the main path";
    EXPECT_FALSE(GameFlow::GetGameFlowConstructInformation(UniversalMapType::WordsTheme).Levels[0].Elements[0].Learned);
}

}  // namespace
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane {
namespace {

TEST_F(FlowTest, ADamagedProgressFileNeverStopsTheApp) {
    WriteMainFlows(kThreeElements);
    GameFlow::UnlockGames();
    const std::filesystem::path file = Profile("DefaultMap/progress.sav");
    const std::string whole = Files::ReadText(file).value();
    // The fixed seed gives the same damage in each run, so a failing round can be repeated by its
    // number.
    std::mt19937 random(7);
    int kept = 0;
    constexpr int kRounds = 3000;
    for (int round = 0; round < kRounds; ++round) {
        // A cut keeps at least one byte, for the changes below to land on.
        std::string bytes = round % 4 == 0 ? whole.substr(0, 1 + random() % (whole.size() - 1)) : whole;
        // One to three bytes are changed: round 5 gives 5 % 3 = 2, so the loop runs for 0, 1 and
        // 2. Even rounds write values from 0 to 17, odd rounds from 0 to 255.
        for (int change = 0; change <= round % 3; ++change) {
            bytes[random() % bytes.size()] = static_cast<char>(random() % (round % 2 == 0 ? 18 : 256));
        }
        Files::Save(file, bytes);
        // A file is either read, whatever it holds, or set aside and made anew.
        ASSERT_NO_THROW(GameFlow::GetGameFlowConstructInformationCurrentTheme()) << round;
        // A round counts as kept when the damaged bytes are still in place after the call, which
        // means the file was accepted. One that was set aside has been replaced by other bytes.
        kept += Files::Exists(file) && Files::ReadText(file) == bytes;
    }
    EXPECT_GT(kept, 0) << "some changes leave a readable file";
    // Together the two bounds show that both outcomes occurred; with only one of them, the loop
    // would have tested half of the promise.
    EXPECT_LT(kept, kRounds);
}

}  // namespace
}  // namespace Zelk::Quorvane
