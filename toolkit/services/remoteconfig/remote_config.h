#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "toolkit/core/analytics/analytics_key.h"

namespace Zelk::ToolKit {

inline namespace Remote {

/// Names a client of remote values. The values are single bits.
enum class Source { NoSource = 0, EngineRemoteSettings = 1, EngineConfig = 2, CloudRemoteConfig = 4 };
constexpr Source operator|(Source a, Source b) {
    return static_cast<Source>(static_cast<int>(a) | static_cast<int>(b));
}

/// A client's answer. `found` is false if the value is only the caller's default.
template <class T>
struct RemoteAnswer {
    T value;
    bool found = false;
};

/// One source of remote values. `cache` lets it keep a remote value for later runs; it reads its cache in any case.
class IRemoteConfig {
public:
    /// Raised whenever an update has ended.
    Event<IRemoteConfig&> Updated;

    virtual ~IRemoteConfig() = default;
    virtual bool IsInitialized() const = 0;
    virtual Remote::Source Source() const = 0;
    /// Starts an update, which ends later.
    virtual void Update() = 0;

    virtual RemoteAnswer<std::string> GetString(const AnalyticsKey& key, std::string_view defaultValue = {},
                                                bool cache = true) = 0;
    virtual RemoteAnswer<int> GetInteger(const AnalyticsKey& key, int defaultValue = 0, bool cache = true) = 0;
    virtual RemoteAnswer<float> GetFloat(const AnalyticsKey& key, float defaultValue = 0, bool cache = true) = 0;
    virtual RemoteAnswer<bool> GetBool(const AnalyticsKey& key, bool defaultValue = false, bool cache = true) = 0;
    virtual std::optional<std::vector<std::string>> GetKeys() = 0;
};

namespace RemoteConfigServiceLocator {

/// A second client of a source takes the place of the first. Throws `ArgumentError` for none.
void Register(std::shared_ptr<IRemoteConfig> client);
/// The live list, in the order of registration. Throws `InvalidOperationError` while it is empty.
const std::vector<std::shared_ptr<IRemoteConfig>>& All();

}  // namespace RemoteConfigServiceLocator

/// Remote values for everybody. A getter asks the clients in turn, or only that of `targetSource`, and gives the first
/// value found, else the default. It never waits. The forms with `source` also tell who answered.
class RemoteConfig {
public:
    /// Starts every client's first update.
    static void Initialize();
    static bool IsInitialized();
    /// Raised once, when the first client has had its first update.
    static Event<>& Initialized();
    /// Raised once for each client.
    static Event<Source>& ClientInitialized();

    static bool GetBool(const AnalyticsKey& key, bool defaultValue = false, bool cache = true,
                        Source targetSource = Source::NoSource);
    static bool GetBool(const AnalyticsKey& key, Source& source, bool defaultValue = false, bool cache = true,
                        Source targetSource = Source::NoSource);
    static int GetInteger(const AnalyticsKey& key, int defaultValue = 0, bool cache = true,
                          Source targetSource = Source::NoSource);
    static int GetInteger(const AnalyticsKey& key, Source& source, int defaultValue = 0, bool cache = true,
                          Source targetSource = Source::NoSource);
    static float GetFloat(const AnalyticsKey& key, float defaultValue = 1, bool cache = true,
                          Source targetSource = Source::NoSource);
    static float GetFloat(const AnalyticsKey& key, Source& source, float defaultValue = 1, bool cache = true,
                          Source targetSource = Source::NoSource);
    static std::string GetString(const AnalyticsKey& key, std::string_view defaultValue = {}, bool cache = true,
                                 Source targetSource = Source::NoSource);
    static std::string GetString(const AnalyticsKey& key, Source& source, std::string_view defaultValue = {},
                                 bool cache = true, Source targetSource = Source::NoSource);

    static std::optional<std::vector<std::string>> GetKeys(Source source);
    /// Whether the first client among those sources has had an update.
    static bool IsClientAvailableBy(Source clientSource);
};

/// Remote values that are secrets, such as access tokens. The clients answer them but neither log nor cache them. The
/// token of the object store is one from the start.
namespace RemoteSecrets {

void Add(const AnalyticsKey& key);
/// By the key's text without its store.
bool Contains(std::string_view remoteKey);

}  // namespace RemoteSecrets

namespace RemoteConfigBootstrap {

/// Once, after the clients have been registered.
inline void Configure() { RemoteConfig::Initialize(); }

}  // namespace RemoteConfigBootstrap
}  // namespace Remote

namespace AnalyticsKeyExtensions {

inline bool AsRemoteBool(const AnalyticsKey& key, bool otherwise = false) {
    return RemoteConfig::GetBool(key, otherwise);
}
inline int AsRemoteInteger(const AnalyticsKey& key, int otherwise = 0) {
    return RemoteConfig::GetInteger(key, otherwise);
}
inline float AsRemoteFloat(const AnalyticsKey& key, float otherwise = 0) {
    return RemoteConfig::GetFloat(key, otherwise);
}
inline std::string AsRemoteString(const AnalyticsKey& key, std::string_view otherwise = {}) {
    return RemoteConfig::GetString(key, otherwise);
}

/// Under which names a client asks for a value and caches it.
struct RemoteAndCacheKeys {
    std::string remoteKey;
    std::string cacheKey;
};
RemoteAndCacheKeys RemoteAndCacheKeysWithoutStore(const AnalyticsKey& key, const std::string& cachePrefix);
RemoteAndCacheKeys RemoteAndCacheKeysWithStore(const AnalyticsKey& key, const std::string& cachePrefix);

}  // namespace AnalyticsKeyExtensions
}  // namespace Zelk::ToolKit
