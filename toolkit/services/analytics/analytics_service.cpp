/*
 * Routes analytics events to the registered clients. AnalyticsServiceLocator collects clients and
 * common filters in one registry, and AnalyticsService::Initialize points the service at those
 * lists and starts the clients. Each tracked event is then offered to each client in turn, and
 * must pass the common filters and the client's own filter. Before Initialize nothing is
 * dispatched, and an error is logged. AnalyticsClient adds a second gate, a stash that holds
 * events until that client is initialised.
 */
#include "toolkit/services/analytics/analytics_service.h"

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/base/text/strings.h"
#include "engine/base/type_name.h"
#include "toolkit/core/logging/log.h"

namespace Zelk::ToolKit {
namespace {

// The two pointers refer to the vectors of this same object, not to their elements, so they stay
// valid when a registration makes a vector grow.
struct Registry {
    std::vector<ClientFilterModel> clients;
    std::vector<std::shared_ptr<ICommonAnalyticsFilter>> commonFilters;
    /// Null until the service is configured; then the live lists above.
    const std::vector<ClientFilterModel>* clientSettings = nullptr;
    const std::vector<std::shared_ptr<ICommonAnalyticsFilter>>* commonFilter = nullptr;
};

Registry& TheRegistry() {
    static Immortal<Registry> registry;
    return *registry;
}

const ILog& LocatorLog() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<AnalyticsServiceLocator>();
    return *log;
}

const ILog& ServiceLog() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<AnalyticsService>();
    return *log;
}

constexpr const char* kNullArgument = "Argument '{0}' cannot be null";
constexpr const char* kFilterFailed = "filtering event '{0}' fail, '{1}'";

/// The clients to dispatch to; none, after an error entry, before the service is configured.
const std::vector<ClientFilterModel>& ClientsToDispatch() {
    // Static because a reference to it is returned; callers can loop over it without a special
    // case.
    static const std::vector<ClientFilterModel> none;
    const Registry& registry = TheRegistry();
    if (registry.clientSettings) return *registry.clientSettings;
    ServiceLog().Error("You must call {0}.{1} before using {2}", "AnalyticsServiceBootstrap", "Configure",
                       "AnalyticsService");
    return none;
}

// The pack is either one event object or a name with its parameters, and picks the matching
// overload of the filter. The first refusal ends the search, and an empty list accepts.
template <class... Event>
bool CommonFiltersAccept(IAnalyticsClient& client, const Event&... event) {
    const Registry& registry = TheRegistry();
    if (!registry.commonFilter) return true;
    return std::ranges::all_of(*registry.commonFilter,
                               [&](const auto& filter) { return filter->Accepts(client, event...); });
}

AnalyticsParameters One(AnalyticsValue value) {
    AnalyticsParameters parameters;
    parameters.emplace("value", std::move(value));
    return parameters;
}

}  // namespace

std::string AnalyticsValues::ToText(const AnalyticsValue& value) {
    return std::visit(
        []<class T>(const T& held) -> std::string {
            // Decided at compile time, so Text::ToText needs no overload for std::monostate.
            if constexpr (std::same_as<T, std::monostate>) {
                return {};
            } else {
                return Text::ToText(held);
            }
        },
        value);
}

EventFilter::EventFilter() : log_(LogFactory::CreateFor<EventFilter>()) {}

EventFilter& EventFilter::Add(Predicate predicate) {
    predicates_.push_back(std::move(predicate));
    return *this;
}

bool EventFilter::Accepts(const std::string& eventName, const AnalyticsParameters& args) {
    try {
        // With no predicates every event passes. An empty std::function counts as a refusal
        // instead of throwing, and predicates after the first refusal do not run.
        return std::ranges::all_of(predicates_,
                                   [&](const Predicate& predicate) { return predicate && predicate(eventName, args); });
    } catch (const std::exception& error) {
        log_->Error(kFilterFailed, eventName, error.what());
        return false;
    }
}

bool EventFilter::Accepts(const IAnalyticsEvent& event) {
    return Accepts(event.Key().ToString(), event.ToDictionary());
}

CompositeAndAnalyticsFilter::CompositeAndAnalyticsFilter() : log_(LogFactory::CreateFor<EventFilter>()) {}

CompositeAndAnalyticsFilter& CompositeAndAnalyticsFilter::And(std::shared_ptr<IAnalyticsFilter> filter) {
    // Dropping null here lets both Accepts methods call each filter unchecked.
    if (filter) filters_.push_back(std::move(filter));
    return *this;
}

bool CompositeAndAnalyticsFilter::Accepts(const std::string& eventName, const AnalyticsParameters& args) {
    try {
        return std::ranges::all_of(filters_, [&](const auto& filter) { return filter->Accepts(eventName, args); });
    } catch (const std::exception& error) {
        log_->Error(kFilterFailed, eventName, error.what());
        return false;
    }
}

// Hands on the event object itself, so a filter can look at its type; the key becomes text only
// for the error entry.
bool CompositeAndAnalyticsFilter::Accepts(const IAnalyticsEvent& event) {
    try {
        return std::ranges::all_of(filters_, [&](const auto& filter) { return filter->Accepts(event); });
    } catch (const std::exception& error) {
        log_->Error(kFilterFailed, event.Key().ToString(), error.what());
        return false;
    }
}

// The first client of a type stays, and a later one is dropped with its filter. The test is a
// dynamic_cast to the static type given at registration, so a base class registered after its
// derived class is dropped, while the reverse order keeps both. Register with the concrete type: a
// pointer typed as IAnalyticsClient matches any client already there.
void AnalyticsServiceLocator::Register(std::shared_ptr<IAnalyticsClient> client,
                                       std::shared_ptr<IAnalyticsFilter> filter,
                                       const std::function<bool(const IAnalyticsClient&)>& isSameType) {
    if (!client) {
        LocatorLog().Error(kNullArgument, "client");
        return;
    }
    // Gives every entry a filter, which TrackEvent calls without a null check.
    if (!filter) filter = std::make_shared<AcceptAllFilter>();
    auto& clients = TheRegistry().clients;
    const IAnalyticsClient& clientObject = *client;
    const IAnalyticsFilter& filterObject = *filter;
    // The names are read before push_back, which leaves both pointers empty. Through a reference,
    // typeid gives the type of the actual object.
    const std::string clientType = UnqualifiedName(typeid(clientObject));
    const std::string filterType = UnqualifiedName(typeid(filterObject));
    if (std::ranges::none_of(clients, [&](const ClientFilterModel& model) { return isSameType(*model.Client); })) {
        clients.push_back({std::move(client), std::move(filter)});
    }
    LocatorLog().Debug("Client '{0}' registered with '{1}' filter", clientType, filterType);
}

void AnalyticsServiceLocator::RegisterCommonFilter(std::shared_ptr<ICommonAnalyticsFilter> filter) {
    if (!filter) {
        LocatorLog().Error(kNullArgument, "filter");
        return;
    }
    // Takes effect even after Initialize, because the service reads this same list.
    TheRegistry().commonFilters.push_back(std::move(filter));
}

const std::vector<ClientFilterModel>& AnalyticsServiceLocator::All() {
    const auto& clients = TheRegistry().clients;
    if (clients.empty()) {
        LocatorLog().Error(
            "There are no analytics clients. Please, use bootstrap for analytics client to configure it");
    }
    return clients;
}

const std::vector<std::shared_ptr<ICommonAnalyticsFilter>>& AnalyticsServiceLocator::Filters() {
    return TheRegistry().commonFilters;
}

// A single slot: assigning a new listener replaces the one before.
std::function<void(const void*, const AnalyticsEventEventArgs&)> AnalyticsService::OnEventSent;

void AnalyticsService::Initialize() {
    Registry& registry = TheRegistry();
    // Set before any client starts, so an event tracked during a client's start-up is already
    // dispatched. A client registered after the loop below receives events too, but is not
    // initialised by it.
    registry.clientSettings = &AnalyticsServiceLocator::All();
    registry.commonFilter = &AnalyticsServiceLocator::Filters();
    // A client's start-up may register another; the live list takes it in.
    for (std::size_t index = 0; index < registry.clients.size(); ++index) {
        // A copy of the pointer, because a registration during the call may reallocate the vector
        // and invalidate a reference into it.
        const std::shared_ptr<IAnalyticsClient> client = registry.clients[index].Client;
        client->Initialize();
    }
}

bool AnalyticsService::IsInitialized() { return TheRegistry().clientSettings != nullptr; }

void AnalyticsService::TrackEvent(const IAnalyticsEvent& event) {
    // A copy of the list, so a registration during dispatch cannot disturb the loop; the new
    // client gets the next event.
    const std::vector<ClientFilterModel> clients = ClientsToDispatch();
    for (const ClientFilterModel& model : clients) {
        if (CommonFiltersAccept(*model.Client, event) && model.Filter->Accepts(event)) model.Client->TrackEvent(event);
    }
}

void AnalyticsService::TrackEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    const std::vector<ClientFilterModel> clients = ClientsToDispatch();
    // Trimming serves only this test; an accepted name goes on with its spaces.
    if (Text::Trim(eventName).empty()) {
        ServiceLog().Error("Couldn't track track event without name");
        return;
    }
    const std::string name(eventName);
    // Only a warning: the event is still sent. An empty parameter list does not trigger it.
    if (std::ranges::any_of(parameters,
                            [](const auto& entry) { return std::holds_alternative<std::monostate>(entry.second); })) {
        ServiceLog().Warning("Are you sure you want track event {0} without data?", name);
    }
    // Runs before the filters, so the listener also hears events that no client receives, even
    // before the service is configured.
    if (OnEventSent) OnEventSent(nullptr, {name, parameters});
    for (const ClientFilterModel& model : clients) {
        if (CommonFiltersAccept(*model.Client, name, parameters) && model.Filter->Accepts(name, parameters)) {
            model.Client->TrackEvent(name, parameters);
        }
    }
}

// The number keeps its type in the parameter, unlike the overloads with a key name, which store
// text.
void AnalyticsService::TrackEvent(std::string_view eventName, std::int32_t value) { TrackEvent(eventName, One(value)); }

void AnalyticsService::TrackEvent(std::string_view eventName, std::string_view value) {
    TrackEvent(eventName, One(std::string(value)));
}

void AnalyticsService::TrackEvent(std::string_view eventName, float value) { TrackEvent(eventName, One(value)); }

AnalyticsInject& AnalyticsInject::InitializeAnalytics() {
    Container.Bind<IAnalyticsService, IInitializable, AnalyticsServiceInstance>()
        .To<AnalyticsServiceInstance>()
        .NonLazy();
    return *this;
}

// The flag is set before the stash is sent, so an event tracked meanwhile goes straight out, ahead
// of those still waiting. The exchange empties the stash first, so each event leaves once and the
// loop runs over a list nobody else changes. Passing false only returns the client to stashing.
void AnalyticsClient::SetInitialized(bool initialized) {
    initialized_ = initialized;
    if (!initialized_) return;
    for (const auto& [name, parameters] : std::exchange(StashedEvents, {})) SendEvent(name, parameters);
}

void AnalyticsClient::TrackEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    if (initialized_) {
        SendEvent(eventName, parameters);
    } else {
        StashedEvents.emplace_back(eventName, parameters);
    }
}

void AnalyticsClient::TrackEvent(const IAnalyticsEvent& event) {
    TrackEvent(event.Key().ToString(), event.ToDictionary());
}

// By default sending means logging. An override that wants the log entry as well must call
// LogEvent itself.
void AnalyticsClient::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    LogEvent(eventName, parameters);
}

void AnalyticsClient::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) const {
    if (!Logging) return;
    std::string text;
    text.reserve(50);
    const AnalyticsClient& self = *this;
    // The reference makes typeid give the derived client's name. A parameter "level" of 3 is
    // written as "level : 3;", and a missing value leaves nothing after the colon.
    text += UnqualifiedName(typeid(self)) + " |Event|: \"" + eventName + "\n|Parameter(s)|: ";
    if (parameters.empty()) text += " --- ";
    for (const auto& [key, value] : parameters) text += key + " : " + AnalyticsValues::ToText(value) + ";\n";
    Log().Debug(text);
}

SimulatedAnalyticsClient::SimulatedAnalyticsClient()
    : AnalyticsClient(true), log_(LogFactory::CreateFor<SimulatedAnalyticsClient>()) {}

namespace SimulatedAnalyticsClientBootstrap {
namespace {

bool& IsConfigured() {
    static bool configured = false;
    return configured;
}

}  // namespace

void Configure(std::shared_ptr<IAnalyticsFilter> filter) {
    // Later calls do nothing, and the filter they bring is ignored. Call this before
    // AnalyticsService::Initialize, which starts the client; otherwise its events stay stashed
    // until something initialises it.
    if (IsConfigured()) return;
    AnalyticsServiceLocator::Register(std::make_shared<SimulatedAnalyticsClient>(), std::move(filter));
    IsConfigured() = true;
}

bool Initialized() { return IsConfigured(); }

}  // namespace SimulatedAnalyticsClientBootstrap

// The id is stored whatever the flag says, so AnalyticsId gives it even when Initialized is false.
SimulatedAnalyticsId::SimulatedAnalyticsId(std::string id, bool initialized)
    : id_(std::move(id)), initialized_(initialized) {
    if (initialized_) OnInitialized.Raise(*id_);
}

}  // namespace Zelk::ToolKit
