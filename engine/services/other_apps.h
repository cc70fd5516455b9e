#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/services/service.h"

namespace Engine::Services {

/// The campaign link from which the app was installed, or why that is not known.
struct InstallReferrer {
    std::string failReason;
    std::string link;
    /// Seconds since 1970.
    std::int64_t clickTime = 0;
    std::int64_t installTime = 0;
};

/// What the app can ask of the other apps on the device. Whatever opens one pauses the app and later resumes it.
class IOtherApps : public Service {
public:
    /// Raised with a two-letter code when the store reports its country.
    Event<const std::string&> storefrontCountryReported;

    virtual bool IsInstalled(std::string_view package) const = 0;
    /// False if it is not installed.
    virtual bool OpenApp(std::string_view package) = 0;
    /// A web page, a store page or a "mailto:" address.
    virtual void OpenUrl(std::string_view url) = 0;
    /// Opens the share sheet.
    virtual void Share(std::string_view text) = 0;

    /// Starts to ask the store; false if there is no such service.
    virtual bool ConnectToReferrerService() = 0;
    /// None until the store has answered.
    virtual std::optional<InstallReferrer> Referrer() const = 0;

    /// The latest that the store has reported; empty if it has not.
    virtual std::string StorefrontCountry() const = 0;
    virtual std::string StorefrontCurrency() const = 0;
};

IOtherApps& OtherApps();

/// The channel through which the maker's apps on one device send each other messages and publish texts by category.
class IInfoShare : public Service {
public:
    using Names = std::vector<std::string>;

    /// Gives this app's id on the channel. Throws if there is no channel.
    virtual std::string Connect() = 0;
    virtual Names FindRecipients() = 0;
    /// To all if there are no recipients. "MESSAGE" delivers the payload; "INFOGET" asks for the recipients' info.
    virtual void Broadcast(const std::optional<Names>& recipients, std::string_view type,
                           const std::vector<std::string>& payload) = 0;

    /// Oldest first, each as time, tab, sender, tab, text.
    virtual std::vector<std::string> GetMessages() = 0;
    virtual void RemoveMessages(int index, int count) = 0;

    /// No package means this app.
    virtual std::string GetInfo(const std::optional<std::string>& package, std::string_view category) = 0;
    virtual Names GetInfoCategories(const std::optional<std::string>& package) = 0;
    virtual void SetInfo(std::string_view category, std::string_view data) = 0;

    /// The apps whose info has arrived.
    virtual Names GetCachedInfoNames() = 0;
    /// Of all if there are no packages.
    virtual void RemoveCachedInfos(const std::optional<Names>& packages) = 0;
};

IInfoShare& InfoShare();

}  // namespace Engine::Services
