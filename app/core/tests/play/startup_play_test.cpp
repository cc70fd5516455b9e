#include "app/core/app.h"
#include "app/core/navigation/navigation.h"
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
    App::Navigator().NavigationEvents.SceneOpened.Add(Owner::RunLong(), [&](const NavigationEventArgs& args) {
        opened.push_back(EnumName(args.SceneParameters->Scene));
    });

    // A game opens through the service scene from whatever scene the logo handed over to.
    Drive::Open("LettersMerging", "AT");
    EXPECT_EQ(Scenes::Active().name, "LettersMerging");
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[opened.size() - 2], "ServiceScene");
    EXPECT_EQ(opened.back(), "LettersMerging");
    const auto game = QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->SyllableFamily, "AT");
}

TEST_F(StartupPlayTest, AMergingMovesOnByItselfWithoutAskingForWhatItLeft) {
    Drive::Start();
    Drive::AwaitScene("Logo");
    Drive::Open("LettersMerging", "AT");
    ASSERT_EQ(Scenes::Active().name, "LettersMerging");
    const auto first = QuorvaneSceneUtilities::ActiveSceneParameters();
    ASSERT_TRUE(StepUntil(
        [&] { return !App::Navigator().IsChangingScene() && QuorvaneSceneUtilities::ActiveSceneParameters() != first; },
        30));
    EXPECT_FALSE(Logged("Cache doesn't contain"));
}

}  // namespace
}  // namespace Zelk::Quorvane
