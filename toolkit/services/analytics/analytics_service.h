#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/event.h"
#include "engine/base/injection/container.h"
#include "engine/base/ordered_map.h"
#include "engine/base/text/format.h"
#include "toolkit/core/analytics/analytics_key.h"

namespace Zelk::ToolKit {

class ILog;

/// One parameter of an event. `std::monostate` is a missing value.
using AnalyticsValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool>;
/// In the order given.
using AnalyticsParameters = OrderedMap<std::string, AnalyticsValue>;

namespace AnalyticsValues {

/// Empty for a missing value; numbers as the invariant culture writes them.
std::string ToText(const AnalyticsValue& value);

}  // namespace AnalyticsValues

/// An event that knows its name and its parameters.
class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
    virtual AnalyticsKey Key() const = 0;
    virtual AnalyticsParameters ToDictionary() const = 0;
};

/// A back-end that the analytics service feeds.
class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    virtual void Initialize() = 0;
    virtual void TrackEvent(const std::string& eventName, const AnalyticsParameters& args) = 0;
    virtual void TrackEvent(const IAnalyticsEvent& event) = 0;
};

/// Decides which events one client receives.
class IAnalyticsFilter {
public:
    virtual ~IAnalyticsFilter() = default;
    virtual bool Accepts(const std::string& eventName, const AnalyticsParameters& args) = 0;
    virtual bool Accepts(const IAnalyticsEvent& event) = 0;
};

/// Decides for every client.
class ICommonAnalyticsFilter {
public:
    virtual ~ICommonAnalyticsFilter() = default;
    virtual bool Accepts(IAnalyticsClient& client, const std::string& eventName,
                         const AnalyticsParameters& parameters) = 0;
    virtual bool Accepts(IAnalyticsClient& client, const IAnalyticsEvent& event) = 0;
};

/// The id under which a back-end knows this installation.
class IAnalyticsId {
public:
    Event<const std::string&> OnInitialized;

    virtual ~IAnalyticsId() = default;
    virtual bool Initialized() const = 0;
    /// None while it is not known.
    virtual std::optional<std::string> AnalyticsId() = 0;
};

struct ClientFilterModel {
    std::shared_ptr<IAnalyticsClient> Client;
    std::shared_ptr<IAnalyticsFilter> Filter;
};

struct AnalyticsEventEventArgs {
    std::string EventName;
    AnalyticsParameters Params;
};

class AcceptAllFilter final : public IAnalyticsFilter {
public:
    bool Accepts(const std::string&, const AnalyticsParameters&) override { return true; }
    bool Accepts(const IAnalyticsEvent&) override { return true; }
};

/// Accepts an event when every predicate does. A predicate that throws answers false.
class EventFilter final : public IAnalyticsFilter {
public:
    using Predicate = std::function<bool(const std::string&, const AnalyticsParameters&)>;

    EventFilter();
    EventFilter& Add(Predicate predicate);

    bool Accepts(const std::string& eventName, const AnalyticsParameters& args) override;
    bool Accepts(const IAnalyticsEvent& event) override;

private:
    std::vector<Predicate> predicates_;
    std::shared_ptr<ILog> log_;
};

/// Accepts an event when every filter does.
class CompositeAndAnalyticsFilter final : public IAnalyticsFilter {
public:
    CompositeAndAnalyticsFilter();
    /// A null filter is ignored.
    CompositeAndAnalyticsFilter& And(std::shared_ptr<IAnalyticsFilter> filter);

    bool Accepts(const std::string& eventName, const AnalyticsParameters& args) override;
    bool Accepts(const IAnalyticsEvent& event) override;

private:
    std::vector<std::shared_ptr<IAnalyticsFilter>> filters_;
    std::shared_ptr<ILog> log_;
};

/// The clients and the filters that the service dispatches to.
class AnalyticsServiceLocator {
public:
    /// One client of each type; a null filter accepts everything.
    template <std::derived_from<IAnalyticsClient> T>
    static void Register(std::shared_ptr<T> client, std::shared_ptr<IAnalyticsFilter> filter = nullptr) {
        Register(std::shared_ptr<IAnalyticsClient>(std::move(client)), std::move(filter),
                 [](const IAnalyticsClient& other) { return dynamic_cast<const T*>(&other) != nullptr; });
    }
    static void RegisterCommonFilter(std::shared_ptr<ICommonAnalyticsFilter> filter);
    /// The live list. It logs an error if there is no client.
    static const std::vector<ClientFilterModel>& All();
    static const std::vector<std::shared_ptr<ICommonAnalyticsFilter>>& Filters();

private:
    static void Register(std::shared_ptr<IAnalyticsClient> client, std::shared_ptr<IAnalyticsFilter> filter,
                         const std::function<bool(const IAnalyticsClient&)>& isSameType);
};

/// The one door through which events leave the app.
class AnalyticsService {
public:
    /// Hears every event that is tracked by name.
    static std::function<void(const void* sender, const AnalyticsEventEventArgs& args)> OnEventSent;

    /// Takes the registered clients, and initialises each.
    static void Initialize();
    static bool IsInitialized();

    static void TrackEvent(const IAnalyticsEvent& event);
    static void TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters);
    /// One parameter, the text of the value. A missing value throws `ArgumentError`.
    template <class T>
    static void TrackEvent(std::string_view eventName, std::string_view keyName, const std::optional<T>& value) {
        if (!value) throw ArgumentError("Value cannot be null. (Parameter 'value')");
        TrackEvent(eventName, keyName, *value);
    }
    template <class T>
    static void TrackEvent(std::string_view eventName, std::string_view keyName, const T& value) {
        AnalyticsParameters parameters;
        parameters.emplace(std::string(keyName), Text::ToText(value));
        TrackEvent(eventName, parameters);
    }
    /// One parameter "value".
    static void TrackEvent(std::string_view eventName, std::int32_t value);
    static void TrackEvent(std::string_view eventName, std::string_view value);
    static void TrackEvent(std::string_view eventName, float value);
    /// One parameter "value", the text of the value, or missing.
    template <class T>
    static void TrackEvent(std::string_view eventName, const std::optional<T>& value) {
        AnalyticsParameters parameters;
        parameters.emplace("value", value ? AnalyticsValue(Text::ToText(*value)) : AnalyticsValue());
        TrackEvent(eventName, parameters);
    }
};

/// The service as an object, for a container.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void TrackEvent(const IAnalyticsEvent& event) = 0;
    virtual void TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters) = 0;
    virtual void TrackEvent(std::string_view eventName, std::string_view keyName, const std::string& value) = 0;
    virtual void TrackEvent(std::string_view eventName, std::int32_t value) = 0;
    virtual void TrackEvent(std::string_view eventName, std::string_view value) = 0;
    virtual void TrackEvent(std::string_view eventName, float value) = 0;
    virtual void TrackEvent(std::string_view eventName, const std::optional<std::string>& value) = 0;
};

class AnalyticsServiceInstance final : public IAnalyticsService, public IInitializable {
public:
    void Initialize() override { AnalyticsService::Initialize(); }
    void TrackEvent(const IAnalyticsEvent& event) override { AnalyticsService::TrackEvent(event); }
    void TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters) override {
        AnalyticsService::TrackEvent(eventName, parameters);
    }
    void TrackEvent(std::string_view eventName, std::string_view keyName, const std::string& value) override {
        AnalyticsService::TrackEvent(eventName, keyName, value);
    }
    void TrackEvent(std::string_view eventName, std::int32_t value) override {
        AnalyticsService::TrackEvent(eventName, value);
    }
    void TrackEvent(std::string_view eventName, std::string_view value) override {
        AnalyticsService::TrackEvent(eventName, value);
    }
    void TrackEvent(std::string_view eventName, float value) override {
        AnalyticsService::TrackEvent(eventName, value);
    }
    void TrackEvent(std::string_view eventName, const std::optional<std::string>& value) override {
        AnalyticsService::TrackEvent(eventName, value);
    }
};

/// Binds the service in a container; calls can be chained.
class AnalyticsInject {
public:
    InjectionContainer& Container;

    explicit AnalyticsInject(InjectionContainer& container) : Container(container) {}
    /// One instance, made at once, under its interfaces and its own type.
    AnalyticsInject& InitializeAnalytics();
};

namespace AnalyticsInjectExtension {

inline AnalyticsInject DiAnalytics(InjectionContainer& container) { return AnalyticsInject(container); }

}  // namespace AnalyticsInjectExtension

namespace AnalyticsServiceBootstrap {

inline void Configure() { AnalyticsService::Initialize(); }

}  // namespace AnalyticsServiceBootstrap

/// The base of the clients: events wait in a stash until the client is initialised.
class AnalyticsClient : public IAnalyticsClient {
public:
    /// Whether each event sent is written to the debug log.
    const bool Logging;

    bool IsInitialized() const { return initialized_; }
    void Initialize() override { SetInitialized(true); }
    void TrackEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void TrackEvent(const IAnalyticsEvent& event) override;

protected:
    explicit AnalyticsClient(bool logging) : Logging(logging) {}

    virtual const ILog& Log() const = 0;
    /// Sends what is stashed once it becomes true.
    void SetInitialized(bool initialized);
    virtual void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters);
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) const;

    std::vector<std::pair<std::string, AnalyticsParameters>> StashedEvents;

private:
    bool initialized_ = false;
};

/// Only writes the events to the log.
class SimulatedAnalyticsClient final : public AnalyticsClient {
public:
    SimulatedAnalyticsClient();

private:
    const ILog& Log() const override { return *log_; }

    std::shared_ptr<ILog> log_;
};

namespace SimulatedAnalyticsClientBootstrap {

/// Once: registers a simulated client.
void Configure(std::shared_ptr<IAnalyticsFilter> filter = nullptr);
bool Initialized();

}  // namespace SimulatedAnalyticsClientBootstrap

/// A fixed id.
class SimulatedAnalyticsId final : public IAnalyticsId {
public:
    SimulatedAnalyticsId() = default;
    SimulatedAnalyticsId(std::string id, bool initialized);

    bool Initialized() const override { return initialized_; }
    std::optional<std::string> AnalyticsId() override { return id_; }

private:
    std::optional<std::string> id_;
    bool initialized_ = false;
};

namespace SelfHosted {

/// An id that is always known, and may be changed.
class SimulatedAnalyticsId final : public IAnalyticsId {
public:
    explicit SimulatedAnalyticsId(std::string id) : id_(std::move(id)) {}

    bool Initialized() const override { return true; }
    std::optional<std::string> AnalyticsId() override { return id_; }
    void SetAnalyticsId(std::string id) { id_ = std::move(id); }

private:
    std::string id_;
};

}  // namespace SelfHosted
}  // namespace Zelk::ToolKit
