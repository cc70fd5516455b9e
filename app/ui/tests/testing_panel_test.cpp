/*
 * Checks the extended testing panel beside the settings menu by opening the menu, tapping its
 * controls and stepping simulated time. The fixture's Open writes the build flag, creates the menu
 * and fills the references to the menu, the switch and the panel, so a test writes its other
 * settings first and uses those references only afterwards. Controls are found by their visible
 * labels, and the results are read from positions, the app's settings or the count of locked
 * games.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/flow/progress_stores.h"
#include "app/core/services/ad_engine.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/settings/settings_buttons.h"
#include "app/ui/settings/settings_menu.h"
#include "app/ui/testing/extended_testing.h"
#include "app/ui/tests/parents_screens_test.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane {
namespace {

// Counts the games of the theme that is current, so the same call answers for another theme after
// SetCurrentTheme. Each locked game adds one: three in one level and two in the next give 5.
int LockedGames() {
    int locked = 0;
    for (const GameFlowLevelProgress& level : GameFlow::GetGameFlowProgressContainer()->LevelsProgress) {
        for (const GameFlowMinigameProgress& game : level.MinigamesProgress) locked += game.Locked;
    }
    return locked;
}

class TestingPanelTest : public ParentsScreensTest {
protected:
    void Open(bool testingBuild) {
        // Written before the menu is created and shown, so that the switch finds the flag in
        // place.
        App::QuorvaneSettings().developmentSettings.ShowExtendedTesting = testingBuild;
        auto settings = std::make_shared<QuorvaneMenuSettings>();
        settings->SettingsMenuSceneObject = Resources::LoadTemplate("UI/SettingsMenu");
        QuorvaneMenuManager::SetMenuSettings(settings);
        LoadCameraScene();
        menu = QuorvaneMenuManager::SettingsMenu();
        menu->ShowMenu();
        StepSeconds(1);
        testing = menu->settingsMenuToggleUniversal;
        ASSERT_TRUE(testing);
        panel = testing->Back->GetComponent<ControllerButtonsExtensionSettings>();
    }

    /// The control of the panel whose label reads so.
    template <class T>
    Ref<T> Control(std::string_view label) const {
        // Inactive children are searched too, so a control is found even while it is hidden. The
        // label must match in full, the first match wins, and no match gives an empty reference.
        for (const Ref<T>& control : testing->Back->GetComponentsInChildren<T>(true)) {
            const Ref<TextLabel> text = control->template GetComponentInChildren<TextLabel>(true);
            if (text && text->text == label) return control;
        }
        return {};
    }

    Ref<SettingsMenuManager> menu;
    Ref<SettingsExtendedTesting> testing;
    Ref<ControllerButtonsExtensionSettings> panel;
};

TEST_F(TestingPanelTest, TheSwitchHidesItselfAndClosingTheMenuStillHidesThePanel) {
    Open(false);
    EXPECT_FALSE(testing->sceneObject->ActiveSelf()) << "nothing on screen opens the panel";
    menu->HideMenu();
    EXPECT_FALSE(testing->IsShow);
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(testing->MenuSettings->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(testing->Back->LocalPosition().x, testing->positionHideX) << "a closed panel stays closed";
}

TEST_F(TestingPanelTest, ATestingBuildSlidesThePanelInBesideTheSettingsAndOutAgainOnClosing) {
    Open(true);
    ASSERT_TRUE(testing->sceneObject->ActiveInHierarchy());
    Tap(*testing);
    // The slide takes longer than 0.25 s and is over by 0.55 s, the sum of the two waits. The
    // panel comes from a larger x and moves down to positionShowX.
    StepSeconds(0.25f);
    EXPECT_GT(testing->Back->LocalPosition().x, testing->positionShowX) << "still sliding";
    StepSeconds(0.3f);
    EXPECT_TRUE(testing->IsShow);
    EXPECT_FLOAT_EQ(testing->MenuSettings->LocalPosition().x, SettingsExtendedTesting::kMenuAsideX);
    EXPECT_FLOAT_EQ(testing->Back->LocalPosition().x, testing->positionShowX);

    menu->HideMenu();
    StepSeconds(0.55f);
    EXPECT_FALSE(testing->IsShow);
    EXPECT_FLOAT_EQ(testing->MenuSettings->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(testing->Back->LocalPosition().x, testing->positionHideX);
}

TEST_F(TestingPanelTest, TheControlsStandInTheirRowsAndStartFromTheSettingsOfTheRun) {
    App::QuorvaneSettings().developmentSettings.UnlockProgress = false;
    App::QuorvaneSettings().projectSettings.adSettings->isBannerAdsEnabled = true;
    App::QuorvaneSettings().projectSettings.adSettings->isInterstitialAdsEnabled = false;
    Open(true);
    const ViewButtons& view = *panel->viewButtons;
    const struct {
        const char* label;
        int row;
        // An empty state marks a plain button, which the loop looks up by another type and expects
        // kButtonIndent further along x.
        std::optional<SettingsMenuToggleStates> state;
    } rows[] = {{"ПУЗЫРИ", 0, SettingsMenuToggleStates::On},
                {"БАННЕР", 2, SettingsMenuToggleStates::On},
                {"РЕКЛАМА", 3, SettingsMenuToggleStates::Off},
                {"ОЧИСТИТЬ ПРОГРЕСС", 4, std::nullopt}};
    for (const auto& each : rows) {
        // Rows count downwards: row 0 stands at kTopY and row 3 lies three row heights below it.
        // The bubbles switch is On because UnlockProgress is false, its opposite, whereas the ad
        // switches show their flags directly.
        const float y = ViewButtons::kTopY - ViewButtons::kRowHeight * each.row;
        if (each.state) {
            const Ref<SettingsMenuToggleUniversal> toggle = Control<SettingsMenuToggleUniversal>(each.label);
            ASSERT_TRUE(toggle) << each.label;
            EXPECT_EQ(toggle->toggleStatus, *each.state) << each.label;
            EXPECT_EQ(toggle->transform->LocalPosition(), Vector3(view.LeftLineX, y, 1)) << each.label;
            EXPECT_EQ(toggle->transform->Parent(), view.BackButtons);
        } else {
            const Ref<SettingsMenuButtonUniversal> button = Control<SettingsMenuButtonUniversal>(each.label);
            ASSERT_TRUE(button) << each.label;
            EXPECT_EQ(button->transform->LocalPosition(), Vector3(view.LeftLineX + ViewButtons::kButtonIndent, y, 1));
        }
    }
    EXPECT_EQ(view.BackButtons->ChildCount(), 4) << "row 1 stays empty";
}

TEST_F(TestingPanelTest, TheSwitchesChangeTheRunsSettingsAndTheButtonClearsOnlyTheCurrentTheme) {
    App::QuorvaneSettings().developmentSettings.UnlockProgress = false;
    App::QuorvaneSettings().projectSettings.adSettings->isBannerAdsEnabled = false;
    App::QuorvaneSettings().projectSettings.adSettings->isInterstitialAdsEnabled = false;
    Open(true);
    const Ref<SettingsMenuToggleUniversal> bubbles = Control<SettingsMenuToggleUniversal>("ПУЗЫРИ");
    // The switch starts On with UnlockProgress false, so the first tap turns it off and sets the
    // flag, and the second reverses both.
    Tap(*bubbles);
    EXPECT_TRUE(App::QuorvaneSettings().developmentSettings.UnlockProgress) << "off opens every game";
    StepSeconds(0.5f);
    Tap(*bubbles);
    EXPECT_FALSE(App::QuorvaneSettings().developmentSettings.UnlockProgress);
    Tap(*Control<SettingsMenuToggleUniversal>("БАННЕР"));
    EXPECT_TRUE(App::QuorvaneSettings().projectSettings.adSettings->isBannerAdsEnabled);
    Tap(*Control<SettingsMenuToggleUniversal>("РЕКЛАМА"));
    EXPECT_EQ(App::QuorvaneSettings().projectSettings.adSettings->isInterstitialAdsEnabled, true);

    // Both themes are unlocked and the main path is left current, so the button clears that one.
    // The zero asserted below matters: games already locked would satisfy the later check without
    // any clearing.
    GameFlow::SetCurrentTheme(UniversalMapType::WordsTheme);
    GameFlow::UnlockGames();
    GameFlow::SetCurrentTheme(UniversalMapType::GameFlowMapType);
    GameFlow::UnlockGames();
    ASSERT_EQ(LockedGames(), 0);
    Tap(*Control<SettingsMenuButtonUniversal>("ОЧИСТИТЬ ПРОГРЕСС"));
    EXPECT_GT(LockedGames(), 0) << "the main path starts again";
    GameFlow::SetCurrentTheme(UniversalMapType::WordsTheme);
    EXPECT_EQ(LockedGames(), 0) << "the words theme keeps its progress";
}

}  // namespace
}  // namespace Zelk::Quorvane
