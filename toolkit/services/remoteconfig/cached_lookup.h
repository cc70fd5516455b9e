#pragma once

// What both clients of remote values do alike: a copy of each value that they read stays in the engine's preferences,
// so that the next run has it before its first fetch.

#include <functional>
#include <optional>
#include <string>

#include "engine/assets/preferences.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::ToolKit::RemoteCache {

/// A truth value is kept as the whole number 1 or 0.
template <class T>
T Read(const std::string& cacheKey) {
    if constexpr (std::same_as<T, bool>) {
        return Preferences::GetInt(cacheKey) == 1;
    } else if constexpr (std::same_as<T, int>) {
        return Preferences::GetInt(cacheKey);
    } else if constexpr (std::same_as<T, float>) {
        return Preferences::GetFloat(cacheKey);
    } else {
        return Preferences::GetString(cacheKey);
    }
}

template <class T>
void Write(const std::string& cacheKey, const T& value) {
    if constexpr (std::same_as<T, bool>) {
        Preferences::SetInt(cacheKey, value ? 1 : 0);
    } else if constexpr (std::same_as<T, int>) {
        Preferences::SetInt(cacheKey, value);
    } else if constexpr (std::same_as<T, float>) {
        Preferences::SetFloat(cacheKey, value);
    } else {
        Preferences::SetString(cacheKey, value);
    }
}

struct Labels {
    const char* remote = "Source: Remote, key: '{0}', value: '{1}', default: '{2}'";
    const char* cache = "Source: Cache, key: '{0}', value: '{1}', default: '{2}'";
    const char* defaultValue = "Source: Default, key: '{0}', value: '{1}', default: '{2}'";
};

/// Answers from the remote value, else from the cache, else with the default. `remote` gives the remote value, or
/// none if there is no such value; it is handed what stands in for a value that cannot be read. A secret is answered
/// but never cached or logged, and a copy that an older run left is removed.
template <class T>
RemoteAnswer<T> Answer(const ILog& log, const Labels& labels, const AnalyticsKey& key, const std::string& prefix,
                       const T& defaultValue, bool cache,
                       const std::function<std::optional<T>(const std::string&, const T&)>& remote) {
    const auto [remoteKey, cacheKey] = AnalyticsKeyExtensions::RemoteAndCacheKeysWithoutStore(key, prefix);
    const bool secret = RemoteSecrets::Contains(remoteKey);
    if (secret && Preferences::HasKey(cacheKey)) Preferences::DeleteKey(cacheKey);
    const std::optional<T> cached =
        !secret && Preferences::HasKey(cacheKey) ? std::optional(Read<T>(cacheKey)) : std::nullopt;
    const auto shown = [&](const T& value) { return secret ? std::string("(secret)") : Text::ToText(value); };

    if (std::optional<T> value = remote(remoteKey, cached.value_or(defaultValue))) {
        if (cache && !secret) Write(cacheKey, *value);
        log.Debug(labels.remote, remoteKey, shown(*value), shown(defaultValue));
        return {std::move(*value), true};
    }
    if (cached) {
        log.Debug(labels.cache, remoteKey, shown(*cached), shown(defaultValue));
        return {*cached, true};
    }
    log.Debug(labels.defaultValue, remoteKey, shown(defaultValue), shown(defaultValue));
    return {defaultValue, false};
}

}  // namespace Zelk::ToolKit::RemoteCache
