#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/json.h"
#include "engine/base/ordered_map.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// Looks up the conversion value of each analytics event that is sent. Reporting it belongs to another platform.
class QuorvaneSKadAnalyticsObserver {
public:
    static constexpr const char* configFileName = "Configs/Configs/Analytics/SkAdEventsConversionValues.json";

    /// From event name to conversion value.
    OrderedMap<std::string, int> eventsValues;

    /// Reads the table and starts listening to the events.
    QuorvaneSKadAnalyticsObserver();

    /// The conversion value of an event's name, if it has one.
    std::optional<int> ConversionValueOf(const std::string& eventName) const;
    static OrderedMap<std::string, std::string> ToAttributionDictionary(const OrderedMap<std::string, Json>& values);
};

namespace QuorvaneAnalyticsObserverBootstrap {

void Configure();
/// None before `Configure`.
QuorvaneSKadAnalyticsObserver* SkAdAnalyticsObserver();

}  // namespace QuorvaneAnalyticsObserverBootstrap
}  // namespace Zelk::Quorvane
