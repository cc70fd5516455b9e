#include "app/core/startup/bootstrap.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/flow/game_flow.h"
#include "app/core/language/presentation/font_presets.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/navigation.h"
#include "app/core/services/ad_engine.h"
#include "app/core/services/analytics_events.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/sound/music.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/core/startup/analytics_observer.h"
#include "app/core/startup/app_hooks.h"
#include "app/core/ui/app_ui.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/text/strings.h"
#include "engine/scene/frame.h"
#include "engine/text/font.h"
#include "engine/text/localization.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/scene/routine_helper.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/menus/rate_app/rate_app_views.h"
#include "toolkit/services/analytics/cloud_analytics.h"
#include "toolkit/services/analytics/cloud_bootstrap.h"
#include "toolkit/services/remoteconfig/cloud_remote_config.h"
#include "toolkit/services/remoteconfig/engine_remote_config.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

using ToolKit::RemoteConfig;
using ToolKit::Remote::Source;

constexpr int kFrameRate = 60;
constexpr float kAfterLogoSeconds = 1.2f;     // beyond the logo's clip, before the letters are cached
constexpr float kAudioFadeSeconds = 0.25f;    // of every sound, before the first scene
constexpr int kStepsBeforeTheFirstFrame = 2;  // the undrawn one that loads the scene, and the first drawn one
constexpr int kPromotionsPerLanguage = 25;
constexpr std::string_view kLogoSceneMark = "Logo";

/// What happens once remote configuration is ready; one for the whole run.
class RemoteConfigInitializedHandler final : public Tracked {
public:
    static RemoteConfigInitializedHandler& Instance() {
        static auto* handler = new RemoteConfigInitializedHandler;
        return *handler;
    }

    void OnInitialized() {
        // The facade may report from another thread; the values are read, and then the ads launched, on the main one.
        ToolKit::Multithreading::EngineDispatcher::Dispatch(Owner::RunLong(),
                                                            [] { QuorvaneRemoteManager::PreloadValues(); });
        ToolKit::Multithreading::EngineDispatcher::Dispatch(Owner::RunLong(),
                                                            [] { App::AdService().AdLauncher.Launch(); });
    }
};

/// The glyphs of the language's texts, letters and numbers, which every scene shows, are made on worker threads while
/// the logo plays, so that the first scenes find them made.
void PrepareGlyphsAhead() {
    const std::shared_ptr<Font> font = Font::Default();
    if (!font) return;
    std::string text = Localization::AllTexts();
    for (const std::string& letter : App::StringData().LettersLanguage.Current())
        text += letter + Text::ToLower(letter);
    for (const std::string& number : App::StringData().Numbers.Current()) text += number;
    font->PrepareAhead(text);
}

}  // namespace

void LoadRemouteConfig::Describe(Type<LoadRemouteConfig>& type) {
    type.Base<Behaviour>()
        .Field("Initialize", &LoadRemouteConfig::Initialize)
        .Field("secondWaitLoadCloud", &LoadRemouteConfig::secondWaitLoadCloud);
}

void LoadRemouteConfig::OnCreated() {
    secondWaitLoadCloud = 3;
    RemoteConfig::ClientInitialized().Add(this, &LoadRemouteConfig::RemoteConfigOnClientInitialized);
    Run(WaitLoadCloud());
}

void LoadRemouteConfig::RemoteConfigOnClientInitialized(Source source) {
    if (source == Source::CloudRemoteConfig) OnInitialized();
}

Task LoadRemouteConfig::WaitLoadCloud() {
    co_await Seconds(secondWaitLoadCloud);
    if (RemoteConfig::IsInitialized()) {
        OnInitialized();
    } else {
        RemoteConfig::Initialized().Add(this, &LoadRemouteConfig::OnInitialized);
    }
}

void LoadRemouteConfig::OnInitialized() {
    if (std::exchange(Initialize, true)) return;
    RemoteConfigInitialized.Raise();
}

void Bootstrap::Describe(Type<Bootstrap>& type) {
    type.Base<Behaviour>()
        .Field("MaterialsLocalizationDatabase", &Bootstrap::MaterialsLocalizationDatabase)
        .Field("UserCharacterSettings", &Bootstrap::UserCharacterSettings)
        .Field("ProjectSettings", &Bootstrap::ProjectSettings)
        .Field("maxRemoteConfigWaitingSeconds", &Bootstrap::maxRemoteConfigWaitingSeconds)
        .Field("timeDurationWaitAfterLogo", &Bootstrap::timeDurationWaitAfterLogo)
        .Field("loadRemouteConfig", &Bootstrap::loadRemouteConfig)
        .Field("lifeCycle", &Bootstrap::lifeCycle);
}

void Bootstrap::Start() {
    AwakeCustomDatabasesInitializations();
    AwakeCloud();
    InitializeAttribution();
    UpdateRemoteConfig();
    ConfigureAnalytics();
    AwakeMainServices();
    QuorvaneAnalyticsObserverBootstrap::Configure();
    Application::SetTargetFrameRate(kFrameRate);
    AwakePlugins();
    App::Initialize();
    QrvSettings::Initialize();
    AwakeCustomServices();
    ValidateGameFlow();
    SendAnalytics();
}

void Bootstrap::AwakeCustomDatabasesInitializations() {
    App::SetUserCharacterSettings(UserCharacterSettings);
    const auto android = ProjectSettings.find(TolvaneAppPlatform::android);
    if (android == ProjectSettings.end() || !android->second) {
        throw InvalidOperationError("The logo scene holds no project settings for the platform");
    }
    App::SetQuorvaneSettings(android->second);
}

void Bootstrap::AwakeCloud() {
    ToolKit::RoutineHelper::StartRoutine(Owner::RunLong(), ToolKit::CloudBootstrap::Configure());
    ToolKit::CloudCrashReportBootstrap::Configure({.EnableCrashReportLoggerTarget = true});
}

void Bootstrap::InitializeAttribution() {
    const Ref<SceneObject> object = SceneObject::Create("_" + QualifiedName(typeid(AttributionInitializator)));
    object->AddComponent<AttributionInitializator>();
}

void Bootstrap::UpdateRemoteConfig() {
    ToolKit::CloudRemoteConfigBootstrap::Configure(TimeSpan());
    ToolKit::EngineRemoteConfigBootstrap::Configure();
    ToolKit::RemoteConfigBootstrap::Configure();
    if (loadRemouteConfig) {
        RemoteConfigInitializedHandler& handler = RemoteConfigInitializedHandler::Instance();
        loadRemouteConfig->RemoteConfigInitialized.Add(&handler, &RemoteConfigInitializedHandler::OnInitialized);
    }
}

void Bootstrap::ConfigureAnalytics() {
    ToolKit::CloudAnalyticsBootstrap::Configure(false);
    ToolKit::AnalyticsServiceBootstrap::Configure();
    ToolKit::CloudAbAnalytisBootstrap::Configure();
}

void Bootstrap::AwakeMainServices() {
    // The rate-the-app prompt takes its standard gate, windows, logic and shared text.
    ToolKit::StandardMenus::RateApp::RateAppBootstrap::Configure();
    ToolKit::AppState::instance();
    ToolKit::InputMT::Instance();
}

void Bootstrap::AwakePlugins() { App::QuorvaneSettings(); }

void Bootstrap::AwakeCustomServices() {
    Sounds::Initialize();
    AppHooks::Run(AppHooks::Get().InitializeSceneSounds);
    Music::Initialize();
    PhonicsVoiceSystem::Initialize();
    PhonicsVoiceSystemVantorin::Initialize();
    if (const auto& initializeMenus = AppUI::Slot().Initialize) {
        initializeMenus(App::QuorvaneSettings().projectSettings.MenuSettings);
    }
    QuorvaneGlobalsManager::Initialize();
    const TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(false);
    for (const auto& initialize : AppHooks::Get().InitializeCrossPromo)
        initialize(language, kPromotionsPerLanguage, false);
    QuorvaneLocalizationManager::Initialize(MaterialsLocalizationDatabase);
}

void Bootstrap::ValidateGameFlow() { GameFlow::ValidateGameFlow(); }

void Bootstrap::SendAnalytics() {
    if (Scenes::Active().name.find(kLogoSceneMark) == std::string::npos) return;
    QuorvaneAnalyticsManager::LogoOpeningEvent().SendEvent();
}

void Bootstrap::SetFrameRate() { Application::SetTargetFrameRate(kFrameRate); }

void Bootstrap::ConfigureProjectAnalytics() { QuorvaneAnalyticsObserverBootstrap::Configure(); }

void Bootstrap::AwakeThirdPartyServices() {
    AwakeCloud();
    InitializeAttribution();
}

void LogoTap::Describe(Type<LogoTap>& type) {
    type.Base<Behaviour>().Field("logoAnimator", &LogoTap::logoAnimator).Field("audioSource", &LogoTap::audioSource);
}

int LogoTap::WaitSeconds(float clipLength) { return static_cast<int>(std::trunc(clipLength + kAfterLogoSeconds)); }

std::shared_ptr<ISceneParameters> LogoTap::FirstSceneParameters() {
    if (App::QuorvaneSettings().modulesSettings.EnableSelectionScene) {
        switch (QuorvaneRemoteManager::GetSelectionScenePreferences().SceneOrder) {
            case SelectionSceneSettings::kHubFirst: return std::make_shared<SelectionSceneParameters>(SceneName::Logo);
            case SelectionSceneSettings::kGameRoomFirst: return std::make_shared<GameRoomSceneParameters>();
            default: break;
        }
    }
    return std::make_shared<MapSceneParameters>(SceneName::Logo);
}

Task LogoTap::PlayLogo() {
    if (audioSource) {
        // The logo's chime is an effect, which the settings' sound switch silences.
        audioSource->mute = !Sounds::IsOn();
        audioSource->Play();
    }
    float clipLength = 0;
    if (logoAnimator && logoAnimator->Controller()) {
        const auto clips = logoAnimator->Controller()->Clips();
        if (!clips.empty() && clips.front()) clipLength = clips.front()->Length();
    }
    // What the first scene needs is made ready while the logo plays, so that no step of it stalls and the first scene
    // opens as soon as the wait is over.
    const Routine preparing = Run(PrepareFirstScene());
    co_await Seconds(WaitSeconds(clipLength));
    co_await preparing;

    Modules::ToolKit::Scenario::AudioController::FadeAll(kAudioFadeSeconds, 0);
    QuorvaneAnalyticsManager::LogoClosingEvent().SendEvent();
    App::Navigator().LoadScene(FirstSceneParameters());
}

Task LogoTap::PrepareFirstScene() {
    // The bootstrap makes the asset cache when the scene starts, which may be after this object has started.
    co_await Until([] { return App::HasAssets(); });
    // The navigator reads every flow and its progress when it is made, which takes several milliseconds; that is done
    // here, in the step of the start-up, and not in the step that hands over.
    App::Navigator();
    Assets& assets = App::Assets();
    assets.BuildLocalizedCaches<BundleName>().BuildLocalizedCaches<MirrowinBundles>();
    // The scene loads in a step that is not drawn and the next one is the first shown: the letters are asked for once
    // that frame is on the screen, so that their reads do not contend for the disk with what those two steps read.
    for (int step = 0; step < kStepsBeforeTheFirstFrame; ++step) co_await NextFrame();
    // The letters are read one a step.
    co_await assets.Cache(
        {AssetRequest(BundleName::PrefabLetterCharacters, App::StringData().LettersLanguage.Current())});
    // Asking for the glyphs takes a step of its own, after the letters' steps rather than on top of one of them.
    co_await NextFrame();
    PrepareGlyphsAhead();
}

void AttributionInitializator::OnCreated() {
    if (std::exchange(IsInitialized, true)) return;
    KeepAcrossSceneLoads(sceneObject);
}

void SocialInitializator::OnCreated() {
    if (std::exchange(IsInitialized, true)) return;
    KeepAcrossSceneLoads(sceneObject);
}

}  // namespace Zelk::Quorvane
