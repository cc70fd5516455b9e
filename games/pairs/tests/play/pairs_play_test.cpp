#include <gmock/gmock.h>

#include "app/world/components/boxes.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/letters.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/boxes_game.h"
#include "contexts/live_letters.h"
#include "engine/input/tests/support/fingers.h"
#include "games/pairs/tests/support/pairs_player.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Boxes {
namespace {

using BM = BoxesGameMatcher;

/// The pairs game, opened through the navigator as the learning path opens it.
class PairsPlayTest : public PlayTest {
protected:
    static void Open(std::string_view environment = "BOX", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open(fmt::format("Pairs:a={}", environment), "A");
    }
    static BoxesGameContext& Game() { return Contexts::sharedInstance().boxesGame; }
    static std::vector<BoxesGameEntity*> All(const Matcher<BoxesGameEntity>& matcher) {
        return Game().GetEntities(matcher);
    }
};

TEST_F(PairsPlayTest, TheBoxesTakeNoTapUntilTheOpeningIsOverAndThenTheGameIsWonOnce) {
    Open("BOX");
    const int pairs = PairsPlayer::Pairs();
    ASSERT_GE(pairs, 2);
    ASSERT_LE(pairs, 4);
    EXPECT_EQ(All(AllOf(BM::BoxesGameUnit)).size(), 2u * pairs);
    EXPECT_FALSE(PairsPlayer::CanPlay());
    ASSERT_TRUE(StepUntil(&PairsPlayer::CanPlay, 20)) << "the opening never ended";

    PairsPlayer().PlayToTheEnd();
    EXPECT_EQ(PairsPlayer::BoxesMatched(), 2 * pairs);
    Drive::AwaitWinMenu(30);
    EXPECT_EQ(All(AllOf(BM::BoxesFinishGame)).size(), 1u);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Boxes
