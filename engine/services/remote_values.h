#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/json.h"
#include "engine/services/service.h"

namespace Engine::Services {

/// A remote value is a text. A view that cannot be made of it throws `FormatError`.
struct RemoteValue {
    std::string text;

    bool AsBool() const;
    std::int64_t AsLong() const;
    double AsDouble() const;
};

/// A configuration of named values. Its getters give the default for a value that is absent or of another kind.
class RemoteValues {
public:
    std::map<std::string, RemoteValue, std::less<>> values;

    bool HasKey(std::string_view key) const { return values.contains(key); }
    std::vector<std::string> Keys() const;
    /// Null if it is absent.
    const RemoteValue* Find(std::string_view key) const;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
};

enum class FetchOutcome { Completed, Canceled, Faulted };
enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailure { Invalid, Throttled, Error };

struct FetchInfo {
    FetchStatus status = FetchStatus::Pending;
    FetchFailure failure = FetchFailure::Invalid;
    /// Seconds since 1970.
    std::int64_t fetchTime = 0;
    std::int64_t throttledUntil = 0;
};

/// The cloud's remote configuration: values are fetched, and count once they have been activated.
class ICloudConfig : public Service {
public:
    /// Within `minimumInterval` seconds of a successful fetch, that one's values stand.
    virtual void Fetch(double minimumInterval, Owner owner, std::function<void(FetchOutcome)> answer) = 0;
    virtual FetchInfo Info() const = 0;
    /// Gives whether there was anything new.
    virtual bool ActivateFetched() = 0;
    virtual const RemoteValues& Active() const = 0;
};

ICloudConfig& CloudConfig();

enum class ConfigOrigin { Default, Cached, Remote };

/// The second remote configuration, which is fetched for attributes of the user and the app.
class IRemoteSettings : public Service {
public:
    Event<ConfigOrigin> fetchCompleted;

    virtual void Fetch(const Json& userAttributes, const Json& appAttributes) = 0;
    /// None until a fetch has brought one; from then on the same object, which later fetches change.
    virtual std::shared_ptr<const RemoteValues> RuntimeConfig() const = 0;
};

IRemoteSettings& RemoteSettings();

}  // namespace Engine::Services
