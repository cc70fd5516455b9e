/*
 * Runs the promo loading chain against a loopback store: bundle requests, repeats after failures,
 * the bundle cache, item queues and the start of the managers. A typical test sets up the server's
 * replies, starts the remote values, loads lists with UseLists and then steps the engine until a
 * state or a request count is reached. Remote values have to be put in place before
 * StartRemoteValues, and the lists before the manager starts. Tests about caching or final
 * failures use InAnotherRun, since the cache outlives a run while a bundle given up on stays so
 * within it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested because a compiler without __has_feature could not parse the call
// in a joined one. The macro switches off the memory peak check further down.
#define HEAP_IS_THE_SANITIZERS 1
#endif
#endif

#include "engine/assets/bundle_cache.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/assets/web_request.h"
#include "engine/base/files.h"
#include "engine/base/text/format.h"
#include "engine/base/time.h"
#include "engine/services/local/settings.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/crosspromo/loaders/item_loader.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/service/quorvane_manager.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using Services::PutRemoteValue;
using enum TolvaneAppUILang;

// Revision 1-1 and language en are fixed, so turtlecove and ico give
// google-prefab-turtlecove-ico-1-1-en. Lists used with these bundles have to name the same
// revision and language, or the loader asks for other files.
std::string BundleName(std::string_view tag, std::string_view type) {
    return Text::Format("google-prefab-{0}-{1}-1-1-en", tag, type);
}

// The store keeps a folder for each app: the path holds the tag once as the folder and again
// inside the bundle name.
std::string BundlePath(std::string_view tag, std::string_view type) {
    return LoopbackServer::StorePath(
        Text::Format("app-communication/release/{0}/{1}.bundle", tag, BundleName(tag, type)));
}

/// A bundle whose template is named after the app, as the promo bundles are.
std::string PromoBundle(std::string_view tag, std::string_view type) {
    // The template entry carries the app's tag because the loader looks it up by that name; a
    // bundle without it is rejected even if it is otherwise sound.
    return MakeBundle(BundleName(tag, type),
                      {{Text::Concat(tag, ".template"),
                        Text::Format(R"({{"name": "{0}", "children": [{{"name": "CTRL"}}]}})", tag)}});
}

class LoadingTest : public PromoTest {
protected:
    // Waits for the manager because, with a network, it starts about a second after Initialize.
    // The ASSERT needs a void function, and its failure leaves only this helper, so the calling
    // test runs on.
    static void StartManager(std::string_view state) {
        UseLists(BundlesJson({{kTurtle}, {kPlanet}}), state);
        QuorvaneCrossPromoManager::Initialize(en, 25);
        ASSERT_TRUE(StepUntil([] { return CrossManager::instance()->Initialized(); }, 3));
    }
    // Asks the loader on each call, so a polling condition also notices items that are listed
    // later.
    static std::vector<std::shared_ptr<CrossItem>> Items() {
        return CrossManager::instance()->CrossItemLoader()->Enumerate(CrossManager::CrossPromoName, en);
    }
    // Keeps the order of arrival and leaves out requests that are not for promo bundles, which
    // would upset the comparisons.
    static std::vector<std::string> RequestOrder(const LoopbackServer& server) {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests()) {
            if (request.path.find("app-communication") != std::string::npos) paths.push_back(request.path);
        }
        return paths;
    }
};

TEST_F(LoadingTest, QueuesHoldEachAppOnceAndServeTheLaterOfEqualPriorities) {
    UseLists(BundlesJson({{kTurtle}, {kPlanet}}), StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}}}}));
    const Ref<CrossItemLoader> loader = CrossManager::instance()->CrossItemLoader();
    const auto list = StateProvider::CurrentState()->GetPromoTagsListForLanguage(en);
    auto doubled = list;
    // The list now holds turtlecove, planetplay, turtlecove again and a blank record. The repeat
    // and the blank one are dropped, which leaves the two items expected below.
    doubled.push_back(list.front());
    doubled.push_back(std::make_shared<AppBundleInfo>());
    loader->SetBundleInfos("A", en, doubled, false);
    loader->SetBundleInfos("B", en, {list.front()}, false);
    EXPECT_EQ(loader->Enumerate("A", en).size(), 2);
    EXPECT_EQ(loader->Enumerate("A", en).front(), loader->Enumerate("B", en).front()) << "one item an app and language";
    EXPECT_TRUE(loader->Enumerate("A", ru).empty());
    // Asks without creating, so a null result shows that the Enumerate call for ru left nothing
    // behind.
    EXPECT_EQ(loader->EnsureQueue("A").Get(ru, false), nullptr) << "enumerating creates no language queue";

    // Turtlecove leaves queue A but stays in B. An item shared by queues may be disposed of only
    // when no queue lists it.
    loader->SetBundleInfos("A", en, {list.back()}, false);
    EXPECT_FALSE(loader->Enumerate("B", en).front()->IsDisposed) << "still listed by B";
    loader->Remove("B");
    EXPECT_EQ(loader->Enumerate("A", en).size(), 1);

    // A negative priority is raised to 0, not stored as given.
    loader->SetPriority("A", -3);
    EXPECT_EQ(loader->GetPriority("A"), 0);
    CrossItemLoader::LanguageQueue queue(en);
    const auto item = std::make_shared<CrossItem>();
    // An item counts as finished once both its icon and its banner have ended, whether they
    // succeeded or failed.
    item->iconState = item->bannerState = DownloadState::Failed;
    const auto next = std::make_shared<CrossItem>();
    // The repeated item is dropped, so next sits at index 1. GetNextItem skips the finished item
    // at index 0 and leaves its position on the one it returned.
    queue.Set({item, next, item});
    EXPECT_EQ(queue.items.size(), 2);
    EXPECT_EQ(queue.GetNextItem(INT_MAX), next) << "a finished item is passed";
    EXPECT_EQ(queue.nextItemIndex, 1);
}

TEST_F(LoadingTest, DownloadsIconThenBannerOneAtATimeAndTheNextRunUsesTheCache) {
    // Downloads in a run of its own, so that the second half starts with nothing in memory and can
    // only draw on the bundle cache.
    InAnotherRun([] {
        LoopbackServer server;
        for (const char* tag : {kTurtle, kPlanet}) {
            server.Serve(BundlePath(tag, "ico"), PromoBundle(tag, "ico"));
            server.Serve(BundlePath(tag, "banner"), PromoBundle(tag, "banner"));
        }
        ToolKit::Testing::StartRemoteValues();
        StartManager(StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}}}}));
        ASSERT_TRUE(StepWithTrafficUntil([] {
            const auto items = Items();
            // The size is tested first, because the list may still be short while the manager is
            // loading and indexing it would then be undefined.
            return items.size() == 2 && items[0]->IsReady() && items[1]->IsReady();
        }));
        // The exact order shows that downloads do not overlap: an app's icon and banner are both
        // done before the next app begins.
        EXPECT_EQ(RequestOrder(server),
                  (std::vector<std::string>{BundlePath(kTurtle, "ico"), BundlePath(kTurtle, "banner"),
                                            BundlePath(kPlanet, "ico"), BundlePath(kPlanet, "banner")}));
        // The prefab is kept under the manager's transform, named by tag, type and language, and
        // marked with PromoIconOriginal.
        const Ref<Transform> holder = CrossManager::instance()->transform->Find("turtlecove-ico-en");
        ASSERT_TRUE(holder);
        EXPECT_TRUE(holder->sceneObject->GetComponent<PromoIconOriginal>());
        EXPECT_EQ(CrossManager::instance()->CrossItemLoader()->EnumerateIcons(CrossManager::CrossPromoName, en).size(),
                  2);
    });
    // This server has no bundles to give, so items can become ready only from the cache, and any
    // attempt to download would show in its request list.
    LoopbackServer server;
    ToolKit::Testing::StartRemoteValues();
    StartManager(StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}}}}));
    ASSERT_TRUE(StepWithTrafficUntil([] {
        const auto items = Items();
        return items.size() == 2 && items[1]->IsReady();
    }));
    EXPECT_TRUE(RequestOrder(server).empty()) << "every bundle came from the cache";
}

TEST_F(LoadingTest, RepeatsAServerErrorAfterTheDelayAndGivesUpOnANotFound) {
    LoopbackServer server;
    // Replies are used up in order: the first request for the icon gets the 500, the second gets
    // the bundle.
    server.Serve(BundlePath(kTurtle, "ico"), {Reply::Status(500), Reply::Ok(PromoBundle(kTurtle, "ico"))});
    server.Serve(BundlePath(kTurtle, "banner"), PromoBundle(kTurtle, "banner"));
    ToolKit::Testing::StartRemoteValues();
    StartManager(StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}}}}));
    // The request for planetplay's icon marks the moment when turtlecove's icon and banner have
    // both been dealt with, so their states can be read while the repeat is still waiting.
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count(BundlePath(kPlanet, "ico")) == 1; }));
    // The items are held from here on, so the later checks look at the same objects and show that
    // the repeated download reaches them.
    const auto items = Items();
    EXPECT_EQ(items[0]->iconState, DownloadState::Failed) << "the first failure is reported at once";
    EXPECT_EQ(items[0]->bannerState, DownloadState::Succeeded) << "a failed icon does not stop its banner";
    // The two limits bracket the delay: no second request within 290 seconds, but one within the
    // next 20, so the repeat comes after about 300.
    EXPECT_FALSE(StepWithTrafficUntil([&] { return server.Count(BundlePath(kTurtle, "ico")) == 2; }, 290));
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count(BundlePath(kTurtle, "ico")) == 2; }, 20));
    ASSERT_TRUE(StepWithTrafficUntil([&] { return items[0]->IsReady(); }));
    EXPECT_TRUE(items[0]->IsUsable()) << "the late icon is still delivered";
    EXPECT_EQ(items[1]->State(), DownloadState::Failed) << "planetplay is not served: 404";
    // Runs 400 seconds on, longer than the delay before a repeat, so a second request for the
    // missing bundle would have been seen.
    EXPECT_FALSE(StepWithTrafficUntil([] { return false; }, 400));
    EXPECT_EQ(server.Count(BundlePath(kPlanet, "ico")), 1) << "a 404 is final";
}

TEST_F(LoadingTest, EachCallerOfABundleGetsACopyOfItsOwnInTurnAndOneWhoAsksDuringARepeatHearsAtOnce) {
    LoopbackServer server;
    server.Serve(BundlePath(kTurtle, "ico"), {Reply::Status(500), Reply::Ok(PromoBundle(kTurtle, "ico"))});
    ToolKit::Testing::StartRemoteValues();
    // The lists are empty, so the manager has nothing to load by itself and the requests counted
    // come from the calls below.
    UseLists(BundlesJson({}), StateJson({}));
    const Ref<CrossBundleManager> bundles = CrossManager::instance()->BundleManager();
    const std::string name = BundleName(kTurtle, "ico");
    std::vector<std::string> heard;
    std::vector<Ref<SceneObject>> copies;
    const auto ask = [&](const std::string& who) {
        // Each callback copies who, since it runs long after the temporary string passed to ask
        // has gone. The vectors may be captured by reference because they live as long as the
        // test.
        bundles->GetPrefabAsync(
            name,
            [&, who](const PromoPrefabLoadEventArgs& args) {
                heard.push_back(who + " got it");
                copies.push_back(args.prefab);
            },
            [&, who](const PromoPrefabLoadEventArgs& args) {
                heard.push_back(who + (args.completed ? " failed for good" : " failed for now"));
            });
    };
    // Both ask before the first reply, so they share one request and both hear of its failure.
    // They stay registered and get their prefab from the repeat.
    ask("first");
    ask("second");
    ASSERT_TRUE(StepWithTrafficUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"first failed for now", "second failed for now"}));
    // Asked while the repeat is pending, so the failure callback runs inside the call itself, yet
    // the caller still joins the queue for the coming bundle.
    ask("third");
    EXPECT_EQ(heard.back(), "third failed for now") << "the bundle is being fetched again";
    ASSERT_TRUE(StepWithTrafficUntil([&] { return copies.size() == 3; }, 320));
    EXPECT_EQ(std::vector(heard.begin() + 3, heard.end()),
              (std::vector<std::string>{"first got it", "second got it", "third got it"}));
    EXPECT_TRUE(copies[0] && copies[1] && copies[2]);
    // Each caller gets an instance of its own, so one that changes or destroys its copy does not
    // affect the others.
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[1], copies[2]);
    ask("fourth");
    ASSERT_TRUE(StepUntil([&] { return copies.size() == 4; }, 1)) << "an available bundle serves at once";
    // Two requests served four callers: the one that failed and its repeat.
    EXPECT_EQ(server.Count(BundlePath(kTurtle, "ico")), 2);
}

// A bundle refused for what it is (damaged, or more than a bundle may hold) is not fetched again in the run, and a
// failing request is repeated after waits that double from the remote delay, 0 included, and then no more.
TEST_F(LoadingTest, ARefusedBundleIsNotFetchedAgainAndFailedRequestsBackOffAndStop) {
    LoopbackServer server;
    server.Serve(BundlePath(kTurtle, "ico"), "PK no archive");
    // 100 << 20 is 104857600 bytes, more than a bundle may hold, so the size and not the
    // connection makes this one fail.
    server.Serve(BundlePath(kTurtle, "banner"), {Reply::Noise(std::uint64_t{100} << 20, true)});
    // The single reply stands for each request, so the repeats go on failing until the loader
    // gives up.
    server.Serve(BundlePath(kPlanet, "ico"), {Reply::Status(500)});
    PutRemoteValue("vexa_cp_bundleRequestDelay", Json(0));
    ToolKit::Testing::StartRemoteValues();
    UseLists(BundlesJson({}), StateJson({}));
    const Ref<CrossBundleManager> bundles = CrossManager::instance()->BundleManager();
    const std::vector<std::string> names{BundleName(kTurtle, "ico"), BundleName(kTurtle, "banner"),
                                         BundleName(kPlanet, "ico")};
    std::vector<std::string> heard;
    for (const std::string& name : names) {
        // A null success callback is accepted; these bundles are never delivered.
        bundles->GetPrefabAsync(name, nullptr, [&](const PromoPrefabLoadEventArgs& args) {
            heard.push_back(args.bundleName + (args.completed ? " failed for good" : " failed for now"));
        });
    }
    // Find gives the loader's own record of a bundle. Unavailable is its final state, after which
    // no repeat follows.
    const auto unavailable = [&] {
        return std::ranges::all_of(names, [&](const std::string& name) {
            return bundles->Find(name)->State == CrossBundleManager::BundleState::Unavailable;
        });
    };
    // Steps of traffic count here, so that requests without end cannot hold the test up.
    for (float seconds = 0; seconds < 4; seconds += Time::kStep) {
        // Lets pending transfers finish before the clock moves on, so that the four seconds
        // measure the loader's waiting and not the speed of the network.
        Http::WaitForTraffic();
        Step();
    }
    ASSERT_EQ(server.Count(BundlePath(kPlanet, "ico")), 1) << "no repeat at once, though the remote delay is 0";
    // The failures arrive in no fixed order. Sorted by name, planetplay comes before turtlecove
    // and banner before ico, which gives the order of names 2, 1, 0.
    std::ranges::sort(heard);
    EXPECT_EQ(heard, (std::vector<std::string>{names[2] + " failed for now", names[1] + " failed for good",
                                               names[0] + " failed for good"}));
    ASSERT_TRUE(StepWithTrafficUntil(unavailable, 200));
    // Goes on far beyond the point of giving up, so a late repeat would still be counted.
    EXPECT_FALSE(StepWithTrafficUntil([] { return false; }, 2000));
    EXPECT_EQ(server.Count(BundlePath(kTurtle, "ico")), 1);
    EXPECT_EQ(server.Count(BundlePath(kTurtle, "banner")), 1);
    // Five requests are the first one and four repeats. The two refused bundles had one each,
    // since the same bytes would be refused again.
    EXPECT_EQ(server.Count(BundlePath(kPlanet, "ico")), 5);
}

// A promo bundle given up on is told in one warning that names its file and says why: the engine's for one refused for
// what it is, the loader's as it gives up for a transfer cut short or a missing file, through its own log where that is
// shown.
TEST_F(LoadingTest, APromoBundleGivenUpOnIsToldInOneWarningThatNamesItAndSaysWhy) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "with the loader's log shown" : "with the loader's log off");
        // Each setting gets its own run, because a bundle given up on is not requested again in
        // the same run and the counts have to start from nothing.
        InAnotherRun([&] {
            const struct {
                std::string bundle;
                std::string path;
                Reply reply;
                int requests;
                // URL is a placeholder, replaced below by the server's address for the bundle,
                // which is known only while the test runs.
                const char* why;
            } cases[] = {
                {BundleName(kTurtle, "ico"), BundlePath(kTurtle, "ico"), Reply::Cut(std::string(128 << 10, 'x')), 5,
                 "did not arrive after 5 requests: Response failed with status: 0 (URL: the answer ended after "
                 "65536 of the 131072 bytes that it announced)"},
                {BundleName(kTurtle, "banner"), BundlePath(kTurtle, "banner"), Reply::Status(404), 1,
                 "did not arrive: Response failed with status: NotFound (URL)"},
                {BundleName(kPlanet, "ico"), BundlePath(kPlanet, "ico"), Reply::Corrupt(PromoBundle(kPlanet, "ico")), 1,
                 "Refused the bundle: URL is not a bundle"},
            };
            // The loader's log shows only if the general switch and its own are both on, so the
            // two are set together.
            auto& promo = ToolKit::AppSettings::instance().promo;
            promo.logMessages = shown;
            promo.loadingBundlesLog.processing.enabledInInspector = shown;
            LoopbackServer server;
            for (const auto& each : cases) server.Serve(each.path, {each.reply});
            // A remote delay of 0 keeps the waits short enough for the five requests of the cut
            // transfer to fit into the limit of 200.
            PutRemoteValue("vexa_cp_bundleRequestDelay", Json(0));
            ToolKit::Testing::StartRemoteValues();
            UseLists(BundlesJson({}), StateJson({}));
            const Ref<CrossBundleManager> bundles = CrossManager::instance()->BundleManager();
            for (const auto& each : cases) bundles->GetPrefabAsync(each.bundle, nullptr, nullptr);
            ASSERT_TRUE(StepWithTrafficUntil(
                [&] {
                    return std::ranges::all_of(cases, [&](const auto& each) {
                        return bundles->Find(each.bundle)->State == CrossBundleManager::BundleState::Unavailable;
                    });
                },
                200));
            for (const auto& each : cases) {
                SCOPED_TRACE(each.bundle);
                const std::string url = server.Url(each.path);
                EXPECT_EQ(server.Count(each.path), each.requests);
                // The first count allows one warning that names the file, and the second finds one
                // with the full reason, so both must be the same warning.
                EXPECT_EQ(WarningsLogged(url), 1);
                EXPECT_EQ(WarningsLogged(Text::Replace(each.why, "URL", url)), 1);
            }
            // With the log shown, the cut transfer and the missing file are told by the loader,
            // and the corrupt bundle by the engine. With it off, the three warnings still appear,
            // but none carries this prefix.
            EXPECT_EQ(WarningsLogged("CrossBundleLoader: The promo bundle "), shown ? 2 : 0);
        });
    }
}

// Four sound promo bundles would hold half as much again as the downloaded bundles may together: those that would pass
// it are refused with one line each, and the peak stays within bounds.
TEST_F(LoadingTest, PromoBundlesTogetherHoldNoMoreThanTheBoundOfTheDownloadedBundles) {
    LoopbackServer server;
    std::vector<std::string> names;
    for (const char* tag : {kTurtle, kPlanet}) {
        for (const char* type : {"ico", "banner"}) {
            names.push_back(BundleName(tag, type));
            // Each payload is three eighths of the bound. Two bundles take six eighths and fit, a
            // third would reach nine eighths, and all four would come to one and a half times the
            // bound.
            server.Serve(
                BundlePath(tag, type),
                MakeBundle(names.back(), {{Text::Concat(tag, ".template"),
                                           Text::Format(R"({{"name": "{0}", "children": [{{"name": "CTRL"}}]}})", tag)},
                                          {"Payload.bytes", std::string(WebRequest::kMostBundleBytes * 3 / 8, '\0')}}));
        }
    }
    ToolKit::Testing::StartRemoteValues();
    UseLists(BundlesJson({}), StateJson({}));
    const Ref<CrossBundleManager> bundles = CrossManager::instance()->BundleManager();
    for (const std::string& name : names) bundles->GetPrefabAsync(name, nullptr, nullptr);
    // Counts states without naming bundles, because which two are opened depends on the order in
    // which they arrive.
    const auto count = [&](CrossBundleManager::BundleState state) {
        return std::ranges::count_if(names,
                                     [&](const std::string& name) { return bundles->Find(name)->State == state; });
    };
    using enum CrossBundleManager::BundleState;
    ASSERT_TRUE(StepWithTrafficUntil([&] { return count(Available) + count(Unavailable) == 4; }, 60));
    EXPECT_EQ(count(Available), 2);
    EXPECT_EQ(LinesLogged("is not opened: it would take"), 2);
#ifndef HEAP_IS_THE_SANITIZERS  // which holds on to what is freed for a while
    // ru_maxrss is the highest memory use in the life of the process, given in kilobytes on Linux.
    // The bound of 200 << 10 is therefore 200 MiB and also covers whatever ran earlier in the
    // process.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 200 << 10) << "kilobytes at the peak";
#endif
    EXPECT_EQ(RequestOrder(server).size(), 4) << "none is fetched again";
}

// A bundle in the cache that is sound but lacks its template is dropped, said so once, and fetched again; one that the
// store serves without it is not kept either, so that the next run asks the store again.
TEST_F(LoadingTest, ABundleWithoutItsTemplateIsNotKeptAndACachedOneIsFetchedAgain) {
    const std::string name = BundleName(kTurtle, "ico");
    const std::string file = name + ".bundle";
    // Has to equal the version that the loader looks up for revision 1-1, or the bundle stored
    // below would not be found in the cache.
    const Hash128 version(1, 1, 1, 1);
    // A well-formed bundle under the right name whose only template belongs to another app, so it
    // opens but has no prefab to give.
    const std::string hollow = MakeBundle(name, {{"somebody.template", R"({"name": "somebody"})"}});
    // Records the first answer only. An entry of "later" would mean that a repeat is planned,
    // which none of the runs below accepts.
    const auto fetch = [&](std::vector<std::string>& heard) {
        UseLists(BundlesJson({}), StateJson({}));
        CrossManager::instance()->BundleManager()->GetPrefabAsync(
            name, [&](const PromoPrefabLoadEventArgs&) { heard.push_back("got it"); },
            [&](const PromoPrefabLoadEventArgs& args) { heard.push_back(args.completed ? "failed" : "later"); });
        ASSERT_TRUE(StepWithTrafficUntil([&] { return !heard.empty(); }));
    };
    InAnotherRun([&, this] {
        // Puts the hollow bundle where a sound download would be, so the loader meets it before it
        // asks the store.
        BundleCache::Store(file, version, ToBytes(hollow));
        LoopbackServer server;
        server.Serve(BundlePath(kTurtle, "ico"), PromoBundle(kTurtle, "ico"));
        ToolKit::Testing::StartRemoteValues();
        std::vector<std::string> heard;
        fetch(heard);
        EXPECT_EQ(heard, std::vector<std::string>{"got it"});
        EXPECT_EQ(server.Count(BundlePath(kTurtle, "ico")), 1);
        EXPECT_EQ(
            LinesLogged("The cached bundle " + file + " does not hold turtlecove; it is dropped and fetched again"), 1);
        EXPECT_TRUE(BundleCache::IsVersionCached(file, version)) << "the sound copy took its place";
    });
    InAnotherRun([&] {
        // Serves nothing, so the prefab can come only from the sound copy that the previous run
        // stored.
        LoopbackServer server;
        ToolKit::Testing::StartRemoteValues();
        std::vector<std::string> heard;
        fetch(heard);
        EXPECT_EQ(heard, std::vector<std::string>{"got it"}) << "from the cache";
        EXPECT_TRUE(server.Requests().empty());
    });
    for (int run = 0; run < 2; ++run) {
        InAnotherRun([&] {
            // Only the first round clears the cache, to get rid of the sound copy. The second
            // starts from what the first left, so its one request shows that the hollow bundle was
            // not stored.
            if (run == 0) BundleCache::ClearAllCachedVersions(file);
            LoopbackServer server;
            server.Serve(BundlePath(kTurtle, "ico"), hollow);
            ToolKit::Testing::StartRemoteValues();
            std::vector<std::string> heard;
            fetch(heard);
            EXPECT_EQ(heard, std::vector<std::string>{"failed"});
            EXPECT_EQ(server.Count(BundlePath(kTurtle, "ico")), 1) << "each run asks the store";
            EXPECT_FALSE(BundleCache::IsVersionCached(file, version));
        });
    }
}

TEST_F(LoadingTest, OfflineTheManagerStartsAtOnceAndLoadsNothing) {
    // No loopback server is started here, and that is what makes this run offline.
    UseLists(BundlesJson({{kTurtle}}), StateJson({{1, {{kTurtle, 1}}}}));
    QuorvaneCrossPromoManager::Initialize(en, 25);
    Step(2);
    EXPECT_TRUE(CrossManager::instance()->Initialized()) << "no network, no wait";
    // Thirty more steps give a load that started by mistake the time to show an icon.
    Step(30);
    EXPECT_TRUE(CrossManager::instance()->GetIconCopiesForCurrentLanguage().empty());
}

TEST_F(LoadingTest, WithANetworkTheManagerStartsASecondLaterWithTheRemoteDelaysThatParse) {
    LoopbackServer server;
    // The entries are read one by one: abc is refused and leaves the load delay alone, while 45 is
    // taken in spite of the spaces around the equals sign.
    Services::PutRemoteValue("vexa_cp_langLoadingDelays", Json("load=abc, delete = 45"));
    ToolKit::Testing::StartRemoteValues();
    UseLists(BundlesJson({{kTurtle}}), StateJson({{1, {{kTurtle, 1}}}}));
    QuorvaneCrossPromoManager::Initialize(en, 25);
    const Ref<CrossManager> manager = CrossManager::instance();
    // 0.9 seconds is just short of the one second wait, and the further 0.2 brings the total to
    // 1.1, just past it.
    StepSeconds(0.9f);
    EXPECT_FALSE(manager->Initialized());
    StepSeconds(0.2f);
    EXPECT_TRUE(manager->Initialized());
    EXPECT_EQ(manager->LoadNewLangDelay(), 60) << "not an integer: the settings' value stays";
    EXPECT_EQ(manager->UnloadUnusedPromoDelay(), 45);
}

TEST_F(LoadingTest, ThePromoAppListNamesEachAppOnceAndLeavesOutOneInstalledSince) {
    std::map<std::string, int> sent;
    // Set before the lists are loaded, so that the event sent when the controller is made is
    // counted too. The handler refers to the local map, so it has to be cleared before the test
    // ends.
    ToolKit::AnalyticsService::OnEventSent = [&](const void*, const ToolKit::AnalyticsEventEventArgs& event) {
        for (const auto& [name, value] : event.Params) ++sent[name];
    };
    // Turtlecove is listed twice, yet the app list keeps only its first place.
    UseLists(BundlesJson({{kTurtle}, {kPlanet}}), StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}, {kTurtle, 1}}}}));
    const auto list = [] {
        std::vector<std::string> tags;
        for (const auto& info : CrossPromoStateController::instance()->GetPromoAppList(en))
            tags.push_back(info->AppTag());
        return tags;
    };
    EXPECT_EQ(list(), (std::vector<std::string>{kTurtle, kPlanet}));
    // The list is filtered on each call, so an app installed after the first call is missing from
    // the second.
    Services::LocalSettings::Current().apps.installed = {PackageOf(kPlanet)};
    EXPECT_EQ(list(), (std::vector<std::string>{kTurtle}));
    ToolKit::AnalyticsService::OnEventSent = nullptr;
    EXPECT_EQ(sent["configSavedVersion"], 1) << "when the controller was made";
    EXPECT_EQ(sent["configUsedVersion"], 1) << "the first time a list was handed out, and only then";
}

TEST_F(LoadingTest, AnEmptyLanguageFallsBackToEnglishUntilTheLanguageChanges) {
    // The only app comes without Russian, so the Russian list is empty while the English one has
    // an entry.
    UseLists(BundlesJson({{kTurtle}}), StateJson({{1, {{kTurtle, 1}}}}));
    ToolKit::AppState::instance()->SetCurrentLang(ru);
    QuorvaneCrossPromoManager::Initialize(ru, 25);
    EXPECT_EQ(CrossManager::instance()->CurrentLanguage(), en);
    // Initialize recorded its 25 under ru, the language it was given, so the fallback language has
    // no count.
    EXPECT_EQ(CrossManager::instance()->GetPromosCountForCurrentLanguage(), 0) << "no count was recorded for en";
    QuorvaneCrossPromoManager::Initialize(ru, 25);
    EXPECT_EQ(CrossManager::instance()->CurrentLanguage(), en) << "also across Initialize";
    // Makes the manager try the chosen language again. Russian is still empty, so it falls back
    // once more and the loader's queue is left with a pause of about 60.
    CrossManager::instance()->ChangedLanguage();
    EXPECT_EQ(CrossManager::instance()->CurrentLanguage(), en) << "ru still has no promos";
    EXPECT_LT(CrossManager::instance()->CrossItemLoader()->GetPause(CrossManager::CrossPromoName), 61);
    EXPECT_GT(CrossManager::instance()->CrossItemLoader()->GetPause(CrossManager::CrossPromoName), 59);
}

TEST_F(LoadingTest, TheIslandCacheKeepsEachRecordOnceAndInitializeEmptiesIt) {
    QuorvaneCrossPromoManager::crossPromoIndex() = 3;
    const auto first = std::make_shared<IslandCachedPromo>(IslandCachedPromo{1, 0});
    QuorvaneCrossPromoManager::AddIslandCrossPromo(7, first);
    // Adding the same record object a second time changes nothing. The next one shares its first
    // value but is another record, so island 7 ends up with two.
    QuorvaneCrossPromoManager::AddIslandCrossPromo(7, first);
    QuorvaneCrossPromoManager::AddIslandCrossPromo(7, std::make_shared<IslandCachedPromo>(IslandCachedPromo{1, 2}));
    EXPECT_EQ(QuorvaneCrossPromoManager::GetCachedCrossPromos(7)->size(), 2);
    EXPECT_TRUE(QuorvaneCrossPromoManager::CheckIfIslandContainsPromo(7, 1));
    EXPECT_FALSE(QuorvaneCrossPromoManager::CheckIfIslandContainsPromo(8, 1));
    // An unknown island gives a null pointer, not an empty list, so callers have to test it before
    // use.
    EXPECT_EQ(QuorvaneCrossPromoManager::GetCachedCrossPromos(8), nullptr);
    UseLists(BundlesJson({}), StateJson({}));
    QuorvaneCrossPromoManager::Initialize(en, 25);
    EXPECT_EQ(QuorvaneCrossPromoManager::GetCachedCrossPromos(7), nullptr);
    // Initialize drops the cached records but leaves the running index at 3.
    EXPECT_EQ(QuorvaneCrossPromoManager::crossPromoIndex(), 3);
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
