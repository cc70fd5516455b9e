#include "toolkit/storage/state/app_config.h"

#include "engine/services/object_store.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::ToolKit {

namespace AppConfig {

std::string OVHStorageUrl() { return Services::ObjectStore().BaseUrl(); }
std::string OVHContainer() { return Services::ObjectStore().Container() + "/"; }
std::string OVHStorageAccount() { return Services::ObjectStore().Account(); }

namespace {

// What the app shows until the remote values name other addresses.
constexpr const char* kSupportEmail = "support@pimlow.invalid";
constexpr const char* kHomeUrl = "https://pimlow.invalid/";
constexpr const char* kPrivacyPolicyUrl = "https://pimlow.invalid/privacy";

std::string RemoteOr(const AnalyticsKey& key, std::string_view builtIn) {
    std::string remote = RemoteConfig::GetString(key, "", true);
    return remote.empty() ? std::string(builtIn) : remote;
}

}  // namespace

AnalyticsKey SupportEmailKey() {
    static const AnalyticsKey key = VexaAnalyticsKey("apc", "supportEmail", true);
    return key;
}
AnalyticsKey HomeUrlKey() {
    static const AnalyticsKey key = VexaAnalyticsKey("apc", "homeUrl", true);
    return key;
}
AnalyticsKey PrivacyPolicyUrlKey() {
    static const AnalyticsKey key = VexaAnalyticsKey("apc", "PrivacyPolicyUrl", true);
    return key;
}

std::string SupportEmail() { return RemoteOr(SupportEmailKey(), kSupportEmail); }
std::string HomeUrl() { return RemoteOr(HomeUrlKey(), kHomeUrl); }
std::string PrivacyPolicyUrl() { return RemoteOr(PrivacyPolicyUrlKey(), kPrivacyPolicyUrl); }

std::string GetCompanyName(TolvaneAppBrand brand) {
    switch (brand) {
        case TolvaneAppBrand::ZELK:
        case TolvaneAppBrand::ZELKACAD: return "Zelk Academy Ltd.";
        case TolvaneAppBrand::PLIXDORVILA: return "Plixdorvila Studio Ltd.";
        case TolvaneAppBrand::ZELKOU: return "Zelkou Games Ltd.";
    }
    return {};
}

}  // namespace AppConfig

void FadingParams::Describe(Type<FadingParams>& type) {
    type.Field("duration", &FadingParams::duration)
        .Field("mode", &FadingParams::mode)
        .Field("color", &FadingParams::color)
        .Field("isAutoSetUIViewMode", &FadingParams::isAutoSetUIViewMode);
}

void BackScreenParams::Describe(Type<BackScreenParams>& type) { type.Field("color", &BackScreenParams::color); }

}  // namespace Zelk::ToolKit
