/*
 * Checks how the app closes and reopens its life cycle, notes a pause in the background, and
 * unlocks its console and filters its log. Closing leads through navigation to a clean-up scene,
 * so that test has to let the navigation settle before it looks at the services. The pause tests
 * drive the application's paused state directly. The console tests feed taps at fixed points of a
 * screen whose size the fixture sets.
 */
#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/startup/clean_up.h"
#include "app/core/startup/console.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "engine/assets/preferences.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Testing {
namespace {

using ::testing::ElementsAre;

class CleanUpTest : public NavigationTest {};

TEST_F(CleanUpTest, ALifeCycleTellsOnlyOfChanges) {
    QuorvaneLifeCycle lifeCycle("PlatformMainScene");
    std::vector<ContributorLifeCycleState> states;
    lifeCycle.OnStateChanged.Add(Owner::RunLong(), [&](ContributorLifeCycleState state) { states.push_back(state); });
    lifeCycle.SetState(ContributorLifeCycleState::Closed);
    lifeCycle.Close();
    lifeCycle.Close();
    // Three calls lead to one notice: setting Closed on a new life cycle changes nothing, the
    // first Close moves it to Closing, and the second finds it there already.
    EXPECT_THAT(states, ElementsAre(ContributorLifeCycleState::Closing));
    lifeCycle.Open();
    // Opening does not interrupt a closing that is under way.
    EXPECT_EQ(lifeCycle.State(), ContributorLifeCycleState::Closing);
}

TEST_F(CleanUpTest, ClosingReleasesTheServicesInTheCleanUpScene) {
    QuorvaneLifeCycle lifeCycle("PlatformMainScene");
    lifeCycle.Close();
    SettleNavigation();
    EXPECT_EQ(Scenes::Active().name, "QuorvaneCleanUp");
    // The app on its own stays in the scene, with its services gone and the navigator kept.
    EXPECT_FALSE(App::HasAssets());
    EXPECT_FALSE(App::HasQuorvaneSettings());
    EXPECT_EQ(&App::Navigator(), &Navigator());
}

TEST_F(CleanUpTest, AReturnFromTheBackgroundIsNotedOnce) {
    // Pauses are tracked only with this setting on; the next test leaves it alone and expects no
    // note at all.
    App::QuorvaneSettings().modulesSettings.ProcessTrayBarrage = true;
    const Ref<ApplicationTrayManager> tray = ApplicationTrayManager::instance();
    EXPECT_EQ(tray->GetTrayType(), "longTray");
    // A return without a pause before it must not count as one.
    Application::SetPaused(false);
    EXPECT_FALSE(tray->HasUnprocessedPause());

    Application::SetPaused(true);
    const std::string firstPause = Preferences::GetString("QuorvaneGlobal/Application/ApplicationPauseTime");
    Application::SetPaused(false);
    EXPECT_TRUE(tray->HasUnprocessedPause());
    // The two seconds set the second pause apart from the first, whose stored time must stay until
    // the pause is processed.
    StepSeconds(2);
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Application/ApplicationPauseTime"), firstPause);
    tray->SetPauseProcessed();
    EXPECT_FALSE(tray->HasUnprocessedPause());
    EXPECT_EQ(tray->GetTrayType(), "none");
}

TEST_F(CleanUpTest, WithoutTrackingAPauseChangesNothing) {
    const Ref<ApplicationTrayManager> tray = ApplicationTrayManager::instance();
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_FALSE(tray->HasUnprocessedPause());
    EXPECT_FALSE(Logged("APPLICATION PAUSED"));
}

class ConsoleTest : public NavigationTest {
protected:
    Ref<ConsoleActivator> activator;

    ConsoleTest() {
        // The tap points below are meant for this size, with 1200 near the right edge and 640 by
        // 360 in the middle.
        Screen::SetSize(1280, 720);
        activator = SceneObject::Create("Console")->AddComponent<ConsoleActivator>();
        activator->settings = Resources::Load<ConsoleSettings>("Core/ConsoleSettings");
    }
    // Turns a string into taps: R is near the right edge, L near the left, and M in the middle,
    // outside both zones. Other characters are skipped.
    void TapCorners(std::string_view corners) {
        for (const char corner : corners) {
            if (corner == 'R') activator->TryToUnlockConsole(1200, 60);
            if (corner == 'L') activator->TryToUnlockConsole(60, 60);
            if (corner == 'M') activator->TryToUnlockConsole(640, 360);
        }
    }
};

TEST_F(ConsoleTest, TheCodeOpensTheConsoleOnce) {
    // These are the first seven taps of the code RLRRLLRL, so the console must stay closed until
    // the single L below completes it.
    TapCorners("RLRRLLR");
    EXPECT_FALSE(activator->IsActive);
    TapCorners("L");
    EXPECT_TRUE(activator->IsActive);
    Step(2);
    EXPECT_TRUE(SceneObject::Find("LogConsole"));
    TapCorners("RLRRLLRL");
    // Once the console is active, even the full code makes no progress.
    EXPECT_EQ(activator->UnlockProgress, 0);
}

TEST_F(ConsoleTest, AWrongTapStartsTheCodeAgain) {
    TapCorners("RLR");
    EXPECT_EQ(activator->UnlockProgress, 3);
    TapCorners("M");
    EXPECT_EQ(activator->UnlockProgress, 0);
    // The zone is open on its edge: a tap 200 pixels from the corner's point is outside.
    activator->TryToUnlockConsole(1280 - 200, 60);
    EXPECT_EQ(activator->UnlockProgress, 0);
    // This tap lies 150 pixels from the right edge and 150 in height, still inside the zone, so it
    // counts as the first R.
    activator->TryToUnlockConsole(1280 - 150, 150);
    EXPECT_EQ(activator->UnlockProgress, 1);
}

TEST_F(ConsoleTest, TheLoggerWritesOnlyVisibleTags) {
    Logger::Log("shown to all");
    EXPECT_TRUE(Logged("shown to all"));
    // A message whose only tag is not visible is dropped, while the error tag below is both shown
    // and coloured.
    Logger::LogArray("kept back", {"network"});
    EXPECT_FALSE(Logged("kept back"));
    Logger::LogArray("in red", {Logger::TAG_ERROR});
    EXPECT_TRUE(Logged("<color=red>in red</color>"));
    // The folders ahead of the source tree are cut off the path.
    EXPECT_EQ(Logger::FormatFileName("/home/someone/quorvane/app/core/app.cpp"), "app/core/app.cpp");
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
