/*
 * Opens a promoted app if it is installed, or else its store page, and reports when the user comes
 * back. OpenApp looks up the tag, tries the installed app and falls back to the store. Opening
 * writes the details of the trip to local preferences, and SendComeBackAnalytics reads and clears
 * them on resume or at the next creation of the component. The preference keys must therefore
 * exist before anything is sent.
 */
#include "toolkit/crosspromo/service/store_proxy.h"

#include <cctype>

#include "engine/services/other_apps.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

const char* ReturnAction(AppStoreProxy::ComeBackSource source) {
    switch (source) {
        case AppStoreProxy::ComeBackSource::StorePage: return "comeBackStorePage";
        case AppStoreProxy::ComeBackSource::StoreApp: return "comeBackStore";
        case AppStoreProxy::ComeBackSource::InstalledApp: return "comeBackApp";
    }
    // Reached only by a value outside the enumerators, which is treated as a store page.
    return "comeBackStorePage";
}

/// A package id is dotted words of letters, digits and "_"; nothing else may reach the system.
bool IsPackageId(std::string_view id) {
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    // The cast is needed because isalnum is undefined for negative char values. "com.app_1"
    // passes, while "my-app" fails on the hyphen and ".app" already failed above.
    return std::ranges::all_of(
        id, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_'; });
}

ToolKit::AppsIdentifiersContoller& Registry() { return *ToolKit::AppsIdentifiersContoller::instance(); }

}  // namespace

Event<const ToolKit::AppIdentifierInfo&>& AppStoreProxy::StoreOpened() {
    static Event<const ToolKit::AppIdentifierInfo&> event;
    return event;
}

void AppStoreProxy::Describe(Type<AppStoreProxy>&) {}

// Builds the keys first, since the call at the end reads them. That call covers a trip during
// which the app was closed: the preferences outlive the process, the waiting flag does not.
void AppStoreProxy::OnCreated() {
    const auto key = [](std::string_view name) { return CPLocalPrefs::CreateKey(Text::Concat("openLink", name)); };
    eventKey_ = key("Event");
    sourceKey_ = key("Source");
    appKey_ = key("App");
    tagKey_ = key("Tag");
    timeKey_ = key("Time");
    SendComeBackAnalytics();
}

void AppStoreProxy::OnApplicationPause(bool paused) {
    // Ignores the pause itself and resumes that follow no trip. SendComeBackAnalytics clears the
    // flag, so a second resume raises nothing.
    if (paused || !waitingForReturn_) return;
    SendComeBackAnalytics();
    ReturnFromStore.Raise();
}

// Gives true once the app or its store page was requested, and false for an empty tag, a tag
// unknown to the registry or an id that is no package id. The request is reported before the
// lookup, so failed ones show up in analytics as well.
bool AppStoreProxy::OpenApp(const std::string& appTag, const std::string& event,
                            ToolKit::TolvaneAppReferalsSource referralSource, const std::string& iconTag) {
    if (appTag.empty()) return false;
    SendAnalytics(event, "request", appTag, {}, iconTag);
    std::shared_ptr<ToolKit::AppIdentifierInfo> record;
    if (!Registry().TryGetAppInfoByTag(appTag, record)) {
        SendAnalytics(event, "requestFailed", appTag, {}, {});
        return false;
    }
    // Only items of type App can be launched directly. If the app is not installed or the launch
    // fails, control goes on to the store.
    if (record->ItemType() == ToolKit::StoreItemType::App && TryOpenInstalledApp(record.get(), appTag, event, iconTag))
        return true;
    return OpenStore(*record, event, referralSource, false, iconTag);
}

bool AppStoreProxy::TryOpenInstalledApp(ToolKit::AppIdentifierInfo* appInfo, const std::string& appTag,
                                        const std::string& event, const std::string& iconTag) {
    if (!appInfo || !Registry().IsInstalled(appTag, false)) return false;
    const std::string launch = ToolKit::UriUtilities::GetAppLocalUri(appInfo->AppId());
    if (!IsPackageId(launch)) return false;
    if (!::Engine::Services::OtherApps().OpenApp(launch)) return false;
    // The trip is marked only after the launch succeeded, so a failed attempt leaves no waiting
    // flag behind for the store path.
    waitingForReturn_ = true;
    // Set before SendAnalytics, which stores the matching return action for later.
    comeBackSource_ = ComeBackSource::InstalledApp;
    SendAnalytics(event, "openApp", appTag, appInfo->AnalyticsTag(), iconTag);
    return true;
}

bool AppStoreProxy::OpenStore(ToolKit::AppIdentifierInfo& appInfo, const std::string& event,
                              ToolKit::TolvaneAppReferalsSource referralSource, bool, const std::string& iconTag) {
    if (!IsPackageId(appInfo.AppId())) return false;
    // Raised before the store opens, so a resume is recognised however soon it comes; it is taken
    // back below if the link was not opened.
    waitingForReturn_ = true;
    bool opened = false;
    // The lambda writes to a local by reference, which works because a gate passed false runs the
    // action before returning. With true the action would be kept for later, and both the result
    // and the reference would no longer hold.
    ShowParentalGate(false, [&] { opened = OpenStoreLink(appInfo, event, referralSource, iconTag); });
    if (!opened) waitingForReturn_ = false;
    return opened;
}

bool AppStoreProxy::OpenStoreLink(ToolKit::AppIdentifierInfo& appInfo, const std::string& event,
                                  ToolKit::TolvaneAppReferalsSource referralSource, const std::string& iconTag) {
    if (!IsPackageId(appInfo.AppId())) return false;
    // Must precede SendAnalytics, which saves the return action for this source.
    comeBackSource_ = ComeBackSource::StoreApp;
    // The analytics tag is sent as the tag and no alias is given, so the saved app value is empty
    // on this path.
    SendAnalytics(event, "openStore", appInfo.AnalyticsTag(), {}, iconTag);
    ::Engine::Services::OtherApps().OpenUrl(ToolKit::UriUtilities::GetAppStoreUri(appInfo.AppId(), referralSource));
    if (StoreOpened().HasHandlers()) StoreOpened().Raise(appInfo);
    return true;
}

// With enable false the action runs at once, inside this call. Otherwise it moves into the gate's
// callback and runs later, so it must own all that it uses.
void AppStoreProxy::ShowParentalGate(bool enable, std::function<void()> actionAfterSuccess) {
    if (!enable) {
        if (actionAfterSuccess) actionAfterSuccess();
        return;
    }
    ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService().CreateUIView(
        [action = std::move(actionAfterSuccess)](ToolKit::StandardMenus::ParentalGate::BaseParentalGateController&) {
            if (action) action();
        });
}

void AppStoreProxy::SendAnalytics(const std::string& event, const std::string& action, const std::string& tag,
                                  const std::string& alias, const std::string& iconTag) {
    ToolKit::AnalyticsParameters parameters;
    parameters["action"] = action;
    parameters["tag"] = tag;
    // The alias is sent only if it adds something: tag "a" with alias "b" gives app = "b", but
    // alias "a" or an empty one adds no parameter.
    if (!alias.empty() && alias != tag) parameters["app"] = alias;
    if (!iconTag.empty()) parameters["appIcon"] = iconTag;
    CPAnalytics::SendEvent(event, parameters, PromoLogs::Settings().promoUsageLog.analytics);
    // Only actions containing "open", such as "openApp" and "openStore", begin a trip and are
    // saved. "request", "requestFailed" and the "comeBack..." actions stop here, so reporting a
    // return does not record a new trip.
    if (action.find("open") == std::string::npos) return;
    CPLocalPrefs::SetString(sourceKey_, ReturnAction(comeBackSource_));
    CPLocalPrefs::SetString(eventKey_, event);
    CPLocalPrefs::SetString(appKey_, alias);
    CPLocalPrefs::SetString(tagKey_, tag);
    CPLocalPrefs::SetCurrentTimeOffset(timeKey_);
    // Saved right away, because the user is about to leave and the app may not run on to a later
    // save.
    CPLocalPrefs::TriggerSaveToFile();
}

// Reports a saved trip if the user returned in time and then forgets it. Without a saved event
// just the clean-up happens.
void AppStoreProxy::SendComeBackAnalytics() {
    waitingForReturn_ = false;
    if (CPLocalPrefs::HasKey(eventKey_)) {
        const std::string event = CPLocalPrefs::GetString(eventKey_);
        const std::string action = CPLocalPrefs::GetString(sourceKey_);
        const std::string alias = CPLocalPrefs::GetString(appKey_);
        const std::string tag = CPLocalPrefs::GetString(tagKey_);
        const DateTime left = CPLocalPrefs::GetTimeOffset(timeKey_, DateTime::UtcNow());
        const double elapsed = (DateTime::UtcNow() - left).TotalSeconds();
        // The limit itself is excluded: with a limit of 300, a return after 299 seconds is sent
        // and one after 300 is not. The icon tag was not saved, so none is passed.
        if (elapsed < CPRemoteSettings::GetBannerComeBackTimeValue()) SendAnalytics(event, action, tag, alias, {});
    }
    // The keys go whether or not the return was reported, so one trip cannot be counted again at a
    // later resume or start.
    for (const std::string* key : {&eventKey_, &sourceKey_, &appKey_, &tagKey_, &timeKey_})
        CPLocalPrefs::DeleteKey(*key);
    CPLocalPrefs::TriggerSaveToFile();
}

}  // namespace Zelk::Legacy::CrossPromotion
