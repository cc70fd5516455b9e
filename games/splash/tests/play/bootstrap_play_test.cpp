/*
 * Plays the real game through its entry and checks how it reacts to focus changes, to the
 * overlay's buttons and to the back key. Each test opens the game with Open and waits until the
 * letters can be played. The leaving tests then sample the hose's height on every step until the
 * active scene's id changes, which shows the slide during the fade. Both open the game again
 * afterwards to see that it starts anew.
 */
#include <gmock/gmock.h>

#include "app/ui/overlay/app_ui_controller.h"
#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "games/splash/tests/support/splash_player.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

/// What the game's entry does around the play: the overlay's buttons and the app's focus.
class SplashBootstrapPlayTest : public PlayTest {
protected:
    // Waits in two stages, since the settings entity appears before the letters can be washed. It
    // returns void because the ASSERT macros need that.
    static void Open() {
        Drive::Start();
        Drive::Open("Splash", "AT");
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
        ASSERT_TRUE(StepUntil(&SplashPlayer::CanPlay, 20)) << "the letters never walked in";
    }

    static SplashGameContext& Game() { return Contexts::sharedInstance().splashGame; }
    // Reads the height in the world; the game has to be open, for the hose entity is used without
    // a check.
    static float HoseY() { return Game().hoseEntity()->transform().value->Position().y; }
};

TEST_F(SplashBootstrapPlayTest, LosingFocusEndsTheTouchAndGainingItDoesNothing) {
    Open();
    Fingers::Down(Fingers::ScreenPoint(Vector3(-300, 550, 0)));
    // Without this wait the later check for no touch could pass simply because none had begun.
    ASSERT_TRUE(StepUntil([] { return Game().mouseTouchEntity() != nullptr; }, 1));
    Application::SetFocused(false);
    Step();
    EXPECT_EQ(Game().mouseTouchEntity(), nullptr);
    Application::SetFocused(true);
    Step();
    EXPECT_EQ(Game().mouseTouchEntity(), nullptr) << "a finger left on the screen is not taken up again";
    // The second round loses and regains focus with no finger down, where there is no touch to
    // end. The game only has to stay open.
    Fingers::Up();
    Step();
    Application::SetFocused(false);
    Step();
    Application::SetFocused(true);
    EXPECT_TRUE(Game().settingsEntity() != nullptr);
}

TEST_F(SplashBootstrapPlayTest, ReloadSlidesTheHoseDownWhileTheSceneFadesAndSkipLeavesItAlone) {
    Open();
    // Raises the overlay's click event directly, so no finger has to find the button on the
    // screen.
    const auto press = [](AppUIButtonType type) {
        const Ref<AppUIController> overlay = AppUIController::instance();
        overlay->ButtonClicked.Raise(*overlay, AppUIButtonClickedEventArgs(type));
    };
    const float rest = HoseY();
    press(AppUIButtonType::Skip);
    Step(10);
    EXPECT_FLOAT_EQ(HoseY(), rest) << "Skip leaves the hose where it is";
    for (const AppUIButtonType button : {AppUIButtonType::Reload}) {
        // Taken before the press. The id tells a freshly loaded scene from the old one, even when
        // the same game loads again.
        const int load = Scenes::Active().id;
        press(button);
        float lowest = rest;
        ASSERT_TRUE(StepUntil(
            [&] {
                // The id is compared first, so the height is read only while the old scene is
                // still active and the new game's hose can't spoil the lowest value.
                if (Scenes::Active().id != load) return true;
                lowest = std::min(lowest, HoseY());
                return false;
            },
            20));
        EXPECT_LT(lowest, rest - 50) << static_cast<int>(button) << ": the hose slides down while the scene fades";
        Drive::Open("Splash", "AN");
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr && SplashPlayer::CanPlay(); }, 20))
            << "after " << static_cast<int>(button);
    }
}

TEST_F(SplashBootstrapPlayTest, BackSlidesTheHoseDownAndTheNextGameLoadsItsResourcesAgainAndCanBeWon) {
    Open();
    const float rest = HoseY();
    const int load = Scenes::Active().id;
    // Leaves by the back key instead of an overlay button; the slide is measured in the same way
    // as for Reload.
    Fingers::Back();
    float lowest = rest;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (Scenes::Active().id != load) return true;
            lowest = std::min(lowest, HoseY());
            return false;
        },
        20));
    EXPECT_LT(lowest, rest - 50) << "the hose slides down while the scene fades";
    Drive::Open("Splash", "AN");
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr && SplashPlayer::CanPlay(); }, 20));
    // The settings entity is fetched again, because the new game has its own, and the prefab on it
    // shows that the resources are there a second time.
    EXPECT_TRUE(Game().settingsEntity()->splashResourcesSettings().dropsPrefab);
    // Playing the second game through to the win menu shows that it works as a whole, beyond
    // merely opening.
    SplashPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
