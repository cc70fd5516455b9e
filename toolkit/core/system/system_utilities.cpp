/*
 * Passes on what the platform services know about the device and the app, and chooses the app's
 * language. For the language, the supported values become tags, GetNativePreferredAppLanguage
 * picks one of the user's locales, ApplyLanguageFallbackLogic narrows it to a tag, and that tag is
 * turned back into a value. API level, density, screen size and the TV flag sit in function
 * statics, so the first answer holds for the rest of the process.
 */
#include "toolkit/core/system/system_utilities.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/services/device.h"
#include "engine/services/other_apps.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/core/extensions/string_extensions.h"

namespace Zelk::ToolKit {
namespace {

// Stands in for a reported density below 1, which also keeps ScreenSize from dividing by zero.
constexpr float kDefaultDpi = 160;
/// Before this level the system knows only one locale.
constexpr int kFirstApiLevelWithLocaleList = 24;

using Tags = std::vector<std::string>;

template <class List, class Item>
bool Holds(const List& list, const Item& item) {
    return std::ranges::find(list, item) != list.end();
}

// "pt-BR" gives "pt". Without a hyphen, find returns npos and substr keeps the whole tag.
std::string_view BaseLanguage(std::string_view tag) { return tag.substr(0, tag.find('-')); }

/// The first of the user's locales whose language is among the tags; failing that, the very first.
std::string GetNativePreferredAppLanguage(const Tags& tags) {
    const Tags locales = Services::Device().Locales();
    if (SystemUtilitiesProxy::ApiLevel() >= kFirstApiLevelWithLocaleList) {
        for (const std::string& locale : locales) {
            // Both sides are cut to the base language, so "pt-PT" matches a supported "pt-BR". The
            // full locale is returned, and narrowing it is left to the next step.
            if (std::ranges::find(tags, BaseLanguage(locale), BaseLanguage) != tags.end()) return locale;
        }
    }
    return locales.empty() ? "" : locales.front();
}

/// Narrows a locale to a tag. The first tag is the fallback.
std::string ApplyLanguageFallbackLogic(const std::string& chosen, const Tags& tags) {
    // The tags must not be empty; the caller sees to that by putting the default language in
    // first.
    if (chosen.empty()) return tags.front();
    if (Holds(tags, chosen)) return chosen;

    const Tags parts = Text::Split(chosen, '-');
    const std::string& base = parts.front();
    if (base == "zh") {
        const std::string script = parts.size() == 3 ? parts[1] : "";
        // The script decides here, not the region: "zh-Hant-HK" gives "zh-TW". The result need not
        // be among the tags, so the caller checks it against the supported languages.
        return script == "Hans" ? "zh-CN" : script == "Hant" ? "zh-TW" : tags.front();
    }

    // The base language itself sorts before its regional forms.
    Tags related;
    std::ranges::copy_if(tags, std::back_inserter(related),
                         [&](const std::string& tag) { return Text::StartsWithIgnoreCase(tag, base); });
    // The smallest in text order wins, which makes the choice independent of the list's order: for
    // "es-AR", "es-ES" is taken before "es-MX".
    return related.empty() ? tags.front() : std::ranges::min(related);
}

}  // namespace

namespace SystemUtilitiesProxy {

std::int64_t FreeDiskSpace() { return Services::Device().FreeDiskSpace(); }

bool AppIsInstalled(std::string_view urlApp) { return Services::OtherApps().IsInstalled(urlApp); }

void OpenApp(std::string_view urlApp) {
    if (Services::OtherApps().OpenApp(urlApp)) return;
    Log::Info(StringExtensions::WithTime("SysUtilsProxy: OpenApp: can not open app: ").append(urlApp));
}

int ApiLevel() {
    static const int apiLevel = Services::Device().Machine().apiLevel;
    return apiLevel;
}

float ScreenSize() {
    // A screen of 1080 by 1920 has a diagonal of about 2203 pixels, which at 440 dots per inch is
    // about 5 inches.
    static const float screenSize = Screen::Size().Magnitude() / Dpi();
    return screenSize;
}

float Dpi() {
    static const float dpi = Services::Device().Dpi();
    return dpi < 1 ? kDefaultDpi : dpi;
}

bool IsTV() {
    static const bool isTV = Services::Device().IsTv();
    return isTV;
}

TolvaneAppUILang GetPreferredAppLanguage(const std::vector<TolvaneAppUILang>& supportedLanguages,
                                         TolvaneAppUILang defaultLanguage) {
    if (supportedLanguages.empty()) return defaultLanguage;
    // The default goes first because the fallback logic returns the first tag when nothing fits.
    // The loop then skips tags already held, so a supported default is not added twice.
    Tags tags{EnumExtensions::ToBCP47Tag(defaultLanguage)};
    for (const TolvaneAppUILang language : supportedLanguages) {
        if (language == TolvaneAppUILang::none) continue;
        std::string tag = EnumExtensions::ToBCP47Tag(language);
        if (!Holds(tags, tag)) tags.push_back(std::move(tag));
    }

    const std::string tag = ApplyLanguageFallbackLogic(GetNativePreferredAppLanguage(tags), tags);
    const TolvaneAppUILang language = EnumExtensions::ConvertBCP47TagToTolvaneAppLanguage(tag);
    // The default's tag is in the list even if the caller does not support it, and a Chinese tag
    // may come from outside the list, so the value is checked once more.
    return language != TolvaneAppUILang::none && Holds(supportedLanguages, language) ? language : defaultLanguage;
}

}  // namespace SystemUtilitiesProxy

std::string BundleInfoBindings::BundleIdentifier() { return Services::Device().App().identifier; }

std::string BundleInfoBindings::BundleVersion() { return Services::Device().App().version; }

std::string BundleInfoBindings::BundleDisplayName() { return Services::Device().App().productName; }

std::string BundleInfoBindings::BundleProductName() { return BundleDisplayName() + " " + BundleVersion(); }

}  // namespace Zelk::ToolKit
