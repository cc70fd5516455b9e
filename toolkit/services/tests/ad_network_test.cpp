// The settings, the network's adapter over the engine's ads, the ad analytics, and the whole composition.

#include <gtest/gtest.h>

#include "engine/services/local/ad_panels.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "toolkit/services/ads/ad_composition.h"
#include "toolkit/services/ads/network/advertisements.h"
#include "toolkit/services/ads/network/sdk_ad_network.h"
#include "toolkit/services/analytics/ad_analytics.h"
#include "toolkit/services/analytics/cloud_analytics.h"
#include "toolkit/services/analytics/usage_counters.h"
#include "toolkit/services/tests/support/ad_fakes.h"
#include "toolkit/services/tests/support/log_recorder.h"
#include "toolkit/services/tests/support/recording_client.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit::Testing {
namespace {

namespace Services = ::Engine::Services;
namespace Records = Services::Records;
using namespace AdvertisementService::AdNetwork;

// Runs the ad network's adapter against the engine's local services: values put in as remote ones
// become settings, the settings shape requests, and what the ads do is read back from the engine's
// records and shown panels. The first tests take single parts, such as the initializer, one ad or
// the analytics, with handlers and settings made by the fixture. The later ones compose the whole
// service through Compose or a container, and need their remote values put in before that. Events
// arrive only with a frame, so a Step stands between an act and its check.
constexpr const char* kEnabled = R"({"Interstitial": true, "Reward": false, "Banner": true})";
constexpr const char* kUnits =
    R"({"Banner": [{"Id": "banner-1", "Rating": 1}], "Interstitial": [{"Id": "inter-1", "Rating": 1}]})";

// Reads the records afresh at each call and returns copies in the order they were written, so
// index 0 is the oldest record of that action. A result does not grow with later requests.
std::vector<Json> AdRecords(std::string_view action) {
    std::vector<Json> found;
    for (const Json& record : Records::Read(Records::kAds)) {
        if (record["action"].AsString() == action) found.push_back(record);
    }
    return found;
}

class AdNetworkTest : public AdsTest {
protected:
    void SetUp() override { Services::LocalSettings::Current().network = true; }

    std::shared_ptr<LogRecorder> log_ = LogRecorder::Install();
    std::shared_ptr<BannerEventsHandler> banners_ = std::make_shared<BannerEventsHandler>();
    std::shared_ptr<InterstitialEventsHandler> interstitials_ = std::make_shared<InterstitialEventsHandler>();
    std::shared_ptr<RewardEventsHandler> rewards_ = std::make_shared<RewardEventsHandler>();
    std::shared_ptr<AdEventsHandler> hub_ = std::make_shared<AdEventsHandler>(interstitials_, rewards_, banners_);
    FakeAdSettings settings_;
};

// Three sections are put in before remote values start: one whole, one with only some of its
// members and one that is not JSON. The bad one costs a single ERR line and falls back to its
// defaults without harm to the other two.
TEST_F(AdNetworkTest, TheSectionsComeFromRemoteValuesAndKeepTheirDefaults) {
    Services::PutRemoteValue("vexa_ad_restrictions", Json(R"({"ContentRating": "PG"})"));
    Services::PutRemoteValue("vexa_ad_optionalSettings", Json(R"({"CountStart": 2, "AdLoadTimeout": 7})"));
    Services::PutRemoteValue("vexa_ad_mainSettings", Json("{not json"));
    StartRemoteValues();
    const auto builder = AdvertisementServiceBootstrap::CreateAdService(Runner());
    AdvertisementServiceBootstrap::Build(*builder);
    const auto adSettings = AdvertisementServiceLocator::ServiceFor<ICommonAdSettings>();

    EXPECT_FALSE(adSettings->BannerEnable()) << "a section that does not read keeps its defaults";
    EXPECT_TRUE(adSettings->ForChild()) << "a member that is not given keeps its default";
    EXPECT_EQ(adSettings->AdLoadTimeout(), 7.f);
    // Building the service has counted this start, from 0 to 1. CountStart asks for 2, so ads are
    // held back although remote values have arrived.
    EXPECT_EQ(LocalPrefs::GetInt(AdKeys::CountOfStartGame), 1);
    EXPECT_FALSE(adSettings->ReadyToShowAd()) << "the first start, of two wanted";
    EXPECT_EQ(log_->Count("ERR "), 1);

    EXPECT_EQ(adSettings->ContentRating(), "PG") << "no age known";
    const int thisYear = DateTime::UtcNow().Year();
    // The age is this year less the year of birth. Once it is known it outranks the remote label:
    // 5 gives G and 12 gives T, although PG was sent.
    for (const auto& [age, label] : std::vector<std::pair<int, std::string>>{{5, "G"}, {7, "PG"}, {12, "T"}}) {
        VexaSomeAnalytics::instance()->SetUserBirthYear(thisYear - age);
        EXPECT_EQ(adSettings->ContentRating(), label) << age;
    }
    EXPECT_EQ(log_->Count("INF User age: 5, installed DigitalContentLabel: G"), 1);
    EXPECT_EQ(log_->Count("User age: 7"), 0) << "the remote label already";
}

// The network is taken from the locator without building a service, and its Initialize returns a
// task that ends some frames later. Its status goes from Created through InProgressInitialization
// to IsReady, and the ad made afterwards carries the child flag and the rating in its request.
TEST_F(AdNetworkTest, TheNetworkStartsChildDirectedAndReportsItsAdapters) {
    const auto builder = AdvertisementServiceBootstrap::CreateAdService(Runner());
    AdvertisementExtensions::AddAdNetwork(*builder);
    const auto network = AdvertisementServiceLocator::ServicesFor<IAdNetwork>()->front();
    EXPECT_EQ(network->Status(), NetworkStatus::Created);
    EXPECT_TRUE(network->AdUnitConfiguration().BannerIds().empty());

    settings_.forUnderAge = false;
    const std::shared_ptr<LoadingTask> task = network->Initialize(settings_);
    EXPECT_EQ(network->Status(), NetworkStatus::InProgressInitialization);
    ASSERT_TRUE(StepUntil([&] { return !task->keepWaiting(); }, 1));
    EXPECT_EQ(task->Status, InstructionStatus::Completed);
    EXPECT_EQ(network->Status(), NetworkStatus::IsReady);
    EXPECT_EQ(log_->Count("DBG AdNetwork adapter - LocalAdAdapter Ready Description: "), 1);

    const auto banner = network->AdvertisementFactory().CreateBanner({"unit", 1, ""});
    banner->Load(settings_);
    const Json request = AdRecords("request").at(0);
    EXPECT_TRUE(request["childDirected"].AsBool());
    EXPECT_TRUE(request["underAgeOfConsent"].IsNull()) << "never set to false";
    EXPECT_EQ(request["extras"]["max_ad_content_rating"].AsString(), "G");

    // A start can be repeated on the same network. With its one adapter not ready the task ends as
    // Faulted and the status falls from IsReady to Broken, so an earlier success does not count.
    Services::LocalSettings::Current().ads.adapterReady = false;
    const std::shared_ptr<LoadingTask> again = network->Initialize(settings_);
    ASSERT_TRUE(StepUntil([&] { return !again->keepWaiting(); }, 1));
    EXPECT_EQ(again->Status, InstructionStatus::Faulted);
    EXPECT_EQ(network->Status(), NetworkStatus::Broken);
    EXPECT_EQ(log_->Count("INF Log Time: "), 1);
}

/// A network library that keeps the configuration it is given, and whose start the test answers.
class ConfigurationKeeper final : public Services::IAds {
public:
    Services::AdRequestConfiguration configuration;
    std::function<void(const std::vector<Services::AdapterStatus>&)> answer;

    // Only stores the callback, so the start stays open until the test calls `answer`. The test
    // can call it more than once, with a different list of adapters each time.
    void Initialize(Owner, std::function<void(const std::vector<Services::AdapterStatus>&)> start) override {
        answer = std::move(start);
    }
    void SetRequestConfiguration(Services::AdRequestConfiguration given) override { configuration = std::move(given); }
    std::shared_ptr<Services::IBannerView> CreateBanner(std::string, Services::AdSize, Services::AdAnchor) override {
        return nullptr;
    }
    std::shared_ptr<Services::IFullScreenAd> CreateInterstitial(std::string) override { return nullptr; }
    std::shared_ptr<Services::IFullScreenAd> CreateRewarded(std::string) override { return nullptr; }
    float ShownBannerHeight() const override { return 0; }
    bool IsFullScreenAdShowing() const override { return false; }
};

// The keeper takes the place of the registered IAds, so what Execute sets can be read back
// directly. A yes is passed on as true, while a no leaves the optional empty, which the library
// can tell apart from false.
TEST_F(AdNetworkTest, TheRequestConfigurationSaysOnlyYes) {
    const auto library = std::make_shared<ConfigurationKeeper>();
    Services::Replace<Services::IAds>(library);
    SdkInitializer sdk;
    settings_.forChild = false;
    settings_.forUnderAge = false;
    settings_.contentRating = "PG";
    sdk.Execute(settings_);
    EXPECT_EQ(library->configuration.testDeviceIds, std::vector<std::string>{"SIMULATOR"});
    EXPECT_FALSE(library->configuration.childDirected.has_value()) << "unspecified, not false";
    EXPECT_FALSE(library->configuration.underAgeOfConsent.has_value());
    EXPECT_EQ(library->configuration.maxContentRating, "PG");

    settings_.testIds = {"phone-1"};
    settings_.forChild = true;
    // The second run sets a whole new configuration. The simulator's id is added behind the given
    // ones, and it appears once, not twice, so the list is built afresh and does not grow from run
    // to run.
    sdk.Execute(settings_);
    EXPECT_EQ(library->configuration.testDeviceIds, (std::vector<std::string>{"phone-1", "SIMULATOR"}));
    EXPECT_EQ(library->configuration.childDirected, true);

    int raised = 0;
    sdk.OnInitialized.Add(Owner::RunLong(), [&] { ++raised; });
    // One ready adapter of two is enough for IsReady, and both are logged. The empty list further
    // down has none that is ready and makes the status Broken.
    library->answer({{"One", Services::AdapterState::NotReady, "", 3}, {"Two", Services::AdapterState::Ready, "", 4}});
    EXPECT_EQ(sdk.Status(), NetworkStatus::IsReady);
    EXPECT_EQ(log_->Count("DBG AdNetwork adapter - "), 2);
    EXPECT_EQ(raised, 0) << "on the main thread at the next update";
    Step(2);
    EXPECT_EQ(raised, 1);
    library->answer({});
    EXPECT_EQ(sdk.Status(), NetworkStatus::Broken);
}

// Two blanks count as no id. Load gives back a task that has already ended as Faulted, without a
// frame, and the ad is Destroyed at once; only the event with the reason waits for the next Step.
TEST_F(AdNetworkTest, AnAdWithoutAUnitIdIsNeverRequested) {
    std::vector<std::string> failures;
    banners_->BannerAdFailedToLoad().Add(
        Owner::RunLong(), [&](const std::shared_ptr<IAd>&, AdEventArgs& args) { failures.push_back(args.Message); });
    const auto banner = std::make_shared<BannerAd>(AdUnitId{"  ", 1, ""}, DefaultAdDisplayOptions(), hub_, banners_);
    const std::shared_ptr<LoadingTask> task = banner->Load(settings_);
    EXPECT_EQ(task->Status, InstructionStatus::Faulted);
    EXPECT_EQ(banner->AdEntityState(), AdvertisementService::AdEntityState::Destroyed);
    Step();
    EXPECT_EQ(failures, std::vector<std::string>{"AdUnitId IsNullOrWhiteSpace"});
    EXPECT_TRUE(AdRecords("request").empty());
}

// Loading and showing are separate steps: after the load the banner is in state Loaded but has no
// panel, Show adds one at once and Hide takes it away. The payment is reported even when its
// revenue is 0.
TEST_F(AdNetworkTest, ABannerStaysHiddenUntilShownAndReportsWhatItCosts) {
    std::vector<std::string> seen;
    banners_->BannerAdLoaded().Add(Owner::RunLong(),
                                   [&](const std::shared_ptr<IAd>&, AdEventArgs&) { seen.push_back("loaded"); });
    banners_->BannerAdPaid().Add(Owner::RunLong(), [&](const std::shared_ptr<IAd>&, RevenueAdEventArgs& args) {
        seen.push_back(fmt::format("paid {} {}", args.Revenue, args.CurrencyCode));
    });
    const auto banner = std::make_shared<BannerAd>(AdUnitId{"unit", 1, ""}, DefaultAdDisplayOptions(), hub_, banners_);
    const std::shared_ptr<LoadingTask> task = banner->Load(settings_);
    ASSERT_TRUE(StepUntil([&] { return !task->keepWaiting(); }, 1));
    EXPECT_EQ(task->Status, InstructionStatus::Completed);
    EXPECT_EQ(banner->AdEntityState(), AdvertisementService::AdEntityState::Loaded);
    EXPECT_TRUE(Services::ShownAdPanels().empty());
    banner->Show();
    EXPECT_EQ(Services::ShownAdPanels().size(), 1u);
    Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "paid 0 USD"}));
    banner->Hide();
    EXPECT_TRUE(Services::ShownAdPanels().empty());
    EXPECT_EQ(banner->ToString(), "BannerAd with id: unit; mediation: LocalAdAdapter");
}

// Both kinds are loaded, shown and tapped in the same way, and differ in the end. The interstitial
// is destroyed by its close, so the later Dispose adds no second log line, while the reward ad
// stays Loaded. Only the reward's close carries a time from its request, hence false and true in
// the expected texts.
TEST_F(AdNetworkTest, FullScreenAdsCloseAsTheirKindWants) {
    const auto interstitial = std::make_shared<InterstitialAd>(AdUnitId{"inter", 1, ""}, hub_, interstitials_);
    const auto reward = std::make_shared<RewardAd>(AdUnitId{"reward", 1, ""}, hub_, rewards_);
    std::vector<std::string> seen;
    // Makes a handler that notes the event's name, the sender's unit and whether a time was given.
    // `what` is captured by value because the parameter is gone when the handler runs; `seen` is
    // captured by reference and lives to the end of the test.
    const auto note = [&](std::string what) {
        return [&seen, what](const std::shared_ptr<IAd>& sender, AdEventArgs& args) {
            seen.push_back(fmt::format("{} {} {}", what, sender->UnitId().Id, args.TimeFromRequest > 0));
        };
    };
    interstitials_->InterstitialAdClosed().Add(Owner::RunLong(), note("closed"));
    interstitials_->InterstitialAdDidRecordImpression().Add(Owner::RunLong(), note("impression"));
    rewards_->RewardAdClosed().Add(Owner::RunLong(), note("closed"));
    rewards_->RewardAdUserEarnedReward().Add(Owner::RunLong(), note("reward"));
    Step(5);
    for (IAd* ad : std::initializer_list<IAd*>{interstitial.get(), reward.get()}) {
        const std::shared_ptr<LoadingTask> task = ad->Load(settings_);
        ASSERT_TRUE(StepUntil([&] { return !task->keepWaiting(); }, 1));
        ad->Show();
        Step(2);
        Services::ShownAdPanels().back().tapped();
        Step(3);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"impression inter true", "closed inter false", "reward reward true",
                                              "closed reward true"}));
    EXPECT_EQ(interstitial->AdEntityState(), AdvertisementService::AdEntityState::Destroyed);
    EXPECT_EQ(reward->AdEntityState(), AdvertisementService::AdEntityState::Loaded) << "a closed reward stays";
    interstitial->Dispose();
    EXPECT_EQ(log_->Count("destroy interstitial"), 1) << "a second destroy does nothing";
}

// The default options ask for an adaptive size and get AnchoredAdaptive, but Adaptive wrapped as a
// plain BannerSize has no counterpart and throws. A position is refused in the same way when it is
// none of the known ones, as with 7.
TEST_F(AdNetworkTest, SizesAndPositionsOfTheNetwork) {
    using namespace BannerEnumsExtensions;
    EXPECT_EQ(ToAdNetworkAdSize(*DefaultAdDisplayOptions().BannerAdSize()), Services::AdSize::AnchoredAdaptive(-1));
    EXPECT_EQ(ToAdNetworkAdSize(BannerSize(BannerAdSize::IABBanner)), Services::AdSize::FullBanner());
    EXPECT_THROW(ToAdNetworkAdSize(BannerSize(BannerAdSize::Adaptive)), RangeError);
    EXPECT_EQ(ToAdNetworkAdPosition(AdvertisementService::BannerPosition::BottomRight),
              Services::AdAnchor::BottomRight);
    EXPECT_THROW(ToAdNetworkAdPosition(static_cast<AdvertisementService::BannerPosition>(7)), RangeError);
}

// The stored counts start at 2 clicks and 8 impressions. The interstitial's impression makes 9,
// which is no milestone. The first click makes 3 and sends 3clicks ahead of the plain click; the
// second makes 4 and sends the click alone. A banner that shows counts as an impression, so the
// first makes 10 and sends 10impressions before its own event, and the second makes 11. With the
// reward that is eight events, all delivered in order by one Step.
TEST_F(AdNetworkTest, ClicksImpressionsAndRewardsBecomeEventsWithMilestones) {
    auto client = std::make_shared<RecordingClient>();
    AnalyticsServiceLocator::Register(client);
    AnalyticsServiceBootstrap::Configure();
    LocalPrefs::SetInt(GlobalAdvertisementAnalytics::NumberClickKey, 2);
    LocalPrefs::SetInt(GlobalAdvertisementAnalytics::NumberImpressionKey, 8);
    AdvertisingAnalytics analytics(hub_);
    analytics.Initialize();
    const auto args = [] { return std::make_shared<AdEventArgs>("unit", "AdNetwork", "id-1", ""); };

    interstitials_->HandleInterstitialAdDidRecordImpression(nullptr, args());
    banners_->HandleBannerAdClicked(nullptr, args());
    banners_->HandleBannerAdClicked(nullptr, args());
    banners_->HandleBannerAdShowing(nullptr, args());
    banners_->HandleBannerAdShowing(nullptr, args());
    rewards_->HandleUserEarnedReward(nullptr, args());
    Step();
    EXPECT_EQ(NamesOf(*client), (std::vector<std::string>{
                                    "vexa_goo_ad_impression",
                                    "vexa_goo_ad_3clicks",
                                    "vexa_goo_ad_click",
                                    "vexa_goo_ad_click",
                                    "vexa_goo_ad_10impressions",
                                    "vexa_goo_ad_impression",
                                    "vexa_goo_ad_impression",
                                    "vexa_goo_ad_reward",
                                }));
    // Index 5 is the first banner impression. Its number is 1 although the count behind the
    // milestones stands at 10, so the two counts must be kept apart.
    EXPECT_EQ(client->sent[5].second.at("number_impression"), AnalyticsValue(1)) << "its own count for banners";
    EXPECT_EQ(client->sent[5].second.at("format"), AnalyticsValue(std::string("banner")));
    EXPECT_EQ(client->sent[7].second, AnalyticsParameters({{"true/false", true}}));
    // The fifth click sends 5clicks at index 8 and the plain click at index 9, which makes ten
    // events. The click after Dispose has to leave the ten as they are.
    banners_->HandleBannerAdClicked(nullptr, args());
    Step();
    EXPECT_EQ(NamesOf(*client).at(8), "vexa_goo_ad_5clicks");

    analytics.Dispose();
    banners_->HandleBannerAdClicked(nullptr, args());
    Step();
    EXPECT_EQ(client->sent.size(), 10u);
}

/// The app's order: remote values, then the service with the network, then its analytics.
class AdCompositionTest : public AdNetworkTest {
protected:
    // Remote values are started here, before the service is built, so a test puts its own in
    // before it calls this. The ad analytics come last, when the service and its events exist to
    // be listened to.
    std::shared_ptr<IAdService> Compose() {
        CloudAnalyticsBootstrap::Configure(false);
        AnalyticsServiceBootstrap::Configure();
        Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
        StartRemoteValues();
        const auto builder = AdvertisementServiceBootstrap::CreateAdService(Runner());
        AdvertisementExtensions::AddAdNetwork(*builder);
        const auto service = AdvertisementServiceBootstrap::Build(*builder);
        AdvertisimentServiceAnalyticsBootstrap::Configure();
        return service;
    }

    static std::vector<Json> Impressions() {
        std::vector<Json> found;
        for (const Json& event : Records::Read(Records::kAnalytics)) {
            if (event["event"].AsString() == "vexa_goo_ad_impression") found.push_back(event["parameters"]);
        }
        return found;
    }
};

// Puts in no remote values, so the defaults hold, under which no kind of ad is enabled. Twelve
// seconds leave time for requests, which the next test sees within five.
TEST_F(AdCompositionTest, AsShippedNoAdIsRequested) {
    const auto service = Compose();
    StepSeconds(12);
    EXPECT_FALSE(service->IsReadyAd(AdType::Banner));
    EXPECT_FALSE(service->ShowAd(AdType::Interstitial));
    EXPECT_TRUE(AdRecords("request").empty());
}

TEST_F(AdCompositionTest, WithAdsEnabledRemotelyTheyShowCloseAndComeBack) {
    Services::PutRemoteValue("vexa_ad_mainSettings", Json(kEnabled));
    Services::PutRemoteValue("vexa_ad_adNetworkIds", Json(kUnits));
    // Moves the clock on before anything is composed. A time counted from start-up would then be
    // at least 5, and the check below that an impression's time is under 3 would catch it.
    StepSeconds(5);
    const auto service = Compose();
    ASSERT_TRUE(
        StepUntil([&] { return service->IsReadyAd(AdType::Banner) && service->IsReadyAd(AdType::Interstitial); }, 5));
    EXPECT_TRUE(Services::ShownAdPanels().empty()) << "a banner shows only when asked";

    ASSERT_TRUE(service->ShowAd(AdType::Banner));
    ASSERT_EQ(Services::ShownAdPanels().size(), 1u);
    EXPECT_FALSE(Services::ShownAdPanels()[0].closable);
    service->HideBanner();
    EXPECT_TRUE(Services::ShownAdPanels().empty());
    // The banner is hidden but still held, so it keeps its height; the height does not tell
    // whether a banner is on the screen.
    EXPECT_GT(service->GetBannerHeightInPixels(), 0);

    ASSERT_TRUE(service->ShowAd(AdType::Interstitial));
    Step(2);
    ASSERT_EQ(Services::ShownAdPanels().size(), 1u);
    ASSERT_TRUE(Services::ShownAdPanels()[0].closable);
    Services::ShownAdPanels()[0].tapped();
    Step(3);
    EXPECT_TRUE(Services::ShownAdPanels().empty());
    EXPECT_FALSE(service->IsReadyAd(AdType::Interstitial)) << "the closed one is let go";
    ASSERT_TRUE(StepUntil([&] { return service->IsReadyAd(AdType::Interstitial); }, 7)) << "and another is loaded";

    const std::vector<Json> requests = AdRecords("request");
    // At least three: the banner, the interstitial and the one loaded after the close. The
    // impressions are exactly two, since the second interstitial is loaded but not shown.
    ASSERT_GE(requests.size(), 3u);
    for (const Json& request : requests) EXPECT_TRUE(request["childDirected"].AsBool());
    const std::vector<Json> impressions = Impressions();
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0]["format"].AsString(), "banner");
    EXPECT_EQ(impressions[1]["format"].AsString(), "inter");
    for (const Json& impression : impressions) {
        EXPECT_LT(impression["time"].AsDouble(), 3) << "from the request, not from start-up";
        EXPECT_GE(impression["time"].AsDouble(), 0);
    }
}

// The locator treats absence in two ways: a list of services may be empty, while asking for a
// single one that is not there throws. Of two registered under one interface, the later one is
// given.
TEST_F(AdCompositionTest, TheLocatorAndTheSingleton) {
    EXPECT_TRUE(AdvertisementServiceLocator::ServicesFor<IAdNetwork>()->empty());
    EXPECT_THROW(AdvertisementServiceLocator::ServiceFor<IAdService>(), InvalidOperationError);
    AdvertisementServiceLocator::Register<IAdDisplayOptions>(std::make_shared<DefaultAdDisplayOptions>());
    const auto second = std::make_shared<DefaultAdDisplayOptions>();
    AdvertisementServiceLocator::Register<IAdDisplayOptions>(second);
    EXPECT_EQ(AdvertisementServiceLocator::ServiceFor<IAdDisplayOptions>(), second);

    const auto service = Compose();
    // Asked for after Compose, because the singleton hands out the service composed by then. A
    // second call to Instance gives the same object and puts no other into the scene.
    ObsoleteAdService& first = ObsoleteAdService::Instance();
    EXPECT_EQ(&ObsoleteAdService::Instance(), &first);
    EXPECT_EQ(first.DefaultInstance(), service);
    EXPECT_EQ(FindObjectsOfType<ObsoleteAdService>().size(), 1u);
    EXPECT_EQ(first.sceneObject->name, "AdService");
}

// Everything is bound before the container's Initialize, which sets the service going; after it
// the frames alone bring the ads. The analytics are bound to the same builder and so share its
// events.
TEST_F(AdCompositionTest, AContainerComposesTheSameService) {
    Services::PutRemoteValue("vexa_ad_mainSettings", Json(kEnabled));
    Services::PutRemoteValue("vexa_ad_adNetworkIds", Json(kUnits));
    StartRemoteValues();
    InjectionContainer container;
    // A pointer without an owner, since the runner belongs to the fixture: the container can hand
    // it out but will not delete it, and must not be used after the runner is gone.
    container.Bind<IRoutineRunner>().FromInstance(std::shared_ptr<IRoutineRunner>(std::shared_ptr<void>(), &Runner()));
    container.Bind<IConfigurationSource>().FromInstance(std::make_shared<ConfigurationSource>(
        ConfigurationSource::Providers{std::make_shared<RemoteSettingsProvider>()}));
    AdServiceBuilder builder = AdvertisementService::InjectExtensions::DiAdService(container);
    AdvertisementService::InjectExtensions::RegisterDisplayOptions(builder);
    AdvertisementService::InjectExtensions::BindAdService(builder);
    AdNetwork::InjectExtensions::AddAdNetwork(builder);
    AdvertisementService::InjectExtensions::BindAdAnalytics(builder);
    container.Initialize();

    const auto service = container.Resolve<IAdService>();
    EXPECT_EQ(container.Resolve<AdService>(), service) << "one instance under every interface";
    ASSERT_TRUE(StepUntil([&] { return service->IsReadyAd(AdType::Interstitial); }, 5));
    // The banner is asked for before the interstitial. The record is sure to exist, as an
    // interstitial that is ready has itself been requested.
    EXPECT_EQ(AdRecords("request")[0]["unit"].AsString(), "banner-1");
}

}  // namespace
}  // namespace Zelk::ToolKit::Testing
