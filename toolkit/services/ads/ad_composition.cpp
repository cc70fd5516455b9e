/*
 * Composes the ad service in one of two ways from the same parts. On the locator path,
 * CreateAdService registers what the service depends on, the caller adds its networks, and Build
 * then adds options and settings, makes the service and starts it; the steps share state only
 * through the static locator, so their order matters. On the container path, BindAdService records
 * how each part is made and leaves both construction and start-up to the container, which also has
 * to supply the runner and the networks.
 */
#include "toolkit/services/ads/ad_composition.h"

#include "toolkit/services/analytics/usage_counters.h"

namespace Zelk::ToolKit::AdvertisementService {
namespace {

using Locator = AdvertisementServiceLocator;

/// The ad events reach their handlers through the dispatcher of the ad service, which needs an object to carry it.
void EnsureDispatcher() {
    // A dispatcher that is already there is reused, so composing a second time adds no second
    // carrier.
    if (FindObjectOfType<Core::EngineDispatcher>(true)) return;
    const Ref<SceneObject> carrier = SceneObject::Create("AdEventsDispatcher");
    carrier->AddComponent<Core::EngineDispatcher>();
    KeepAcrossSceneLoads(carrier);
}

// The provider goes in first because ServicesFor returns the stored group only once it has an
// entry. Asked earlier, it would return a fresh list that the locator does not keep, and providers
// added later would never appear in the source's list.
void RegisterOptionSource() {
    Locator::RegisterForGroup<IConfigurationProvider>(std::make_shared<RemoteSettingsProvider>());
    Locator::Register<IConfigurationSource>(std::make_shared<ConfigurationSource>(
        std::shared_ptr<const ConfigurationSource::Providers>(Locator::ServicesFor<IConfigurationProvider>())));
}

void RegisterEventHandler() {
    auto banner = std::make_shared<BannerEventsHandler>();
    auto interstitial = std::make_shared<InterstitialEventsHandler>();
    auto reward = std::make_shared<RewardEventsHandler>();
    Locator::Register<IBannerEventsHandler>(banner);
    Locator::Register<IInterstitialEventsHandler>(interstitial);
    Locator::Register<IRewardEventsHandler>(reward);
    // The hub wraps the very handler objects registered above, and Build passes the same
    // interstitial and reward handlers to the service, so both work on one set of subscriptions.
    // The hub then goes in under two interfaces, and either lookup yields this one object.
    auto hub = std::make_shared<AdEventsHandler>(interstitial, reward, banner);
    Locator::Register<IAdvertisementEventsService>(hub);
    Locator::Register<IAdEventsHandler>(hub);
}

// Stores the options under IOptions<T>, so there is one section for each settings type and a
// second call for the same type replaces the first. A missing default becomes T{}: with nullopt
// for MainSettings, the fallback handed to the options is MainSettings{}.
template <class T>
void ConfigureSection(const std::shared_ptr<IConfigurationSource>& source, AnalyticsKey key,
                      const std::optional<T>& defaultValue) {
    Locator::Configure(std::make_shared<Options<T>>(source, std::move(key), defaultValue.value_or(T{})));
}

void RegisterOptions(const std::optional<MainSettings>& defaultMainSettings,
                     const std::optional<AdRestrictions>& defaultAdRestrictions,
                     const std::optional<AdOptionalSettings>& defaultAdOptionalSettings) {
    // Throws InvalidOperationError unless CreateAdService has registered the source.
    const auto source = Locator::ServiceFor<IConfigurationSource>();
    ConfigureSection(source, AdKeys::RemoteAdMainSettings(), defaultMainSettings);
    ConfigureSection(source, AdKeys::RemoteAdRestrictions(), defaultAdRestrictions);
    ConfigureSection(source, AdKeys::RemoteAdOptionalSettings(), defaultAdOptionalSettings);
}

// Runs after RegisterOptions, since each of the three lookups throws while its section is not
// registered.
void RegisterSettings() {
    Locator::Register<ICommonAdSettings>(std::make_shared<AdSettings>(
        VexaSomeAnalytics::instance(), Locator::ServiceFor<IOptions<MainSettings>>(),
        Locator::ServiceFor<IOptions<AdRestrictions>>(), Locator::ServiceFor<IOptions<AdOptionalSettings>>()));
}

}  // namespace

namespace AdvertisementServiceBootstrap {

std::shared_ptr<IAdServiceLocatorBuilder> CreateAdService(IRoutineRunner& runner,
                                                          std::shared_ptr<IAdDisplayOptions> displayOptions) {
    // The runner is the caller's; the locator only refers to it.
    Locator::Register<IRoutineRunner>(std::shared_ptr<IRoutineRunner>(std::shared_ptr<void>(), &runner));
    // Null is replaced here, so a later lookup of the display options never yields a null pointer.
    Locator::Register<IAdDisplayOptions>(displayOptions ? std::move(displayOptions)
                                                        : std::make_shared<DefaultAdDisplayOptions>());
    RegisterOptionSource();
    RegisterEventHandler();
    EnsureDispatcher();
    // The builder carries no data; it only lets the caller pass on to Build.
    return std::make_shared<AdServiceLocatorBuilder>();
}

std::shared_ptr<IAdService> Build(IAdServiceLocatorBuilder&, std::optional<MainSettings> defaultMainSettings,
                                  std::optional<AdRestrictions> defaultAdRestrictions,
                                  std::optional<AdOptionalSettings> defaultAdOptionalSettings) {
    RegisterOptions(defaultMainSettings, defaultAdRestrictions, defaultAdOptionalSettings);
    RegisterSettings();

    // The runner is passed by reference, not shared. Networks come from the group registered so
    // far; with none, the service gets an empty list rather than an exception.
    auto service = std::make_shared<AdService>(
        *Locator::ServiceFor<IRoutineRunner>(), Locator::ServiceFor<ICommonAdSettings>(),
        Locator::ServiceFor<IAdvertisementEventsService>(), *Locator::ServicesFor<IAdNetwork>(),
        Locator::ServiceFor<IInterstitialEventsHandler>(), Locator::ServiceFor<IRewardEventsHandler>());
    // Registered before Initialize, so that code reached during start-up can already look the
    // service up.
    Locator::Register<IAdService>(service);
    service->Initialize();
    return service;
}

}  // namespace AdvertisementServiceBootstrap

namespace InjectExtensions {

IAdServiceBuilder& BindAdService(IAdServiceBuilder& builder, std::optional<MainSettings> defaultMainSettings,
                                 std::optional<AdRestrictions> defaultAdRestrictions,
                                 std::optional<AdOptionalSettings> defaultAdOptionalSettings) {
    InjectionContainer& container = builder.Container();
    ToolKit::InjectExtensions::Configure(container, AdKeys::RemoteAdMainSettings(),
                                         defaultMainSettings.value_or(MainSettings{}));
    ToolKit::InjectExtensions::Configure(container, AdKeys::RemoteAdRestrictions(),
                                         defaultAdRestrictions.value_or(AdRestrictions{}));
    ToolKit::InjectExtensions::Configure(container, AdKeys::RemoteAdOptionalSettings(),
                                         defaultAdOptionalSettings.value_or(AdOptionalSettings{}));
    // The lambda captures nothing and resolves the options from the context it is given, so they
    // are looked up when it runs and not while binding.
    container.Bind<ICommonAdSettings>().FromMethod([](const InjectContext& context) {
        return std::make_shared<AdSettings>(VexaSomeAnalytics::instance(),
                                            context.container.Resolve<IOptions<MainSettings>>(),
                                            context.container.Resolve<IOptions<AdRestrictions>>(),
                                            context.container.Resolve<IOptions<AdOptionalSettings>>());
    });
    container.Bind<IBannerEventsHandler>().To<BannerEventsHandler>();
    container.Bind<IInterstitialEventsHandler>().To<InterstitialEventsHandler>();
    container.Bind<IRewardEventsHandler>().To<RewardEventsHandler>();
    // The types after AdEventsHandler are its constructor arguments and must keep the
    // constructor's order: interstitial, reward, banner.
    container.Bind<IAdEventsHandler, IAdvertisementEventsService, AdEventsHandler>()
        .To<AdEventsHandler, IInterstitialEventsHandler, IRewardEventsHandler, IBannerEventsHandler>();
    container.Bind<IAdService, IInitializable, AdService>().FromMethod([](const InjectContext& context) {
        InjectionContainer& bound = context.container;
        // The container keeps the runner for as long as it keeps the service.
        return std::make_shared<AdService>(*bound.Resolve<IRoutineRunner>(), bound.Resolve<ICommonAdSettings>(),
                                           bound.Resolve<IAdvertisementEventsService>(), bound.ResolveAll<IAdNetwork>(),
                                           bound.Resolve<IInterstitialEventsHandler>(),
                                           bound.Resolve<IRewardEventsHandler>());
    });
    return builder;
}

IAdServiceBuilder& BindFakeAdService(IAdServiceBuilder& builder, std::optional<MainSettings> defaultMainSettings,
                                     std::optional<AdRestrictions> defaultAdRestrictions,
                                     std::optional<AdOptionalSettings> defaultAdOptionalSettings) {
    return BindAdService(builder, std::move(defaultMainSettings), std::move(defaultAdRestrictions),
                         std::move(defaultAdOptionalSettings));
}

IAdServiceBuilder& RegisterDisplayOptions(IAdServiceBuilder& builder,
                                          std::shared_ptr<IAdDisplayOptions> displayOptions) {
    // BindAdService does not bind display options, so a container composition that needs them
    // calls this as well; CreateAdService covers it on the locator path.
    builder.Container().Bind<IAdDisplayOptions>().FromInstance(
        displayOptions ? std::move(displayOptions) : std::make_shared<DefaultAdDisplayOptions>());
    return builder;
}

}  // namespace InjectExtensions
}  // namespace Zelk::ToolKit::AdvertisementService
