#include "toolkit/services/remoteconfig/cloud_remote_config.h"

#include "engine/services/remote_values.h"
#include "toolkit/services/analytics/cloud_bootstrap.h"
#include "toolkit/services/remoteconfig/cached_lookup.h"

namespace Zelk::ToolKit {
inline namespace Remote {
namespace {

namespace Services = ::Engine::Services;

constexpr const char* kNotActivated =
    "Fetched configuration wasn't found or the configuration was previously activated.";
constexpr double kDefaultHours = 12;

const RemoteCache::Labels kLabels{.cache = "Source Cache, key: '{0}', value: '{1}', default: '{2}'"};

std::shared_ptr<CloudRemoteConfig>& RemoteProvider() {
    static Immortal<std::shared_ptr<CloudRemoteConfig>> provider;
    return *provider;
}

std::string GeneralDateTime(std::int64_t unixSeconds, bool local) {
    const DateTime time = DateTime::FromUnixSeconds(unixSeconds);
    return (local ? time.ToLocalTime() : time).ToString("G");
}

}  // namespace

CloudRemoteConfig::CloudRemoteConfig(std::optional<TimeSpan> cacheExpiration)
    : fetchTime(cacheExpiration.value_or(TimeSpan::FromHours(kDefaultHours))),
      log_(LogFactory::CreateFor<CloudRemoteConfig>()) {}

void CloudRemoteConfig::Update() {
    CloudBootstrap::RegisterCallback([this, alive = Handle(this)](DependencyStatus) {
        if (!alive) return;  // a later client has taken this one's place
        Services::CloudConfig().Fetch(fetchTime.TotalSeconds(), this, [this](Services::FetchOutcome outcome) {
            switch (outcome) {
                case Services::FetchOutcome::Canceled: log_->Warning("Toolkit Cloud Remote Fetch canceled."); break;
                case Services::FetchOutcome::Faulted:
                    log_->Error("Toolkit Cloud Remote Fetch encountered an error.");
                    break;
                case Services::FetchOutcome::Completed: log_->Info("Toolkit Fetch completed successfully!"); break;
            }
            FetchComplete();
        });
    });
}

void CloudRemoteConfig::FetchComplete() {
    try {
        LogFetchInfo();
        isInitialized_ = true;
        Updated.Raise(*this);
    } catch (const std::exception& error) {
        log_->Error(error.what());
    }
}

void CloudRemoteConfig::LogFetchInfo() {
    const Services::FetchInfo info = Services::CloudConfig().Info();
    switch (info.status) {
        case Services::FetchStatus::Success:
            Services::CloudConfig().ActivateFetched();
            log_->Info(
                "Toolkit Remote data loaded and ready (last fetch time {0}).\nFetch configuration was activated.",
                GeneralDateTime(info.fetchTime, true));
            break;
        case Services::FetchStatus::Failure:
            if (info.failure == Services::FetchFailure::Throttled) {
                log_->Error("Toolkit Fetch throttled until {0}\n{1}", GeneralDateTime(info.throttledUntil, false),
                            kNotActivated);
            } else if (info.failure == Services::FetchFailure::Error) {
                log_->Error("Toolkit Fetch failed for unknown reason\n{0}", kNotActivated);
            }
            break;
        case Services::FetchStatus::Pending:
            log_->Warning("Toolkit Latest Fetch call still pending.\n{0}", kNotActivated);
            break;
    }
}

template <class T, class View>
RemoteAnswer<T> CloudRemoteConfig::LookUp(const AnalyticsKey& key, const T& defaultValue, bool cache, View view) {
    return RemoteCache::Answer<T>(*log_, kLabels, key, EnginePrefsPrefix, defaultValue, cache,
                                  [&](const std::string& remoteKey, const T& fallback) -> std::optional<T> {
                                      const Services::RemoteValue* value =
                                          isInitialized_ ? Services::CloudConfig().Active().Find(remoteKey) : nullptr;
                                      if (!value) return std::nullopt;
                                      try {
                                          return view(*value);
                                      } catch (const std::exception& error) {
                                          log_->Error(error.what());
                                          return fallback;
                                      }
                                  });
}

RemoteAnswer<std::string> CloudRemoteConfig::GetString(const AnalyticsKey& key, std::string_view defaultValue,
                                                       bool cache) {
    return LookUp(key, std::string(defaultValue), cache, [](const Services::RemoteValue& value) { return value.text; });
}

RemoteAnswer<int> CloudRemoteConfig::GetInteger(const AnalyticsKey& key, int defaultValue, bool cache) {
    // The low 32 bits, as the cloud's own views cut them.
    return LookUp(key, defaultValue, cache, [](const Services::RemoteValue& value) {
        return static_cast<int>(static_cast<std::uint32_t>(value.AsLong()));
    });
}

RemoteAnswer<float> CloudRemoteConfig::GetFloat(const AnalyticsKey& key, float defaultValue, bool cache) {
    return LookUp(key, defaultValue, cache,
                  [](const Services::RemoteValue& value) { return static_cast<float>(value.AsDouble()); });
}

RemoteAnswer<bool> CloudRemoteConfig::GetBool(const AnalyticsKey& key, bool defaultValue, bool cache) {
    return LookUp(key, defaultValue, cache, [](const Services::RemoteValue& value) { return value.AsBool(); });
}

std::optional<std::vector<std::string>> CloudRemoteConfig::GetKeys() {
    if (!isInitialized_) return std::nullopt;
    return Services::CloudConfig().Active().Keys();
}

namespace CloudRemoteConfigBootstrap {

void Configure(std::optional<TimeSpan> cacheExpiration) {
    if (Initialized()) return;
    RemoteProvider() = std::make_shared<CloudRemoteConfig>(cacheExpiration);
    RemoteConfigServiceLocator::Register(RemoteProvider());
}

bool Initialized() { return RemoteProvider() && RemoteProvider()->IsInitialized(); }

}  // namespace CloudRemoteConfigBootstrap
}  // namespace Remote
}  // namespace Zelk::ToolKit
