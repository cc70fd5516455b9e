#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/menus/rate_app/rate_app_remote_settings.h"
#include "toolkit/menus/views/ui_views.h"

namespace Zelk::ToolKit {
class ILog;
}

namespace Zelk::ToolKit::StandardMenus::RateApp {

/// How the rate-app library names its keys, and three switches of remote configuration.
namespace ReviewSettingManager {

inline constexpr const char* AnalyticsTopic = "rw";
inline constexpr const char* LocalPrefsPrefix = "vexa/rw/";

/// Topic "rw", that action and the store set: "vexa_goo_rw_" and the action.
AnalyticsKey CreateAnalyticsKey(std::string_view action);
std::string CreateStringAnalyticsKey(std::string_view action);
/// "vexa/rw/" and the action.
std::string CreateLocalPrefsKey(std::string_view action);

/// Remote "pg"; true unless it says otherwise.
bool IsParentalGateEnabled();
void SetIsParentalGateEnabled(bool value);
/// Remote "moveToStore"; false unless it says otherwise.
bool IsAlwaysStoreEnabled();
void SetIsAlwaysStoreEnabled(bool value);
/// Remote "maxShows"; 2 unless it says otherwise.
int MaxShowCount();
void SetMaxShowCount(int value);
/// Reads the three again, each defaulting to its current value.
void UpdateSettings();

}  // namespace ReviewSettingManager

/// Sends the parent to the app's page in the store.
namespace ReviewRequestProxy {

/// Remote "url": empty for the review part of the page, "appPage" for the bare page, or an address of its own.
const AnalyticsKey& remoteUrlKey();
/// Only web and store addresses are opened.
void OpenStore();
/// Here it does what `OpenStore` does: this platform has no review dialog inside the app.
void OpenReview();
void _RequestReview();

}  // namespace ReviewRequestProxy

/// The counters and flags of the prompt in the toolkit's preference file. Each setter saves the file at once.
class RateAppPreferences {
public:
    static const std::string GameFinishedCountKey;
    static const std::string RateAppShowedCountKey;
    static const std::string GameNotFinishedCountKey;
    static const std::string AppRatedKey;
    static const std::string FirstShowedKey;

    int GameFinishedCount() const;
    void SetGameFinishedCount(int value) const;
    int ShowedCount() const;
    void SetShowedCount(int value) const;
    int GameNotFinishedCount() const;
    void SetGameNotFinishedCount(int value) const;
    bool IsRated() const;
    void SetIsRated(bool value) const;
    bool IsFirstShowed() const;
    void SetIsFirstShowed(bool value) const;

    void MarkAsRated() const { SetIsRated(true); }
    void MarkAsFirstShowed() const { SetIsFirstShowed(true); }
    void ResetShowedCount() const { SetShowedCount(0); }
    void ResetGameFinishedCount() const { SetGameFinishedCount(0); }
    void ResetGameNotFinishedCount() const { SetGameNotFinishedCount(0); }
    void IncrementShowedCount() const { SetShowedCount(ShowedCount() + 1); }
    void IncrementGameFinished() const { SetGameFinishedCount(GameFinishedCount() + 1); }
    void IncrementGameNotFinished() const { SetGameNotFinishedCount(GameNotFinishedCount() + 1); }

    std::string ToString() const;
};

/// What the states may read of the settings and the counters.
class IReadOnlySettings {
public:
    virtual ~IReadOnlySettings() = default;
    virtual bool ShouldUseParental() const = 0;
    virtual bool ShouldUseShareMenu() const = 0;
    virtual bool ShouldUseContactUsMenu() const = 0;
    virtual std::string ParentalMenuDesign() const = 0;
    virtual std::string RateUsMenuDesign() const = 0;
    virtual std::string ShareMenuDesign() const = 0;
    virtual std::string ContactUsMenuDesign() const = 0;
    virtual int ShowedCount() const = 0;
    virtual int GameFinishedCount() const = 0;
    virtual int GameNotFinishedCount() const = 0;
    virtual std::string ToExtendedSettings() const = 0;
};

/// The remote record and the counters, and the rule of when the prompt may come.
class RateAppSettings final : public IReadOnlySettings {
public:
    /// The least number of stars that counts as a good rating.
    static constexpr int MinPositiveStarsCount = 4;
    /// The most system review prompts.
    static constexpr int MaxSystemRateUsShows = 3;

    RateAppRemoteSettings remoteSettings;
    RateAppPreferences preferences;

    /// Prints itself.
    RateAppSettings(RateAppRemoteSettings remote, RateAppPreferences prefs);

    static const ILog& Log();

    bool ShouldUseParental() const override { return remoteSettings.Settings.Parental; }
    bool ShouldUseShareMenu() const override { return remoteSettings.Settings.SharingMenuLink; }
    bool ShouldUseContactUsMenu() const override { return remoteSettings.Settings.ContactUs; }
    std::string ParentalMenuDesign() const override { return remoteSettings.MenuType.Parental; }
    std::string RateUsMenuDesign() const override { return remoteSettings.MenuType.RateUs; }
    std::string ShareMenuDesign() const override { return remoteSettings.MenuType.SharingMenuLink; }
    std::string ContactUsMenuDesign() const override { return remoteSettings.MenuType.ContactUs; }
    int ShowedCount() const override { return preferences.ShowedCount(); }
    int GameFinishedCount() const override { return preferences.GameFinishedCount(); }
    int GameNotFinishedCount() const override { return preferences.GameNotFinishedCount(); }
    std::string ToExtendedSettings() const override { return ToString(); }

    /// Whether the prompt may come now; when it may, the counter that allowed it starts again.
    bool CanShowRateApp() const;
    void Print() const;
    std::string ToString() const;
};

/// What a rate view answers. Exactly one of `Stars`, `Rated` and `Closed` is set.
struct RateButtonEventArgs : MenuEventArgs {
    /// What sets a rate answer apart from the event data of other menus.
    static constexpr const char* kAction = "rate";

    std::optional<int> Stars;
    std::optional<bool> Rated;
    std::optional<bool> Closed;

    RateButtonEventArgs() { Action = kAction; }
};

/// How the flow ended, for analytics. Each producer sets one flag.
struct RateAppFinishEventArgs {
    bool StoreOpened = false;
    bool RateAppMenuClosed = false;
    bool RateAppMenuSuccess = false;
    bool RateAppMenuFailure = false;
    bool ParentalSuccess = false;

    /// The word of the first flag set, or none.
    std::optional<std::string> Action() const;
};

/// The event data of a state: an answer or a pause.
struct RateAppStateEventArgs {
    virtual ~RateAppStateEventArgs() = default;
};

class IRateAppState {
public:
    virtual ~IRateAppState() = default;
    virtual void Execute(const RateAppStateEventArgs& args) = 0;
};

/// Walks the parent through what follows an answer.
class IRateAppLogic {
public:
    using FinishCallback = std::function<void(const RateAppFinishEventArgs&)>;

    virtual ~IRateAppLogic() = default;
    virtual void ApplicationPaused(bool isPaused) = 0;
    virtual void Rated(const RateButtonEventArgs& args, RateAppPreferences preferences) = 0;
    virtual void Closed(FinishCallback callback) = 0;
    virtual std::shared_ptr<IRateAppState> State() const = 0;
    virtual void SetState(std::shared_ptr<IRateAppState> state) = 0;
};

/// How the library reaches its menus, its logic and the text it shares. `RateAppBootstrap::Configure` fills it.
namespace RateAppServiceLocator {

void Configure(std::shared_ptr<IMenuDesign> parentalMenuDesign, std::shared_ptr<IMenuDesign> contactUsMenuDesign,
               std::shared_ptr<IMenuDesign> sharingLinkMenuDesign, std::shared_ptr<IMenuDesign> rateAppMenuDesign,
               std::shared_ptr<IRateAppLogic> rateLogic, std::string shareAppText);

/// Each throws `InvalidOperationError` while it was not configured.
IMenuDesign& ParentalMenu();
IMenuDesign& ContactUsMenu();
IMenuDesign& SharingLinkMenu();
IMenuDesign& RateAppMenu();
IRateAppLogic& RateApplicationLogic();
const std::string& ShareAppLink();

}  // namespace RateAppServiceLocator

/// The entry of the library: the game counters, the rule, the prompt and the end of the flow.
namespace RateAppEngine {

/// Raised once the whole rating flow is over.
Event<>& Closed();
const ToolKit::AnalyticsKey& AnalyticsKey();

void IncrementGameFinished();
void IncrementGameNotFinished();
/// Shows the prompt when the rule allows it.
bool TryShow();
/// Shows it whatever the rule says.
bool ForceShow();
/// The current settings; a state keeps those it was given.
std::shared_ptr<const IReadOnlySettings> Settings();
RateAppPreferences Preferences();
void PrintSettings();
void AppRated(const RateButtonEventArgs& args);
void SendAnalytics(const RateAppFinishEventArgs& args);
/// Reads the remote record again; text that is no record keeps the settings.
void UpdateRemoteData();
void Close();

}  // namespace RateAppEngine
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
