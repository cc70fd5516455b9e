#include <gmock/gmock.h>

#include "app/core/settings/qrv_settings.h"
#include "app/ui/helpers/puzzle_hand.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/scene/scenes.h"
#include "games/puzzles/letters.h"
#include "games/puzzles/tests/support/puzzles_player.h"
#include "toolkit/puzzles/stars.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Puzzles {
namespace {

/// The letter and number puzzles, opened through the navigator as the words theme or the game room opens them.
class PuzzlesPlayTest : public PlayTest {
protected:
    static void Open(std::string_view element, std::string_view entry = "Drellic") {
        Drive::Start();
        Drive::Open(entry, element);
    }
};

TEST_F(PuzzlesPlayTest, EachKindOfPuzzleIsWonByTouchAfterAWrongMoveAndAHint) {
    // The element's place in the alphabet gives the kind: A strips, B rays, C rings, and Z rays of the hardest set.
    const std::vector<std::pair<std::string, std::string>> games{
        {"AIRPLANE", "stroke"}, {"BIRD", "rotatable"}, {"CAT", "concentric"}, {"ZEBRA", "rotatable"}};
    Drive::Start();
    for (const auto& [element, kind] : games) {
        Drive::Open("Drellic", element);
        ASSERT_EQ(Scenes::Active().name, "Puzzles");
        PuzzlesPlayer player;
        player.MakeWrongMoves();
        EXPECT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), kind) << element;
        player.IdleForTheHint();
        player.Solve();
        EXPECT_GT(ToolKit::Puzzles::StarsObjectPool::instance().ReadyCount(), 0);
        Drive::AwaitWinMenu();
    }
}

TEST_F(PuzzlesPlayTest, AHardStripPuzzleAndANumberAreWonToo) {
    Open("YACHT");
    PuzzlesPlayer().PlayToTheEnd();
    EXPECT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), "stroke");
    Drive::AwaitWinMenu();
    // A number stands alone; its place among the numbers gives its kind.
    Drive::Open("Drellic:t=NUMBER", "2");
    PuzzlesPlayer().PlayToTheEnd();
    EXPECT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), "rotatable");
    Drive::AwaitWinMenu();
}

TEST_F(PuzzlesPlayTest, AWordCharactersLetterIsTheFirstOfItsWordInTheLanguage) {
    // SUN is written СОЛНЦЕ: its puzzle shows the Cyrillic С, not the Latin S.
    Drive::Start({.language = "ru"});
    Drive::Open("Drellic", "SUN");
    const Ref<GameInitializer> game = PuzzlesPlayer::Game();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->LetterName, "С");
    EXPECT_EQ(game->Parameters()->Character, "SUN");
    PuzzlesPlayer().Solve();
    Drive::AwaitWinMenu();
}

TEST_F(PuzzlesPlayTest, LeavingInTheMiddleAndComingBackStartsAFreshPuzzle) {
    Open("CAT");
    PuzzlesPlayer player;
    player.MakeWrongMoves();
    // A ring held as the child leaves.
    Fingers::Back();
    Drive::Await("the puzzles to be left", [] { return Scenes::Active().name != "Puzzles"; });
    Drive::Open("Drellic", "CAT");
    PuzzlesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    EXPECT_TRUE(QrvSettings::GetMusicStatus());
}

TEST_F(PuzzlesPlayTest, TheHandSleepsWhileAPieceIsHeld) {
    Open("BIRD");
    PuzzlesPlayer player;
    player.MakeWrongMoves();
    const Ref<HandBehaviour> hand = FindObjectOfType<HandBehaviour>();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->GameType(), "rotatable");
    // A finger held on a piece keeps the hint away, however long.
    const Ref<Transform> puzzle = PuzzlesPlayer::Puzzle();
    Fingers::Down(Fingers::ScreenPoint(puzzle->GetChild(0)->sceneObject));
    Drive::Wait(12);
    EXPECT_TRUE(hand->IsAsleep());
    EXPECT_FALSE(PuzzlesPlayer::HintShowing());
    Fingers::Up();
    EXPECT_FALSE(hand->IsAsleep());
    player.IdleForTheHint();
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Puzzles
