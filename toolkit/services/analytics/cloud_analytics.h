#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/cloud.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/analytics/cloud_bootstrap.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::ToolKit {

/// Hands the events to the cloud's analytics once the cloud's check has succeeded; until then they wait.
class CloudClient final : public AnalyticsClient, public std::enable_shared_from_this<CloudClient> {
public:
    explicit CloudClient(bool logging);

    /// Waits for the cloud's check.
    void Initialize() override;

private:
    const ILog& Log() const override { return *log_; }
    void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void FinishInitialization(DependencyStatus status);

    std::shared_ptr<ILog> log_;
};

namespace CloudAnalyticsBootstrap {

/// Registers a cloud client; the locator keeps only the first.
void Configure(bool logging);

}  // namespace CloudAnalyticsBootstrap

/// The parameters as the cloud takes them.
namespace DictionaryExtensions {

/// None for no parameters.
std::optional<std::vector<::Engine::Services::EventParameter>> ToCloudFormat(const AnalyticsParameters& parameters);
::Engine::Services::EventParameter CreateCloudParameter(const std::string& key, const AnalyticsValue& value);

}  // namespace DictionaryExtensions

/// The pseudo id of the cloud's analytics, which some other part stores in the local preferences.
class CloudUserInfo final : public IAnalyticsId {
public:
    static constexpr const char* CloudIdSaveKey = "fbinfo_pseudoid";

    bool Initialized() const override { return initialized_; }
    /// Read once it is stored; the copy is shared by every holder.
    std::optional<std::string> AnalyticsId() override;
    /// Raises `OnInitialized` if an id is stored.
    void Configure();

private:
    bool initialized_ = false;
};

namespace CloudUserInfoBootstrap {

void Configure();
bool Initialized();
std::shared_ptr<CloudUserInfo> CloudId();

}  // namespace CloudUserInfoBootstrap

namespace CloudAnalyticsInject {

/// Binds `IAnalyticsId` under the id "cloud_id".
InjectionContainer& BindCloudAnalyticsId(InjectionContainer& container);

}  // namespace CloudAnalyticsInject

/// The group of an A/B test, as an event.
class CloudAbAnalytis final : public IAnalyticsEvent {
public:
    CloudAbAnalytis(std::optional<std::string> testName, std::optional<std::string> group)
        : testName_(std::move(testName)), group_(std::move(group)) {}
    /// Throws `FormatError` for what is not a JSON object.
    static CloudAbAnalytis Parse(std::string_view json);

    AnalyticsKey Key() const override;
    AnalyticsParameters ToDictionary() const override;

private:
    std::optional<std::string> testName_;
    std::optional<std::string> group_;
};

/// Reports the A/B group that remote values assign, once for each value.
class ABAnalyticsCloud final : public Tracked {
public:
    static constexpr const char* SavedValueKey = "toolkit_ab_cloud";

    ABAnalyticsCloud();
    ~ABAnalyticsCloud() override { Dispose(); }

    static AnalyticsKey RemoteKey() { return VexaAnalyticsKey("ab", "engineAB"); }

    void Initialize();
    void Dispose();
    void TrySendAnalyticsEvent();

private:
    void OnClientInitialized(Source source);

    std::shared_ptr<ILog> log_;
};

namespace CloudAbAnalytisBootstrap {

void Configure();
bool Initialized();

}  // namespace CloudAbAnalytisBootstrap
}  // namespace Zelk::ToolKit
