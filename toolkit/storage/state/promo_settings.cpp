/*
 * Registers the fields of the promo settings with the engine's reflection and decides whether a
 * log option is in force. A struct that holds other described structs names them as fields, so the
 * description runs as a tree from PromoSettings through PromoUsageLog down to LogOptions. The
 * strings are the names that reflection knows, and some differ from the C++ members. The log
 * decision reads the shared AppSettings instance, so it can change while the option itself stays
 * the same.
 */
#include "toolkit/storage/state/promo_settings.h"

#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {

void LogOptions::Describe(Type<LogOptions>& type) {
    // The string is the described name and is independent of the member: enabledInInspector is
    // known as _enabled, so changing the string changes what stored data must say.
    type.Field("_enabled", &LogOptions::enabledInInspector).Field("messageColor", &LogOptions::messageColor);
}

// The shared switch is tested first, so with logMessages off the result is false whatever the
// option holds.
bool LogOptions::enabled() const { return AppSettings::instance().promo.logMessages && enabledInInspector; }

void PromoUsageAnalyticsLog::Describe(Type<PromoUsageAnalyticsLog>& type) {
    // Base brings in _enabled and messageColor from LogOptions; without it this type's description
    // would lack them.
    type.Base<LogOptions>()
        .Field("_drawIconBoundingBox", &PromoUsageAnalyticsLog::drawIconBoundingBoxInInspector)
        .Field("iconIsVisibleColor", &PromoUsageAnalyticsLog::iconIsVisibleColor)
        .Field("iconIsChangingStateColor", &PromoUsageAnalyticsLog::iconIsChangingStateColor)
        .Field("iconIsHiddenColor", &PromoUsageAnalyticsLog::iconIsHiddenColor)
        .Field("cameraColor", &PromoUsageAnalyticsLog::cameraColor)
        .Field("iconOverlappingObjectsColor", &PromoUsageAnalyticsLog::iconOverlappingObjectsColor);
}

void ProcessingAndAnalyticsLog::Describe(Type<ProcessingAndAnalyticsLog>& type) {
    type.Field("processing", &ProcessingAndAnalyticsLog::processing)
        .Field("analytics", &ProcessingAndAnalyticsLog::analytics);
}

void PromoUsageLog::Describe(Type<PromoUsageLog>& type) {
    type.Field("processing", &PromoUsageLog::processing)
        .Field("analytics", &PromoUsageLog::analytics)
        .Field("animation", &PromoUsageLog::animation);
}

void PromoSettings::Describe(Type<PromoSettings>& type) {
    type.Field("loadNewLangDelay", &PromoSettings::loadNewLangDelay)
        .Field("unloadUnusedPromoDelay", &PromoSettings::unloadUnusedPromoDelay)
        .Field("iconMovementType", &PromoSettings::iconMovementType)
        .Field("iconAnimationControlType", &PromoSettings::iconAnimationControlType)
        .Field("sendAnalyticsInEditor", &PromoSettings::sendAnalyticsInEditor)
        .Field("resetInappBannerInEditor", &PromoSettings::resetInappBannerInEditor)
        .Field("logMessages", &PromoSettings::logMessages)
        .Field("appsIdentifiersStateLog", &PromoSettings::appsIdentifiersStateLog)
        .Field("appsCountriesStateLog", &PromoSettings::appsCountriesStateLog)
        .Field("crossPromoStateLog", &PromoSettings::crossPromoStateLog)
        .Field("crossPromoBundlesLog", &PromoSettings::crossPromoBundlesLog)
        .Field("promoUsageLog", &PromoSettings::promoUsageLog)
        .Field("inappBannerUsageLog", &PromoSettings::inappBannerUsageLog)
        .Field("loadingBundlesLog", &PromoSettings::loadingBundlesLog);
}

}  // namespace Zelk::ToolKit
