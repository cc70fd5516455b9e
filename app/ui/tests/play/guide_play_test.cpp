#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/core/app.h"
#include "app/ui/guide/manual.h"
#include "app/ui/settings/language_switcher.h"
#include "app/ui/settings/settings_buttons.h"
#include "app/ui/settings/settings_menu.h"
#include "app/ui/testing/extended_testing.h"
#include "app/ui/tests/play/parents_gate.h"
#include "engine/input/feed.h"
#include "engine/render/renderer.h"
#include "toolkit/menus/exit_form/exit_form.h"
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

/// A press and release of the back key, a frame each.
void PressBackKey() {
    InputFeed::KeyDown(Key::Escape);
    Drive::Wait(0.05f);
    InputFeed::KeyUp(Key::Escape);
    Drive::Wait(0.5f);
}

// The back key in the hub opens its exit form, but not while the settings are up: the form would open behind them.
TEST_F(ParentsPlay, TheBackKeyOpensNoExitFormBehindTheHubsSettings) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Drive::Tap("InfoButton");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    ASSERT_TRUE(Drive::AwaitObject("TutorialButton"));
    PressBackKey();
    EXPECT_FALSE(FindObjectOfType<ToolKit::StandardMenus::ExitForm::ExitFormControllerUni>())
        << "none behind the settings";
    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Wait(1.5f);
    PressBackKey();
    EXPECT_TRUE(FindObjectOfType<ToolKit::StandardMenus::ExitForm::ExitFormControllerUni>())
        << "the hub's own, once they are gone";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// The depths, nearest and farthest, of what an object draws.
std::pair<float, float> DrawnDepths(const Ref<SceneObject>& object) {
    std::pair<float, float> depths{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        const float z = renderer->transform->Position().z;
        depths = {std::min(depths.first, z), std::max(depths.second, z)};
    }
    return depths;
}

// Opened from the hub, whose settings stand nearer the camera than the map's, the guide still covers the whole panel;
// once it closes the panel is where it was.
TEST_F(ParentsPlay, TheGuideOpenedFromTheHubsSettingsCoversThem) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Drive::Tap("InfoButton");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    const Ref<SettingsMenuManager> settings = FindObjectOfType<SettingsMenuManager>();
    ASSERT_TRUE(settings && settings->settingsMenuSceneObject);
    const float shownAt = settings->settingsMenuSceneObject->transform->Position().z;
    Drive::Tap("TutorialButton");
    Drive::Wait(1);
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide);
    EXPECT_LT(DrawnDepths(guide->sceneObject).second, DrawnDepths(settings->settingsMenuSceneObject).first);
    guide->ExitClick(0);
    Drive::Await("the guide to go", [&] { return !guide; }, 3);
    EXPECT_FLOAT_EQ(settings->settingsMenuSceneObject->transform->Position().z, shownAt);
    EXPECT_TRUE(Drive::AwaitObject("TutorialButton")) << "the settings are there again";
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
