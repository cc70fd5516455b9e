#pragma once

#include <memory>
#include <optional>

#include "engine/base/text/date_time.h"
#include "engine/base/tracked.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::ToolKit {

class ILog;

inline namespace Remote {

/// The remote values of the cloud. Its first fetch waits for the cloud's start-up check.
class CloudRemoteConfig final : public IRemoteConfig, public Tracked {
public:
    static constexpr const char* EnginePrefsPrefix = "CloudRemoteConfig_";

    /// No interval means 12 hours.
    explicit CloudRemoteConfig(std::optional<TimeSpan> cacheExpiration = std::nullopt);

    bool IsInitialized() const override { return isInitialized_; }
    Remote::Source Source() const override { return Remote::Source::CloudRemoteConfig; }
    void Update() override;

    RemoteAnswer<std::string> GetString(const AnalyticsKey& key, std::string_view defaultValue = {},
                                        bool cache = true) override;
    RemoteAnswer<int> GetInteger(const AnalyticsKey& key, int defaultValue = 0, bool cache = true) override;
    RemoteAnswer<float> GetFloat(const AnalyticsKey& key, float defaultValue = 0, bool cache = true) override;
    RemoteAnswer<bool> GetBool(const AnalyticsKey& key, bool defaultValue = false, bool cache = true) override;
    /// None until the first fetch has ended.
    std::optional<std::vector<std::string>> GetKeys() override;

    const TimeSpan fetchTime;

private:
    void FetchComplete();
    void LogFetchInfo();
    template <class T, class View>
    RemoteAnswer<T> LookUp(const AnalyticsKey& key, const T& defaultValue, bool cache, View view);

    std::shared_ptr<ILog> log_;
    bool isInitialized_ = false;
};

namespace CloudRemoteConfigBootstrap {

/// Makes and registers the client, unless one has had its first fetch.
void Configure(std::optional<TimeSpan> cacheExpiration = std::nullopt);
bool Initialized();

}  // namespace CloudRemoteConfigBootstrap
}  // namespace Remote
}  // namespace Zelk::ToolKit
