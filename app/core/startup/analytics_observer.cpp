/*
 * Loads a table of conversion values by event name and hooks the analytics service's
 * `OnEventSent`, keeping the earlier handler in the chain. An event that is sent goes to that
 * handler first and to the table lookup second. `Configure` makes the one observer on demand and a
 * static holder keeps it.
 */
#include "app/core/startup/analytics_observer.h"

#include "engine/base/log.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/configuration/data_path.h"
#include "toolkit/services/analytics/analytics_service.h"

namespace Zelk::Quorvane {
namespace {

std::unique_ptr<QuorvaneSKadAnalyticsObserver>& Observer() {
    static std::unique_ptr<QuorvaneSKadAnalyticsObserver> observer;
    return observer;
}

}  // namespace

QuorvaneSKadAnalyticsObserver::QuorvaneSKadAnalyticsObserver() {
    // When the load yields no value, or ends in a `FormatError`, the table stays empty. The
    // constructor still hooks the events, and lookups then find nothing.
    try {
        eventsValues = DataPathStringExtension::LoadFromStreamingAssets<OrderedMap<std::string, int>>(configFileName)
                           .value_or(OrderedMap<std::string, int>{});
    } catch (const FormatError& error) {
        Log::Error(fmt::format("The conversion values cannot be read: {}", error.what()));
    }
    // Whoever listened before goes on hearing the events.
    auto previous = std::move(ToolKit::AnalyticsService::OnEventSent);
    ToolKit::AnalyticsService::OnEventSent = [this, previous](const void* sender,
                                                              const ToolKit::AnalyticsEventEventArgs& args) {
        if (previous) previous(sender, args);
        ConversionValueOf(args.EventName);
    };
}

std::optional<int> QuorvaneSKadAnalyticsObserver::ConversionValueOf(const std::string& eventName) const {
    // The markers are dropped before the lookup: "level_app_start" and "level_goo_start" are both
    // looked up as "level_start".
    const std::string name = Text::Replace(Text::Replace(eventName, "_app_", "_"), "_goo_", "_");
    const auto found = eventsValues.find(name);
    return found == eventsValues.end() ? std::nullopt : std::optional<int>(found->second);
}

OrderedMap<std::string, std::string> QuorvaneSKadAnalyticsObserver::ToAttributionDictionary(
    const OrderedMap<std::string, Json>& values) {
    OrderedMap<std::string, std::string> texts;
    for (const auto& [key, value] : values) texts[key] = value.IsString() ? value.AsString() : value.ToString();
    return texts;
}

namespace QuorvaneAnalyticsObserverBootstrap {

void Configure() {
    // Start-up may call this more than once; the check keeps a second observer from hooking in on
    // top of the first.
    if (!Observer()) Observer() = std::make_unique<QuorvaneSKadAnalyticsObserver>();
}
QuorvaneSKadAnalyticsObserver* SkAdAnalyticsObserver() { return Observer().get(); }

}  // namespace QuorvaneAnalyticsObserverBootstrap
}  // namespace Zelk::Quorvane
