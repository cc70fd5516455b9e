/*
 * Runs the app-wide state from awakening to destruction: it starts the services over several
 * frames, keeps the interface language and the open views, and directs scene loading. Start
 * launches a coroutine that raises the static events in a fixed order, with frames between the
 * groups. Language, aspect and UI container are worked out on first request and then kept in
 * members, with a marker value or empty reference meaning not known yet. Changes to language or
 * view mode are stored first and announced afterwards, so listeners that ask back get the new
 * value.
 */
#include "toolkit/storage/state/app_state.h"

#include "engine/assets/preferences.h"
#include "engine/base/log.h"
#include "engine/base/messages/message_bus.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "engine/text/localization.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/core/extensions/string_extensions.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/engine/scene/routine_helper.h"
#include "toolkit/engine/screen/adaptive_ui_container.h"
#include "toolkit/engine/screen/screen_utilities.h"
#include "toolkit/services/analytics/usage_counters.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/audio_loader.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {
namespace {

constexpr int kTargetFrameRate = 60;
/// After the touch input has been started, the cross-promotion waits so long, in two steps.
constexpr int kFramesBeforeCrossPromo = 2;
// Added to the two frames above, this makes five between the start of the touch input and the last
// two events.
constexpr int kFramesBeforeInited = 3;

AppSettings& Settings() { return AppSettings::instance(); }

/// A service that fails to start must not keep the others from starting.
void Raise(const Event<>& event, std::string_view name) {
    // The label is passed as a function, so its string is put together only when Guard calls for
    // it.
    Guard([name] { return "AppState: " + std::string(name); }, [&] { event.Raise(); });
}

void ApplyToLocalization(TolvaneAppUILang lang) { Localization::SetLanguage(EnumExtensions::ToBCP47Tag(lang)); }

}  // namespace

void AppState::Describe(Type<AppState>& type) {
    type.Field("forceLoadBanner", &AppState::forceLoadBanner)
        .Field("forceCreateUIContainer", &AppState::forceCreateUIContainer)
        .Field("uiContainerLocalPos", &AppState::uiContainerLocalPos)
        .Field("lockWidgets", &AppState::lockWidgets)
        .Field("breakScroll", &AppState::breakScroll);
}

// This and the event accessors below keep their event in a function-local static. It is created on
// first use, so a handler can subscribe before the AppState instance exists.
Event<>& AppState::IdentificationManagerInitialization() {
    static Event<> event;
    return event;
}
Event<>& AppState::AppsIdentifiersContollerInitialization() {
    static Event<> event;
    return event;
}
Event<>& AppState::CountryAnalyzerInitialization() {
    static Event<> event;
    return event;
}
Event<>& AppState::AppsCountriesControllerInitialization() {
    static Event<> event;
    return event;
}
Event<>& AppState::AndroidInstallReferrerServiceInitialization() {
    static Event<> event;
    return event;
}
Event<>& AppState::InputMTInitialization() {
    static Event<> event;
    return event;
}
Event<>& AppState::CrossPromoInitialization() {
    static Event<> event;
    return event;
}
Event<>& AppState::OnInited() {
    static Event<> event;
    return event;
}
Event<>& AppState::ButtonWidgetResettingTouchInProcess() {
    static Event<> event;
    return event;
}

void AppState::DoAwake() {
    Application::SetTargetFrameRate(kTargetFrameRate);
    Input::SetMultiTouchEnabled(false);
    Screen::SetSleepTimeout(Settings().ui.sleepTimeout);
    // Until LoadScene is given an index, the main scene counts as the one being loaded.
    loadingSceneIndex_ = Settings().scene.mainIndex;
}

void AppState::DoDestroy() { LocalPrefs::Save(true); }

// Counting the first frame as 0, the first group runs in frame 0, the referrer and loaders in
// frame 1, the touch input in frame 2, and cross-promotion and OnInited in frame 7. OnInited comes
// last, so its handlers run after those of the other start events.
Task AppState::StartServices() {
    Raise(IdentificationManagerInitialization(), "IdentificationManagerInitialization");
    Raise(AppsIdentifiersContollerInitialization(), "AppsIdentifiersContollerInitialization");
    Guard("AppState: usage counters", [] { VexaSomeAnalytics::Run(); });
    Raise(CountryAnalyzerInitialization(), "CountryAnalyzerInitialization");
    Raise(AppsCountriesControllerInitialization(), "AppsCountriesControllerInitialization");
    co_await NextFrame();

    Raise(AndroidInstallReferrerServiceInitialization(), "AndroidInstallReferrerServiceInitialization");
    Guard("AppState: storage client", [] { StorageServices::Client::Init(); });
    Guard("AppState: audio loader", [] { StorageServices::AudioLoader::Init(); });
    // Repeats the setting from DoAwake, whatever the handlers run so far have done to it;
    // StartTouchInput turns multi-touch on later.
    Input::SetMultiTouchEnabled(false);
    co_await NextFrame();

    StartTouchInput();
    for (int frame = 0; frame < kFramesBeforeCrossPromo + kFramesBeforeInited; ++frame) co_await NextFrame();

    Raise(CrossPromoInitialization(), "CrossPromoInitialization");
    Raise(OnInited(), "OnInited");
}

void AppState::StartTouchInput() {
    Raise(InputMTInitialization(), "InputMTInitialization");
    // Multi-touch is enabled after a delay, so the handlers of the event above run before this
    // switch.
    Run(RoutineHelper::WaitThenCallback(1, [] { Input::SetMultiTouchEnabled(true); }));
}

TolvaneAppUILang AppState::defaultLang() {
    // The first answer is kept, and ResetState does not clear it, so later changes to the settings
    // have no effect here.
    if (defaultLang_ != TolvaneAppUILang::none) return defaultLang_;
    AppSettings::UISettings& ui = Settings().ui;
    TolvaneAppUILang lang = ui.defaultLang();
    if (ui.isMultiLang()) {
        std::vector<TolvaneAppUILang> supported;
        for (const auto& [candidate, on] : ui.supportedLang()) {
            if (on) supported.push_back(candidate);
        }
        // A short table has been completed with English on, so the list is empty only when a table
        // of 19 or more entries has every language off.
        if (!supported.empty()) {
            // The configured default, or else the first supported language, goes along with the
            // list as the second argument.
            if (lang == TolvaneAppUILang::none) lang = supported.front();
            lang = SystemUtilitiesProxy::GetPreferredAppLanguage(supported, lang);
        } else if (lang == TolvaneAppUILang::none) {
            lang = TolvaneAppUILang::en;
        }
    } else if (lang == TolvaneAppUILang::none) {
        // The last resort differs by mode: Russian for a single language, English for several.
        lang = TolvaneAppUILang::ru;
    }
    defaultLang_ = lang;
    return lang;
}

TolvaneAppUILang AppState::currentLang() {
    if (currentLang_ != TolvaneAppUILang::none) return currentLang_;
    TolvaneAppUILang lang = defaultLang();
    // Only an app that offers a choice remembers one.
    if (Settings().ui.isMultiLang()) {
        // The default is passed twice: for a preference that is not there, and for a stored name
        // that does not convert.
        lang = EnumExtensions::ConvertToEnum(Preferences::GetString(kLanguageMessage, EnumName(lang)), lang);
    }
    currentLang_ = lang;
    // The texts are switched on the first read only. No message or event goes out, since nothing
    // was chosen anew.
    ApplyToLocalization(lang);
    return lang;
}

void AppState::SetCurrentLang(TolvaneAppUILang lang) {
    if (lang == TolvaneAppUILang::none) {
        Log::Error(StringExtensions::WithTime("CurrentLang: attempt set " + EnumName(lang)));
        return;
    }
    // If currentLang() was never asked, the previous language is none. Setting English then counts
    // as a change from none to English and is saved, even if English was already the preference.
    const TolvaneAppUILang previous = std::exchange(currentLang_, lang);
    ApplyToLocalization(lang);
    if (MessageBus::HasListener(kLanguageMessage)) MessageBus::Broadcast(kLanguageMessage, lang);
    // Choosing the same language again still refreshes the texts and sends the bus message, but
    // stops before the event and the save.
    if (lang == previous) return;
    AppLanguageChanged.Raise({previous, lang});
    Preferences::SetString(kLanguageMessage, EnumName(lang));
    Preferences::SaveInBackground();
}

void AppState::SetCurrentLangStr(std::string_view name) {
    const std::optional<TolvaneAppUILang> lang = ParseEnum<TolvaneAppUILang>(name);
    if (!lang) throw ArgumentError("AppState: no language is called '" + std::string(name) + "'");
    // A name that parses to none does not throw; SetCurrentLang logs it and keeps the old
    // language.
    SetCurrentLang(*lang);
}

void AppState::SetUIViewMode(TolvaneAppUIViewMode mode) {
    if (mode == viewMode_) return;
    // Replaces the whole set of flags, so a caller that wants to keep other views must include
    // them in the mode.
    viewMode_ = mode;
    if (MessageBus::HasListener(kViewModeMessage)) MessageBus::Broadcast(kViewModeMessage, mode);
}

bool AppState::ApplyScriptedUIView() {
    // The scripted view counts as a view too, so a second call returns false until
    // ResetScriptedUIView. With only the dummy view up, the claim succeeds and both flags are set.
    if (isShowUIView()) return false;
    viewMode_ |= TolvaneAppUIViewMode::ScriptedView;
    return true;
}

Ref<SceneObject> AppState::uiContainer() {
    if (uiContainer_) return uiContainer_;
    const Ref<Camera> camera = Camera::Main();
    // Nothing is kept without a main camera, so a later call tries again.
    if (!camera) return {};
    uiContainer_ = SceneObjectExtensions::FindChild(camera->sceneObject, AppConfig::UIContainerName);
    if (!uiContainer_ && forceCreateUIContainer) {
        // The new container becomes a child of the camera, so its position and scale are set
        // relative to it.
        uiContainer_ = SceneObject::Create(AppConfig::UIContainerName, camera->transform);
        uiContainer_->transform->SetLocalPosition(uiContainerLocalPos);
        uiContainer_->transform->SetLocalScale(Vector3::One());
        uiContainer_->AddComponent<AdaptiveUIContainer>();
    }
    return uiContainer_;
}

TolvaneAppAspectRatio AppState::aspect() {
    // The class that nothing fits doubles as the mark of one not yet worked out, so such a screen is asked each time.
    if (aspect_ == TolvaneAppAspectRatio::AspectOthers) aspect_ = ScreenUtilities::GetAspectRatio();
    return aspect_;
}

int AppState::aspectIndex() {
    if (aspectIndex_ == -1) aspectIndex_ = ScreenUtilities::GetAspectRatioToIndex();
    return aspectIndex_;
}

void AppState::ResetAspect() {
    aspect_ = TolvaneAppAspectRatio::AspectOthers;
    aspectIndex_ = -1;
    // ScreenUtilities is reset together with the two members, so that the next request measures
    // afresh.
    ScreenUtilities::ResetAspect();
}

TolvaneAppPlatform AppState::platform() const { return EnumExtensions::Platform(); }

void AppState::LoadScene(bool loadBanner) {
    if (!loadBanner) {
        Scenes::Load(Settings().scene.mainIndex);
        return;
    }
    // The request is used up before loading, so it diverts one load and the next goes to its own
    // scene.
    forceLoadBanner = false;
    Scenes::Load(Settings().scene.bannerIndex());
}

void AppState::LoadScene(int sceneIndex) {
    const int index = sceneIndex < 0 ? 1 : sceneIndex;
    // The target is noted before the banner can step in. With the flag set, LoadScene(3) loads the
    // banner scene while loadingSceneIndex() reports 3; a second LoadScene(3) then loads scene 3.
    loadingSceneIndex_ = index;
    if (forceLoadBanner) {
        LoadScene(true);
    } else {
        Scenes::Load(index);
    }
}

void AppState::ResetState() {
    lockWidgets = false;
    breakScroll = false;
    // Cleared directly, so no view mode message is sent. The language and the UI container are
    // left as they are.
    viewMode_ = {};
    loadingSceneIndex_ = Settings().scene.mainIndex;
    Raise(ButtonWidgetResettingTouchInProcess(), "ButtonWidgetResettingTouchInProcess");
    ResetAspect();
    StartTouchInput();
}

}  // namespace Zelk::ToolKit
