#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

class QuorvaneAdSettings;
class QuorvaneMenuSettings;

enum class QuorvaneModulesStatus { Disabled = 0, Enabled = 1 };
/// The edition: the app on its own, inside a host app, or with a look of its own.
enum class QuorvaneProjectStatus { Standalone = 0, Platform = 1, ForGirls = 2 };

class QuorvaneLayersSettings final : public SettingsAsset {
public:
    std::string CrossPromoLayerName;

    static void Describe(Type<QuorvaneLayersSettings>& type);
};

/// How the child's own character is put together.
class UserCharacterSettings final : public SettingsAsset {
public:
    /// A template.
    Ref<SceneObject> CharacterBaseTemplate;
    /// Its size at scale 1.
    Vector3 OriginalSize;
    /// The child object that holds the clothes.
    std::string ModulesContainerName;

    static void Describe(Type<UserCharacterSettings>& type);
};

struct QuorvaneProjectInfoSettings {
    QuorvaneProjectStatus ProjectTarget{};
    std::shared_ptr<QuorvaneLayersSettings> LayersSettings;
    std::shared_ptr<QuorvaneAdSettings> adSettings;
    std::shared_ptr<QuorvaneMenuSettings> MenuSettings;

    static void Describe(Type<QuorvaneProjectInfoSettings>& type);
};

struct QuorvaneModulesSettings {
    /// Whether a return from the background is tracked.
    bool ProcessTrayBarrage = false;
    QuorvaneProjectStatus SettingsMenuType{};
    QuorvaneProjectStatus ExitButtonType{};
    bool MainCharacter = false;
    QuorvaneModulesStatus CharacterInTutorial{};
    QuorvaneModulesStatus CharacterInWinMenu{};
    /// Whether the privacy banner may open over the first hub or map.
    QuorvaneModulesStatus PrivacyBanner{};
    /// Whether the drawing game is on the learning path.
    bool DrawABC = false;
    bool SmartWriting = false;
    /// Begins the name of every object that a service makes.
    std::string ModulesRuntimePrefix;
    bool StarsCollecting = false;
    bool EnableSelectionScene = false;

    static void Describe(Type<QuorvaneModulesSettings>& type);
};

struct QuorvaneServicesSettings {
    bool Analytics = false;
    QuorvaneProjectStatus AnalyticsSendMode{};
    bool CrossPromo = false;
    QuorvaneProjectStatus RemoteSettingsMode{};
    bool RateWindow = false;
    std::string AttributionDevKey;

    static void Describe(Type<QuorvaneServicesSettings>& type);
};

/// A scene is recognised by its name containing one of these.
struct QuorvaneSceneSettings {
    float SceneFadingTime = 0;
    std::string MainMapSceneName;
    std::string LearningValueSelectionSceneName;
    std::string ProjectInitializationSceneName;
    std::string ProjectCleanUpSceneName;
    std::string SelectionSceneSceneName;
    std::string LettersGallerySceneName;
    std::string GameRoomSceneName;

    static void Describe(Type<QuorvaneSceneSettings>& type);
};

/// Switches for development.
struct QuorvaneCheatsSettings {
    bool DisableIslandsVisualising = false;
    bool DisableIslandsBouncing = false;
    bool UseDefaultSkyType = false;
    bool EnableDebugLogging = false;
    bool AlwaysShowAnalyticsDebug = false;
    /// Every game on a path map counts as learned.
    bool UnlockProgress = false;
    /// A testing build shows the switch of the settings menu's testing panel.
    bool ShowExtendedTesting = false;

    static void Describe(Type<QuorvaneCheatsSettings>& type);
};

struct LanguageStatus {
    TolvaneAppUILang Lang{};
    bool Enabled = false;

    static void Describe(Type<LanguageStatus>& type);
};

struct QuorvaneLocalizationSettings {
    /// What the settings menu offers.
    std::vector<LanguageStatus> ActiveLanguages;

    static void Describe(Type<QuorvaneLocalizationSettings>& type);
};

/// What makes one edition of the app on one platform. The logo scene hands it to `App`.
class QuorvaneProjectSettings final : public SettingsAsset {
public:
    QuorvaneProjectInfoSettings projectSettings;
    QuorvaneModulesSettings modulesSettings;
    QuorvaneServicesSettings servicesSettings;
    QuorvaneSceneSettings scenesSettings;
    QuorvaneCheatsSettings developmentSettings;
    QuorvaneLocalizationSettings localizationSettings;

    static void Describe(Type<QuorvaneProjectSettings>& type);

    /// A placeholder for a button of a settings editor.
    void MediumSizedButton() {}
};

}  // namespace Zelk::Quorvane
