/*
 * Checks the fixed rules that turn a level, a piece count, a shape letter or an element's name
 * into puzzle settings. The functions of GameInitializer used here are static, so no puzzle is
 * built and no scene object is created.
 */
#include <gmock/gmock.h>

#include "engine/testing/engine_test.h"
#include "games/puzzles/adaptation.h"
#include "games/puzzles/letters.h"

namespace Zelk::Quorvane::Games::Puzzles {
namespace {

using PuzzlesGameTest = EngineTest;

TEST_F(PuzzlesGameTest, TheAlphabetsPlaceGivesTheDifficultyAndTheKind) {
    struct Case {
        int level, difficulty, kind;
    };
    // The levels sit at the edges of the difficulty bands: 7 is still 0 and 8 is 1, 15 is 2 and 16
    // is 3, 19 is 3 and 20 is 4. The kinds equal level % 3, as 14 gives 2 and 15 gives 0.
    for (const Case& c : {Case{0, 0, 0}, Case{7, 0, 1}, Case{8, 1, 2}, Case{14, 2, 2}, Case{15, 2, 0}, Case{16, 3, 1},
                          Case{19, 3, 1}, Case{20, 4, 2}, Case{32, 4, 2}}) {
        EXPECT_EQ(GameInitializer::DifficultyOf(c.level), c.difficulty) << c.level;
        EXPECT_EQ(GameInitializer::KindOf(c.level), c.kind) << c.level;
    }
}

TEST_F(PuzzlesGameTest, RotatingPiecesStandAtFixedPlacesByTheirNumber) {
    EXPECT_EQ(GameInitializer::GetUVForRotatable(2, 1.78f).size(), 2u);
    EXPECT_EQ(GameInitializer::GetUVForRotatable(6, 1.78f).size(), 6u);
    // A count without a layout gives an empty list, which callers must expect.
    EXPECT_TRUE(GameInitializer::GetUVForRotatable(7, 1.78f).empty());
    // Four pieces stand closer on a long screen.
    EXPECT_FLOAT_EQ(GameInitializer::GetUVForRotatable(4, 1.6f)[0].x, -0.16f);
    // The switch is at 1.6 itself: that aspect already takes the closer layout.
    EXPECT_FLOAT_EQ(GameInitializer::GetUVForRotatable(4, 1.59f)[0].x, -0.2f);
    EXPECT_EQ(ShapeOf('t'), ToolKit::Puzzles::RotatedPieceType::Polygon);
    EXPECT_EQ(ShapeOf('s'), ToolKit::Puzzles::RotatedPieceType::Star);
    EXPECT_EQ(ShapeOf('r'), ToolKit::Puzzles::RotatedPieceType::RoundOrFlower);
}

TEST_F(PuzzlesGameTest, LettersThatReachLowTakeMoreRoomAboveABanner) {
    // Built for "B", yet the heights follow the name passed to each call.
    const AdaptationPuzzlesForAdBanner adaptation("B");
    EXPECT_EQ(adaptation.GetAdditionalBannerHeightForMinigame("B"), 125);
    EXPECT_EQ(adaptation.GetAdditionalBannerHeightForMinigame("G"), 75);
    EXPECT_EQ(adaptation.GetAdditionalBannerHeightForMinigame("A"), 50);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Puzzles
