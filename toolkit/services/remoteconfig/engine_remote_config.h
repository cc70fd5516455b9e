#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/reflection.h"
#include "engine/base/tracked.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Engine::Services {
class RemoteValues;
}

namespace Zelk::ToolKit {

class ILog;

inline namespace Remote {

/// A configuration of named values.
class IRuntimeConfig {
public:
    virtual ~IRuntimeConfig() = default;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = {}) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0) const = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue = false) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::vector<std::string> GetKeys() const = 0;
};

/// That of the engine's remote settings.
class EngineRuntimeConfig final : public IRuntimeConfig {
public:
    explicit EngineRuntimeConfig(std::shared_ptr<const ::Engine::Services::RemoteValues> runtimeConfig)
        : runtimeConfig_(std::move(runtimeConfig)) {}

    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0) const override;
    bool GetBool(const std::string& key, bool defaultValue = false) const override;
    bool HasKey(const std::string& key) const override;
    std::vector<std::string> GetKeys() const override;

private:
    std::shared_ptr<const ::Engine::Services::RemoteValues> runtimeConfig_;
};

/// Stands for a configuration that has not come yet: every value is the default.
class NullRuntimeConfig final : public IRuntimeConfig {
public:
    static const NullRuntimeConfig& Instance();

    std::string GetString(const std::string&, const std::string& defaultValue = {}) const override {
        return defaultValue;
    }
    int GetInt(const std::string&, int defaultValue = 0) const override { return defaultValue; }
    float GetFloat(const std::string&, float defaultValue = 0) const override { return defaultValue; }
    bool GetBool(const std::string&, bool defaultValue = false) const override { return defaultValue; }
    bool HasKey(const std::string&) const override { return false; }
    std::vector<std::string> GetKeys() const override { return {}; }
};

/// Attributes with nothing in them.
struct DefaultAttributes {
    static void Describe(Type<DefaultAttributes>&) {}
};

/// The client of the engine's remote settings, whatever the types of its attributes.
class EngineRemoteConfigBase : public IRemoteConfig, public Tracked {
public:
    static constexpr const char* EnginePrefsPrefix = "EngineConfig_";

    bool IsInitialized() const override { return isInitialized_; }
    Remote::Source Source() const override { return Remote::Source::EngineConfig; }
    /// Every fetch that the service completes from now on is heard, once for each call.
    void Update() override;

    RemoteAnswer<std::string> GetString(const AnalyticsKey& key, std::string_view defaultValue = {},
                                        bool cache = true) override;
    RemoteAnswer<int> GetInteger(const AnalyticsKey& key, int defaultValue = 0, bool cache = true) override;
    RemoteAnswer<float> GetFloat(const AnalyticsKey& key, float defaultValue = 0, bool cache = true) override;
    RemoteAnswer<bool> GetBool(const AnalyticsKey& key, bool defaultValue = false, bool cache = true) override;
    /// Empty while the service has no configuration.
    std::optional<std::vector<std::string>> GetKeys() override { return Config().GetKeys(); }

protected:
    EngineRemoteConfigBase(const std::type_info& type, Json userAttributes, Json appAttributes);

private:
    const IRuntimeConfig& Config();
    template <class T, class Getter>
    RemoteAnswer<T> LookUp(const AnalyticsKey& key, const T& defaultValue, bool cache, Getter getter);

    std::shared_ptr<ILog> log_;
    Json userAttributes_;
    Json appAttributes_;
    std::unique_ptr<IRuntimeConfig> config_;
    bool isInitialized_ = false;
};

/// The attributes are records with a `Describe`, sent with every fetch.
template <class T = DefaultAttributes, class U = DefaultAttributes>
class EngineRemoteConfig final : public EngineRemoteConfigBase {
public:
    EngineRemoteConfig() : EngineRemoteConfig(T{}, U{}) {}
    EngineRemoteConfig(const T& userAttributes, const U& appAttributes)
        : EngineRemoteConfigBase(typeid(EngineRemoteConfig), WriteValue(userAttributes, {.recordStyle = true}),
                                 WriteValue(appAttributes, {.recordStyle = true})) {}
};

/// Each call registers a new client, which takes the place of the one before.
namespace EngineRemoteConfigBootstrap {

template <class T, class U>
void Configure(const T& userAttributes, const U& appAttributes) {
    RemoteConfigServiceLocator::Register(std::make_shared<EngineRemoteConfig<T, U>>(userAttributes, appAttributes));
}
template <class T, class U>
void Configure() {
    Configure(T{}, U{});
}
inline void Configure() { Configure<DefaultAttributes, DefaultAttributes>(); }

}  // namespace EngineRemoteConfigBootstrap
}  // namespace Remote
}  // namespace Zelk::ToolKit
