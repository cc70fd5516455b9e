// Both remote configurations, which "fetch" a JSON file in the profile.

#include "engine/base/files.h"
#include "engine/base/text/date_time.h"
#include "engine/services/completions.h"
#include "engine/services/local/profile_json.h"
#include "engine/services/local/settings.h"
#include "engine/services/remote_values.h"

namespace Engine::Services {
namespace {

std::filesystem::path PathOf(RemoteFile file) {
    return Files::ProfileFolder() / "remote" / (file == RemoteFile::Cloud ? "cloud.json" : "settings.json");
}

/// Whatever is not a text stands for its JSON, so that whole documents need no escaping.
RemoteValues ToValues(const Json& json) {
    RemoteValues values;
    for (const auto& [key, value] : json.Members()) {
        // A null leaves its key out altogether: {"a": "x", "b": {"c": 1}, "d": null} gives a text
        // for "a", the JSON of the inner object for "b", and nothing for "d".
        if (!value.IsNull()) values.values[key] = {value.IsString() ? value.AsString() : value.ToString()};
    }
    return values;
}

// Works in two stages: a fetch puts its values in fetched_, and only ActivateFetched moves them to
// active_, so fetching alone does not change what Active gives. A further read before activation
// replaces the values that wait.
class LocalCloudConfig final : public ICloudConfig {
public:
    void Fetch(double minimumInterval, Owner owner, std::function<void(FetchOutcome)> answer) override {
        Completions::Post(alive_, [=, this] {
            const FetchOutcome outcome = FetchNow(minimumInterval);
            // The fetch has taken effect by now even if the owner is gone; only the answer is
            // dropped.
            if (!owner.IsGone()) answer(outcome);
        });
    }

    FetchInfo Info() const override { return info_; }

    bool ActivateFetched() override {
        if (!fetched_) return false;
        // The exchange empties fetched_, so a second activation without a new read returns false
        // and leaves active_ as it is.
        active_ = *std::exchange(fetched_, std::nullopt);
        return true;
    }

    const RemoteValues& Active() const override { return active_; }

private:
    FetchOutcome FetchNow(double minimumInterval) {
        const std::int64_t now = DateTime::UtcNow().ToUnixSeconds();
        // With a minimum of 3600 seconds and a success 600 seconds ago, the file is not read and
        // the fetch still counts as completed. After a failure the status is no longer Success, so
        // the next fetch reads at once.
        if (info_.status == FetchStatus::Success && static_cast<double>(now - info_.fetchTime) < minimumInterval) {
            return FetchOutcome::Completed;
        }
        const std::filesystem::path file = PathOf(RemoteFile::Cloud);
        // An absent file counts as an empty object, so the fetch succeeds with no values; only a
        // file that is there but yields no object is a failure.
        const std::optional<Json> json = Files::Exists(file) ? ReadJsonObject(file) : Json(Json::Object());
        if (!json) {
            // The earlier fetch time is kept, and so are the values already fetched or active.
            info_ = {FetchStatus::Failure, FetchFailure::Error, info_.fetchTime};
            return FetchOutcome::Faulted;
        }
        info_ = {FetchStatus::Success, FetchFailure::Invalid, now};
        fetched_ = ToValues(*json);
        return FetchOutcome::Completed;
    }

    Tracked alive_;
    FetchInfo info_;
    std::optional<RemoteValues> fetched_;
    RemoteValues active_;
};

class LocalRemoteSettings final : public IRemoteSettings {
public:
    void Fetch(const Json& userAttributes, const Json& appAttributes) override {
        Completions::Post(alive_, [this] { fetchCompleted.Raise(FetchNow()); });
    }

    std::shared_ptr<const RemoteValues> RuntimeConfig() const override { return config_; }

private:
    ConfigOrigin FetchNow() {
        const std::optional<Json> json = ReadJsonObject(PathOf(RemoteFile::Settings));
        // Unlike the cloud fetch, this one does not take an absent file for an empty object: the
        // values of an earlier fetch stay, or there is still no configuration.
        if (!json) return config_ ? ConfigOrigin::Cached : ConfigOrigin::Default;
        // The object is made once and then overwritten in place, so whoever holds the pointer from
        // RuntimeConfig sees the new values too.
        if (!config_) config_ = std::make_shared<RemoteValues>();
        *config_ = ToValues(*json);
        return ConfigOrigin::Remote;
    }

    Tracked alive_;
    std::shared_ptr<RemoteValues> config_;
};

}  // namespace

ICloudConfig& CloudConfig() { return Detail::Current<ICloudConfig, LocalCloudConfig>(); }
IRemoteSettings& RemoteSettings() { return Detail::Current<IRemoteSettings, LocalRemoteSettings>(); }

void PutRemoteValue(std::string_view key, const Json& value, RemoteFile file) {
    Json json = ReadJsonObject(PathOf(file)).value_or(Json::Object());
    json.Set(key, value);
    // This drops every null in the file, not just the one set here; ToValues skips nulls anyway,
    // so readers notice no difference.
    std::erase_if(json.Members(), [](const Json::Member& member) { return member.second.IsNull(); });
    Files::SaveInBackground(PathOf(file), json.ToString(2));
}

}  // namespace Engine::Services
