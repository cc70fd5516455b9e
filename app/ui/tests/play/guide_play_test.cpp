#include <gtest/gtest.h>

#include <cmath>

#include "app/core/app.h"
#include "app/ui/guide/manual.h"
#include "app/ui/settings/language_switcher.h"
#include "app/ui/settings/settings_buttons.h"
#include "app/ui/testing/extended_testing.h"
#include "app/ui/tests/play/parents_gate.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

using ParentsPlay = PlayTest;

// A parent opens the settings behind the gate and then the guide, which plays its slides by itself to the last one;
// the button that then appears closes it, and the settings are there again.
TEST_F(ParentsPlay, TheGuidePlaysToItsLastSlideAndItsButtonClosesIt) {
    Drive::Start({.language = "ru"});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TutorialButton");
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide);
    std::vector<std::string> slides;
    Drive::Await(
        "the guide's last slide",
        [&] {
            if (slides.empty() || slides.back() != guide->currentSlideName) slides.push_back(guide->currentSlideName);
            return guide->currentSlideName == "parents";
        },
        90);
    EXPECT_EQ(slides, (std::vector<std::string>{"abc", "triple", "letters", "phonics", "reading", "1000+", "parents"}));
    Drive::Wait(1.5f);
    Drive::Tap(guide->lastSlideButton->sceneObject);
    Drive::Await("the guide to go", [&] { return !guide; }, 3);
    EXPECT_TRUE(Drive::AwaitObject("TutorialButton")) << "the settings are there again";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Closed without a change of language, the settings leave nothing behind: their language column, tucked behind the
// panel while closed, goes down with the panel rather than staying over the map.
TEST_F(ParentsPlay, ClosingTheSettingsTakesTheirLanguageColumnAway) {
    Drive::Start();
    ParentsGate::OpenSettingsFromTheMap();
    const Ref<LanguageSwitcherWindowBehaviour> languages = FindObjectOfType<LanguageSwitcherWindowBehaviour>();
    ASSERT_TRUE(languages && languages->LanguageSwitcherBody);
    const Ref<Transform> column = languages->LanguageSwitcherBody->transform;
    EXPECT_NEAR(column->WorldScale().x / languages->transform->Parent()->WorldScale().x, 1, 0.01) << "shown";
    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Wait(1.5f);
    EXPECT_FALSE(languages->isOpened());
    EXPECT_LT(std::abs(column->WorldScale().x), 0.01f) << "gone with the panel";
    Drive::Tap("SettingsButton");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    EXPECT_NEAR(column->WorldScale().x / languages->transform->Parent()->WorldScale().x, 1, 0.01) << "back with it";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// In a testing build the settings show a switch for the testing panel; its bubbles switch opens every game.
TEST_F(ParentsPlay, ATestingBuildOpensEveryGameFromTheTestingPanel) {
    Drive::Start();
    Drive::Await("the project settings", [] { return App::HasQuorvaneSettings(); }, 5);
    App::QuorvaneSettings().developmentSettings.ShowExtendedTesting = true;
    ASSERT_FALSE(App::QuorvaneSettings().developmentSettings.UnlockProgress);
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TestingSwitch");
    Drive::Wait(0.8f);
    const Ref<SettingsExtendedTesting> testing = FindObjectOfType<SettingsExtendedTesting>();
    ASSERT_TRUE(testing && testing->IsShow);
    Ref<SettingsMenuToggleUniversal> bubbles;
    for (const Ref<SettingsMenuToggleUniversal>& toggle :
         testing->Back->GetComponentsInChildren<SettingsMenuToggleUniversal>()) {
        if (toggle->textLabel && toggle->textLabel->text == "ПУЗЫРИ") bubbles = toggle;
    }
    ASSERT_TRUE(bubbles);
    Drive::Tap(bubbles->sceneObject);
    Drive::Wait(0.5f);
    EXPECT_TRUE(App::QuorvaneSettings().developmentSettings.UnlockProgress);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

}  // namespace
}  // namespace Zelk::Quorvane
