/*
 * Checks when banners and interstitials are shown or refused, using an ad service whose readiness
 * is set by hand. The fixture loads a map scene with a camera and takes the ad settings from the
 * app, so a test can set the switches before it builds an engine on that same object. The engine
 * asks the service whether an ad can be shown, while news from the service goes the other way,
 * through handlers that Raise calls directly. The last test turns to the service scene and follows
 * its count of played games from one scene change to the next.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/navigation/service_scene.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/tests/support/core_test.h"
#include "app/core/tests/support/fake_remote.h"
#include "engine/render/camera.h"
// Only its event service is used here; its service keeps a runner that it never needs.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "toolkit/services/ads/fake_ad_service.h"
#pragma clang diagnostic pop

namespace Zelk::Quorvane::Testing {
namespace {

namespace Ads = ToolKit::AdvertisementService;

/// An ad service whose banner and interstitial are ready when the test says so.
class TestAdService final : public Ads::IAdService {
public:
    Ads::Fakes::FakeAdEventsHandler events;
    bool bannerLoaded = false;
    bool interstitialLoaded = false;
    bool bannerShowing = false;
    int interstitialsShown = 0;

    Ads::AdSizeType BannerSize() const override { return {}; }
    void SetBannerSize(Ads::AdSizeType) override {}
    Ads::BannerPosition BannerPosition() const override { return Ads::BannerPosition::Bottom; }
    void SetBannerPosition(Ads::BannerPosition) override {}
    bool IsReadyAd(Ads::AdType type) override {
        // Every type other than Banner is answered with the interstitial's flag.
        return type == Ads::AdType::Banner ? bannerLoaded : interstitialLoaded;
    }
    bool ShowAd(Ads::AdType type) override {
        // The assignment is also the result: asking for a banner that is not loaded returns false
        // and marks the banner as not showing.
        if (type == Ads::AdType::Banner) return bannerShowing = bannerLoaded;
        // The flag adds 1 when an interstitial is ready and 0 otherwise, so refused requests leave
        // the count alone.
        interstitialsShown += interstitialLoaded;
        return interstitialLoaded;
    }
    bool IsBannerAdShowing() const override { return bannerShowing; }
    void HideBanner() override { bannerShowing = false; }
    // The expected banner height in the tests is worked out from these 150 pixels.
    float GetBannerHeightInPixels() override { return 150; }
    float GetBannerWidthInPixels() override { return 1280; }
    Ads::IAdvertisementEventsService& GetEventService() override { return events; }
    void Initialize() override {}
    void OnApplicationPause(bool) override {}

    // Calls the event's current handlers at once on the caller's thread, with no sender. Going
    // through a snapshot lets a handler change the subscriptions without disturbing the loop, and
    // a null snapshot means there is nobody to call.
    template <class Event>
    static void Raise(Event& event) {
        auto args = std::make_shared<Ads::AdEventArgs>(std::string());
        if (const auto list = event.Snapshot()) {
            for (const auto& entry : *list) entry.handler(nullptr, *args);
        }
    }
};

class AdsTest : public CoreTest {
protected:
    std::shared_ptr<TestAdService> service = std::make_shared<TestAdService>();
    // Shares the app's own settings object, so a switch changed in a test is changed for the app
    // as well.
    std::shared_ptr<QuorvaneAdSettings> settings = App::QuorvaneSettings().projectSettings.adSettings;

    AdsTest() {
        // The orthographic size 768 is the one the configuration reports while no banner is up;
        // with the map's banner showing, 860 is expected instead.
        LoadScene("QuorvaneMap", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
                                      "components": [{"type": "Camera", "orthographicSize": 768}]}]})");
    }
};

TEST_F(AdsTest, BeforeTheLaunchNothingShows) {
    // Built from the settings alone, without the test service, so the engine has to answer before
    // there is a launched service behind it.
    AdService ads(settings);
    IAdEngine& engine = ads.AdEngine();
    EXPECT_FALSE(engine.BannerIsShowing());
    EXPECT_EQ(engine.BannerHeight(), 0);
    EXPECT_EQ(engine.BannerConfiguration().Settings->CameraOrthographicSize, 768);
    EXPECT_FALSE(engine.BannerTryShowOnScene(SceneName::DefaultMainMap));
    EXPECT_FALSE(engine.InterstitialTryShow());
}

TEST_F(AdsTest, SwitchedOffAdsAreRefusedWithTheSwitches) {
    settings->isAdsEnabled = false;
    AdEngine engine(service, settings);
    // Both ads are ready, so the refusals below come from the settings and not from missing ads.
    service->bannerLoaded = service->interstitialLoaded = true;
    EXPECT_FALSE(engine.BannerTryShowOnScene(SceneName::DefaultMainMap));
    EXPECT_FALSE(engine.InterstitialTryShow());
    EXPECT_FALSE(engine.BannerIsShowing());
    // The message reports both switches: the general one is off, while the banner's own is still
    // on.
    EXPECT_TRUE(
        Logged("[Ads] Ad not showed, because in settings disabled:\nAd enabled = False\nBanner enabled = True"));
}

TEST_F(AdsTest, ABannerShowsInTheScenesThatAskForIt) {
    settings->isAdsEnabled = true;
    AdEngine engine(service, settings);
    service->bannerLoaded = true;
    // The banner is loaded and ads are on, so it is the scene that decides here. The call below
    // passes the active scene, the map loaded by the fixture, and succeeds.
    EXPECT_FALSE(engine.BannerTryShowOnScene(SceneName::Pairs));
    EXPECT_TRUE(Logged("[Ads] Banner not show, because in scene Pairs, we don't show banner"));
    EXPECT_TRUE(engine.BannerTryShowOnScene(Scenes::Active()));
    EXPECT_TRUE(engine.BannerIsShowing());
    // 150 pixels, the platform's factor and the band's gradient.
    EXPECT_NEAR(engine.BannerHeight(), 150 * 1.26f * 1.15f, 0.01f);
    EXPECT_EQ(engine.BannerConfiguration().Settings->CameraOrthographicSize, 860);
    engine.HideBanner();
    EXPECT_FALSE(engine.BannerIsShowing());
}

TEST_F(AdsTest, ARemoteBannerEntryThatNamesNoSceneIsSkipped) {
    auto cloud = std::make_shared<FakeRemoteConfig>(ToolKit::Remote::Source::CloudRemoteConfig);
    // The unknown scene comes first on purpose of the check: if reading stopped there, the second
    // entry would not switch the map's banner off.
    cloud->values["app_ad_BannerSettings"] = R"({"BannerSceneConfig": [{"SceneName": "NoSuchScene", "Enabled": true},
                                                                       {"SceneName": "DefaultMainMap", "Enabled": false}]})";
    // The source must be registered and initialized before the engine is built, because the
    // warning about the unknown scene is expected before any banner is asked for.
    ToolKit::RemoteConfigServiceLocator::Register(cloud);
    ToolKit::RemoteConfig::Initialize();
    settings->isAdsEnabled = true;
    AdEngine engine(service, settings);
    service->bannerLoaded = true;
    EXPECT_TRUE(Logged("The banner configuration names no scene: NoSuchScene"));
    EXPECT_FALSE(engine.BannerTryShowOnScene(SceneName::DefaultMainMap)) << "the entries after it still count";
}

TEST_F(AdsTest, ABannerThatLoadsTooLateWaitsForTheNextScene) {
    settings->isAdsEnabled = true;
    AdEngine engine(service, settings);
    // This failed attempt is the scene's one chance. When the loaded event arrives afterwards, the
    // engine logs its reason and leaves the service's banner hidden, although it is now ready.
    EXPECT_FALSE(engine.BannerTryShowOnScene(SceneName::DefaultMainMap));
    service->bannerLoaded = true;
    TestAdService::Raise(service->events.BannerAdLoaded());
    EXPECT_FALSE(service->bannerShowing);
    EXPECT_TRUE(Logged("Don't show banner after load scene if banner not showed earlier"));
}

TEST_F(AdsTest, AnInterstitialThatFailsToLoadCountsAsOver) {
    settings->isAdsEnabled = true;
    AdEngine engine(service, settings);
    EXPECT_FALSE(engine.InterstitialTryShow());
    EXPECT_TRUE(Logged("[Ads] Interstitial is not ready for showing"));
    int closed = 0;
    // Whoever waits for the interstitial to close must also be released when it fails to load, so
    // the failure raises the closed event exactly once. The attempt further down shows that a
    // failure does not block a later interstitial.
    engine.InterstitialClosed.Add(Owner::RunLong(), [&] { ++closed; });
    TestAdService::Raise(service->events.InterstitialAdFailedToLoad());
    EXPECT_EQ(closed, 1);
    service->interstitialLoaded = true;
    EXPECT_TRUE(engine.InterstitialTryShow());
    EXPECT_EQ(service->interstitialsShown, 1);
}

TEST_F(AdsTest, TheServiceSceneCountsGamesBetweenInterstitials) {
    const Ref<ServiceSceneBootstrap> scene = SceneObject::Create("Service")->AddComponent<ServiceSceneBootstrap>();
    // Plays one passage through the service scene: sets where the player comes from and goes to,
    // updates the count of games, then asks for an interstitial. The methods are called directly,
    // without a step in between.
    const auto leave = [&](SceneType previous, std::shared_ptr<ISceneParameters> next = nullptr) {
        scene->serviceParameters =
            std::make_shared<ServiceSceneParameters>(SceneName::ServiceScene, nullptr, previous, next, nullptr);
        scene->CheckPreviousSceneIsMinigame();
        // Braces evaluate their items from left to right, so the count is read before the
        // interstitial is asked for. With the two calls in the other order, a change made while
        // showing would appear in the count.
        return std::pair{QuorvaneGlobalsManager::GetCountPlayedGamesForLaunchAds(),
                         scene->ShowInterstitialAfterScene()};
    };
    // Two games between interstitials, as shipped.
    EXPECT_EQ(leave(SceneType::MiniGame), std::pair(1, false));
    // The second game brings the count to 2 and the interstitial is shown. The third game then
    // leaves the count at 0 rather than 3, and nothing is shown.
    EXPECT_EQ(leave(SceneType::MiniGame), std::pair(2, true));
    EXPECT_EQ(leave(SceneType::MiniGame), std::pair(0, false));
    // Leaving a path shows an interstitial without touching the count of games.
    EXPECT_EQ(leave(SceneType::Path), std::pair(0, true));
    const auto game = std::make_shared<MinigameSceneParameters>(SceneName::Pairs, "Pairs", "A", "",
                                                                QuorvaneSceneLaunchSource::LineMenu);
    // The same path leading into a minigame shows none, so the game is not held up by an ad.
    EXPECT_EQ(leave(SceneType::Path, game), std::pair(0, false));
    EXPECT_TRUE(Logged("[Ads] MiniGame open from path Path"));
    // A scene type without an entry in the configuration is refused and logged.
    EXPECT_EQ(leave(SceneType::None), std::pair(0, false));
    EXPECT_TRUE(Logged("[Ads] Config is not contains None"));
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
