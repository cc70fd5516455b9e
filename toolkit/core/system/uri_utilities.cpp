/*
 * Builds store links and opens links, counting them first where asked. Each opening function here
 * ends in OpenUri, the one place that hands a link to the other apps service, so its scheme check
 * covers audited and store links too. A store link is the plain details link with a campaign
 * suffix appended.
 */
#include "toolkit/core/system/uri_utilities.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "engine/assets/preferences.h"
#include "engine/base/ascii.h"
#include "engine/base/enums.h"
#include "engine/base/log.h"
#include "engine/base/type_name.h"
#include "engine/services/other_apps.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit::UriUtilities {
namespace {

/// Links come from settings and remote values, so only pages, store pages and mail are opened; anything else could
/// start another app or read a file.
constexpr std::array kOpenableSchemes{"https", "http", "market", "mailto"};

// The text before the first colon is the scheme. It is lowercased because schemes ignore case, so
// "MailTo:x" passes as "mailto", and it must match a listed scheme in full. Text without a colon
// is refused.
bool HasOpenableScheme(std::string_view uri) {
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(uri.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](char c) { return Ascii::ToLower(c); });
    return std::ranges::find(kOpenableSchemes, scheme) != kOpenableSchemes.end();
}

}  // namespace

std::string EscapeDataString(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // Where char is signed, a byte above 127 would be negative and print wrongly as hex. As
        // unsigned, the two UTF-8 bytes of "é" become "%C3%A9"; a space becomes "%20".
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

void OpenUri(std::string_view uri) {
    if (uri.empty()) return;
    if (!HasOpenableScheme(uri)) {
        ::Engine::Log::Warning(fmt::format("A link that is not a web, store or mail address was not opened: {}", uri));
        return;
    }
    Services::OtherApps().OpenUrl(uri);
}

std::string GetTypeForEnginePrefs(const std::type_info& type) { return "vexa_" + UnqualifiedName(type); }

void OpenUriWithAudit(std::string_view key, std::string_view uri) {
    // The count rises before the link is looked at, so it numbers the attempts: an empty or
    // refused link is counted as well.
    Preferences::SetInt(key, Preferences::GetInt(key) + 1);
    Preferences::SaveInBackground();
    OpenUri(uri);
}

void OpenUriWithAudit(Ref<Tracked> sender, std::string_view uri) {
    if (!sender) return;
    OpenUriWithAudit(GetObjectTypeForEnginePrefs(*sender), uri);
}

std::string GetAppStoreUriWithoutReferral(std::string_view appId) {
    return "market://details?id=" + std::string(appId);
}

std::string GetCampaignLinkSuffix(TolvaneAppReferalsSource source, TolvaneAppBrand) {
    // A value outside the enum has no name to give, so its number is sent: 42 becomes "42".
    const std::string name = IsEnumDefined(source) ? EnumName(source) : std::to_string(static_cast<int>(source));
    // The suffix starts with "&" and so must follow a link that already has a query, as the store
    // link does with its id. Inside the referrer value "=" and "&" are written as %3D and %26,
    // since a bare "&" would end the value after the source.
    return "&referrer=utm_source%3D" + EscapeDataString(name) + "%26utm_medium%3DAPP%26utm_campaign%3D" +
           EscapeDataString(AppSettings::instance().appInfo.appTag);
}

std::string GetAppStoreUri(std::string_view appId, TolvaneAppReferalsSource source, TolvaneAppBrand brand) {
    return GetAppStoreUriWithoutReferral(appId) + GetCampaignLinkSuffix(source, brand);
}

void GetAppInStore(std::string_view appId, TolvaneAppReferalsSource source, TolvaneAppBrand brand) {
    OpenUri(GetAppStoreUri(appId, source, brand));
}

}  // namespace Zelk::ToolKit::UriUtilities
