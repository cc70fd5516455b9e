/*
 * Drives the whole app by touch, against a loopback server, to check that promo icons for two
 * sister apps reach the island, the path maps, the alphabet theme and the game room. Each test is
 * a chain of separate runs that share what earlier ones left on disk: the first run downloads the
 * lists, and later runs start with them and load the icons and banners. Every run builds its own
 * server and sets its remote values before the app starts. The later runs wait in the hub until
 * both apps' originals are ready and only then open a map, where small polling helpers count the
 * icons on show.
 */
#include <gtest/gtest.h>

#include "app/core/navigation/scene_utilities.h"
#include "app/maps/island/cross_promo.h"
#include "app/maps/island/visualizer.h"
#include "app/maps/universal/cross_promo.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/base/files.h"
#include "engine/base/text/format.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "toolkit/crosspromo/gallery/banner_gallery.h"
#include "toolkit/crosspromo/gallery/gallery_item.h"
#include "toolkit/crosspromo/loaders/item_loader.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_state.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

using namespace Legacy::CrossPromotion;
using namespace Legacy::CrossPromotion::Testing;
using ::Engine::Services::PutRemoteValue;

// The closing number of each path equals the version that ServeCatalogue writes into the JSON and
// into the matching remote value: 3 for the state, 5 for the bundles. Change the three together.
constexpr const char* kStateV3 = "app-config/release/quorvane/google-crosspromostate-3-3.json";
constexpr const char* kBundlesV5 = "app-config/release/quorvane/google-crosspromobundles-2-5.json";

// Builds one name for two uses: the sample's name on disk and the last part of its path on the
// server. Tag "abc" with type "ico" gives "google-prefab-abc-ico-1-1-en".
std::string SampleName(std::string_view tag, std::string_view type) {
    return Text::Format("google-prefab-{0}-{1}-1-1-en", tag, type);
}

/// Serves the lists and the two sister apps' baked promo bundles.
void ServeCatalogue(LoopbackServer& server) {
    server.Serve(LoopbackServer::StorePath(kStateV3), StateJson({{0, {{kTurtle, 1}, {kPlanet, 1}}}}, 3));
    server.Serve(LoopbackServer::StorePath(kBundlesV5), BundlesJson({{kTurtle}, {kPlanet}}, 5));
    // Two tags by two types make four bundles. AllOriginalsReady counts an app only when it has
    // both its icon and its banner, so a missing type would leave the waits below unfulfilled.
    for (const char* tag : {kTurtle, kPlanet}) {
        for (const char* type : {"ico", "banner"}) {
            const auto bytes = Files::ReadText(Files::DataFolder() / "files" / "promo-samples" / SampleName(tag, type));
            // A fatal assertion returns from the function it stands in, so this helper has to
            // return void. The message names the sample that could not be read.
            ASSERT_TRUE(bytes) << SampleName(tag, type);
            // The sample on disk has no extension; ".bundle" is added only to the path under which
            // it is served.
            server.Serve(LoopbackServer::StorePath(
                             Text::Format("app-communication/release/{0}/{1}.bundle", tag, SampleName(tag, type))),
                         *bytes);
        }
    }
    // These go in with the catalogue, so that each run has them set before Drive::Start.
    PutRemoteValue("vexa_cp_configVersion", Json(3));
    PutRemoteValue("vexa_cp_bundleConfigVersion", Json(5));
}

// Polled while the app is still starting, hence the check for an instance first. An item counts
// only when its icon and its banner both exist and are ready, so an app with just its icon adds
// nothing. The test for exactly 2 is tied to the two tags in ServeCatalogue; a third app there
// needs a new number here.
bool AllOriginalsReady() {
    if (!CrossManager::HasInstance()) return false;
    int ready = 0;
    for (const auto& item : CrossManager::instance()->CrossItemLoader()->Enumerate(CrossManager::CrossPromoName)) {
        if (item->Icon && item->Banner && item->Icon->IsReady() && item->Banner->IsReady()) ++ready;
    }
    return ready == 2;
}

// Gives an empty list while the visualizer or its centre island is not there yet, so that it can
// be polled during loading. Hidden icons are left out and the others keep the island's order,
// which makes front() the first one on show.
std::vector<Ref<PromoIconCopy>> IconsOnTheCentreIsland() {
    std::vector<Ref<PromoIconCopy>> icons;
    const Ref<IslandsVisualizerBehaviour> islands = FindObjectOfType<IslandsVisualizerBehaviour>();
    if (!islands || !islands->islandsRenderer.centerIsland) return icons;
    for (const Ref<SceneObject>& icon : islands->islandsRenderer.centerIsland->crossPromoIcons) {
        if (icon && icon->ActiveInHierarchy()) icons.push_back(icon->GetComponent<PromoIconCopy>());
    }
    return icons;
}

// Reads the flag in the app state rather than looking for the gallery object, and serves the waits
// for opening and for closing alike.
bool GalleryOpen() { return ToolKit::AppState::instance()->isShowCrossPromotion(); }

// An empty path means that no screenshots are wanted: each caller checks for it before shooting,
// so pictures are taken only when the variable is set.
std::filesystem::path ShotsFolder() {
    const char* folder = std::getenv("CROSSPROMO_SHOTS");
    return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

using CrossPromoPlay = PlayTest;

// The lists are downloaded in one run and used in the next, whose bundles come from the server; the child then finds
// the sister apps on the island, opens one's banner with a tap and reaches its store page through the banner's button.
TEST_F(CrossPromoPlay, TheSisterAppsReachTheMapAndTheirStorePagesByTouch) {
    InAnotherRun([] {
        // Only the first run of a test does this; the runs after it build on the files that this
        // one leaves.
        InstallRegistry();
        ToolKit::LocalPrefs::Save();
        // Declared before the app starts and destroyed after Drive::Finish, so the server answers
        // for as long as the run lasts.
        LoopbackServer server;
        ServeCatalogue(server);
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        // Both lists have to be on disk before this run ends, since the next one starts from them.
        EXPECT_TRUE(StepWithTrafficUntil(
            [] { return Files::Exists(State::LocalUri()) && Files::Exists(Bundles::LocalUri()); }));
        // Still none, although new lists have just been stored: a run keeps to the lists it
        // started with, and the downloaded ones count from the next run.
        EXPECT_EQ(CrossManager::instance()->GetIconCopiesForCurrentLanguage().size(), 0)
            << "the shipped lists are empty";
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });

    InAnotherRun([] {
        LoopbackServer server;
        ServeCatalogue(server);
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        ASSERT_TRUE(StepWithTrafficUntil(AllOriginalsReady)) << "both apps' icons and banners arrive";
        Drive::Tap("PathButton");
        Drive::AwaitScene("QuorvaneMap");
        Drive::Await("the icons on the island", [] { return IconsOnTheCentreIsland().size() == 2; }, 20);
        Drive::Wait(2);
        if (!ShotsFolder().empty()) Drive::Shoot(ShotsFolder() / "crosspromo-map.png");

        // The tag is copied before the tap and is the thread through the checks below: the banner
        // has to belong to this app, and the opened address has to contain its package.
        const Ref<PromoIconCopy> icon = IconsOnTheCentreIsland().front();
        const std::string tag = icon->appTag();
        Drive::Tap(icon->sceneObject->transform->FindDeep("TOUCH_CTRL")->sceneObject);
        Drive::Await("the gallery", GalleryOpen, 5);
        Drive::Wait(2);
        if (!ShotsFolder().empty()) Drive::Shoot(ShotsFolder() / "crosspromo-gallery.png");
        const Ref<BannerGallery> gallery = BannerGallery::instance();
        // Asserted rather than expected, because front() on the next line needs an item to exist.
        ASSERT_EQ(gallery->ItemsCount(), 1) << "a single banner by default";
        EXPECT_EQ(gallery->Items().front()->BundleInfo->AppTag(), tag);

        Drive::Tap(gallery->Items().front()->BannerCopy->transform->FindDeep("button_open_app_link")->sceneObject);
        Drive::Wait(0.5f);
        bool openedStore = false;
        // Records without "openUrl" are passed over before the key is read. The package may stand
        // anywhere in the address, and one matching record is enough.
        for (const Json& record : ::Engine::Services::Records::Read("apps")) {
            if (record.Find("openUrl") && record["openUrl"].AsString().find(PackageOf(tag)) != std::string::npos)
                openedStore = true;
        }
        EXPECT_TRUE(openedStore) << "the store page of " << tag;
        std::vector<std::string> actions;
        // Keeps only the banner's own events, in the order they were recorded. The whole list is
        // compared, so a second "touch" or two swapped actions would fail as surely as a missing
        // one.
        for (const Json& record : ::Engine::Services::Records::Read("analytics")) {
            if (record.Find("event") && record["event"].AsString() == "vexa_goo_cp_bannerCustom")
                actions.push_back(record["parameters"]["action"].AsString());
        }
        EXPECT_EQ(actions, (std::vector<std::string>{"show", "touch", "request", "openStore", "comeBackStore"}));

        Drive::Tap(gallery->Element(BannerGallery::GalleryCloseButtonName)->SceneObject);
        Drive::Await("the gallery to close", [] { return !GalleryOpen(); }, 5);
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });

    // With "positionScroll" at 100 every icon opens the strip of all apps, which moves by itself and by its arrows.
    InAnotherRun([] {
        LoopbackServer server;
        ServeCatalogue(server);
        // Set before the start, like the versions; it is the only setting that differs from the
        // run above, where the same tap brought a single banner.
        PutRemoteValue("vexa_cp_positionScroll", Json(100));
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        ASSERT_TRUE(StepWithTrafficUntil(AllOriginalsReady));
        // The server is new in this run, so its count starts afresh. Checked after the originals
        // are ready, zero means that the icon loaded without a request.
        EXPECT_EQ(server.Count(LoopbackServer::StorePath(
                      Text::Format("app-communication/release/{0}/{1}.bundle", kTurtle, SampleName(kTurtle, "ico")))),
                  0)
            << "the bundles come from the cache";
        Drive::Tap("PathButton");
        Drive::AwaitScene("QuorvaneMap");
        Drive::Await("the icons on the island", [] { return IconsOnTheCentreIsland().size() == 2; }, 20);
        Drive::Wait(1);
        Drive::Tap(IconsOnTheCentreIsland().front()->sceneObject->transform->FindDeep("TOUCH_CTRL")->sceneObject);
        Drive::Await("the gallery", GalleryOpen, 5);
        const Ref<BannerGallery> gallery = BannerGallery::instance();
        EXPECT_EQ(gallery->ItemsCount(), 2) << "a strip of both apps";
        Drive::Wait(1.5f);
        if (!ShotsFolder().empty()) Drive::Shoot(ShotsFolder() / "crosspromo-strip.png");
        // Any change from this index counts as a move, whichever way the strip goes.
        const int start = gallery->CurrentIndex();
        Drive::Await("the gallery to move by itself", [&] { return gallery->CurrentIndex() != start; }, 9);
        // Gives the strip's own move time to end before its index becomes the baseline for the
        // arrow.
        Drive::Wait(1);
        const int moved = gallery->CurrentIndex();
        Drive::Tap(gallery->Element(BannerGallery::GalleryRightArrowName)->SceneObject);
        Drive::Await("the right arrow to scroll", [&] { return gallery->CurrentIndex() != moved; }, 3);
        // The index has to be at rest here, because the next line works out the other icon from
        // it.
        Drive::Await("the strip to settle", [&] { return !gallery->IsScrolling(); }, 3);
        // Holds for a strip of two only: at index 0 the other is 1, at index 1 it is 0.
        const int other = 1 - gallery->CurrentIndex();
        Drive::Tap(gallery->Items()[static_cast<std::size_t>(other)]->IconWidget->sceneObject);
        Drive::Await("a tap on the other icon to scroll to it", [&] { return gallery->CurrentIndex() == other; }, 3);
        // No button takes a touch while the icon's own plays out.
        Drive::Wait(1);
        Drive::Tap(gallery->Element(BannerGallery::GalleryCloseButtonName)->SceneObject);
        Drive::Await("the gallery to close", [] { return !GalleryOpen(); }, 5);
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
}

/// The sister apps' icons that the child can see on a path map: on the map, not in the parking spot.
int IconsOnTheMap() {
    int shown = 0;
    for (const Ref<PromoIconCopy>& icon : FindObjectsOfType<PromoIconCopy>()) {
        const Ref<Transform> parent = icon->transform->Parent();
        // The parent is checked before its name is read, and an icon without one is not counted.
        // Only the direct parent matters: an active icon under "BuferCrossPromo" is still left
        // out.
        if (icon->sceneObject->ActiveInHierarchy() && parent && parent->sceneObject->name != "BuferCrossPromo") ++shown;
    }
    return shown;
}

// Once both apps have arrived, the circle, snake and square maps each show their icons.
TEST_F(CrossPromoPlay, TheSisterAppsReachTheCircleSnakeAndSquareMaps) {
    InAnotherRun([] {
        InstallRegistry();
        ToolKit::LocalPrefs::Save();
        LoopbackServer server;
        ServeCatalogue(server);
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        EXPECT_TRUE(StepWithTrafficUntil(
            [] { return Files::Exists(State::LocalUri()) && Files::Exists(Bundles::LocalUri()); }));
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
    // The map type is a remote value set before the start, so each map needs a run of its own. All
    // three use the lists stored by the run above.
    for (const SceneName type : {SceneName::CircleMap, SceneName::SnakeMap, SceneName::SquareMap}) {
        InAnotherRun([type] {
            LoopbackServer server;
            ServeCatalogue(server);
            PutRemoteValue("app_sc_lineMapType", Json(std::string(EnumName(type))));
            const std::string scene = QuorvaneSceneUtilities::QuorvaneScenes().at(type).SceneAssetName;
            Drive::Start();
            Drive::AwaitScene("SelectionScene");
            ASSERT_TRUE(StepWithTrafficUntil(AllOriginalsReady));
            Drive::Tap("PathButton");
            Drive::AwaitScene(scene);
            // One icon is enough here, unlike the exact two asked of the island and the alphabet
            // theme.
            Drive::Await("the icons on " + scene, [] { return IconsOnTheMap() > 0; }, 20);
            Drive::Wait(1.5f);
            // The scene's name is part of the file name, so the three maps do not overwrite each
            // other's pictures.
            if (!ShotsFolder().empty()) Drive::Shoot(ShotsFolder() / ("crosspromo-" + scene + ".png"));
            EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
        });
    }
}

/// The sister apps' icons that stand in a place of the game room.
int IconsInTheGameRoom() {
    int shown = 0;
    for (const Ref<PromoIconCopy>& icon : FindObjectsOfType<PromoIconCopy>()) {
        const Ref<Transform> parent = icon->transform->Parent();
        // A place is known by the mask component on the icon's direct parent, not by its name, so
        // icons parked or shown elsewhere do not count.
        if (icon->sceneObject->ActiveInHierarchy() && parent &&
            parent->GetComponent<UniversalMap::UniversalCrossPromoMaskBehaviour>())
            ++shown;
    }
    return shown;
}

// Once both apps have arrived, the alphabet theme shows them above its holders and the game room in its places, and a
// tap on one there opens its banner.
TEST_F(CrossPromoPlay, TheSisterAppsReachTheAlphabetThemeAndTheGameRoom) {
    InAnotherRun([] {
        InstallRegistry();
        ToolKit::LocalPrefs::Save();
        LoopbackServer server;
        ServeCatalogue(server);
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        EXPECT_TRUE(StepWithTrafficUntil(
            [] { return Files::Exists(State::LocalUri()) && Files::Exists(Bundles::LocalUri()); }));
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
    InAnotherRun([] {
        LoopbackServer server;
        ServeCatalogue(server);
        Drive::Start();
        Drive::AwaitScene("SelectionScene");
        ASSERT_TRUE(StepWithTrafficUntil(AllOriginalsReady));
        Drive::Tap("Alphabet");
        Drive::AwaitScene("AlphabetScene");
        Drive::Await("the icons on the alphabet theme", [] { return IconsOnTheMap() == 2; }, 20);
        Drive::Wait(1.5f);
        if (!ShotsFolder().empty()) Drive::Shoot(ShotsFolder() / "crosspromo-AlphabetScene.png");
        // The game room is visited in the same run, so the originals are already loaded and need
        // no second wait.
        Drive::Tap("Interface/Back");
        Drive::AwaitScene("SelectionScene");

        Drive::Tap("GameRoom");
        Drive::AwaitScene("GameRoom");
        // Counts active icons whether or not they are on screen, so both are found although only
        // one can be touched.
        Drive::Await("the icons in the game room", [] { return IconsInTheGameRoom() == 2; }, 20);
        Drive::Wait(1.5f);
        if (!ShotsFolder().empty()) Drive::Shoot(ShotsFolder() / "crosspromo-GameRoom.png");
        // One in the block in view; the other stands further along the row.
        Ref<PromoIconCopy> shown;
        // Looks for an icon that a finger can reach where the row stands now. If several could be
        // reached the last would be taken; if none, the reference stays empty and the assertion
        // below stops the run before it is used.
        for (const Ref<PromoIconCopy>& icon : FindObjectsOfType<PromoIconCopy>()) {
            if (icon->transform->Parent() &&
                icon->transform->Parent()->GetComponent<UniversalMap::UniversalCrossPromoMaskBehaviour>() &&
                Fingers::CanReach(icon->transform->FindDeep("TOUCH_CTRL")->sceneObject))
                shown = icon;
        }
        ASSERT_TRUE(shown);
        Drive::Tap(shown->sceneObject->transform->FindDeep("TOUCH_CTRL")->sceneObject);
        Drive::Await("the gallery", GalleryOpen, 5);
        EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
    });
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
