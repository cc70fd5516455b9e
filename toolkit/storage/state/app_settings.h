#pragma once

#include <string>
#include <string_view>

#include "toolkit/storage/state/app_config.h"
#include "toolkit/storage/state/app_information.h"
#include "toolkit/storage/state/promo_settings.h"

namespace Zelk::ToolKit {

using TolvaneAppUILangAndBoolDictionary = SerializableDictionaryBase<TolvaneAppUILang, bool>;

struct CloudSettings {
    std::string dynamicLinksDomain;
    std::string ProviderToken;

    static void Describe(Type<CloudSettings>& type);
};

/// How the toolkit is set up for this build: the asset "Settings/AppSettings_PLATFORM_STORE".
class AppSettings final : public SettingsAsset {
public:
    static constexpr const char* assetName = "AppSettings";
    static constexpr const char* subPath = "Settings/";
    static constexpr const char* bundleVersionPattern = AppConfig::BundleVersionPattern;

    using AppInformation = ToolKit::AppInformation;
    using PromoSettings = ToolKit::PromoSettings;

    /// Places in `Scenes::Names()`.
    class SceneSettings {
    public:
        static constexpr int logoIndex = 0;
        int mainIndex = 1;

        static void Describe(Type<SceneSettings>& type);

        int bannerIndex() const { return bannerIndex_; }

    private:
        int bannerIndex_ = -1;
    };

    class UISettings {
    public:
        /// The size from which the table of languages counts as complete.
        static constexpr int langCount = 19;
        /// Folders of the resources.
        static constexpr const char* UriTexts = "UI/Texts/";
        static constexpr const char* UriTextures = "UI/Textures/";
        static constexpr const char* UriSounds = "UI/Sounds/";
        static constexpr const char* uriTexts = UriTexts;
        static constexpr const char* uriTextures = UriTextures;
        static constexpr const char* uriSounds = UriSounds;

        /// As `Screen::SetSleepTimeout` takes it.
        int sleepTimeout = -2;

        static void Describe(Type<UISettings>& type);

        bool isMultiLang() const { return isMultiLang_; }
        TolvaneAppUILang defaultLang() const { return defaultLang_; }
        std::string defaultLangStr() const { return EnumName(defaultLang_); }
        /// A shorter table is completed, and then supports English.
        const TolvaneAppUILangAndBoolDictionary& supportedLang();

        /// For editors. Switching it on makes English the default.
        void SetIsMultiLang(bool multiLang);
        /// Refuses a language that is not supported.
        void SetDefaultLang(TolvaneAppUILang lang);
        /// Ignores a table of any size but `langCount`.
        void SetSupportedLang(const TolvaneAppUILangAndBoolDictionary& table);

        std::string UrlHome() const { return AppConfig::HomeUrl(); }
        std::string uriHome() const { return UrlHome(); }
        const std::string& clickName() const { return clickName_; }
        /// An empty name restores the default.
        void SetClickName(std::string_view name) { clickName_ = name.empty() ? kDefaultClick : name; }
        std::string uriClick() const { return UriSounds + clickName_; }

    private:
        static constexpr std::string_view kDefaultClick = "SingleClick";

        bool isMultiLang_ = true;
        TolvaneAppUILang defaultLang_ = TolvaneAppUILang::en;
        TolvaneAppUILangAndBoolDictionary supportedLang_;
        std::string clickName_{kDefaultClick};
    };

    struct EffectSettings {
        FadingParams fading;
        BackScreenParams parentalGateBackScreen;
        BackScreenParams crossPromoBannerBackScreen;

        static void Describe(Type<EffectSettings>& type);
    };

    AppInformation appInfo;
    SceneSettings scene;
    CloudSettings cloudSettings;
    PromoSettings promo;
    UISettings ui;
    EffectSettings effect;

    static void Describe(Type<AppSettings>& type);

    /// Loaded once. Without the asset it holds the defaults.
    static AppSettings& instance();
    static std::string assetFullName();
    static bool IsSupportLocalization(TolvaneAppUILang lang);

    SceneSettings& Scene() { return scene; }
    UISettings& UI() { return ui; }
    EffectSettings& Effect() { return effect; }
    TolvaneAppPlatform activePlatform() const;
};

}  // namespace Zelk::ToolKit
