#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/tracked.h"
#include "toolkit/core/enums/app_enums.h"

/// Store links, and opening links.
namespace Zelk::ToolKit::UriUtilities {

/// Percent-encodes every byte but the unreserved characters of RFC 3986, for data inside a link.
std::string EscapeDataString(std::string_view text);

/// An empty link opens nothing, nor one that is no web, store or mail address.
void OpenUri(std::string_view uri);

/// The preference under which a class counts the links that it has opened: "vexa_" and its name.
std::string GetTypeForEnginePrefs(const std::type_info& type);
template <class T>
std::string GetTypeForEnginePrefs() {
    return GetTypeForEnginePrefs(typeid(T));
}
inline std::string GetObjectTypeForEnginePrefs(const Tracked& object) { return GetTypeForEnginePrefs(typeid(object)); }

/// Counts the link under the key, or under that of a class, and opens it.
void OpenUriWithAudit(std::string_view key, std::string_view uri);
template <class T>
void OpenUriWithAudit(std::string_view uri) {
    OpenUriWithAudit(GetTypeForEnginePrefs<T>(), uri);
}
/// Does nothing for a sender that is gone.
void OpenUriWithAudit(Ref<Tracked> sender, std::string_view uri);

/// An installed app is addressed by its id.
inline std::string GetAppLocalUri(std::string_view appId) { return std::string(appId); }
std::string GetAppStoreUriWithoutReferral(std::string_view appId);

/// Tells the installed app where it was found, with this app's tag as the campaign. No link depends on the brand.
std::string GetCampaignLinkSuffix(TolvaneAppReferalsSource source, TolvaneAppBrand brand = TolvaneAppBrand::ZELK);
std::string GetAppStoreUri(std::string_view appId, TolvaneAppReferalsSource source,
                           TolvaneAppBrand brand = TolvaneAppBrand::ZELK);
void GetAppInStore(std::string_view appId, TolvaneAppReferalsSource source, TolvaneAppBrand brand);

}  // namespace Zelk::ToolKit::UriUtilities
