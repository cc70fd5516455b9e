/*
 * Exercises the settings panel by tapping its controls and stepping time through its slides and
 * its closing veil. The fixture installs the menu template, loads a scene with a camera and then
 * fetches the menu, in that order, and counts the closing events. The tests share one pattern: a
 * choice takes effect at the tap, while colliders, panels and the closing report follow when the
 * animation is over. The last tests look at what closing sets off, an analytics report and, after
 * a change of language, a reload of the scene.
 */
#include <gtest/gtest.h>
#include "app/ui/tests/ui_test.h"

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/startup/app_hooks.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/settings/language_switcher.h"
#include "app/ui/settings/settings_buttons.h"
#include "engine/assets/preferences.h"
#include "engine/physics/collider.h"
#include "toolkit/services/tests/support/recording_client.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

class SettingsTest : public UITest {
protected:
    SettingsTest() {
        auto settings = std::make_shared<QuorvaneMenuSettings>();
        // The template has to be in the menu settings before SettingsMenu is first called, since
        // the menu is built from it.
        settings->SettingsMenuSceneObject = Resources::LoadTemplate("UI/SettingsMenu");
        QuorvaneMenuManager::SetMenuSettings(settings);
        LoadScene("Map", R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -1000],
            "components": [{"type": "Camera", "orthographicSize": 768}]}]})");
        menu = QuorvaneMenuManager::SettingsMenu();
        menu->WindowClosed.Add(Owner::RunLong(), [this](MenuBehaviour&) { ++closed; });
    }

    // The name must exist in the menu's template, because the found transform is used without a
    // check.
    template <class T>
    Ref<T> Control(std::string_view name) const {
        return menu->settingsMenuSceneObject->transform->FindDeep(name)->GetComponent<T>();
    }
    static void Tap(Behaviour& control) {
        // Two passes, so that each behaviour on the object has had its press before the first one
        // gets a release.
        ForEachBehaviour(*control.sceneObject, true, [](Behaviour& behaviour) { behaviour.OnPointerDown(); });
        ForEachBehaviour(*control.sceneObject, true, [](Behaviour& behaviour) { behaviour.OnPointerUpAsButton(); });
    }

    Ref<SettingsMenuManager> menu;
    int closed = 0;
};

TEST_F(SettingsTest, TheSoundSwitchIsKeptAndASecondTapDuringTheSlideIsIgnored) {
    QrvSettings::SetSoundStatus(true);
    menu = QuorvaneMenuManager::SettingsMenu();
    // The fixture's menu was built before the sound was set, so it is destroyed and made again to
    // start from On. The new menu lacks the fixture's closing subscription, which this test does
    // not use.
    DestroyImmediate(menu->sceneObject);
    menu = QuorvaneMenuManager::SettingsMenu();
    ASSERT_TRUE(menu->Initialized);
    menu->ShowMenu();
    StepSeconds(1);
    const Ref<SettingsMenuSoundToggle> sound = Control<SettingsMenuSoundToggle>("SoundToggle");
    EXPECT_EQ(sound->toggleStatus, SettingsMenuToggleStates::On);
    Tap(*sound);
    // The collider is off while the knob slides, which is how a second tap gets ignored. The
    // preference is written at the tap itself, before the slide ends.
    EXPECT_FALSE(sound->boxCollider->Enabled()) << "sliding";
    EXPECT_EQ(Preferences::GetString("QuorvaneSettings/SoundStatus"), "Off");
    StepSeconds(0.4f);
    EXPECT_TRUE(sound->boxCollider->Enabled());
    // Off lies 70 units to the left of the On position.
    EXPECT_FLOAT_EQ(sound->toggleSceneObject->transform->LocalPosition().x, sound->onTogglePosition.x - 70);

    LoadScene("Again", R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -1000],
        "components": [{"type": "Camera", "orthographicSize": 768}]}]})");
    const Ref<SettingsMenuManager> again = QuorvaneMenuManager::SettingsMenu();
    EXPECT_NE(again, menu) << "made anew with the scene's camera";
    const Ref<SettingsMenuSoundToggle> rebuilt =
        again->settingsMenuSceneObject->transform->FindDeep("SoundToggle")->GetComponent<SettingsMenuSoundToggle>();
    // The new toggle can know Off only from the stored preference, as its menu was made after the
    // tap.
    EXPECT_EQ(rebuilt->toggleStatus, SettingsMenuToggleStates::Off);
}

TEST_F(SettingsTest, ACloseRequestTakesTheReadingPanelFirstAndTheMenuReportsLater) {
    menu->ShowMenu();
    StepSeconds(1);
    Tap(*Control<SettingsReadingModeButton>("ReadingModeButton"));
    EXPECT_EQ(menu->menuStatus, SettingsMenuStatus::ReadingMode);
    StepSeconds(0.6f);
    Tap(*Control<ReadingModeMenuButton>("SpellingButton"));
    EXPECT_EQ(QrvSettings::ReadingMode(), WordsReadingMode::Spelling);

    // With the reading panel open, the first request only slides that panel away and puts the
    // status back to Settings. It takes a second request to hide the menu.
    menu->ProcessHidingMenu();
    EXPECT_EQ(menu->menuStatus, SettingsMenuStatus::Settings);
    EXPECT_TRUE(menu->IsActive());
    StepSeconds(0.5f);
    EXPECT_FALSE(menu->selectModeSceneObject->ActiveSelf());
    menu->ProcessHidingMenu();
    EXPECT_FALSE(menu->IsActive());
    // IsActive falls at once, but the closing event comes between 0.3 and 0.4 s later.
    StepSeconds(0.3f);
    EXPECT_EQ(closed, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(closed, 1) << "once the veil has gone";
}

TEST_F(SettingsTest, FlagsWaitForTheirSlideAndAPressChangesTheLanguageAtOnce) {
    menu->ShowMenu();
    StepSeconds(1);
    const Ref<LanguageSwitcherWindowBehaviour> window = menu->languageMenu;
    const Ref<LanguageButtonBehaviour> spanish = Control<LanguageButtonBehaviour>("Spanish");
    Tap(*Control<SettingsSelectLanguageButton>("LanguageButton"));
    EXPECT_TRUE(window->isOpened());
    // Flags cannot be hit while their window moves, so a tap meant for the panel does not change
    // the language.
    EXPECT_FALSE(spanish->GetComponent<BoxCollider>()->Enabled()) << "not during the slide";
    StepSeconds(0.6f);
    EXPECT_TRUE(spanish->GetComponent<BoxCollider>()->Enabled());

    Tap(*spanish);
    EXPECT_EQ(ToolKit::AppState::instance()->currentLang(), TolvaneAppUILang::es);
    EXPECT_TRUE(spanish->ActiveFlagSceneObject->ActiveSelf());
    // The change reaches the open panel straight away: Spanish disables the reading mode button,
    // and English below enables it again without reopening the menu.
    EXPECT_FALSE(Control<SettingsReadingModeButton>("ReadingModeButton")->isEnabled) << "Spanish reads by spelling";
    Tap(*Control<LanguageButtonBehaviour>("English"));
    EXPECT_TRUE(Control<SettingsReadingModeButton>("ReadingModeButton")->isEnabled);
}

TEST_F(SettingsTest, TheClosingReportNamesTheButtonsPressedSinceThisOpeningAndTheSettingsAsTheyEnd) {
    const auto analytics = std::make_shared<ToolKit::Testing::RecordingClient>();
    // The recording client must be registered before Configure, so that the service set up there
    // can send to it.
    ToolKit::AnalyticsServiceLocator::Register(analytics);
    ToolKit::AnalyticsServiceBootstrap::Configure();
    // Gathers the closing reports in the order they were sent, matching by the end of the event
    // name so that the prefix does not matter.
    const auto closings = [&analytics] {
        std::vector<ToolKit::AnalyticsParameters> found;
        for (const auto& [name, parameters] : analytics->sent) {
            if (name.ends_with("closeInfo")) found.push_back(parameters);
        }
        return found;
    };
    const auto text = [](const ToolKit::AnalyticsParameters& parameters, const std::string& key) {
        return ToolKit::AnalyticsValues::ToText(parameters.at(key));
    };
    QrvSettings::SetSoundStatus(true);
    menu->ShowMenu();
    StepSeconds(1);
    for (const char* name : {"SiteButton", "SupportButton"}) {
        // Only the press is sent, without the release that Tap would add, and that is enough for
        // the button to be named in the report.
        static_cast<Behaviour&>(*Control<SettingsMenuButton>(name)).OnPointerDown();
    }
    menu->HideMenu();
    // The sound changes after hiding has begun but before the report goes out. The report must say
    // False, so the settings are read when it is sent, not when HideMenu is called.
    QrvSettings::SetSoundStatus(false);
    StepSeconds(0.2f);
    EXPECT_TRUE(closings().empty()) << "the report waits for the veil";
    StepSeconds(0.3f);
    ASSERT_EQ(closings().size(), 1);
    EXPECT_EQ(text(closings()[0], "site"), "True");
    EXPECT_EQ(text(closings()[0], "support"), "True");
    EXPECT_EQ(text(closings()[0], "rateUs"), "False");
    EXPECT_EQ(text(closings()[0], "voicePrompt"), "False") << "as the panel ended";

    // Nothing is pressed this time, so a True left from the first opening would show that the
    // notes were not cleared.
    menu->ShowMenu();
    StepSeconds(1);
    menu->HideMenu();
    StepSeconds(1);
    ASSERT_EQ(closings().size(), 2);
    EXPECT_EQ(text(closings()[1], "site"), "False") << "a new opening starts clean";
    EXPECT_EQ(text(closings()[1], "support"), "False");
}

/// What a map's bootstrap hands the navigator when the scene is opened again.
class MapBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    // The bodies are empty because only the scene parameters set on this component matter to the
    // test.
    static void Describe(Type<MapBootstrap>&) {}
    void InitSystems() override {}
    void StartSystems() override {}
};

TEST_F(SettingsTest, ANewLanguageReloadsTheSceneWhenThePanelCloses) {
    std::vector<std::pair<TolvaneAppUILang, int>> promotions;
    // The hook list outlives the test while the lambda refers to a local vector, so the entry is
    // popped at the end. An ASSERT added in between could return early and leave the reference
    // dangling.
    AppHooks::Get().InitializeCrossPromo.push_back(
        [&promotions](TolvaneAppUILang language, int count, bool) { promotions.emplace_back(language, count); });
    SceneObject::Create("Map")->AddComponent<MapBootstrap>()->SetSceneParameters(
        std::make_shared<MapSceneParameters>(SceneName::DefaultMainMap));
    menu->ShowMenu();
    StepSeconds(1);
    menu->HideMenu();
    EXPECT_FALSE(App::Navigator().IsChangingScene()) << "nothing changed";
    StepSeconds(1);

    menu->ShowMenu();
    StepSeconds(1);
    // The language goes away and comes back while the panel is open. What counts is the difference
    // between opening and closing, not the number of changes, so no reload follows.
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
    menu->HideMenu();
    EXPECT_FALSE(App::Navigator().IsChangingScene()) << "back to the first language";
    StepSeconds(1);

    menu->ShowMenu();
    StepSeconds(1);
    EXPECT_TRUE(promotions.empty());
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
    menu->HideMenu();
    // The reload starts within HideMenu, without waiting for the veil, and the promotion hook has
    // been called just once, with the new language.
    EXPECT_TRUE(App::Navigator().IsChangingScene());
    EXPECT_EQ(promotions, (std::vector<std::pair<TolvaneAppUILang, int>>{{TolvaneAppUILang::ru, 25}}));
    AppHooks::Get().InitializeCrossPromo.pop_back();
}

}  // namespace
}  // namespace Zelk::Quorvane
