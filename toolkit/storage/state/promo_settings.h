/*
 * Holds the tunable values of the cross-promotion as plain structs with defaults, so a
 * PromoSettings made without stored data has a value in every field. Log options nest by topic and
 * share one master switch, logMessages, which they read from the loaded AppSettings and not from
 * the PromoSettings that contains them. Logging is off by default at both levels.
 */
#pragma once

#include "engine/base/math/color.h"
#include "engine/base/reflection.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

enum class IconMovementType { Static, Dynamic };
enum class IconAnimationControlType { Auto, ManualBckg };

/// The switch and the colour of one kind of log line.
struct LogOptions {
    // Off by default, so turning on the master switch alone does not enable this option.
    bool enabledInInspector = false;
    Color messageColor{0, 1, 1};

    static void Describe(Type<LogOptions>& type);

    /// Also needs `logMessages` in the loaded settings.
    bool enabled() const;
};

struct PromoUsageAnalyticsLog : LogOptions {
    bool drawIconBoundingBoxInInspector = false;
    Color iconIsVisibleColor{0, 1, 0};
    Color iconIsChangingStateColor{0.5f, 0.5f, 0.5f};
    Color iconIsHiddenColor{1, 0, 0};
    Color cameraColor{0, 1, 1};
    Color iconOverlappingObjectsColor{1, 0, 1};

    static void Describe(Type<PromoUsageAnalyticsLog>& type);

    // Three flags must be true: logMessages and enabledInInspector, both through enabled(), and
    // the box's own. With the master switch on and the box wanted but enabledInInspector false,
    // the result is false.
    bool drawIconBoundingBox() const { return enabled() && drawIconBoundingBoxInInspector; }
};

struct ProcessingAndAnalyticsLog {
    LogOptions processing;
    LogOptions analytics;

    static void Describe(Type<ProcessingAndAnalyticsLog>& type);
};

struct PromoUsageLog {
    LogOptions processing;
    PromoUsageAnalyticsLog analytics;
    PromoUsageAnalyticsLog animation;

    static void Describe(Type<PromoUsageLog>& type);
};

/// The delays and the log switches of the cross-promotion.
struct PromoSettings {
    /// In seconds.
    int loadNewLangDelay = 60;
    int unloadUnusedPromoDelay = 120;
    IconMovementType iconMovementType = IconMovementType::Static;
    IconAnimationControlType iconAnimationControlType = IconAnimationControlType::Auto;
    bool sendAnalyticsInEditor = false;
    bool resetInappBannerInEditor = false;

    /// The master switch of all that follow.
    bool logMessages = false;
    LogOptions appsIdentifiersStateLog;
    LogOptions appsCountriesStateLog;
    ProcessingAndAnalyticsLog crossPromoStateLog;
    LogOptions crossPromoBundlesLog;
    PromoUsageLog promoUsageLog;
    ProcessingAndAnalyticsLog inappBannerUsageLog;
    ProcessingAndAnalyticsLog loadingBundlesLog;

    static void Describe(Type<PromoSettings>& type);
};

}  // namespace Zelk::ToolKit
