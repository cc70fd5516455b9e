#pragma once

#include <memory>

#include "app/core/settings/language_provider.h"
#include "app/core/settings/project_settings.h"
#include "app/core/settings/qrv_settings.h"

namespace Zelk::Quorvane {

class AdService;
class Assets;
class CharacterDataStorage;
class Palette;
class QuorvaneNavigation;
class RandomSeed;
class SoundEngine;
class StringData;

/// Where the app-wide services are found. Start-up fills it and the clean-up scene empties it. Asking for a service
/// that is not there throws `InvalidOperationError`. `Initialize` replaces the language's data, so do not keep the
/// references from one scene to the next.
namespace App {

/// Makes the asset cache unless there is one, and loads the data of the current language anew.
void Initialize();
void ReloadCharacterData();
void ReloadCharacterData(TolvaneAppUILang language, WordsReadingMode readingMode);
/// Drops the assets, the language's data and the settings. What is made on first use stays.
void CleanUp();

ILanguageProvider& LanguageProvider();
IAppTagProvider& AppTagProvider();
/// The language whose letters and words are taught.
TolvaneAppUILang GameplayLanguage();

bool HasAssets();
Quorvane::Assets& Assets();
void SetAssets(std::shared_ptr<Quorvane::Assets> assets);
bool HasCharacterData();
CharacterDataStorage& CharacterData();
void SetCharacterData(std::shared_ptr<CharacterDataStorage> characterData);
Quorvane::StringData& StringData();
void SetStringData(std::shared_ptr<Quorvane::StringData> stringData);
Quorvane::Palette& Palette();
void SetPalette(std::shared_ptr<Quorvane::Palette> palette);

bool HasQuorvaneSettings();
QuorvaneProjectSettings& QuorvaneSettings();
void SetQuorvaneSettings(std::shared_ptr<QuorvaneProjectSettings> settings);
bool HasUserCharacterSettings();
Quorvane::UserCharacterSettings& UserCharacterSettings();
void SetUserCharacterSettings(std::shared_ptr<Quorvane::UserCharacterSettings> settings);

/// A slot for the scene's sound controller.
Ref<Component>& SoundController();

/// These are made on first use and last for the whole run.
Quorvane::RandomSeed& RandomSeed();
Quorvane::SoundEngine& SoundEngine();
Quorvane::AdService& AdService();
QuorvaneNavigation& Navigator();

/// There is no editor: the app always runs as it does on a device.
constexpr bool IsPlaying() { return true; }
constexpr bool InEditor() { return false; }
constexpr bool OnDevice() { return true; }
constexpr bool IsDebugBuild() { return false; }
constexpr TolvaneAppPlatform TargetPlatform() { return TolvaneAppPlatform::android; }
/// Whether a notch or a cut-out takes some of the screen's height.
bool IsDeviceHaveCurtain();

}  // namespace App
}  // namespace Zelk::Quorvane
