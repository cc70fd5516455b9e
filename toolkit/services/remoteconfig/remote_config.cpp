#include "toolkit/services/remoteconfig/remote_config.h"

#include <algorithm>
#include <set>

#include "engine/base/enums.h"
#include "engine/base/error.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "toolkit/core/logging/log.h"

namespace Zelk::ToolKit {
inline namespace Remote {
namespace {

constexpr const char* kNotStarted =
    "You must call RemoteConfigBootstrap.Configure before using RemoteConfig. Default value will be returned.";

/// Pairs of sources that must not be registered together.
constexpr std::pair<Source, Source> kSourceConstraints[] = {
    {Source::EngineConfig, Source::EngineRemoteSettings},
    {Source::EngineRemoteSettings, Source::EngineConfig},
};

struct Facade {
    std::vector<std::shared_ptr<IRemoteConfig>> clients;
    /// Null until `Initialize` has succeeded; then the live list above.
    const std::vector<std::shared_ptr<IRemoteConfig>>* started = nullptr;
    bool isInitialized = false;
    Event<> initialized;
    Event<Source> clientInitialized;
    std::set<std::string, std::less<>> secrets{VexaAnalyticsKey("ss", "ovhToken").ToStringWithoutStore()};
};

Facade& TheFacade() {
    static Immortal<Facade> facade;
    return *facade;
}

const ILog& Log() {
    static const std::shared_ptr<ILog> log = LogFactory::Create(typeid(RemoteConfig));
    return *log;
}

/// The clients that a look-up asks, in registration order.
std::vector<std::shared_ptr<IRemoteConfig>> ClientsFor(Source targetSource) {
    const Facade& facade = TheFacade();
    if (!facade.started) {
        Log().Error(kNotStarted);
        return {};
    }
    std::vector<std::shared_ptr<IRemoteConfig>> asked = *facade.started;
    if (targetSource != Source::NoSource) {
        std::erase_if(asked, [=](const auto& client) { return client->Source() != targetSource; });
    }
    return asked;
}

template <class T, class Ask>
T LookUp(Source& source, T defaultValue, Source targetSource, Ask ask) {
    for (const std::shared_ptr<IRemoteConfig>& client : ClientsFor(targetSource)) {
        RemoteAnswer<T> answer = ask(*client);
        if (answer.found) {
            source = client->Source();
            return std::move(answer.value);
        }
    }
    source = Source::NoSource;
    return defaultValue;
}

/// The facade hears only of each client's first update.
void OnFirstUpdate(IRemoteConfig& client, SubscriptionId subscription) {
    client.Updated.Remove(subscription);
    Facade& facade = TheFacade();
    facade.clientInitialized.Raise(client.Source());
    if (std::exchange(facade.isInitialized, true)) return;
    facade.initialized.Raise();
    Log().Debug("Finish initializing of at least one of registered IRemoteConfig clients");
}

}  // namespace

namespace RemoteConfigServiceLocator {

void Register(std::shared_ptr<IRemoteConfig> client) {
    if (!client) throw ArgumentError("Value cannot be null. (Parameter 'client')");
    auto& clients = TheFacade().clients;
    const Source source = client->Source();
    for (const auto& [one, other] : kSourceConstraints) {
        if (one == source && std::ranges::any_of(clients, [&](const auto& c) { return c->Source() == other; })) {
            ::Engine::Log::Error("[RemoteConfig]: do not use EngineConfig along with EngineRemoteSettings");
        }
    }
    const auto same = std::ranges::find_if(clients, [&](const auto& c) { return c->Source() == source; });
    if (same != clients.end()) {
        *same = std::move(client);
    } else {
        clients.push_back(std::move(client));
    }
}

const std::vector<std::shared_ptr<IRemoteConfig>>& All() {
    const auto& clients = TheFacade().clients;
    if (clients.empty()) {
        throw InvalidOperationError(
            "There are no remote config clients. Please, use bootstrap for remote config client to configure it");
    }
    return clients;
}

}  // namespace RemoteConfigServiceLocator

void RemoteConfig::Initialize() {
    Facade& facade = TheFacade();
    facade.started = &RemoteConfigServiceLocator::All();
    // A client may be replaced while the loop runs; each keeps itself alive through its own update.
    const std::vector<std::shared_ptr<IRemoteConfig>> clients = *facade.started;
    for (const std::shared_ptr<IRemoteConfig>& client : clients) {
        auto subscription = std::make_shared<SubscriptionId>(0);
        *subscription = client->Updated.Add(
            Owner::RunLong(), [subscription](IRemoteConfig& updated) { OnFirstUpdate(updated, *subscription); });
        client->Update();
    }
}

bool RemoteConfig::IsInitialized() { return TheFacade().isInitialized; }
Event<>& RemoteConfig::Initialized() { return TheFacade().initialized; }
Event<Source>& RemoteConfig::ClientInitialized() { return TheFacade().clientInitialized; }

bool RemoteConfig::GetBool(const AnalyticsKey& key, bool defaultValue, bool cache, Source targetSource) {
    Source source = Source::NoSource;
    return GetBool(key, source, defaultValue, cache, targetSource);
}

bool RemoteConfig::GetBool(const AnalyticsKey& key, Source& source, bool defaultValue, bool cache,
                           Source targetSource) {
    return LookUp(source, defaultValue, targetSource,
                  [&](IRemoteConfig& client) { return client.GetBool(key, defaultValue, cache); });
}

int RemoteConfig::GetInteger(const AnalyticsKey& key, int defaultValue, bool cache, Source targetSource) {
    Source source = Source::NoSource;
    return GetInteger(key, source, defaultValue, cache, targetSource);
}

int RemoteConfig::GetInteger(const AnalyticsKey& key, Source& source, int defaultValue, bool cache,
                             Source targetSource) {
    return LookUp(source, defaultValue, targetSource,
                  [&](IRemoteConfig& client) { return client.GetInteger(key, defaultValue, cache); });
}

float RemoteConfig::GetFloat(const AnalyticsKey& key, float defaultValue, bool cache, Source targetSource) {
    Source source = Source::NoSource;
    return GetFloat(key, source, defaultValue, cache, targetSource);
}

float RemoteConfig::GetFloat(const AnalyticsKey& key, Source& source, float defaultValue, bool cache,
                             Source targetSource) {
    return LookUp(source, defaultValue, targetSource,
                  [&](IRemoteConfig& client) { return client.GetFloat(key, defaultValue, cache); });
}

std::string RemoteConfig::GetString(const AnalyticsKey& key, std::string_view defaultValue, bool cache,
                                    Source targetSource) {
    Source source = Source::NoSource;
    return GetString(key, source, defaultValue, cache, targetSource);
}

std::string RemoteConfig::GetString(const AnalyticsKey& key, Source& source, std::string_view defaultValue, bool cache,
                                    Source targetSource) {
    return LookUp(source, std::string(defaultValue), targetSource,
                  [&](IRemoteConfig& client) { return client.GetString(key, defaultValue, cache); });
}

std::optional<std::vector<std::string>> RemoteConfig::GetKeys(Source source) {
    const Facade& facade = TheFacade();
    if (!facade.started) {
        Log().Error(kNotStarted);
        return std::nullopt;
    }
    for (const std::shared_ptr<IRemoteConfig>& client : *facade.started) {
        if (client->Source() == source) return client->GetKeys();
    }
    Log().Error("You must call RemoteConfigBootstrap.Configure for {0} client before using {1} ", EnumName(source),
                "RemoteConfig");
    return std::nullopt;
}

bool RemoteConfig::IsClientAvailableBy(Source clientSource) {
    const Facade& facade = TheFacade();
    if (!facade.started) return false;
    for (const std::shared_ptr<IRemoteConfig>& client : *facade.started) {
        if ((static_cast<int>(client->Source()) & static_cast<int>(clientSource)) != 0) return client->IsInitialized();
    }
    return false;
}

namespace RemoteSecrets {

void Add(const AnalyticsKey& key) { TheFacade().secrets.insert(key.ToStringWithoutStore()); }
bool Contains(std::string_view remoteKey) { return TheFacade().secrets.contains(remoteKey); }

}  // namespace RemoteSecrets
}  // namespace Remote

namespace AnalyticsKeyExtensions {

RemoteAndCacheKeys RemoteAndCacheKeysWithoutStore(const AnalyticsKey& key, const std::string& cachePrefix) {
    std::string remoteKey = AnalyticsKey::CreateCloud(key);
    return {remoteKey, cachePrefix + "_" + remoteKey};
}

RemoteAndCacheKeys RemoteAndCacheKeysWithStore(const AnalyticsKey& key, const std::string& cachePrefix) {
    std::string remoteKey = AnalyticsKey::Create(key);
    return {remoteKey, cachePrefix + "_" + remoteKey};
}

}  // namespace AnalyticsKeyExtensions
}  // namespace Zelk::ToolKit
