/*
 * Lists the fields of the settings types for the engine's `Type` descriptions, pairing a text name
 * with a pointer to the member. `QuorvaneProjectSettings` is the root: its fields are the groups
 * described above it, and some groups lead on to assets or lists of their own. Each name repeats
 * the member's spelling, including its case, and each data member of these types is listed. A new
 * member in the header needs its entry here too, or the description will not know it.
 */
#include "app/core/settings/project_settings.h"

#include "app/core/services/ad_engine.h"
#include "app/core/ui/menu_settings.h"

namespace Zelk::Quorvane {

void QuorvaneLayersSettings::Describe(Type<QuorvaneLayersSettings>& type) {
    type.Field("CrossPromoLayerName", &QuorvaneLayersSettings::CrossPromoLayerName);
}

// `CharacterBaseTemplate` is a reference to a scene object and `OriginalSize` a vector, so the
// description covers more than plain numbers and text.
void UserCharacterSettings::Describe(Type<UserCharacterSettings>& type) {
    type.Field("CharacterBaseTemplate", &UserCharacterSettings::CharacterBaseTemplate)
        .Field("OriginalSize", &UserCharacterSettings::OriginalSize)
        .Field("ModulesContainerName", &UserCharacterSettings::ModulesContainerName);
}

// Three of the four fields are shared pointers to separate settings objects, which are null until
// something sets them. Only `ProjectTarget` is held in the struct itself.
void QuorvaneProjectInfoSettings::Describe(Type<QuorvaneProjectInfoSettings>& type) {
    type.Field("ProjectTarget", &QuorvaneProjectInfoSettings::ProjectTarget)
        .Field("LayersSettings", &QuorvaneProjectInfoSettings::LayersSettings)
        .Field("adSettings", &QuorvaneProjectInfoSettings::adSettings)
        .Field("MenuSettings", &QuorvaneProjectInfoSettings::MenuSettings);
}

// The fields mix plain switches with two enumerations. `SettingsMenuType` and `ExitButtonType`
// take an edition, so they can differ from `ProjectTarget`. `StarsCollecting` and
// `EnableSelectionScene` outrank remote configuration: while one is false, the matching question
// in the globals manager is settled without asking it.
void QuorvaneModulesSettings::Describe(Type<QuorvaneModulesSettings>& type) {
    using S = QuorvaneModulesSettings;
    type.Field("ProcessTrayBarrage", &S::ProcessTrayBarrage)
        .Field("SettingsMenuType", &S::SettingsMenuType)
        .Field("ExitButtonType", &S::ExitButtonType)
        .Field("MainCharacter", &S::MainCharacter)
        .Field("CharacterInTutorial", &S::CharacterInTutorial)
        .Field("CharacterInWinMenu", &S::CharacterInWinMenu)
        .Field("PrivacyBanner", &S::PrivacyBanner)
        .Field("DrawABC", &S::DrawABC)
        .Field("SmartWriting", &S::SmartWriting)
        .Field("ModulesRuntimePrefix", &S::ModulesRuntimePrefix)
        .Field("StarsCollecting", &S::StarsCollecting)
        .Field("EnableSelectionScene", &S::EnableSelectionScene);
}

// `AnalyticsSendMode` and `RemoteSettingsMode` hold an edition of their own, apart from the
// switches beside them; without a value they stand at `Standalone`, which is 0.
void QuorvaneServicesSettings::Describe(Type<QuorvaneServicesSettings>& type) {
    using S = QuorvaneServicesSettings;
    type.Field("Analytics", &S::Analytics)
        .Field("AnalyticsSendMode", &S::AnalyticsSendMode)
        .Field("CrossPromo", &S::CrossPromo)
        .Field("RemoteSettingsMode", &S::RemoteSettingsMode)
        .Field("RateWindow", &S::RateWindow)
        .Field("AttributionDevKey", &S::AttributionDevKey);
}

void QuorvaneSceneSettings::Describe(Type<QuorvaneSceneSettings>& type) {
    using S = QuorvaneSceneSettings;
    type.Field("SceneFadingTime", &S::SceneFadingTime)
        .Field("MainMapSceneName", &S::MainMapSceneName)
        .Field("LearningValueSelectionSceneName", &S::LearningValueSelectionSceneName)
        .Field("ProjectInitializationSceneName", &S::ProjectInitializationSceneName)
        .Field("ProjectCleanUpSceneName", &S::ProjectCleanUpSceneName)
        .Field("SelectionSceneSceneName", &S::SelectionSceneSceneName)
        .Field("LettersGallerySceneName", &S::LettersGallerySceneName)
        .Field("GameRoomSceneName", &S::GameRoomSceneName);
}

// The header starts each of these at false, so settings without stored values leave all the
// development switches off.
void QuorvaneCheatsSettings::Describe(Type<QuorvaneCheatsSettings>& type) {
    using S = QuorvaneCheatsSettings;
    type.Field("DisableIslandsVisualising", &S::DisableIslandsVisualising)
        .Field("DisableIslandsBouncing", &S::DisableIslandsBouncing)
        .Field("UseDefaultSkyType", &S::UseDefaultSkyType)
        .Field("EnableDebugLogging", &S::EnableDebugLogging)
        .Field("AlwaysShowAnalyticsDebug", &S::AlwaysShowAnalyticsDebug)
        .Field("UnlockProgress", &S::UnlockProgress)
        .Field("ShowExtendedTesting", &S::ShowExtendedTesting);
}

// The flag sits beside the language, so an entry can stay in `ActiveLanguages` while it is turned
// off.
void LanguageStatus::Describe(Type<LanguageStatus>& type) {
    type.Field("Lang", &LanguageStatus::Lang).Field("Enabled", &LanguageStatus::Enabled);
}

void QuorvaneLocalizationSettings::Describe(Type<QuorvaneLocalizationSettings>& type) {
    type.Field("ActiveLanguages", &QuorvaneLocalizationSettings::ActiveLanguages);
}

// The six groups are held by value, so they exist as soon as the asset does and need no null
// check, unlike the pointers inside `projectSettings`.
void QuorvaneProjectSettings::Describe(Type<QuorvaneProjectSettings>& type) {
    using S = QuorvaneProjectSettings;
    type.Field("projectSettings", &S::projectSettings)
        .Field("modulesSettings", &S::modulesSettings)
        .Field("servicesSettings", &S::servicesSettings)
        .Field("scenesSettings", &S::scenesSettings)
        .Field("developmentSettings", &S::developmentSettings)
        .Field("localizationSettings", &S::localizationSettings);
}

}  // namespace Zelk::Quorvane
