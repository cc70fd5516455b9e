/*
 * Gives the ready-made menu buttons their actions: opening an address, opening the information
 * view and switching a background tune. DoBreakTouch says whether a touch is refused and DoTouch
 * acts on it; the address buttons differ only in the GetUri they supply. Where the parental gate
 * is set, the action moves into the gate's callback and runs later. The audio buttons share one
 * source that survives scene loads, and the on or off choice is stored under its clip's name.
 */
#include "toolkit/menus/standard/standard_buttons.h"

#include "engine/assets/preferences.h"
#include "engine/audio/audio_source.h"
#include "engine/base/messages/message_bus.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/core/extensions/dictionary_extensions.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/engine/screen/screen_fader.h"
#include "toolkit/menus/contact_us/support_engine.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit::StandardMenus::Widgets::Standard {
namespace {

constexpr float kCoverPause = 0.25f;
constexpr const char* kDefaultInfoView = "UI/InfoUIViewControl";

/// When the tune last paused, or when the first button started; shared by every audio button of the run.
struct SharedTune {
    Ref<AudioSource> audio;
    // Cleared by the first button that finds the tune ready, so buttons started later, as in
    // another scene, don't start the music again.
    bool isFirstRun = true;
    double startTime = 0;
};

SharedTune& Tune() {
    static SharedTune tune;
    return tune;
}

}  // namespace

// --- Addresses ---

void BaseOpenUrlButton::Describe(Type<BaseOpenUrlButton>& type) {
    type.Base<ButtonWidget>().Field("ignoreLockWidget", &BaseOpenUrlButton::ignoreLockWidget);
}

bool BaseOpenUrlButton::DoBreakTouch() {
    // ignoreLockWidget lifts only the app-wide lock; a button that cannot execute stays refused.
    return !widgetSettings.canExecute() || (AppState::instance()->lockWidgets && !ignoreLockWidget);
}

void BaseOpenUrlButton::DoTouch() {
    const std::string uri = GetUri();
    if (uri.empty()) return;
    // The gate answers after this method has returned, so the callback holds a Ref and a copy of
    // the address instead of a bare pointer to the button.
    const Ref<Tracked> self(this);
    if (!widgetSettings.parentalGate) return UriUtilities::OpenUriWithAudit(self, uri);
    ParentalGate::ParentalGate::GateService().CreateUIView(
        [self, uri](ParentalGate::BaseParentalGateController&) { UriUtilities::OpenUriWithAudit(self, uri); });
}

void UriOpenButton::Describe(Type<UriOpenButton>& type) {
    type.Base<BaseOpenUrlButton>().Field("defaultUri", &UriOpenButton::defaultUri).Field("_uri", &UriOpenButton::_uri);
}

SerializableDictionaryBase<TolvaneAppPlatform, std::string>& UriOpenButton::uri() {
    // Only a wholly empty table is filled here. One that lists just ios stays as it is, and GetUri
    // adds the android entry when it runs there.
    if (_uri.empty()) {
        _uri[TolvaneAppPlatform::ios] = defaultUri;
        _uri[TolvaneAppPlatform::android] = defaultUri;
    }
    return _uri;
}

std::string UriOpenButton::GetUri() {
    auto& table = uri();
    const TolvaneAppPlatform platform = EnumExtensions::Platform();
    // The default is written into the table, so a later change of defaultUri doesn't reach this
    // platform. An entry that exists but is empty is returned as it is, and DoTouch then opens
    // nothing.
    if (!table.contains(platform)) table[platform] = defaultUri;
    return table.at(platform);
}

std::string UrlHomeButton::GetUri() { return AppSettings::instance().ui.uriHome(); }

std::string SupportButton::GetUri() { return ContactUs::SupportEngine::CreateSupportUri(); }

// --- Information ---

void InfoButton::InfoButtonSettings::Describe(Type<InfoButtonSettings>& type) {
    type.Field("customInfoUIView", &InfoButtonSettings::customInfoUIView)
        .Field("infoUIViewMode", &InfoButtonSettings::infoUIViewMode)
        .Field("_uriPrefabs", &InfoButtonSettings::_uriPrefabs)
        .Field("parentUIView", &InfoButtonSettings::parentUIView)
        .Field("fadingOutTime", &InfoButtonSettings::fadingOutTime)
        .Field("fadingInTime", &InfoButtonSettings::fadingInTime);
}

SerializableDictionaryBase<TolvaneAppUILang, std::string>& InfoButton::InfoButtonSettings::UriPrefabs() {
    // The default view is used for both languages only if no prefab was set; a single entry of its
    // own turns this off.
    if (_uriPrefabs.empty()) {
        _uriPrefabs[TolvaneAppUILang::en] = kDefaultInfoView;
        _uriPrefabs[TolvaneAppUILang::ru] = kDefaultInfoView;
    }
    return _uriPrefabs;
}

void InfoButton::Describe(Type<InfoButton>& type) {
    type.Base<ButtonWidget>().Field("infoSettings", &InfoButton::infoSettings);
}

void InfoButton::DoStart() {
    // A parent set in the scene wins over the shared container. It can still be null, which
    // CreateView checks.
    if (!infoSettings.parentUIView) infoSettings.parentUIView = AppState::instance()->uiContainer();
    MessageBus::AddListener(UIViewMessages::CloseUIView, this, &InfoButton::OnCloseUIView);
}

void InfoButton::DoDestroy() {
    // Matches the listener added in DoStart, which gave the bus a bare pointer to this button.
    MessageBus::RemoveListener(UIViewMessages::CloseUIView, this, &InfoButton::OnCloseUIView);
}

// The view's close button announces its mode; nothing else would clear the bit that this button set.
void InfoButton::OnCloseUIView(TolvaneAppUIViewMode mode) {
    if (mode == infoSettings.infoUIViewMode) SetViewMode(infoSettings.infoUIViewMode, false);
}

// Unlike the address buttons, this one is also refused while a view is shown, and it has no
// setting to get past the lock.
bool InfoButton::DoBreakTouch() {
    const Ref<AppState> state = AppState::instance();
    return !widgetSettings.canExecute() || state->isShowUIView() || state->lockWidgets;
}

void InfoButton::DoTouch() {
    if (!widgetSettings.parentalGate) {
        Run(FadeAndOpen());
        return;
    }
    const Ref<InfoButton> self(this);
    ParentalGate::ParentalGate::GateService().CreateUIView(
        [self](ParentalGate::BaseParentalGateController&) {
            // The button may have been destroyed while the gate was up, so the Ref is tested
            // before the task starts.
            if (self) self->Run(self->FadeAndOpen());
        },
        [](ParentalGate::BaseParentalGateController&) {});
}

Task InfoButton::FadeAndOpen() {
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, infoSettings.fadingOutTime);
    // Waits out the fade and a little more, so the view appears behind a full cover: with the
    // default 0.5 s this is 0.5 + 0.25 = 0.75 s.
    co_await Seconds(infoSettings.fadingOutTime + kCoverPause);
    if (infoSettings.customInfoUIView) {
        CreateView();
    } else {
        MessageBus::Broadcast(kCreateUIViewMessage, infoSettings.parentUIView);
    }
    // Runs even if CreateView returned early for want of a path or template, so the screen is
    // never left covered by this task.
    TolvScreenFaderController::Run(TolvaneAppFadingMode::In, infoSettings.fadingInTime);
}

void InfoButton::CreateView() {
    const auto& prefabs = infoSettings.UriPrefabs();
    std::string path = DictionaryExtensions::GetWithDefaultKey(
        static_cast<const OrderedMap<TolvaneAppUILang, std::string>&>(prefabs), AppState::instance()->currentLang(),
        AppSettings::instance().ui.defaultLang());
    if (path.empty()) return;
    // A 1080 by 1920 screen turns "UI/InfoUIViewControl" into "UI/InfoUIViewControl_P"; a square
    // one keeps the plain name. The plain template isn't tried if the portrait one is missing.
    if (Screen::Width() < Screen::Height()) path += "_P";
    const Ref<SceneObject> original = Resources::FindTemplate(path);
    if (!original) return;
    const Ref<SceneObject> copy = Instantiate(original);
    // Set only once a copy exists; otherwise a missing template would leave the mode marked as
    // shown with no view to close it.
    SetViewMode(infoSettings.infoUIViewMode, true);
    copy->name = original->name;
    if (infoSettings.parentUIView) {
        copy->transform->SetParent(infoSettings.parentUIView->transform, false);
        // The template's local values are applied again under the new parent, so its layout is
        // relative to that parent.
        copy->transform->SetLocalPosition(original->transform->LocalPosition());
        copy->transform->SetLocalScale(original->transform->LocalScale());
    }
}

// --- Background tune ---

void AudioModeButton::Describe(Type<AudioModeButton>& type) {
    type.Base<ButtonWidget>()
        .Field("uriAudioObject", &AudioModeButton::uriAudioObject)
        .Field("delayStartAudio", &AudioModeButton::delayStartAudio)
        .Field("pauseTimeWait", &AudioModeButton::pauseTimeWait)
        .Field("off", &AudioModeButton::off)
        .Field("on", &AudioModeButton::on);
}

Ref<AudioSource>& AudioModeButton::SharedAudio() { return Tune().audio; }

// The clip's name must not be empty because it is the preference key, and the renderer is needed
// to show the mode.
bool AudioModeButton::PreparedAudio() const {
    const Ref<AudioSource>& audio = Tune().audio;
    return audio && audio->clip && !audio->clip->name.empty() && _widgetRenderer;
}

void AudioModeButton::DoStart() {
    if (widgetSettings.widget) _widgetRenderer = widgetSettings.widget->GetComponent<Renderer>();
    SharedTune& tune = Tune();
    // Only the first button to find its template creates the source; later ones reuse it, and
    // their own uriAudioObject is not read.
    if (!tune.audio) {
        if (const Ref<SceneObject> original = Resources::FindTemplate(uriAudioObject)) {
            const Ref<SceneObject> copy = Instantiate(original);
            copy->name = "_fvtAuto_" + original->name;
            KeepAcrossSceneLoads(copy);
            tune.audio = copy->GetComponent<AudioSource>();
        }
    }
    if (!PreparedAudio()) return;
    // With nothing stored the tune counts as on.
    _mode = Preferences::GetInt(tune.audio->clip->name, 1);
    ShowMode();
    // Later buttons only show the stored mode and leave the playback as it is.
    if (!tune.isFirstRun) return;
    tune.startTime = Time::UnscaledExact();
    tune.isFirstRun = false;
    if (_mode != 1) return;
    if (delayStartAudio > 0.01f) {
        Run(PlayLater(delayStartAudio));
    } else {
        tune.audio->Play();
    }
}

Task AudioModeButton::PlayLater(float seconds) {
    co_await Seconds(seconds);
    // The source is looked up again, as it may have gone during the wait.
    if (Tune().audio) Tune().audio->Play();
}

void AudioModeButton::ShowMode() {
    if (_widgetRenderer) _widgetRenderer->OwnMaterial()->SetTexture("_MainTex", _mode == 1 ? on : off);
}

bool AudioModeButton::DoBreakTouch() {
    const Ref<AppState> state = AppState::instance();
    return state->isShowUIView() || state->lockWidgets;
}

void AudioModeButton::DoTouch() {
    // Flips between the two modes: 1 becomes 0, and 0 becomes 1.
    _mode = (_mode + 1) % 2;
    if (!PreparedAudio()) return;
    SharedTune& tune = Tune();
    ShowMode();
    Preferences::SetInt(tune.audio->clip->name, _mode);
    Preferences::SaveInBackground();
    if (_mode == 1) {
        // Stopping first makes Play begin from the start. With the default limit of 15, a pause of
        // 10 s resumes where it was and one of 20 s starts over.
        if (Time::UnscaledExact() - tune.startTime > pauseTimeWait) tune.audio->Stop();
        tune.audio->Play();
    } else {
        tune.audio->Pause();
        // Marks the start of the pause that the next switch-on measures.
        tune.startTime = Time::UnscaledExact();
    }
}

}  // namespace Zelk::ToolKit::StandardMenus::Widgets::Standard
