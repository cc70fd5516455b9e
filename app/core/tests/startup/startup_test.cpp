/*
 * Checks the steps from the logo to the first scene and the remote values they depend on. Two fake
 * remote clients take the place of the cloud and engine services, and a test decides when each one
 * finishes its update and which values it holds. Clients are registered before the remote
 * configuration is initialized, and values may be changed afterwards because they are read again
 * on each request. The fake also records the keys it was asked for.
 */
#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/startup/bootstrap.h"
#include "app/core/tests/support/core_test.h"
#include "app/core/tests/support/fake_remote.h"
#include "toolkit/menus/rate_app/rate_app_remote_settings.h"

namespace Zelk::Quorvane::Testing {
namespace {

using ToolKit::Remote::Source;

class StartupTest : public CoreTest {
protected:
    std::shared_ptr<FakeRemoteConfig> cloud = std::make_shared<FakeRemoteConfig>(Source::CloudRemoteConfig);
    std::shared_ptr<FakeRemoteConfig> engine = std::make_shared<FakeRemoteConfig>(Source::EngineRemoteSettings);

    void UseCloud() {
        // Only the cloud client is registered here, so the values and the recorded keys of these
        // tests come from it alone.
        ToolKit::RemoteConfigServiceLocator::Register(cloud);
        ToolKit::RemoteConfig::Initialize();
    }

    /// A logo scene's remote watcher, then the clients' first updates.
    Ref<LoadRemouteConfig> StartWatching(int* raised) {
        const Ref<SceneObject> object = SceneObject::Create("Watcher");
        const Ref<LoadRemouteConfig> watcher = object->AddComponent<LoadRemouteConfig>();
        // The handler is attached before the clients are registered, so a signal during
        // initialization would be counted too. The counter belongs to the caller and has to
        // outlive the watcher's signals.
        watcher->RemoteConfigInitialized.Add(Owner::RunLong(), [raised] { ++*raised; });
        ToolKit::RemoteConfigServiceLocator::Register(cloud);
        ToolKit::RemoteConfigServiceLocator::Register(engine);
        ToolKit::RemoteConfig::Initialize();
        return watcher;
    }
};

TEST_F(StartupTest, TheLogoWaitsWholeSecondsBeyondItsClip) {
    for (const auto& [clip, wait] :
         std::vector<std::pair<float, int>>{{0.9f, 2}, {2.5f, 3}, {2.7f, 3}, {3.5f, 4}, {0, 1}}) {
        // Each wait is a whole number of seconds longer than the clip: 2.5 and 2.7 both give 3,
        // and a clip of length 0 still waits 1.
        EXPECT_EQ(LogoTap::WaitSeconds(clip), wait) << clip;
    }
}

TEST_F(StartupTest, TheLogoOpensTheMapUnlessTheHubIsOn) {
    EXPECT_TRUE(App::QuorvaneSettings().modulesSettings.EnableSelectionScene) << "the app ships with its hub";
    App::QuorvaneSettings().modulesSettings.EnableSelectionScene = false;
    // With the hub off, the map is chosen before a remote client has even been set up.
    EXPECT_TRUE(std::dynamic_pointer_cast<MapSceneParameters>(LogoTap::FirstSceneParameters()));
    App::QuorvaneSettings().modulesSettings.EnableSelectionScene = true;
    UseCloud();
    for (const auto& [order, scene] : std::vector<std::pair<int, SceneName>>{
             {0, SceneName::SelectionScene}, {1, SceneName::DefaultMainMap}, {2, SceneName::GameRoom}}) {
        // Doubled braces become single ones in the formatted text, so order 1 gives {"Enabled":
        // true, "SceneOrder": 1}. The value is replaced on every pass, and the next call must
        // already follow it.
        cloud->values["app_sc_selectionSceneConfig"] = fmt::format(R"({{"Enabled": true, "SceneOrder": {}}})", order);
        EXPECT_EQ(LogoTap::FirstSceneParameters()->Scene, scene) << order;
    }
}

TEST_F(StartupTest, RemoteValuesAreReadyWhenTheCloudFirstReports) {
    int raised = 0;
    const Ref<LoadRemouteConfig> watcher = StartWatching(&raised);
    cloud->FinishUpdate();
    EXPECT_EQ(raised, 1);
    engine->FinishUpdate();
    // Four seconds go past the three-second wait of the case without the cloud, which shows that
    // neither the second client nor that wait raises the signal again.
    StepSeconds(4);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(watcher->Initialize);
}

TEST_F(StartupTest, WithoutTheCloudRemoteValuesAreReadyThreeSecondsOn) {
    int raised = 0;
    StartWatching(&raised);
    // Only the engine client reports, which must not be enough on its own to raise the signal at
    // once.
    engine->FinishUpdate();
    StepSeconds(2.9f);
    EXPECT_EQ(raised, 0);
    // The two steps add up to 3.1 seconds, so the signal is pinned between 2.9 and 3.1.
    StepSeconds(0.2f);
    EXPECT_EQ(raised, 1);
}

TEST_F(StartupTest, OnceRemoteValuesAreReadyTheAdsAreLaunched) {
    // The main thread's dispatcher comes with the first scene.
    LoadScene("Logo", R"({"objects": []})");
    int raised = 0;
    const Ref<LoadRemouteConfig> watcher = StartWatching(&raised);
    // The bootstrap's object is kept from starting, so that only its remote step runs.
    const Ref<SceneObject> object = SceneObject::Create("Bootstrap");
    // The object must be inactive before the component is added, or the whole bootstrap would
    // start.
    object->SetActive(false);
    const Ref<Bootstrap> bootstrap = object->AddComponent<Bootstrap>();
    bootstrap->loadRemouteConfig = watcher;
    bootstrap->UpdateRemoteConfig();
    Step();
    // Nothing may reach the ad launcher before the cloud has reported. The same message is then
    // expected after the report, so its absence here proves the order.
    EXPECT_FALSE(Logged("Can't initialize ad module"));
    cloud->FinishUpdate();
    Step();
    EXPECT_EQ(raised, 1);
    // Without a network the launcher refuses, and says so: it was asked.
    EXPECT_TRUE(Logged("Can't initialize ad module, because user don't have network connection"));
}

TEST_F(StartupTest, RemoteKeysCarryTheModuleAndStoreOfTheirKind) {
    UseCloud();
    // The three requests are recorded in this order, and the indices below rely on it.
    QuorvaneRemoteManager::GetRateAppPreferences();
    QuorvaneRemoteManager::GetIslandCrossPromosCount();
    QuorvaneRemoteManager::GetSelectionScenePreferences();
    // The size is asserted first, so that a missing request stops the test before an index goes
    // out of range.
    ASSERT_EQ(cloud->asked.size(), 3u);
    EXPECT_EQ(cloud->asked[0].ToStringWithoutStore(), "vexa_rw_rateUs");
    EXPECT_EQ(cloud->asked[0].Store(), "all");
    EXPECT_EQ(cloud->asked[1].ToStringWithoutStore(), "app_cp_maxCountOnIsland");
    EXPECT_EQ(cloud->asked[1].Store(), "goo");
    EXPECT_EQ(cloud->asked[2].ToStringWithoutStore(), "app_sc_selectionSceneConfig");
}

TEST_F(StartupTest, InsideAHostAppTheKeysHaveAModuleOfTheirOwn) {
    // The mode has to be set before the request, since it changes the key:
    // app_sc_selectionSceneConfig becomes app_qrv_sc_selectionSceneConfig.
    App::QuorvaneSettings().servicesSettings.RemoteSettingsMode = QuorvaneProjectStatus::Platform;
    UseCloud();
    QuorvaneRemoteManager::GetSelectionScenePreferences();
    ASSERT_EQ(cloud->asked.size(), 1u);
    EXPECT_EQ(cloud->asked[0].ToStringWithoutStore(), "app_qrv_sc_selectionSceneConfig");
}

TEST_F(StartupTest, RemoteValuesFallBackToTheirDefaults) {
    UseCloud();
    // The fake holds no values yet, so these four results are the defaults.
    EXPECT_EQ(QuorvaneRemoteManager::GetDefaultMapType(), "DefaultMainMap");
    EXPECT_EQ(QuorvaneRemoteManager::GetIslandCrossPromosCount(), 2);
    EXPECT_FALSE(QuorvaneRemoteManager::GetSurveyCloseButtonShowStatus());
    EXPECT_TRUE(QuorvaneRemoteManager::GetSurveyAnimationStatus());

    // A document that cannot be read is logged and gives way to the shipped one, or to an empty record.
    cloud->values["app_gp_starsCollectingConfig"] = "{not json";
    EXPECT_TRUE(QuorvaneRemoteManager::GetStarsCountingConfig().EnabledForNewUsers) << "the shipped document's";
    EXPECT_TRUE(Logged("The remote value app_gp_starsCollectingConfig cannot be read"));
    cloud->values["app_sc_selectionSceneConfig"] = R"({"SceneOrder": 2, "BackToSelectionSceneButton": "Giant"})";
    // The JSON is well formed, but the button value cannot be read, and the record gives way as a
    // whole: even the valid SceneOrder of 2 is not kept.
    EXPECT_EQ(QuorvaneRemoteManager::GetSelectionScenePreferences().SceneOrder, SelectionSceneSettings::kHubFirst);

    cloud->values["app_sc_lineMapType"] = "NoSuchMap";
    // A name that matches no scene gives the default map, while a known name below is matched
    // whatever its case.
    EXPECT_EQ(QuorvaneGlobalsManager::GetLineMapType(), SceneName::DefaultMainMap);
    cloud->values["app_sc_lineMapType"] = "snakemap";
    EXPECT_EQ(QuorvaneGlobalsManager::GetLineMapType(), SceneName::SnakeMap);
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
