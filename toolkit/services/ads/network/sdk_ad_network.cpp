/*
 * Starts the ad library, reads the unit ids, makes the ad objects, and registers all this with the
 * service locator or the injection container. SdkAdNetwork::Initialize returns a task that two
 * sources act on: a small routine that faults it if the ids cannot be read, and a handler of the
 * initializer's OnInitialized that completes or faults it by the adapters' states. That handler
 * reads the initializer's status, so the status must be set before the event is raised. Ads come
 * from the factory, which hands the same event handlers to every ad of a kind.
 */
#include "toolkit/services/ads/network/sdk_ad_network.h"

#include "engine/base/text/date_time.h"
#include "engine/services/completions.h"
#include "toolkit/services/ads/network/advertisements.h"

namespace Zelk::ToolKit::AdvertisementService::AdNetwork {
namespace {

namespace Services = ::Engine::Services;

/// A device id that every network treats as a test device.
constexpr const char* kSimulatorId = "SIMULATOR";

}  // namespace

namespace Request {

// The rating goes along as an extra of the request, besides the library-wide maxContentRating that
// SdkInitializer sets.
Services::AdRequest Build(const ICommonAdSettings& adSettings) {
    return {.extras = {{"max_ad_content_rating", adSettings.ContentRating()}}};
}

}  // namespace Request

SdkInitializer::SdkInitializer() : log_(LogFactory::CreateFor<SdkInitializer>(kAdsTag)) {}

// The status is set first, so that an answer given from within Initialize is not overwritten. The
// configuration goes in before the library is started, so the age tags and the rating are in place
// by then.
void SdkInitializer::Execute(const ICommonAdSettings& adSettings) {
    status_ = NetworkStatus::InProgressInitialization;
    SetRequestConfiguration(adSettings);
    Services::Ads().Initialize(
        this, [this](const std::vector<Services::AdapterStatus>& statuses) { HandleInitCompleteAction(statuses); });
}

void SdkInitializer::SetRequestConfiguration(const ICommonAdSettings& adSettings) {
    // Built afresh on each call, so repeated starts do not pile up copies of the simulator id, and
    // a tag since switched off in the settings goes back to unspecified.
    Services::AdRequestConfiguration configuration;
    configuration.testDeviceIds = adSettings.TestDeviceIds();
    configuration.testDeviceIds.emplace_back(kSimulatorId);
    // A tag is set only to say yes; otherwise it stays unspecified.
    if (adSettings.ForChild()) configuration.childDirected = true;
    if (adSettings.ForUnderAge()) configuration.underAgeOfConsent = true;
    configuration.maxContentRating = adSettings.ContentRating();
    Services::Ads().SetRequestConfiguration(std::move(configuration));
}

void SdkInitializer::HandleInitCompleteAction(const std::vector<Services::AdapterStatus>& initializationStatus) {
    log_->Debug("{0} Initialization complete", SdkAdNetwork::NetworkAlias);
    // One ready adapter is enough: three adapters of which one is Ready give IsReady. If none is,
    // or the list is empty, the result is Broken.
    const bool anyReady = std::ranges::any_of(initializationStatus, [](const Services::AdapterStatus& status) {
        return status.state == Services::AdapterState::Ready;
    });
    status_ = anyReady ? NetworkStatus::IsReady : NetworkStatus::Broken;
    for (const Services::AdapterStatus& status : initializationStatus) {
        const char* state = status.state == Services::AdapterState::Ready ? "Ready" : "NotReady";
        // After a broken start the adapters are logged at Info with the UTC time, so their
        // descriptions show even where Debug is turned off.
        if (anyReady) {
            log_->Debug("{0} adapter - {1} {2} Description: {3} Latency: {4}", SdkAdNetwork::NetworkAlias,
                        status.className, state, status.description, status.latency);
        } else {
            log_->Info("Log Time: {0} {1} adapter - {2} {3} Description: {4} Latency: {5}",
                       DateTime::UtcNow().ToString(), SdkAdNetwork::NetworkAlias, status.className, state,
                       status.description, status.latency);
        }
    }
    ::Engine::Completions::Post(this, [this] { OnInitialized.Raise(); });
}

AdNetworkUnitSettings::AdNetworkUnitSettings(std::shared_ptr<IOptions<AdNetworkAdIds>> options)
    : options_(std::move(options)), logger_(LogFactory::CreateFor<AdNetworkUnitSettings>(kAdsTag)) {}

// When the options have no value, this gives false and leaves adIds_ as it was, so ids from an
// earlier read stay.
bool AdNetworkUnitSettings::Build() {
    std::optional<AdNetworkAdIds> ids = options_->Value();
    if (!ids) {
        logger_->Error("Remote configs '{0}' not received", "AdNetworkAdIds");
        return false;
    }
    adIds_ = std::move(*ids);
    return true;
}

AdNetworkAdvertisementFactory::AdNetworkAdvertisementFactory(
    std::shared_ptr<IAdDisplayOptions> displayOptions, std::shared_ptr<IAdEventsHandler> adEventsHandler,
    std::shared_ptr<IBannerEventsHandler> bannerEventsHandler,
    std::shared_ptr<IInterstitialEventsHandler> interstitialEventsHandler,
    std::shared_ptr<IRewardEventsHandler> rewardEventsHandler)
    : displayOptions_(std::move(displayOptions)),
      adEventsHandler_(std::move(adEventsHandler)),
      bannerEventsHandler_(std::move(bannerEventsHandler)),
      interstitialEventsHandler_(std::move(interstitialEventsHandler)),
      rewardEventsHandler_(std::move(rewardEventsHandler)) {}

std::shared_ptr<IInterstitialAd> AdNetworkAdvertisementFactory::CreateInterstitial(const AdUnitId& id) {
    return std::make_shared<InterstitialAd>(id, adEventsHandler_, interstitialEventsHandler_);
}

// BannerAd reads the display options while it is constructed and does not keep them, so a later
// change reaches the next banner, not this one. A size or position that the conversions refuse
// throws RangeError out of this call.
std::shared_ptr<IBannerAd> AdNetworkAdvertisementFactory::CreateBanner(const AdUnitId& id) {
    return std::make_shared<BannerAd>(id, *displayOptions_, adEventsHandler_, bannerEventsHandler_);
}

std::shared_ptr<IRewardAd> AdNetworkAdvertisementFactory::CreateReward(const AdUnitId& id) {
    return std::make_shared<RewardAd>(id, adEventsHandler_, rewardEventsHandler_);
}

// The factory runs while the task is still being constructed, so it should just pass the reference
// on. The routine points back at the task, which owns it and so outlives it.
SdkAdNetwork::InitializationTask::InitializationTask(const std::function<Task(InitializationTask&)>& routineFactory)
    : routine_(routineFactory(*this)) {}

// Each poll moves the routine one step until MoveNext gives false; the flag remembers that, so a
// finished routine is not resumed. The step comes before the base is asked, so a fault it sets is
// already in Status by then.
bool SdkAdNetwork::InitializationTask::keepWaiting() {
    if (isRoutineProgress_) isRoutineProgress_ = routine_.MoveNext();
    return LoadingTask::keepWaiting();
}

SdkAdNetwork::SdkAdNetwork(std::shared_ptr<AdNetworkAdvertisementFactory> advertisementFactory,
                           std::shared_ptr<IOptions<AdNetworkAdIds>> options)
    : advertisementFactory_(std::move(advertisementFactory)), settings_(std::move(options)) {}

namespace {

// A free function, so that both pointers are copied into the coroutine's frame. A capturing lambda
// as the coroutine would keep its captures in the lambda object, which is gone once the task is
// built.
Task ReadUnitIds(AdNetworkUnitSettings* settings, SdkAdNetwork::InitializationTask* task) {
    // Success leaves Status alone, as the task completes on the library's answer and not on the
    // ids.
    if (!settings->Build()) task->Status = InstructionStatus::Faulted;
    co_return;
}

}  // namespace

// Can be called again for another try: each call makes a new task and starts the initializer anew.
// The routine holds a bare pointer to settings_, so the network must outlive the task.
std::shared_ptr<LoadingTask> SdkAdNetwork::Initialize(const ICommonAdSettings& adSettings) {
    AdNetworkUnitSettings* settings = &settings_;
    auto task = std::make_shared<InitializationTask>(
        [settings](InitializationTask& self) { return ReadUnitIds(settings, &self); });
    // A start that is tried again leaves the handlers of the tasks that nobody waits for any more.
    std::erase_if(waiting_, [this](const auto& entry) {
        // Entries hold their tasks weakly and expire once the callers drop them. Removing the
        // handler inside the predicate works because std::erase_if asks it once for each entry.
        if (!entry.second.expired()) return false;
        sdk_.OnInitialized.Remove(entry.first);
        return true;
    });
    // Subscribed before Execute, so that the answer cannot come too early. The weak reference
    // keeps the subscription from holding the task alive.
    const SubscriptionId subscription =
        sdk_.OnInitialized.Add(this, [this, weak = std::weak_ptr<InitializationTask>(task)] {
            const std::shared_ptr<InitializationTask> waiting = weak.lock();
            if (!waiting) return;
            const NetworkStatus status = sdk_.Status();
            // A status other than these two leaves the task waiting. If a second Initialize has
            // put it back to InProgressInitialization before the first event is raised, the tasks
            // wait for the second answer.
            if (status == NetworkStatus::IsReady) waiting->Status = InstructionStatus::Completed;
            if (status == NetworkStatus::Broken) waiting->Status = InstructionStatus::Faulted;
        });
    waiting_.emplace_back(subscription, task);
    sdk_.Execute(adSettings);
    return task;
}

namespace AdvertisementExtensions {

// Without defaults, an empty AdNetworkAdIds stands in. The same options object is registered and
// returned, so the network reads what the locator configured.
std::shared_ptr<IOptions<AdNetworkAdIds>> ConfigureOptions(std::optional<AdNetworkAdIds> defaultAdIds) {
    auto options = std::make_shared<Options<AdNetworkAdIds>>(
        AdvertisementServiceLocator::ServiceFor<IConfigurationSource>(), AdNetworkUnitSettings::RemoteAdIds(),
        defaultAdIds.value_or(AdNetworkAdIds{}));
    AdvertisementServiceLocator::Configure(options);
    return options;
}

// The services are looked up at this point and held by the factory, so they have to be registered
// before the network is added.
std::shared_ptr<AdNetworkAdvertisementFactory> RegisterAdFactory() {
    using Locator = AdvertisementServiceLocator;
    auto factory = std::make_shared<AdNetworkAdvertisementFactory>(
        Locator::ServiceFor<IAdDisplayOptions>(), Locator::ServiceFor<IAdEventsHandler>(),
        Locator::ServiceFor<IBannerEventsHandler>(), Locator::ServiceFor<IInterstitialEventsHandler>(),
        Locator::ServiceFor<IRewardEventsHandler>());
    Locator::Register(factory);
    return factory;
}

// Registers with the static locator; the builder is just handed back for chaining. The options and
// the factory come first because the network is constructed from them.
IAdServiceLocatorBuilder& AddAdNetwork(IAdServiceLocatorBuilder& builder, std::optional<AdNetworkAdIds> defaultAdIds) {
    auto options = ConfigureOptions(std::move(defaultAdIds));
    auto factory = RegisterAdFactory();
    AdvertisementServiceLocator::RegisterForGroup<IAdNetwork>(std::make_shared<SdkAdNetwork>(factory, options));
    return builder;
}

}  // namespace AdvertisementExtensions

namespace InjectExtensions {

// The counterpart for the container: it declares bindings and leaves the construction to the
// container, where the locator version makes the objects at once.
IAdServiceBuilder& AddAdNetwork(IAdServiceBuilder& builder, std::optional<AdNetworkAdIds> defaultAdIds) {
    InjectionContainer& container = builder.Container();
    ToolKit::InjectExtensions::Configure(container, AdNetworkUnitSettings::RemoteAdIds(),
                                         defaultAdIds.value_or(AdNetworkAdIds{}));
    // The types after the first in To are the constructor's dependencies in the order of its
    // parameters, so a change to the constructor has to be repeated here. The factory is bound
    // both as itself, which SdkAdNetwork asks for, and as IAdvertisementFactory.
    container.Bind<AdNetworkAdvertisementFactory, IAdvertisementFactory>()
        .To<AdNetworkAdvertisementFactory, IAdDisplayOptions, IAdEventsHandler, IBannerEventsHandler,
            IInterstitialEventsHandler, IRewardEventsHandler>();
    container.Bind<IAdNetwork>().To<SdkAdNetwork, AdNetworkAdvertisementFactory, IOptions<AdNetworkAdIds>>();
    return builder;
}

}  // namespace InjectExtensions
}  // namespace Zelk::ToolKit::AdvertisementService::AdNetwork
