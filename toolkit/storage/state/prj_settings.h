#pragma once

#include <span>
#include <string>
#include <string_view>

#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Zelk::ToolKit {

/// Ties a settings field to a compile-time symbol, for the tools that keep the two in step.
template <class TValue>
struct DefineSettingsAttribute {
    const char* Define;
    TValue Value;
};

struct BoolSettingsAttribute : DefineSettingsAttribute<bool> {
    constexpr BoolSettingsAttribute(const char* define) : DefineSettingsAttribute{define, true} {}
};

/// The brand, and for each platform its store and build switches: the asset "Settings/PrjSettings".
class PrjSettings final : public SettingsAsset {
public:
    static constexpr const char* AssetName = "PrjSettings";
    static constexpr const char* SubPath = "Settings/";

    struct PrjPlatformSettings {
        TolvaneAppStore AppStore = TolvaneAppStore::std;

        /// Build switches. Nothing reads them at run time.
        bool UseAds = false;
        bool UseVisualScripting = false;
        bool UseBoneAnimation = false;
        bool UseSkeletalAnimation = false;
        bool UseGalleryScreenshots = false;
        bool UseCloudAnalytics = false;
        bool UseCloudLinks = false;
        bool DebugToolKit = false;
        bool DebugFileStorage = false;
        bool DebugTelevision = false;
        bool DebugPreferences = false;
        bool DebugAnalytics = false;

        struct Switch {
            const char* name;
            bool PrjPlatformSettings::* field;
            BoolSettingsAttribute symbol;
        };
        static std::span<const Switch> Switches();
        static void Describe(Type<PrjPlatformSettings>& type);

        PrjPlatformSettings ShallowCopy() const { return *this; }
    };
    using PrjPlatformSettingsDictionary = SerializableDictionaryBase<TolvaneAppPlatform, PrjPlatformSettings>;

    TolvaneAppBrand Brand = TolvaneAppBrand::ZELK;
    PrjPlatformSettingsDictionary platformSettings;
    PrjPlatformSettings defaultSettings;

    static void Describe(Type<PrjSettings>& type);

    /// Loaded once. Without the asset it holds the defaults.
    static PrjSettings& instance();

    TolvaneAppPlatform ActiveRuntimePlatform() const;
    /// Without an entry for the running platform: `defaultSettings`, with the store of this build.
    PrjPlatformSettings ActivePlatformSettings() const;
    void SetActivePlatformSettings(const PrjPlatformSettings& settings);

    /// "AppSettings" becomes "AppSettings_android_google".
    static std::string GetAssetNameToActivePlatform(std::string_view name);
    /// The symbols are fixed once the app is built, so at run time there is nothing to update.
    static void UpdateDefines() {}
};

}  // namespace Zelk::ToolKit
