/*
 * Stands in for remote configuration in tests. String, integer and boolean lookups are answered
 * from the table, and the getters that take a key append it to the list of asked keys before
 * answering, whether or not a value is found. Lookups use the key's text without its store part,
 * so a test must fill the table under that text. Updates do nothing by themselves; a test decides
 * when one ends by raising the event itself.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/services/remoteconfig/remote_config.h"

namespace Zelk::Quorvane::Testing {

/// A client of remote values that answers from a table and notes every key that it is asked for.
class FakeRemoteConfig final : public ToolKit::IRemoteConfig {
public:
    ToolKit::Remote::Source source;
    std::map<std::string, std::string> values;
    std::vector<ToolKit::AnalyticsKey> asked;

    explicit FakeRemoteConfig(ToolKit::Remote::Source source) : source(source) {}

    /// Ends the update that the facade asked for.
    void FinishUpdate() { Updated.Raise(*this); }

    bool IsInitialized() const override { return true; }
    ToolKit::Remote::Source Source() const override { return source; }
    void Update() override {}
    ToolKit::RemoteAnswer<std::string> GetString(const ToolKit::AnalyticsKey& key, std::string_view defaultValue,
                                                 bool) override {
        asked.push_back(key);
        // A miss returns the caller's default flagged false, a hit returns the stored text flagged
        // true, so the two differ even when the texts are equal.
        const auto found = values.find(key.ToStringWithoutStore());
        return found == values.end() ? ToolKit::RemoteAnswer<std::string>{std::string(defaultValue), false}
                                     : ToolKit::RemoteAnswer<std::string>{found->second, true};
    }
    ToolKit::RemoteAnswer<int> GetInteger(const ToolKit::AnalyticsKey& key, int defaultValue, bool) override {
        asked.push_back(key);
        const auto found = values.find(key.ToStringWithoutStore());
        // std::stoi reads leading digits, so "12abc" gives 12; text without a number, or one too
        // large for an int, throws.
        return found == values.end() ? ToolKit::RemoteAnswer<int>{defaultValue, false}
                                     : ToolKit::RemoteAnswer<int>{std::stoi(found->second), true};
    }
    ToolKit::RemoteAnswer<float> GetFloat(const ToolKit::AnalyticsKey& key, float defaultValue, bool) override {
        asked.push_back(key);
        return {defaultValue, false};
    }
    ToolKit::RemoteAnswer<bool> GetBool(const ToolKit::AnalyticsKey& key, bool defaultValue, bool) override {
        asked.push_back(key);
        const auto found = values.find(key.ToStringWithoutStore());
        // Just the exact text "true" counts as true: "1" or "True" comes back as false, yet still
        // flagged as found.
        return found == values.end() ? ToolKit::RemoteAnswer<bool>{defaultValue, false}
                                     : ToolKit::RemoteAnswer<bool>{found->second == "true", true};
    }
    std::optional<std::vector<std::string>> GetKeys() override { return std::nullopt; }
};

}  // namespace Zelk::Quorvane::Testing
