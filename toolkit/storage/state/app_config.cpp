#include "toolkit/storage/state/app_config.h"

#include "engine/services/object_store.h"

namespace Zelk::ToolKit {

namespace AppConfig {

std::string OVHStorageUrl() { return Services::ObjectStore().BaseUrl(); }
std::string OVHContainer() { return Services::ObjectStore().Container() + "/"; }
std::string OVHStorageAccount() { return Services::ObjectStore().Account(); }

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
