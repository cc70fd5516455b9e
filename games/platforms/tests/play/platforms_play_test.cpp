#include <gmock/gmock.h>

#include <string>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "games/platforms/components.h"
#include "games/platforms/tests/support/platforms_player.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Platforms {
namespace {

using M = GameMatcher;

/// The platforms game, opened through the navigator as the learning path opens it.
class PlatformsPlayTest : public PlayTest {
protected:
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static void Open(const std::string& entry, Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry(entry);
        ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::PlatformLetterCharacter).empty(); }, 20))
            << "the game did not open";
    }
};

class PlatformsVariantTest : public PlatformsPlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(PlatformsVariantTest, IsWonByTouchFromTheLearningPath) {
    Open(GetParam());
    PlatformsPlayer().PlayToTheEnd();
    EXPECT_TRUE(PlatformsPlayer::Boarded());
    Drive::AwaitWinMenu();
}

INSTANTIATE_TEST_SUITE_P(Variants, PlatformsVariantTest,
                         testing::Values("Platforms:a=JELLY", "Platforms:a=BALLOON", "Platforms:a=PLATFORM"));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Platforms
