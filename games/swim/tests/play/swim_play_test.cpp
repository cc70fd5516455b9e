#include <gmock/gmock.h>

#include <string>

#include "app/ui/win/you_win_menu.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "games/swim/components.h"
#include "games/swim/tests/support/swim_player.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {
namespace {

using M = GameMatcher;

constexpr const char* kEntry = "SwimCatch";

/// The swim-and-catch game, opened through the navigator as the words theme opens it.
class SwimPlayTest : public PlayTest {
protected:
    static void Open(Drive::Options options = {}, std::string_view element = {}) {
        Drive::Start(options);
        Drive::OpenEntry(kEntry, element);
        ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::SwimCatchCharacter).empty(); }, 20))
            << "the game did not open";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
    static bool WinMenuIsUp() {
        const Ref<YouWinMenuManager> menu = FindObjectOfType<YouWinMenuManager>();
        return menu && menu->isActivated;
    }
};

TEST_F(SwimPlayTest, ATouchWinsItWithAWrongLetterAndTheHintAndTheWinMenuFollowsSevenSecondsAfterTheFifthStar) {
    SoundHistory::Clear();
    Open();
    SwimPlayer player;
    player.MakeWrongMoves();
    EXPECT_EQ(SwimPlayer::LitStars(), 0);
    player.IdleForTheHint();
    player.CatchTheRightLetters();
    const float won = Time::SinceSceneLoad();
    EXPECT_EQ(SwimPlayer::LitStars(), 5);
    ASSERT_TRUE(StepUntil(&SwimPlayTest::WinMenuIsUp, 20)) << "no win menu";
    EXPECT_GE(Time::SinceSceneLoad() - won, 6.9f);
    EXPECT_GE(SoundHistory::Count("CorrectLetter"), 5);
    EXPECT_GE(SoundHistory::Count("IncorrectLetter"), 1);
    EXPECT_EQ(SoundHistory::Count("Firework"), 1);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::SwimAndCatch
