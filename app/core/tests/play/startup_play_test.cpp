/*
 * Runs the app from its start through the logo scene and checks what the logo loads, when it hands
 * over and how the navigator goes on from there. A test begins with Drive::Start and then either
 * waits for a scene by name or counts steps, so the calls before a check decide which frame it
 * looks at. The navigator and the asset store are read through App and Resources, as the running
 * app shares them.
 */
#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/navigation.h"
#include "app/core/startup/bootstrap.h"
#include "engine/animation/animator.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/preferences.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

class StartupPlayTest : public PlayTest {};

TEST_F(StartupPlayTest, TheLogoStartsTheServicesAndTheNavigatorOpensAGame) {
    std::vector<std::string> opened;
    Drive::Start();
    Drive::AwaitScene("Logo");
    EXPECT_EQ(Preferences::GetInt("QuorvaneGlobal/Application/LaunchCount"), 1);
    EXPECT_EQ(Preferences::GetString("QuorvaneSettings/ReadingMode"), "Phonics");
    // Subscribed after the logo is up, so scenes opened before this point are not in the list.
    App::Navigator().NavigationEvents.SceneOpened.Add(Owner::RunLong(), [&](const NavigationEventArgs& args) {
        opened.push_back(EnumName(args.SceneParameters->Scene));
    });

    // A game opens through the service scene from whatever scene the logo handed over to.
    Drive::Open("LettersMerging", "AT");
    EXPECT_EQ(Scenes::Active().name, "LettersMerging");
    // The logo's own handover may be recorded as well, so the count is a lower bound and just the
    // last two entries are compared. The assertion also keeps the index size() - 2 in range.
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[opened.size() - 2], "ServiceScene");
    EXPECT_EQ(opened.back(), "LettersMerging");
    const auto game = QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->SyllableFamily, "AT");
}

TEST_F(StartupPlayTest, TheLogoReadsTheLettersOverItsStepsAndHandsOverWhenItsWaitEnds) {
    Drive::Start();
    Drive::AwaitScene("Logo");
    const Ref<LogoTap> logo = FindObjectOfType<LogoTap>();
    ASSERT_TRUE(logo && logo->logoAnimator && logo->logoAnimator->Controller());
    const float wait =
        static_cast<float>(LogoTap::WaitSeconds(logo->logoAnimator->Controller()->Clips().front()->Length()));
    const auto lettersIn = [] {
        return std::ranges::count_if(Resources::Store().Loaded(), [](const std::shared_ptr<Asset>& asset) {
            // Both the type and the name prefix must match, so another kind of asset whose name
            // begins with Live_ is not counted as a letter.
            return dynamic_cast<const Template*>(asset.get()) && asset->name.starts_with("Live_");
        });
    };
    const auto letters = static_cast<long>(App::StringData().LettersLanguage.Current().size());
    ASSERT_GT(letters, 20);

    std::vector<long> readInStep;
    // The condition adds the step about to be made, so the loop ends while the logo is still
    // waiting. The first entry is 0, because nothing has stepped between the two counts.
    for (long before = lettersIn(); Time::SinceSceneLoad() + Time::kStep < wait; Drive::Step()) {
        const long now = lettersIn();
        readInStep.push_back(now - before);
        before = now;
    }
    EXPECT_EQ(lettersIn(), letters) << "not all letters were in when the logo's wait ended";
    // A letter template costs more than a step may read, so each takes a step of its own.
    EXPECT_LE(std::ranges::max(readInStep), 1);
    EXPECT_FALSE(App::Navigator().IsChangingScene());
    // The change must begin by itself within three steps after the loop; nothing here asks the
    // navigator for it.
    EXPECT_TRUE(StepUntil([] { return App::Navigator().IsChangingScene(); }, 3 * Time::kStep));
}

TEST_F(StartupPlayTest, TheLogoAsksForTheLettersOnlyOnceItsFirstFrameIsShown) {
    // As the app runs: the step that loads the logo is not drawn, and the next one is its first frame.
    Drive::Start();
    Drive::Step(2);
    ASSERT_EQ(Scenes::Active().name, "Logo");
    ASSERT_TRUE(App::HasAssets());
    // No caching in progress at this point means that the request has not been made yet. The next
    // check then sees it begin within three steps.
    EXPECT_TRUE(App::Assets().AllCachingFinished()) << "the letters were asked for before the first frame was shown";
    EXPECT_TRUE(StepUntil([] { return !App::Assets().AllCachingFinished(); }, 3 * Time::kStep));
}

TEST_F(StartupPlayTest, AMergingMovesOnByItselfWithoutAskingForWhatItLeft) {
    Drive::Start();
    Drive::AwaitScene("Logo");
    Drive::Open("LettersMerging", "AT");
    ASSERT_EQ(Scenes::Active().name, "LettersMerging");
    const auto first = QuorvaneSceneUtilities::ActiveSceneParameters();
    // The parameters are compared rather than the scene's name, so a next game in the same scene
    // counts as moving on too. Waiting for the navigator to be idle keeps the check out of the
    // middle of a change.
    ASSERT_TRUE(StepUntil(
        [&] { return !App::Navigator().IsChangingScene() && QuorvaneSceneUtilities::ActiveSceneParameters() != first; },
        30));
    EXPECT_FALSE(Logged("Cache doesn't contain"));
}

}  // namespace
}  // namespace Zelk::Quorvane
