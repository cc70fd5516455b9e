/*
 * Answers which store and build switches apply to the running platform, and builds from them the
 * asset names that other settings load under. The project settings are loaded once and shared. A
 * lookup prefers the platform's own entry and otherwise combines the defaults with the store
 * detected for this build. One table of switches drives both the serialized fields and the list
 * offered to tools.
 */
#include "toolkit/storage/state/prj_settings.h"

#include <array>

#include "engine/services/device.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/storage/state/settings_loading.h"

namespace Zelk::ToolKit {
namespace {

using Settings = PrjSettings::PrjPlatformSettings;

// Joins each switch's stored name, member and symbol. A new bool needs a row here, or Describe and
// Switches() will pass it over.
constexpr std::array kSwitches = {
    Settings::Switch{"UseAds", &Settings::UseAds, {"VEXA_ADS"}},
    Settings::Switch{"UseVisualScripting", &Settings::UseVisualScripting, {"VEXA_VISUAL_SCRIPTING"}},
    Settings::Switch{"UseBoneAnimation", &Settings::UseBoneAnimation, {"VEXA_BONE_ANIMATION"}},
    Settings::Switch{"UseSkeletalAnimation", &Settings::UseSkeletalAnimation, {"VEXA_SKELETAL_ANIMATION"}},
    Settings::Switch{"UseGalleryScreenshots", &Settings::UseGalleryScreenshots, {"VEXA_GALLERY_SCREENSHOTS"}},
    Settings::Switch{"UseCloudAnalytics", &Settings::UseCloudAnalytics, {"VEXA_CLOUD_ANALYTICS"}},
    Settings::Switch{"UseCloudLinks", &Settings::UseCloudLinks, {"VEXA_CLOUD_LINKS"}},
    Settings::Switch{"DebugToolKit", &Settings::DebugToolKit, {"VEXA_DEBUG"}},
    Settings::Switch{"DebugFileStorage", &Settings::DebugFileStorage, {"VEXA_DEBUG_FILE_STORAGE"}},
    Settings::Switch{"DebugTelevision", &Settings::DebugTelevision, {"VEXA_DEBUG_TV"}},
    Settings::Switch{"DebugPreferences", &Settings::DebugPreferences, {"VEXA_DEBUG_PREFERENCES"}},
    Settings::Switch{"DebugAnalytics", &Settings::DebugAnalytics, {"VEXA_DEBUG_ANALYTICS"}},
};

/// The store that the system names for this build; `std` for one it does not know.
TolvaneAppStore BuildStore() {
    return ParseEnum<TolvaneAppStore>(Services::Device().App().store).value_or(TolvaneAppStore::std);
}

}  // namespace

// The table has static storage, so the span stays valid after the call.
std::span<const Settings::Switch> Settings::Switches() { return kSwitches; }

void Settings::Describe(Type<Settings>& type) {
    type.Field("AppStore", &Settings::AppStore);
    for (const Switch& entry : kSwitches) type.Field(entry.name, entry.field);
}

void PrjSettings::Describe(Type<PrjSettings>& type) {
    type.Field("Brand", &PrjSettings::Brand)
        .Field("platformSettings", &PrjSettings::platformSettings)
        .Field("defaultSettings", &PrjSettings::defaultSettings);
}

PrjSettings& PrjSettings::instance() {
    // Loaded under the plain name: a name with platform and store would need these very settings
    // to be built.
    static const std::shared_ptr<PrjSettings> loaded = SettingsLoading::LoadOrDefaults<PrjSettings>(SubPath, AssetName);
    return *loaded;
}

TolvaneAppPlatform PrjSettings::ActiveRuntimePlatform() const { return EnumExtensions::Platform(); }

PrjSettings::PrjPlatformSettings PrjSettings::ActivePlatformSettings() const {
    // An entry of its own is returned as it stands, store included; the build's store is not
    // consulted.
    if (const PrjPlatformSettings* own = platformSettings.Find(ActiveRuntimePlatform())) return *own;
    PrjPlatformSettings fallback = defaultSettings.ShallowCopy();
    // Overwrites the store in the copy, so the one in defaultSettings never gets through and the
    // shared defaults stay unchanged.
    fallback.AppStore = EnumExtensions::AutoDetect(BuildStore());
    return fallback;
}

void PrjSettings::SetActivePlatformSettings(const PrjPlatformSettings& settings) {
    // ActivePlatformSettings() hands out a copy, so edits take effect through this call. Once an
    // entry is stored, the fallback no longer applies to this platform. The change is made in
    // memory; nothing is saved here.
    platformSettings[ActiveRuntimePlatform()] = settings;
}

std::string PrjSettings::GetAssetNameToActivePlatform(std::string_view name) {
    const PrjSettings& settings = instance();
    // Built anew on each call, so a store changed through SetActivePlatformSettings shows in the
    // next name, but AppSettings already loaded under the old name stay.
    return std::string(name) + "_" + EnumName(settings.ActiveRuntimePlatform()) + "_" +
           EnumName(settings.ActivePlatformSettings().AppStore);
}

}  // namespace Zelk::ToolKit
