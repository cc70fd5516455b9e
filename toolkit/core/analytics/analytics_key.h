#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/enums/app_enums.h"

namespace Zelk::ToolKit {

/// The parts of a key, in the order of its text.
enum class KeyParameters { Mode, Module, Store, Topic, Action, Lang, Country };

/// Names an analytics event or a remote value: up to seven parts, joined by "_". It is a plain value; the subclasses
/// only construct, so passing any of them as an `AnalyticsKey` loses nothing.
class AnalyticsKey {
public:
    static constexpr const char* DefaultStoreValue = "all";
    /// Stands for an empty module, topic, action or given store.
    static constexpr const char* EmptyParameterValue = "unknown";
    static constexpr int NumberOfParameters = 7;

    /// An unset part differs from an empty one only when keys are compared.
    using Parts = std::array<std::optional<std::string>, NumberOfParameters>;

    AnalyticsKey(std::string_view module, std::string_view topic, std::string_view action,
                 std::string_view store = DefaultStoreValue);
    /// With `setStore` the store part is that of this build.
    template <std::same_as<bool> Flag>
    AnalyticsKey(std::string_view module, std::string_view topic, std::string_view action, Flag setStore)
        : AnalyticsKey(module, topic, action) {
        if (setStore) SetStore();
    }

    /// The text of an event, and that of a remote value.
    static std::string Create(const AnalyticsKey& key) { return key.ToString(); }
    static std::string CreateCloud(const AnalyticsKey& key) { return key.ToStringWithoutStore(); }
    /// An empty store means none given. The module "legacy" gives a legacy key that holds the topic.
    static AnalyticsKey Create(std::string_view module, std::string_view topic, std::string_view action,
                               std::string_view store);

    const Parts& Parameters() const { return parameters_; }
    /// Empty for an unset part.
    std::string Get(KeyParameters part) const { return parameters_.at(static_cast<std::size_t>(part)).value_or(""); }
    std::string Mode() const { return Get(KeyParameters::Mode); }
    std::string Module() const { return Get(KeyParameters::Module); }
    std::string Store() const { return Get(KeyParameters::Store); }
    std::string Topic() const { return Get(KeyParameters::Topic); }
    std::string Action() const { return Get(KeyParameters::Action); }
    std::string Lang() const { return Get(KeyParameters::Lang); }
    std::string Country() const { return Get(KeyParameters::Country); }
    bool IsLegacy() const { return legacyKey_.has_value(); }

    /// The setters change the key in place. On a legacy key they throw `NotSupportedError`.
    AnalyticsKey& Set(KeyParameters part, std::optional<std::string> text);
    AnalyticsKey& SetStore(TolvaneAppStore store);
    AnalyticsKey& SetStore() { return SetStore(TolvaneAppStore::google); }
    AnalyticsKey& SetCountry(TolvaneAppCountryCode countryCode);
    AnalyticsKey& SetCountry(std::string countryCode) { return Set(KeyParameters::Country, std::move(countryCode)); }
    AnalyticsKey& MarkAsExperimental() { return Set(KeyParameters::Mode, "exp"); }
    AnalyticsKey& MarkAsTest() { return Set(KeyParameters::Mode, "test"); }

    std::string ToString() const { return Joined(true); }
    /// One remote value serves every store's build.
    std::string ToStringWithoutStore() const { return Joined(false); }

    bool operator==(const AnalyticsKey&) const = default;
    std::size_t GetHashCode() const { return std::hash<std::string>()(ToString()); }

protected:
    explicit AnalyticsKey(std::string legacyKey) : legacyKey_(std::move(legacyKey)) {}

private:
    std::string Joined(bool withStore) const;

    Parts parameters_;
    std::optional<std::string> legacyKey_;
};

/// A key of the toolkit's own. The last argument is a store's text, or `setStore`.
struct VexaAnalyticsKey : AnalyticsKey {
    template <class Store = bool>
    VexaAnalyticsKey(std::string_view topic, std::string_view action, Store store = false)
        : AnalyticsKey("vexa", topic, action, store) {}
};

/// A key of the app.
struct AppAnalyticsKey : AnalyticsKey {
    template <class Store = bool>
    AppAnalyticsKey(std::string_view topic, std::string_view action, Store store = false)
        : AnalyticsKey("app", topic, action, store) {}
};

/// A key that is one flat text.
struct LegacyAnalyticsKey : AnalyticsKey {
    explicit LegacyAnalyticsKey(std::string key) : AnalyticsKey(std::move(key)) {}
};

namespace StringExtensions {

/// Reads "module_store_topic_action" or "module_topic_action"; any other text becomes a legacy key.
AnalyticsKey AsAnalyticsKey(std::string_view text);

}  // namespace StringExtensions

namespace AnalyticsKeyExtensions {

/// The elements whose position satisfies the predicate.
template <std::ranges::input_range Range, std::predicate<int> Predicate>
std::vector<std::ranges::range_value_t<Range>> WhereIndex(const Range& source, Predicate predicate) {
    std::vector<std::ranges::range_value_t<Range>> kept;
    int index = 0;
    for (const auto& element : source) {
        if (predicate(index++)) kept.push_back(element);
    }
    return kept;
}

}  // namespace AnalyticsKeyExtensions
}  // namespace Zelk::ToolKit

template <>
struct std::hash<Zelk::ToolKit::AnalyticsKey> {
    std::size_t operator()(const Zelk::ToolKit::AnalyticsKey& key) const { return key.GetHashCode(); }
};
