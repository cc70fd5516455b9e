/*
 * Declares the scene behaviour that a promotion uses to send the user to another app or to its
 * store page. Calls that open something take an analytics event name and an icon tag, so a visit
 * can be tied to the icon it came from. One flag tells whether a return is awaited, and a second
 * field holds which kind of destination the user is expected back from.
 */
#pragma once

#include <string>

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/state/promo_settings.h"

namespace Zelk::Legacy::CrossPromotion {

/// Where the promotion leaves the app: it starts an installed sister app or opens its store page, reports each step
/// and the user's return.
class AppStoreProxy final : public Behaviour {
public:
    enum class ComeBackSource { StorePage = 0, StoreApp = 1, InstalledApp = 2 };

    // Static, so one event serves all instances, whereas ReturnFromStore below belongs to a single
    // proxy and must be subscribed to on each.
    static Event<const ToolKit::AppIdentifierInfo&>& StoreOpened();
    Event<> ReturnFromStore;

    static void Describe(Type<AppStoreProxy>& type);

    /// True when an app or a store page was opened.
    bool OpenApp(const std::string& appTag, const std::string& analyticsEventName,
                 ToolKit::TolvaneAppReferalsSource referralSource, const std::string& iconTag);
    void SendAnalytics(const std::string& eventName, const std::string& action, const std::string& appTag,
                       const std::string& appAlias, const std::string& iconTag);
    bool OpenStore(ToolKit::AppIdentifierInfo& appInfo, const std::string& analyticsEventName,
                   ToolKit::TolvaneAppReferalsSource referralSource, bool showedParentalGateBefore,
                   const std::string& iconTag);
    bool OpenStoreLink(ToolKit::AppIdentifierInfo& appInfo, const std::string& analyticsEventName,
                       ToolKit::TolvaneAppReferalsSource referralSource, const std::string& iconTag);
    // Takes a pointer where OpenStore and OpenStoreLink take references, so the signature itself
    // admits a null appInfo.
    bool TryOpenInstalledApp(ToolKit::AppIdentifierInfo* appInfo, const std::string& appTag,
                             const std::string& analyticsEventName, const std::string& iconTag);
    void ShowParentalGate(bool enable, std::function<void()> actionAfterSuccess);
    // The body is empty, so a call has no effect and the argument is ignored.
    void PreloadAppStoreViewer(const std::string&) {}
    void SendComeBackAnalytics();

    bool IsWaitingForReturn() const { return waitingForReturn_; }

private:
    void OnCreated() override;
    void OnApplicationPause(bool paused) override;

    bool waitingForReturn_ = false;
    ComeBackSource comeBackSource_ = ComeBackSource::StorePage;
    std::string eventKey_, sourceKey_, appKey_, tagKey_, timeKey_;
};

}  // namespace Zelk::Legacy::CrossPromotion
