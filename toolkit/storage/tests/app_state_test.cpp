/*
 * Checks the life of the AppState singleton: its start events, the chosen language, the view mode,
 * the interface container, scene loading and the write of preferences at its end. Asking for
 * instance() starts the sequence, and Step() moves the frames in which its events are raised, so
 * listeners and changed settings have to be in place first. InAnotherRun plays an earlier run
 * whose stored preferences the rest of the test then meets.
 */
#include "toolkit/storage/state/app_state.h"

#include <map>

#include "engine/assets/preferences.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "engine/testing/engine_test.h"
#include "engine/text/localization.h"
#include "toolkit/engine/screen/adaptive_ui_container.h"
#include "toolkit/services/analytics/usage_counters.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/audio_loader.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {
namespace {

using enum TolvaneAppUILang;

class AppStateTest : public EngineTest {
protected:
    AppStateTest() { Storage::RegisterTypes(); }

    /// Records the frame of each start event.
    std::map<std::string, std::vector<int>> RecordStartEvents() {
        // The events are static, so listeners can be added before there is an AppState instance.
        const std::pair<std::string, Event<>*> events[] = {
            {"identity", &AppState::IdentificationManagerInitialization()},
            {"apps", &AppState::AppsIdentifiersContollerInitialization()},
            {"country", &AppState::CountryAnalyzerInitialization()},
            {"countries", &AppState::AppsCountriesControllerInitialization()},
            {"referrer", &AppState::AndroidInstallReferrerServiceInitialization()},
            {"input", &AppState::InputMTInitialization()},
            {"promo", &AppState::CrossPromoInitialization()},
            {"inited", &AppState::OnInited()},
            {"buttons", &AppState::ButtonWidgetResettingTouchInProcess()},
        };
        for (const auto& [name, event] : events) {
            // The name is copied into the listener, because the local table is gone by the time
            // the event is raised.
            event->Add(Owner::RunLong(), [this, name] { frames_[name].push_back(Time::FrameCount()); });
        }
        return {};
    }

    // Filled by the listeners, so it holds something only after steps or a reset. An event that
    // was not raised has no entry at all.
    std::map<std::string, std::vector<int>> frames_;
};

TEST_F(AppStateTest, RaisesTheStartEventsAtFixedFramesAndHoldsTouchesBackUntilThen) {
    // Recording begins before instance(), or the earliest events could be missed.
    RecordStartEvents();
    AppState::instance();
    EXPECT_FALSE(Input::MultiTouchEnabled());
    // The first start events come in the frame after the creation. Ten steps reach beyond first +
    // 7, the last one expected.
    const int first = Time::FrameCount() + 1;
    Step(10);

    const std::map<std::string, std::vector<int>> expected = {
        {"identity", {first}},     {"apps", {first}},      {"country", {first}},   {"countries", {first}},
        {"referrer", {first + 1}}, {"input", {first + 2}}, {"promo", {first + 7}}, {"inited", {first + 7}},
    };
    // The maps must match entirely, so this also shows that the buttons event is not raised at the
    // start, as it has no expected entry.
    EXPECT_EQ(frames_, expected);
    EXPECT_TRUE(Input::MultiTouchEnabled());
    EXPECT_TRUE(StorageServices::AudioLoader::isInited());
    EXPECT_TRUE(VexaSomeAnalytics::HasInstance());
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(::Engine::Screen::SleepTimeout(), AppSettings::instance().ui.sleepTimeout);
}

TEST_F(AppStateTest, AFailingServiceDoesNotStopTheOthers) {
    // The listener's exception is meant to be caught and reported once at the boundary; this
    // announces it so that the test does not fail over it.
    ExpectBoundaryErrors(1);
    AppState::AppsIdentifiersContollerInitialization().Add(Owner::RunLong(),
                                                           [] { throw InvalidOperationError("broken"); });
    bool inited = false;
    // OnInited is raised some frames after the failing event, so hearing it shows that the
    // sequence went on.
    AppState::OnInited().Add(Owner::RunLong(), [&] { inited = true; });
    AppState::instance();
    Step(10);
    EXPECT_TRUE(inited);
}

TEST_F(AppStateTest, AChosenLanguageChangesTheTextsAndOutlivesTheRun) {
    InAnotherRun([] {
        const Ref<AppState> state = AppState::instance();
        std::vector<std::pair<TolvaneAppUILang, TolvaneAppUILang>> changes;
        state->AppLanguageChanged.Add(Owner::RunLong(), [&](const LanguageChangedEventArgs& args) {
            changes.emplace_back(args.PreviousLanguage, args.CurrentLanguage);
        });
        int heard = 0;
        MessageBus::AddListener<TolvaneAppUILang>(AppState::kLanguageMessage, Owner::RunLong(),
                                                  [&](TolvaneAppUILang lang) {
                                                      EXPECT_EQ(lang, ru);
                                                      ++heard;
                                                  });

        state->SetCurrentLang(ru);
        state->SetCurrentLang(ru);
        // The same language is set twice on purpose. The message goes out for both calls, while
        // AppLanguageChanged reports the one real change, from none to ru.
        EXPECT_EQ(heard, 2);
        EXPECT_EQ(changes, (std::vector<std::pair<TolvaneAppUILang, TolvaneAppUILang>>{{none, ru}}));
        EXPECT_EQ(Localization::Language(), "ru");
        EXPECT_EQ(state->currentLangStr(), "ru");
    });

    const Ref<AppState> state = AppState::instance();
    EXPECT_EQ(state->currentLang(), ru);
    EXPECT_EQ(Localization::Language(), "ru");
    state->SetCurrentLangStr("es");
    EXPECT_EQ(Preferences::GetString(AppState::kLanguageMessage), "es");
    // Language names are matched with their case, so ES is refused where es was accepted.
    EXPECT_THROW(state->SetCurrentLangStr("ES"), ArgumentError);

    state->SetCurrentLang(none);
    // The value none is no choice: the attempt is logged and es stays.
    EXPECT_EQ(state->currentLang(), es);
    EXPECT_TRUE(Logged("CurrentLang: attempt set none"));
}

TEST_F(AppStateTest, ASingleLanguageAppIgnoresTheStoredChoice) {
    Preferences::SetString(AppState::kLanguageMessage, "es");
    // The settings are changed before the state is first asked for, since the language is settled
    // from them. With a single language the stored es is passed over, and a default of none leads
    // to ru.
    RecordJson::Overwrite(R"({"_isMultiLang": false, "_defaultLang": "none"})", AppSettings::instance().ui);
    EXPECT_EQ(AppState::instance()->currentLang(), ru);
}

TEST_F(AppStateTest, AStoredNameThatIsNoLanguageGivesTheDefault) {
    // A stored text that matches no language must not throw at the start, unlike SetCurrentLangStr
    // above; the default en serves.
    Preferences::SetString(AppState::kLanguageMessage, "Klingon");
    EXPECT_EQ(AppState::instance()->currentLang(), en);
}

TEST_F(AppStateTest, AnnouncesOnlyRealChangesOfTheViews) {
    const Ref<AppState> state = AppState::instance();
    std::vector<TolvaneAppUIViewMode> heard;
    MessageBus::AddListener<TolvaneAppUIViewMode>(AppState::kViewModeMessage, Owner::RunLong(),
                                                  [&](TolvaneAppUIViewMode mode) { heard.push_back(mode); });

    state->SetUIViewMode(TolvaneAppUIViewMode::DummyView);
    EXPECT_FALSE(state->isShowUIView());
    EXPECT_TRUE(state->isShowDummyView());
    // A scripted view lies over the mode that was set: it shows the interface while DummyView
    // stays underneath. The result tells whether the call changed anything, so the second one
    // gives false.
    EXPECT_TRUE(state->ApplyScriptedUIView());
    EXPECT_TRUE(state->isShowUIView());
    EXPECT_FALSE(state->ApplyScriptedUIView());
    state->ResetScriptedUIView();
    // DummyView is still the mode after the scripted view is gone, so setting it again is
    // announced to nobody.
    state->SetUIViewMode(TolvaneAppUIViewMode::DummyView);
    state->SetUIViewMode(TolvaneAppUIViewMode::DummyView | TolvaneAppUIViewMode::ParentalGateView);
    EXPECT_TRUE(state->isShowParentalGate());
    EXPECT_EQ(heard, (std::vector{TolvaneAppUIViewMode::DummyView,
                                  TolvaneAppUIViewMode::DummyView | TolvaneAppUIViewMode::ParentalGateView}));

    state->lockWidgets = true;
    // Listening begins only here and no frame has been stepped, so the counts below come from
    // ResetState alone.
    RecordStartEvents();
    state->ResetState();
    EXPECT_FALSE(state->lockWidgets);
    EXPECT_FALSE(state->isShowParentalGate());
    // The reset drops the parental gate without a message, so the list keeps its two entries.
    EXPECT_EQ(heard.size(), 2);
    EXPECT_EQ(frames_["buttons"].size(), 1);
    EXPECT_EQ(frames_["input"].size(), 1);
}

TEST_F(AppStateTest, FindsOrMakesTheInterfaceContainerUnderTheMainCamera) {
    const Ref<AppState> state = AppState::instance();
    // Without a main camera there is nothing to put a container under, so the result is empty.
    EXPECT_FALSE(state->uiContainer());

    const Ref<SceneObject> camera =
        Spawn(R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
    state->forceCreateUIContainer = false;
    EXPECT_FALSE(state->uiContainer());
    state->forceCreateUIContainer = true;
    // With creation allowed, asking makes the container as a child of the camera, and asking again
    // returns the same object.
    const Ref<SceneObject> made = state->uiContainer();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Path(), "Eye/UIContainer");
    EXPECT_EQ(made->transform->LocalPosition(), Vector3(0, 0, 10));
    EXPECT_TRUE(made->GetComponent<AdaptiveUIContainer>());
    EXPECT_TRUE(state->uiContainer().SameAs(made));

    Destroy(made);
    // The new container lies a level deeper, under Box, so finding it shows that the search goes
    // beyond the camera's direct children.
    Spawn(R"({"name": "Eye2", "tag": "MainCamera", "components": [{"type": "Camera"}],
                  "children": [{"name": "Box", "children": [{"name": "UIContainer"}]}]})");
    Destroy(camera);
    Step();
    EXPECT_EQ(state->uiContainer()->Path(), "Eye2/Box/UIContainer");
}

TEST_F(AppStateTest, LoadsTheBannerOnceInsteadOfTheSceneAsked) {
    const Ref<AppState> state = AppState::instance();
    EXPECT_EQ(state->loadingSceneIndex(), 1);
    state->forceLoadBanner = true;
    // The index -5 is no usable scene; with the banner forced it is not taken over, and the flag
    // is cleared so that it serves a single load.
    state->LoadScene(-5);
    EXPECT_EQ(state->loadingSceneIndex(), 1);
    EXPECT_FALSE(state->forceLoadBanner);
}

TEST_F(AppStateTest, WritesThePreferencesWhenItGoes) {
    AppState::instance();
    // No save is asked for here, so the file found below must have been written as the state was
    // released.
    LocalPrefs::SetInt("unsaved", 1);
    AppState::Release();
    Step();
    EXPECT_TRUE(Files::Exists(Files::ProfileFolder() / "tolvlocalprefs.bytes"));
}

}  // namespace
}  // namespace Zelk::ToolKit
