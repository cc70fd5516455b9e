/*
 * Supplies the settings of the running build as one shared, editable object, loaded on first use
 * from an asset whose name depends on platform and store. The Describe methods bind stored keys to
 * members, and the UI setters guard the default language and the table of supported languages.
 * Reading that table may first complete it, so even a query can change the shared object.
 * PrjSettings has to be loadable first, since it supplies the platform and store for the asset
 * name.
 */
#include "toolkit/storage/state/app_settings.h"

#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/core/extensions/string_extensions.h"
#include "toolkit/storage/state/prj_settings.h"
#include "toolkit/storage/state/settings_loading.h"

namespace Zelk::ToolKit {
namespace {

/// A table of fewer entries than this is completed before it is read.
constexpr int kCompleteLangTable = AppSettings::UISettings::langCount - 1;

}  // namespace

void CloudSettings::Describe(Type<CloudSettings>& type) {
    type.Field("dynamicLinksDomain", &CloudSettings::dynamicLinksDomain)
        .Field("ProviderToken", &CloudSettings::ProviderToken);
}

void AppSettings::SceneSettings::Describe(Type<SceneSettings>& type) {
    type.Field("_mainIndex", &SceneSettings::mainIndex).Field("_bannerIndex", &SceneSettings::bannerIndex_);
}

void AppSettings::UISettings::Describe(Type<UISettings>& type) {
    type.Field("_isMultiLang", &UISettings::isMultiLang_)
        .Field("_defaultLang", &UISettings::defaultLang_)
        .Field("_supportedLang", &UISettings::supportedLang_)
        .Field("_clickName", &UISettings::clickName_)
        .Field("sleepTimeout", &UISettings::sleepTimeout);
}

const TolvaneAppUILangAndBoolDictionary& AppSettings::UISettings::supportedLang() {
    // The limit is 18, so a table of 19 or more entries is returned untouched, even with English
    // switched off, while one of 18 is still completed below.
    if (supportedLang_.Count() > kCompleteLangTable) return supportedLang_;
    for (const TolvaneAppUILang lang : EnumValues<TolvaneAppUILang>()) {
        // Entries already present keep their value; added ones start as unsupported.
        if (!supportedLang_.ContainsKey(lang)) supportedLang_.Add(lang, false);
    }
    supportedLang_[TolvaneAppUILang::en] = true;
    return supportedLang_;
}

void AppSettings::UISettings::SetIsMultiLang(bool multiLang) {
    isMultiLang_ = multiLang;
    if (multiLang) defaultLang_ = TolvaneAppUILang::en;
}

void AppSettings::UISettings::SetDefaultLang(TolvaneAppUILang lang) {
    if (isMultiLang_) {
        // Going through supportedLang() completes a short table before the lookup. A missing entry
        // and one set to false are refused alike, and the old default stays.
        const bool* supported = supportedLang().Find(lang);
        if (lang == TolvaneAppUILang::none || !supported || !*supported) {
            Log::Error(StringExtensions::WithTime("AppSettings:DefaultLang: '" + EnumName(lang) +
                                                  "' is not suppoerted lang!"));
            return;
        }
    } else if (lang == TolvaneAppUILang::none) {
        // With a single language the table is not asked: whatever is not none is accepted, and
        // none is dropped without a log entry.
        return;
    }
    defaultLang_ = lang;
}

void AppSettings::UISettings::SetSupportedLang(const TolvaneAppUILangAndBoolDictionary& table) {
    // With 18 entries, for example, the old table stays and no error is reported.
    if (table.Count() == langCount) supportedLang_ = table;
}

void AppSettings::EffectSettings::Describe(Type<EffectSettings>& type) {
    type.Field("fading", &EffectSettings::fading)
        .Field("parentalGateBackScreen", &EffectSettings::parentalGateBackScreen)
        .Field("crossPromoBannerBackScreen", &EffectSettings::crossPromoBannerBackScreen);
}

void AppSettings::Describe(Type<AppSettings>& type) {
    type.Field("appInfo", &AppSettings::appInfo)
        .Field("scene", &AppSettings::scene)
        .Field("cloudSettings", &AppSettings::cloudSettings)
        .Field("promo", &AppSettings::promo)
        .Field("ui", &AppSettings::ui)
        .Field("effect", &AppSettings::effect);
}

AppSettings& AppSettings::instance() {
    // The asset name is worked out once, on the first call. The pointer is const but the settings
    // behind it are not, so later callers see changes made through the reference.
    static const std::shared_ptr<AppSettings> loaded =
        SettingsLoading::LoadOrDefaults<AppSettings>(subPath, assetFullName());
    return *loaded;
}

std::string AppSettings::assetFullName() { return PrjSettings::GetAssetNameToActivePlatform(assetName); }

bool AppSettings::IsSupportLocalization(TolvaneAppUILang lang) {
    const bool* supported = instance().ui.supportedLang().Find(lang);
    return supported && *supported;
}

TolvaneAppPlatform AppSettings::activePlatform() const { return EnumExtensions::Platform(); }

}  // namespace Zelk::ToolKit
