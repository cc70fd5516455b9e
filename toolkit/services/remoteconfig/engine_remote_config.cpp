#include "toolkit/services/remoteconfig/engine_remote_config.h"

#include "engine/base/error.h"
#include "engine/base/immortal.h"
#include "engine/services/remote_values.h"
#include "toolkit/services/remoteconfig/cached_lookup.h"

namespace Zelk::ToolKit {
inline namespace Remote {
namespace {

namespace Services = ::Engine::Services;

const RemoteCache::Labels kLabels{};

}  // namespace

std::string EngineRuntimeConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    return runtimeConfig_->GetString(key, defaultValue);
}
int EngineRuntimeConfig::GetInt(const std::string& key, int defaultValue) const {
    return runtimeConfig_->GetInt(key, defaultValue);
}
float EngineRuntimeConfig::GetFloat(const std::string& key, float defaultValue) const {
    return runtimeConfig_->GetFloat(key, defaultValue);
}
bool EngineRuntimeConfig::GetBool(const std::string& key, bool defaultValue) const {
    return runtimeConfig_->GetBool(key, defaultValue);
}
bool EngineRuntimeConfig::HasKey(const std::string& key) const { return runtimeConfig_->HasKey(key); }
std::vector<std::string> EngineRuntimeConfig::GetKeys() const { return runtimeConfig_->Keys(); }

const NullRuntimeConfig& NullRuntimeConfig::Instance() {
    static Immortal<NullRuntimeConfig> instance;
    return *instance;
}

EngineRemoteConfigBase::EngineRemoteConfigBase(const std::type_info& type, Json userAttributes, Json appAttributes)
    : log_(LogFactory::Create(type)),
      userAttributes_(std::move(userAttributes)),
      appAttributes_(std::move(appAttributes)) {}

void EngineRemoteConfigBase::Update() {
    Services::IRemoteSettings& service = Services::RemoteSettings();
    service.fetchCompleted.Add(this, [this](Services::ConfigOrigin origin) {
        switch (origin) {
            case Services::ConfigOrigin::Default:
                log_->Debug("No settings loaded this session; using default values.");
                return;
            case Services::ConfigOrigin::Cached:
                log_->Debug("No settings loaded this session; using cached values from a previous session.");
                return;
            case Services::ConfigOrigin::Remote:
                log_->Debug("New settings loaded this session; update values accordingly.");
                return;
        }
        throw RangeError("The origin of the settings is out of range");
    });
    service.fetchCompleted.Add(this, [this](Services::ConfigOrigin) { Updated.Raise(*this); });
    service.fetchCompleted.Add(this, [this](Services::ConfigOrigin) { isInitialized_ = true; });
    service.Fetch(userAttributes_, appAttributes_);
}

const IRuntimeConfig& EngineRemoteConfigBase::Config() {
    if (config_) return *config_;
    std::shared_ptr<const Services::RemoteValues> runtimeConfig = Services::RemoteSettings().RuntimeConfig();
    if (!runtimeConfig) return NullRuntimeConfig::Instance();
    config_ = std::make_unique<EngineRuntimeConfig>(std::move(runtimeConfig));
    return *config_;
}

template <class T, class Getter>
RemoteAnswer<T> EngineRemoteConfigBase::LookUp(const AnalyticsKey& key, const T& defaultValue, bool cache,
                                               Getter getter) {
    return RemoteCache::Answer<T>(*log_, kLabels, key, EnginePrefsPrefix, defaultValue, cache,
                                  [&](const std::string& remoteKey, const T& fallback) -> std::optional<T> {
                                      const IRuntimeConfig& config = Config();
                                      if (!config.HasKey(remoteKey)) return std::nullopt;
                                      return getter(config, remoteKey, fallback);
                                  });
}

RemoteAnswer<std::string> EngineRemoteConfigBase::GetString(const AnalyticsKey& key, std::string_view defaultValue,
                                                            bool cache) {
    return LookUp(key, std::string(defaultValue), cache,
                  [](const IRuntimeConfig& config, const std::string& name, const std::string& fallback) {
                      return config.GetString(name, fallback);
                  });
}

RemoteAnswer<int> EngineRemoteConfigBase::GetInteger(const AnalyticsKey& key, int defaultValue, bool cache) {
    return LookUp(key, defaultValue, cache, [](const IRuntimeConfig& config, const std::string& name, int fallback) {
        return config.GetInt(name, fallback);
    });
}

RemoteAnswer<float> EngineRemoteConfigBase::GetFloat(const AnalyticsKey& key, float defaultValue, bool cache) {
    return LookUp(key, defaultValue, cache, [](const IRuntimeConfig& config, const std::string& name, float fallback) {
        return config.GetFloat(name, fallback);
    });
}

RemoteAnswer<bool> EngineRemoteConfigBase::GetBool(const AnalyticsKey& key, bool defaultValue, bool cache) {
    return LookUp(key, defaultValue, cache, [](const IRuntimeConfig& config, const std::string& name, bool fallback) {
        return config.GetBool(name, fallback);
    });
}

}  // namespace Remote
}  // namespace Zelk::ToolKit
