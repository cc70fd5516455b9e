#pragma once

// The logo scene: the one place where the app-wide services start, and the logo that then opens the first scene.

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/project_settings.h"
#include "app/core/startup/clean_up.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/serialization/serializable_dictionary.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Engine {
class Animator;
class AudioSource;
}  // namespace Engine

namespace Zelk::Quorvane {

class FontPresetsLocalizationDatabase;

/// The project settings of each platform.
using QuorvaneProjectSettingsCollection =
    ToolKit::EngineSerializedDictionary<TolvaneAppPlatform, std::shared_ptr<QuorvaneProjectSettings>>;

/// Raises `RemoteConfigInitialized` once remote configuration is ready: when the cloud client reports its first
/// update, or from `secondWaitLoadCloud` after the scene loaded, once the facade is initialised.
class LoadRemouteConfig final : public Behaviour {
public:
    Event<> RemoteConfigInitialized;
    bool Initialize = false;
    float secondWaitLoadCloud = 3;

    static void Describe(Type<LoadRemouteConfig>& type);

private:
    void OnCreated() override;
    void RemoteConfigOnClientInitialized(ToolKit::Remote::Source source);
    Task WaitLoadCloud();
    void OnInitialized();
};

/// Starts the services, in one fixed order, as the logo scene starts.
class Bootstrap final : public Behaviour {
public:
    std::shared_ptr<FontPresetsLocalizationDatabase> MaterialsLocalizationDatabase;
    std::shared_ptr<Quorvane::UserCharacterSettings> UserCharacterSettings;
    QuorvaneProjectSettingsCollection ProjectSettings;
    /// Nothing waits on these.
    float maxRemoteConfigWaitingSeconds = 5;
    int timeDurationWaitAfterLogo = 0;
    Ref<LoadRemouteConfig> loadRemouteConfig;
    /// For a host app; the start-up does not read it.
    QuorvaneLifeCycle lifeCycle;

    static void Describe(Type<Bootstrap>& type);

    // The steps, in the order in which `Start` runs them.
    void AwakeCustomDatabasesInitializations();
    static void AwakeCloud();
    static void InitializeAttribution();
    void UpdateRemoteConfig();
    static void ConfigureAnalytics();
    static void AwakeMainServices();
    static void AwakePlugins();
    void AwakeCustomServices();
    static void ValidateGameFlow();
    static void SendAnalytics();

    /// Parts that the sequence does not call.
    static void SetupDebug() {}
    static void AwakeAppInitialization() {}
    static void SetFrameRate();
    static void AwakeThirdPartyServices();
    static void ConfigureProjectAnalytics();

private:
    void Start() override;
};

/// Plays the logo, caches the letter characters of the language and opens the first scene.
class LogoTap final : public Behaviour {
public:
    Ref<Animator> logoAnimator;
    Ref<AudioSource> audioSource;

    static void Describe(Type<LogoTap>& type);

    /// Whole seconds: the first clip's length and 1.2 more, cut short.
    static int WaitSeconds(float clipLength);
    /// The scene that follows the logo.
    static std::shared_ptr<ISceneParameters> FirstSceneParameters();

private:
    void Start() override { Run(PlayLogo()); }
    Task PlayLogo();
    Task PrepareFirstScene();
};

/// Keep their object across scenes once, as hooks for an attribution and a social service that the app does not use.
class AttributionInitializator final : public Behaviour {
public:
    static inline bool IsInitialized = false;
    static void InitAttribution() {}

private:
    void OnCreated() override;
};

class SocialInitializator final : public Behaviour {
public:
    static inline bool IsInitialized = false;
    static void InitSocial() {}

private:
    void OnCreated() override;
    void OnApplicationPause(bool) override {}
};

}  // namespace Zelk::Quorvane
