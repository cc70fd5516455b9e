// The contract, the events, the loader, the health checker and the service, over fake networks.

#include <gtest/gtest.h>

#include "engine/services/local/settings.h"
#include "toolkit/services/ads/ad_service.h"
#include "toolkit/services/ads/fake_ad_service.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/services/tests/support/ad_fakes.h"
#include "toolkit/services/tests/support/log_recorder.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit::Testing {
namespace {

// Drives ad loading by hand: a test answers the fake networks' starts with EndStart and their
// requests with Finish, and moves frames and time on with Step, StepSeconds and StepUntil, so that
// time-outs and retries come at chosen moments. What happened is then read from the fakes' lists
// and counters, from the recorded log and from the events raised. The fixtures go from a bare
// loader over two networks up to the service, whose Start helper a test calls once its units and
// networks are set. Of the units made here, a lower rating is the better one.
AdUnitId Unit(std::string id, int rating) { return {std::move(id), rating, ""}; }

class AdLoadingTest : public AdsTest {
protected:
    std::shared_ptr<LogRecorder> log_ = LogRecorder::Install();
    FakeAdSettings settings_;
};

TEST_F(AdLoadingTest, ATaskTimesOutOnlyIfItHasATimeOut) {
    auto endless = std::make_shared<LoadingTask>();
    // Zero stands for no time-out, not for one that has passed already: this task still waits
    // after 5.1 s, at the end of the test.
    endless->CancelAfter(0);
    auto limited = std::make_shared<LoadingTask>();
    limited->CancelAfter(5);
    EXPECT_TRUE(endless->keepWaiting());
    EXPECT_TRUE(limited->keepWaiting());
    StepSeconds(4.9f);
    EXPECT_TRUE(limited->keepWaiting()) << "the deadline runs from the first poll";
    StepSeconds(0.2f);
    EXPECT_FALSE(limited->keepWaiting());
    EXPECT_EQ(limited->Status, InstructionStatus::Canceled);
    EXPECT_TRUE(endless->keepWaiting());
}

// Raises on the handler of one kind and listens on the hub, which passes the event on. The
// handlers run in the order they were added, and one that throws costs an ERR line but does not
// keep the next from running.
TEST_F(AdLoadingTest, EventsReachTheirHandlersOnTheMainThreadOneFailureApart) {
    auto banner = std::make_shared<BannerEventsHandler>();
    auto hub = std::make_shared<AdEventsHandler>(std::make_shared<InterstitialEventsHandler>(),
                                                 std::make_shared<RewardEventsHandler>(), banner);
    std::vector<std::string> calls;
    hub->BannerAdFailedToLoad().Add(Owner::RunLong(), [&](const std::shared_ptr<IAd>&, AdEventArgs&) {
        calls.push_back("first");
        throw InvalidOperationError("handler broke");
    });
    const SubscriptionId second =
        hub->BannerAdFailedToLoad().Add(Owner::RunLong(), [&](const std::shared_ptr<IAd>&, AdEventArgs& args) {
            calls.push_back("second at " + std::to_string(args.RealtimeSinceStartup > 0));
        });
    // The thread is joined before anything is checked, so an empty list afterwards means that the
    // event waits for a frame, not that the thread has yet to raise it.
    std::thread([&] {
        banner->HandleBannerAdFailedToLoad(nullptr, std::make_shared<AdEventArgs>("u", "Net", "id", ""));
    }).join();
    EXPECT_TRUE(calls.empty()) << "delivered at the dispatcher's next frame";
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second at 1"}));
    EXPECT_EQ(log_->Count("DBG [Net] BannerAd : AdFailedToLoad, because "), 1);
    EXPECT_EQ(log_->Count("ERR handler broke"), 1);

    banner->BannerAdFailedToLoad().Remove(second);
    banner->HandleBannerAdFailedToLoad(nullptr, std::make_shared<AdEventArgs>("again"));
    Step();
    EXPECT_EQ(calls.size(), 3u) << "removed through the kind handler";

    int started = 0;
    // Nobody listens yet, and the event is not kept for the handler added next, hence one call
    // below and not two. The arguments are a temporary that dies at the end of the statement,
    // which is enough because this event is raised within the call.
    hub->OnStartLoad(nullptr, *std::make_shared<AdEventArgs>(""));
    hub->OnStartLoadAd().Add(Owner::RunLong(), [&](const std::shared_ptr<IAd>&, AdEventArgs&) { ++started; });
    hub->OnStartLoad(nullptr, *std::make_shared<AdEventArgs>(""));
    EXPECT_EQ(started, 1) << "at once";
    EXPECT_EQ(BannerSize(BannerAdSize::Leaderboard).Size, AdSizeType::Standard);
}

class LoaderTest : public AdLoadingTest {
protected:
    std::shared_ptr<FakeNetwork> first_ = std::make_shared<FakeNetwork>("first");
    std::shared_ptr<FakeNetwork> second_ = std::make_shared<FakeNetwork>("second");

    MultiAdUnitLoader MakeLoader() {
        return MultiAdUnitLoader(Runner(), settings_, NetworksByAlias({first_, second_}));
    }
};

// The order is a1, b1, a2: rating 1 on both networks, the first network before the second, and
// then rating 2. a3 with rating 3 is not reached, as the pass ends with the first ad that loads.
TEST_F(LoaderTest, UnitsAreTriedByRankThenByNetwork) {
    first_->interstitials = {Unit("a2", 2), Unit("a1", 1), Unit("a3", 3)};
    second_->interstitials = {Unit("b1", 1)};
    MultiAdUnitLoader loader = MakeLoader();
    std::vector<std::shared_ptr<IInterstitialAd>> delivered;
    int dropped = 0;
    loader.LoadInterstitialAd([&](std::shared_ptr<IInterstitialAd> ad) { delivered.push_back(ad); });
    loader.LoadInterstitialAd([&](std::shared_ptr<IInterstitialAd>) { ++dropped; });
    for (const char* unit : {"a1", "b1", "a2"}) {
        ASSERT_TRUE(StepUntil([&] { return first_->made.contains(unit) || second_->made.contains(unit); }, 6)) << unit;
        // 5.1 s outlast the time-out of one request, so a1 and b1 end as Canceled and make the two
        // log lines counted below. a2 is not waited out, since it is to be answered.
        if (std::string(unit) != "a2") StepSeconds(5.1f);
    }
    first_->made["a2"]->Finish(true);
    Step(2);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->UnitId().Id, "a2");
    EXPECT_EQ(dropped, 0) << "a request during a pass is dropped";
    EXPECT_EQ(first_->requests, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(second_->requests, std::vector<std::string>{"b1"});
    EXPECT_EQ(log_->Count("ended with result Canceled"), 2);
}

// A time-out ends the waiting, not the ad: r1 and r2 can still be answered after their pass is
// over. The next pass steps over r1, which failed late, and finds r2 loaded, so the requests stay
// at two.
TEST_F(LoaderTest, ALateAdIsHandedOverByTheNextPassWithoutANewRequest) {
    first_->rewards = {Unit("r1", 1), Unit("r2", 2)};
    MultiAdUnitLoader loader = MakeLoader();
    std::vector<std::shared_ptr<IRewardAd>> delivered;
    const auto keep = [&](std::shared_ptr<IRewardAd> ad) { delivered.push_back(std::move(ad)); };
    loader.LoadRewardAd(keep);
    StepSeconds(11);
    ASSERT_EQ(delivered, std::vector<std::shared_ptr<IRewardAd>>{nullptr}) << "both timed out";
    first_->made["r1"]->Finish(false);
    first_->made["r2"]->Finish(true);
    loader.LoadRewardAd(keep);
    Step(2);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1]->UnitId().Id, "r2");
    EXPECT_EQ(first_->requests, (std::vector<std::string>{"r1", "r2"})) << "no new request";
    EXPECT_EQ(log_->Count("Loaded Zelk.ToolKit.AdvertisementService.IRewardAd ad with uid = r2 on network = first "
                          "from cache"),
              1);
    // r2 has been given away and r1 has failed, so this pass has nothing in store and begins again
    // at the top of the ranking.
    loader.LoadRewardAd(keep);
    Step(2);
    EXPECT_EQ(first_->requests, (std::vector<std::string>{"r1", "r2", "r1"})) << "the destroyed one is asked again";
}

// The second argument is the unit of the banner already held, and only units with a lower rating
// are worth a request. The unit with rating 0 would beat both, but its network is Broken and is
// passed over.
TEST_F(LoaderTest, ABannerIsOnlyReplacedByABetterOne) {
    first_->banners = {Unit("best", 1), Unit("next", 2)};
    second_->status = NetworkStatus::Broken;
    second_->banners = {Unit("elsewhere", 0)};
    MultiAdUnitLoader loader = MakeLoader();
    int nothing = 0;
    loader.LoadBannerAd([&](std::shared_ptr<IBannerAd> ad) { nothing += ad == nullptr; }, Unit("best", 1));
    EXPECT_EQ(nothing, 1) << "at once";
    EXPECT_TRUE(first_->requests.empty());
    std::shared_ptr<IBannerAd> better;
    loader.LoadBannerAd([&](std::shared_ptr<IBannerAd> ad) { better = std::move(ad); }, Unit("next", 2));
    ASSERT_TRUE(StepUntil([&] { return first_->made.contains("best"); }, 1));
    first_->made["best"]->Finish(true);
    Step(2);
    ASSERT_TRUE(better);
    EXPECT_EQ(first_->requests, std::vector<std::string>{"best"});
}

// The checker looks at the networks once a second. It raises its event when the number of ready
// ones is the same as at the last look, or when all are up, and is silent after that. A change
// that leaves some network out is noted without an event.
class HealthCheckerTest : public AdLoadingTest {
protected:
    void SetUp() override { ::Engine::Services::LocalSettings::Current().network = true; }

    /// The times of the events, in whole seconds.
    std::vector<float> times_;

    // Subscribes before the start so that no event is missed. Real time is rounded since a frame
    // need not fall on a whole second, and the expected lists count on the clock being near zero
    // here. The two frames let the networks' starts begin, which the test then ends.
    void Start(AdNetworkHealthCheckerService& checker) {
        checker.InitializationComplete.Add(Owner::RunLong(), [&] { times_.push_back(std::round(Time::Real())); });
        checker.Start();
        Step(2);
    }
};

TEST_F(HealthCheckerTest, ItSaysWhenTheStartUpHasSettled) {
    auto network = std::make_shared<FakeNetwork>("one");
    AdNetworkHealthCheckerService checker(Runner(), settings_, {network});
    Start(checker);
    network->EndStart(true);
    StepSeconds(4);
    EXPECT_EQ(times_, std::vector<float>{1});
    EXPECT_EQ(log_->Count("All advertisement networks initialized"), 1);
}

TEST_F(HealthCheckerTest, ANetworkThatNeverComesUpIsReportedEverySecond) {
    auto network = std::make_shared<FakeNetwork>("one");
    AdNetworkHealthCheckerService checker(Runner(), settings_, {network});
    Start(checker);
    StepSeconds(3.5f);
    EXPECT_EQ(times_, (std::vector<float>{1, 2, 3}));
}

// The looks at 1 to 4 s find 1, 1, 1 and 2 networks up. The first is a rise from 0, the next two
// see no change, and the fourth sees both. The test runs on to 6.4 s, and nothing more comes.
TEST_F(HealthCheckerTest, TwoNetworksThatComeUpAtDifferentTimes) {
    auto early = std::make_shared<FakeNetwork>("early");
    auto late = std::make_shared<FakeNetwork>("late");
    AdNetworkHealthCheckerService checker(Runner(), settings_, {early, late});
    Start(checker);
    early->EndStart(true);
    StepSeconds(3.4f);
    late->EndStart(true);
    StepSeconds(3);
    EXPECT_EQ(times_, (std::vector<float>{2, 3, 4})) << "none at 1 s, since one network had come up";
}

TEST_F(HealthCheckerTest, AFallingCountIsRecordedAndWaitedFor) {
    auto steady = std::make_shared<FakeNetwork>("steady");
    auto flaky = std::make_shared<FakeNetwork>("flaky");
    AdNetworkHealthCheckerService checker(Runner(), settings_, {steady, flaky});
    Start(checker);
    steady->EndStart(true);
    StepSeconds(1.5f);
    // The second network comes up only after the first has fallen back, as when it is started again.
    steady->status = NetworkStatus::InProgressInitialization;
    StepSeconds(1);
    EXPECT_EQ(times_, std::vector<float>{}) << "1 s: one up; 2 s: one fewer, recorded, no event";
    StepSeconds(1);
    EXPECT_EQ(times_, std::vector<float>{3}) << "3 s: no change since the fall";
    // Both are up before the look at 4 s, which sees a rise from 0 to 2. A rise alone is silent,
    // but this one leaves no network out.
    flaky->EndStart(true);
    steady->status = NetworkStatus::IsReady;
    StepSeconds(1);
    EXPECT_EQ(times_, (std::vector<float>{3, 4}));
}

// 10.5 s step past one wait of ten seconds, so a failed start is followed by one more: the count
// goes 1, 2, 3. After the good end, 12 s bring no fourth. The two failures make the two ERR lines.
TEST_F(HealthCheckerTest, AFailedStartIsTriedAgainEveryTenSeconds) {
    auto network = std::make_shared<FakeNetwork>("one");
    AdNetworkHealthCheckerService checker(Runner(), settings_, {network});
    Start(checker);
    network->EndStart(false);
    StepSeconds(10.5f);
    ASSERT_EQ(network->starts.size(), 2u);
    network->EndStart(false);
    StepSeconds(10.5f);
    ASSERT_EQ(network->starts.size(), 3u);
    network->EndStart(true);
    StepSeconds(12);
    EXPECT_EQ(network->starts.size(), 3u);
    EXPECT_EQ(log_->Count("ERR ad network one initialization error"), 2);
}

// The connection is looked at after 0, 10 and 20 s, which makes three log lines within 25 s. It is
// back at 25 s but noticed only at the next look, at 30 s, so the last 6 s hold the one start.
TEST_F(HealthCheckerTest, OfflineTheNetworksWaitForTheConnection) {
    ::Engine::Services::LocalSettings::Current().network = false;
    auto network = std::make_shared<FakeNetwork>("one");
    AdNetworkHealthCheckerService checker(Runner(), settings_, {network});
    checker.Start();
    StepSeconds(25);
    EXPECT_TRUE(network->starts.empty());
    EXPECT_EQ(log_->Count("Something wrong with Internet connection... Waiting for 10s to try again..."), 3);
    ::Engine::Services::LocalSettings::Current().network = true;
    StepSeconds(6);
    EXPECT_EQ(network->starts.size(), 1u);
}

/// The service over one fake network that is ready at once.
class AdServiceTest : public AdLoadingTest {
protected:
    void SetUp() override {
        ::Engine::Services::LocalSettings::Current().network = true;
        network_->interstitials = {Unit("i1", 1)};
        network_->banners = {Unit("b1", 1), Unit("b2", 2)};
        network_->rewards = {Unit("r1", 1)};
        network_->status = NetworkStatus::IsReady;
    }

    // Has the remote values come late: Initialize runs first and leaves the settings alone until
    // the client's first update has ended, which Finish brings about. Two frames then let the
    // network's start begin before EndStart answers it.
    void Start() {
        // An aliasing pointer without an owner: it points at the member but never deletes it. The
        // settings must therefore outlive the service, and they do, since members of a base class
        // are destroyed after those of this one.
        settingsOwner_ = std::shared_ptr<ICommonAdSettings>(std::shared_ptr<void>(), &settings_);
        service_ = std::make_shared<AdService>(Runner(), settingsOwner_, hub_, networks_, interstitials_, rewards_);
        service_->Initialize();
        EXPECT_EQ(settings_.initialized, 0) << "remote values are not ready";
        RemoteConfigServiceLocator::Register(remote_);
        RemoteConfigBootstrap::Configure();
        remote_->Finish();
        ASSERT_EQ(settings_.initialized, 1);
        Step(2);
        network_->EndStart(true);
    }

    /// A client of remote values that is ready when the test says.
    class ReadyClient final : public IRemoteConfig {
    public:
        void Finish() { Updated.Raise(*this); }
        bool IsInitialized() const override { return true; }
        Remote::Source Source() const override { return Source::CloudRemoteConfig; }
        // Does nothing, so the update that Configure starts stays open until the test calls
        // Finish.
        void Update() override {}
        // Leaves `found` at false, as the other getters do, so the caller's default stands for
        // each key.
        RemoteAnswer<std::string> GetString(const AnalyticsKey&, std::string_view d, bool) override {
            return {std::string(d)};
        }
        RemoteAnswer<int> GetInteger(const AnalyticsKey&, int d, bool) override { return {d}; }
        RemoteAnswer<float> GetFloat(const AnalyticsKey&, float d, bool) override { return {d}; }
        RemoteAnswer<bool> GetBool(const AnalyticsKey&, bool d, bool) override { return {d}; }
        std::optional<std::vector<std::string>> GetKeys() override { return std::nullopt; }
    };

    std::shared_ptr<FakeNetwork> network_ = std::make_shared<FakeNetwork>("fake");
    // Members are set up in the order of their declaration, so this has to stay below network_,
    // and hub_ below the two handlers it takes.
    std::vector<std::shared_ptr<IAdNetwork>> networks_{network_};
    std::shared_ptr<InterstitialEventsHandler> interstitials_ = std::make_shared<InterstitialEventsHandler>();
    std::shared_ptr<RewardEventsHandler> rewards_ = std::make_shared<RewardEventsHandler>();
    std::shared_ptr<AdEventsHandler> hub_ =
        std::make_shared<AdEventsHandler>(interstitials_, rewards_, std::make_shared<BannerEventsHandler>());
    std::shared_ptr<ReadyClient> remote_ = std::make_shared<ReadyClient>();
    std::shared_ptr<ICommonAdSettings> settingsOwner_;
    std::shared_ptr<AdService> service_;
};

TEST_F(AdServiceTest, ItKeepsOneAdOfEachKindAndShowsThem) {
    Start();
    EXPECT_FALSE(service_->IsReadyAd(AdType::Interstitial)) << "the networks have not reported yet";
    EXPECT_FALSE(service_->ShowAd(AdType::Banner));
    EXPECT_EQ(service_->GetBannerHeightInPixels(), -1);
    ASSERT_TRUE(StepUntil([&] { return network_->made.size() == 3; }, 2));
    for (const char* unit : {"i1", "b1", "r1"}) network_->made[unit]->Finish(true);
    Step(2);
    EXPECT_TRUE(service_->IsReadyAd(AdType::Interstitial));
    EXPECT_TRUE(service_->IsReadyAd(AdType::Banner));
    EXPECT_TRUE(service_->IsReadyAd(AdType::Rewarded));
    EXPECT_EQ(network_->made["b1"]->shown, 0) << "a banner is shown only when asked";
    EXPECT_TRUE(service_->ShowAd(AdType::Banner));
    EXPECT_EQ(network_->made["b1"]->shown, 1);
    EXPECT_EQ(service_->GetBannerHeightInPixels(), 50);
    service_->HideBanner();
    EXPECT_FALSE(service_->IsBannerAdShowing());

    EXPECT_TRUE(service_->ShowAd(AdType::Interstitial));
    EXPECT_TRUE(service_->ShowAd(AdType::Interstitial));
    EXPECT_EQ(network_->made["i1"]->shown, 2) << "held until it closes";
    // The service tells its ads by their identity, so an event needs the very pointer the network
    // made as its sender. The result of the search is dereferenced unchecked: the unit must have
    // been made before.
    const auto held = [&](const char* unit) {
        return *std::ranges::find(network_->kept, std::string(unit), [](const auto& ad) { return ad->UnitId().Id; });
    };
    const std::shared_ptr<IAd> shown = held("i1");
    // An interstitial's close with the banner as its sender. The interstitial has to survive it,
    // which shows that the sender is compared and not just the kind of event.
    interstitials_->HandleInterstitialAdClosed(held("b1"), std::make_shared<AdEventArgs>(""));
    Step();
    EXPECT_TRUE(service_->IsReadyAd(AdType::Interstitial)) << "another sender";
    interstitials_->HandleInterstitialAdClosed(shown, std::make_shared<AdEventArgs>(""));
    Step();
    EXPECT_FALSE(service_->IsReadyAd(AdType::Interstitial));
    EXPECT_EQ(network_->requests.size(), 4u) << "a new interstitial is asked for";
    EXPECT_THROW(service_->IsReadyAd(static_cast<AdType>(3)), RangeError);
    EXPECT_THROW(service_->ShowAd(AdType::None), ArgumentError);
}

// ShowAd gives true because an ad was there to be asked; that it could not be shown is known only
// from the later event. The service then destroys the ad and asks for r1 again, which makes two
// requests.
TEST_F(AdServiceTest, ARewardedAdThatCannotBeShownIsReplaced) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return network_->made.contains("r1"); }, 2));
    network_->made["r1"]->Finish(true);
    Step(2);
    ASSERT_TRUE(service_->ShowAd(AdType::Rewarded));
    rewards_->HandleRewardedAdFailedToShow(
        *std::ranges::find(network_->kept, std::string("r1"), [](const auto& ad) { return ad->UnitId().Id; }),
        std::make_shared<AdEventArgs>("not ready"));
    Step();
    EXPECT_EQ(network_->made["r1"]->destroyed, 1);
    EXPECT_FALSE(service_->IsReadyAd(AdType::Rewarded));
    StepSeconds(6);
    EXPECT_EQ(std::ranges::count(network_->requests, "r1"), 2);
}

// b2 with rating 2 is shown while the network that has b1 is still starting. When b1 with rating 1
// arrives, the old banner is hidden and destroyed, once each, and no second ShowAd is needed.
TEST_F(AdServiceTest, ABetterBannerTakesThePlaceOfTheShownOne) {
    // Takes the place of the list from SetUp, in which b1 is on the ready network and would leave
    // nothing better to wait for.
    network_->banners = {Unit("b2", 2)};
    auto late = std::make_shared<FakeNetwork>("late");
    late->banners = {Unit("b1", 1)};
    networks_.push_back(late);
    Start();
    ASSERT_TRUE(StepUntil([&] { return network_->made.contains("b2"); }, 2));
    network_->made["b2"]->Finish(true);
    Step(2);
    ASSERT_TRUE(service_->ShowAd(AdType::Banner));
    // Once the late network is up, the checker's last word asks for a banner again, better than the one held.
    late->EndStart(true);
    ASSERT_TRUE(StepUntil([&] { return late->made.contains("b1"); }, 2));
    late->made["b1"]->Finish(true);
    Step(2);
    EXPECT_EQ(network_->made["b2"]->hidden, 1);
    EXPECT_EQ(network_->made["b2"]->destroyed, 1);
    EXPECT_EQ(late->made["b1"]->shown, 1) << "shown at once, since the banner was showing";
}

TEST_F(AdServiceTest, AKindThatIsNotWantedIsNeverAskedFor) {
    settings_.banner = settings_.interstitial = settings_.reward = false;
    Start();
    StepSeconds(12);
    EXPECT_FALSE(service_->IsReadyAd(AdType::Banner));
    EXPECT_TRUE(network_->requests.empty());
}

// The fake can stand in where a service is wanted: it keeps the banner size and gives back the
// event handler it was handed, but as it holds no ad, its answers are false and -1.
TEST_F(AdLoadingTest, TheFakeServiceShowsNothing) {
    auto events = std::make_shared<Fakes::FakeAdEventsHandler>();
    Fakes::FakeAdService fake(Runner(), std::make_shared<FakeAdSettings>(), events, {});
    fake.SetBannerSize(AdSizeType::SmartBanner);
    EXPECT_EQ(fake.BannerSize(), AdSizeType::SmartBanner);
    EXPECT_EQ(fake.GetBannerHeightInPixels(), -1.f);
    EXPECT_FALSE(fake.ShowAd(AdType::Interstitial));
    EXPECT_EQ(&fake.GetEventService(), events.get());
    int called = 0;
    events->BannerAdLoaded().Add(Owner::RunLong(), [&](const std::shared_ptr<IAd>&, AdEventArgs&) { ++called; });
    events->OnStartLoad(nullptr, *std::make_shared<AdEventArgs>(""));
    Step(2);
    EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace Zelk::ToolKit::Testing
