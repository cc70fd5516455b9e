#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/assets/preferences.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/assets/web_request.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/time.h"
#include "engine/services/local/settings.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/crosspromo/lists/updaters.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/services/remoteconfig/cloud_remote_config.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using Services::PutRemoteValue;

constexpr const char* kStateV2 = "app-config/release/quorvane/google-crosspromostate-3-2.json";
constexpr const char* kBundlesV4 = "app-config/release/quorvane/google-crosspromobundles-2-4.json";

using UpdaterTest = PromoTest;

TEST_F(UpdaterTest, StartsFromTheShippedEmptyListsAndUsesADownloadedStateAtTheNextStart) {
    InAnotherRun([] {
        LoopbackServer server;
        server.Serve(LoopbackServer::StorePath(kStateV2), StateJson({{1, {{kTurtle, 1}}}}, 3));
        server.Serve(LoopbackServer::StorePath(kBundlesV4), BundlesJson({{kTurtle}}, 1));
        PutRemoteValue("vexa_cp_configVersion", Json(2));
        PutRemoteValue("vexa_cp_bundleConfigVersion", Json(4));
        ToolKit::Testing::StartRemoteValues();
        CrossPromoStateController::Run();
        EXPECT_EQ(StateProvider::CurrentState()->codeVersion, 0) << "the shipped state";
        ASSERT_TRUE(StepWithTrafficUntil([] { return StateProvider::CurrentState()->codeVersion == 2; }));
        ASSERT_TRUE(StepWithTrafficUntil([] { return StateProvider::GetBundles()->codeVersion == 4; }));
        EXPECT_EQ(State::CreateFromString(*Files::ReadText(State::LocalUri()), false)->codeVersion, 2)
            << "the saved file carries the remote version, not the server's 3";
        EXPECT_TRUE(Files::Exists(Bundles::LocalUri()));
    });
    LoopbackServer server;
    PutRemoteValue("vexa_cp_configVersion", Json(2));
    ToolKit::Testing::StartRemoteValues();
    CrossPromoStateController::Run();
    EXPECT_EQ(StateProvider::CurrentState()->codeVersion, 2) << "the cache of the last run";
    EXPECT_EQ(StateProvider::GetBundles()->codeVersion, 4);
    Step(5);
    EXPECT_EQ(server.Count(LoopbackServer::StorePath(kStateV2)), 0) << "the saved version is not fetched again";
}

// A list cut off for its length is not asked for again in the run, and one that fails to come is asked for again
// after the remote delay, but not at once for a delay of 0, five times in all.
TEST_F(UpdaterTest, AListCutOffIsNotAskedForAgainAndFailedRequestsWaitAndStop) {
    LoopbackServer server;
    server.Serve(LoopbackServer::StorePath(kStateV2), {Reply::Noise(std::uint64_t{1} << 20, true)});
    server.Serve(LoopbackServer::StorePath(kBundlesV4), {Reply::Status(500)});
    PutRemoteValue("vexa_cp_bundleRequestDelay", Json(0));
    PutRemoteValue("vexa_cp_configVersion", Json(2));
    PutRemoteValue("vexa_cp_bundleConfigVersion", Json(4));
    ToolKit::Testing::StartRemoteValues();
    CrossPromoStateController::Run();
    // Steps of traffic count here, so that requests without end cannot hold the test up.
    for (float seconds = 0; seconds < 4; seconds += Time::kStep) {
        Http::WaitForTraffic();
        Step();
    }
    ASSERT_EQ(server.Count(LoopbackServer::StorePath(kBundlesV4)), 1) << "no repeat at once, though the delay is 0";
    EXPECT_FALSE(StepWithTrafficUntil([] { return false; }, 2000));
    EXPECT_EQ(server.Count(LoopbackServer::StorePath(kStateV2)), 1);
    EXPECT_EQ(server.Count(LoopbackServer::StorePath(kBundlesV4)), 5);
}

/// So many apps, a0 to aN.
std::vector<App> ManyApps(int count) {
    std::vector<App> apps;
    for (int index = 0; index < count; ++index) apps.push_back({"a" + std::to_string(index)});
    return apps;
}

Entry ManyTags(int count) {
    Entry entry{1, {}};
    for (int index = 0; index < count; ++index) entry.tags.emplace_back("a" + std::to_string(index), 1);
    return entry;
}

// A state or catalogue too long for a real one is refused with one line that says why, and not kept; one that an
// earlier run kept is refused once at the next start, deleted, and the shipped lists serve.
TEST_F(UpdaterTest, RefusesListsOfTooManyAppsWithALineAndKeepsNoneOfThem) {
    InAnotherRun([this] {
        LoopbackServer server;
        server.Serve(LoopbackServer::StorePath(kStateV2), StateJson({ManyTags(1001)}, 2));
        server.Serve(LoopbackServer::StorePath(kBundlesV4), BundlesJson(ManyApps(1001), 4));
        PutRemoteValue("vexa_cp_configVersion", Json(2));
        PutRemoteValue("vexa_cp_bundleConfigVersion", Json(4));
        ToolKit::Testing::StartRemoteValues();
        CrossPromoStateController::Run();
        ASSERT_TRUE(StepWithTrafficUntil([this] { return LinesLogged("Can not process file content") == 2; }));
        Step(10);
        EXPECT_EQ(LinesLogged(Text::Concat(
                      "Can not process file content. Url: ", server.Url(LoopbackServer::StorePath(kStateV2)),
                      ": a list of it names 1001 apps, more than the 1000 it may")),
                  1);
        EXPECT_EQ(LinesLogged(Text::Concat(
                      "Can not process file content. Url: ", server.Url(LoopbackServer::StorePath(kBundlesV4)),
                      ": it lists 1001 apps, more than the 1000 it may")),
                  1);
        EXPECT_EQ(StateProvider::CurrentState()->codeVersion, 0) << "the shipped state";
        EXPECT_EQ(StateProvider::GetBundles()->codeVersion, 0);
        EXPECT_FALSE(Files::Exists(State::LocalUri()));
        EXPECT_FALSE(Files::Exists(Bundles::LocalUri()));

        std::vector<Entry> languages(201, Entry{1, {{kTurtle, 1}}});
        Files::Save(State::LocalUri(), StateJson(languages, 5));
        Files::Save(Bundles::LocalUri(), BundlesJson(ManyApps(20000), 6));
    });
    for (int run = 0; run < 2; ++run) {
        InAnotherRun([&] {
            StateProvider::EnsureStarted();
            EXPECT_EQ(LinesLogged("is not used: it holds 201 lists, more than the 200 it may"), run == 0 ? 1 : 0);
            EXPECT_EQ(LinesLogged("is not used: it is 2"), run == 0 ? 1 : 0) << "some 2.8 MB";
            EXPECT_EQ(StateProvider::CurrentState()->codeVersion, 0) << "the shipped state";
            EXPECT_EQ(StateProvider::GetBundles()->codeVersion, 0);
            EXPECT_FALSE(Files::Exists(State::LocalUri()));
            EXPECT_FALSE(Files::Exists(Bundles::LocalUri()));
        });
    }
}

/// A compact catalogue of so many apps with five versions each, as the store serves one.
std::string CompactCatalogue(int apps, int codeVersion) {
    std::string list;
    for (int app = 0; app < apps; ++app) {
        std::string versions;
        for (int version = 0; version < 5; ++version) {
            versions += Text::Format(
                R"({0}{{"appVersion":"1.{1}.0","icoBundleCode":"1-{1}","bannerBundleCode":"2-{1}","languages":[1,2]}})",
                version == 0 ? "" : ",", version);
        }
        list += Text::Format(R"({0}{{"appTag":"a{1}","versions":[{2}]}})", app == 0 ? "" : ",", app, versions);
    }
    return Text::Format(R"({{"codeVersion":{0},"bundles":[{1}]}})", codeVersion, list);
}

/// A compact state of so many lists of a thousand apps each, weighed in halves, in whole numbers or not at all.
enum class Weights { Halves, Whole, None };
std::string CompactState(int lists, int codeVersion, Weights weights) {
    std::string languages;
    for (int language = 0; language < lists; ++language) {
        std::string tags;
        for (int tag = 0; tag < 1000; ++tag) {
            const std::string weight = weights == Weights::Halves  ? Text::Format(R"(,"weight":{0})", tag % 100 + 0.5)
                                       : weights == Weights::Whole ? Text::Format(R"(,"weight":{0})", tag % 100 + 1)
                                                                   : std::string();
            tags += Text::Format(R"({0}{{"tag":"a{1}"{2}}})", tag == 0 ? "" : ",", tag, weight);
        }
        languages += Text::Format(R"({0}{{"language":{1},"tags":[{2}]}})", language == 0 ? "" : ",", language, tags);
    }
    return Text::Format(
        R"({{"codeVersion":{0},"priorities":[{{"userType":0,"languages":[{1}]}}],"inappPriorities":[]}})", codeVersion,
        languages);
}

// Lists near the bound that were accepted as downloaded are kept in a form that the next start accepts too: written
// indented, they grew to two or three times their size, and were refused at every start and downloaded again.
TEST_F(UpdaterTest, KeepsDownloadedListsNearTheBoundSoThatTheNextStartUsesThem) {
    const std::string catalogue = CompactCatalogue(1000, 1);
    ASSERT_GT(catalogue.size(), Bundles::kMostBytes * 3 / 4);
    ASSERT_LE(catalogue.size(), Bundles::kMostBytes);
    for (const auto& [weights, lists] : {std::pair{Weights::Halves, 18}, std::pair{Weights::Whole, 19}}) {
        const std::string state = CompactState(lists, 1, weights);
        SCOPED_TRACE(state.size());
        ASSERT_GT(state.size(), State::kMostBytes * 9 / 10);
        ASSERT_LE(state.size(), State::kMostBytes);
        InAnotherRun([&] {
            LoopbackServer server;
            server.Serve(LoopbackServer::StorePath(kStateV2), state);
            server.Serve(LoopbackServer::StorePath(kBundlesV4), catalogue);
            PutRemoteValue("vexa_cp_configVersion", Json(2));
            PutRemoteValue("vexa_cp_bundleConfigVersion", Json(4));
            ToolKit::Testing::StartRemoteValues();
            CrossPromoStateController::Run();
            ASSERT_TRUE(StepWithTrafficUntil([] { return StateProvider::CurrentState()->codeVersion == 2; }));
            ASSERT_TRUE(StepWithTrafficUntil([] { return StateProvider::GetBundles()->codeVersion == 4; }));
            Files::Flush();
        });
        for (const auto& file : {State::LocalUri(), Bundles::LocalUri()}) {
            EXPECT_LE(std::filesystem::file_size(file), State::kMostBytes) << file;
        }
        InAnotherRun([&] {
            LoopbackServer server;
            PutRemoteValue("vexa_cp_configVersion", Json(2));
            PutRemoteValue("vexa_cp_bundleConfigVersion", Json(4));
            ToolKit::Testing::StartRemoteValues();
            CrossPromoStateController::Run();
            EXPECT_EQ(StateProvider::CurrentState()->codeVersion, 2) << "the kept state";
            EXPECT_EQ(StateProvider::GetBundles()->codeVersion, 4) << "the kept catalogue";
            ASSERT_EQ(StateProvider::GetBundles()->bundles.size(), 1000u);
            EXPECT_EQ(StateProvider::GetBundles()->bundles[999]->versions->size(), 5u);
            const auto& kept = StateProvider::CurrentState()->priorities[0]->languages;
            ASSERT_EQ(kept.size(), static_cast<std::size_t>(lists));
            EXPECT_EQ(kept.back()->tags[998]->Weight(), weights == Weights::Halves ? 98.5 : 99);
            EXPECT_FALSE(Logged("is not used"));
            Step(5);
            EXPECT_TRUE(server.Requests().empty()) << "nothing is fetched again";
        });
        Files::Delete(State::LocalUri());
        Files::Delete(Bundles::LocalUri());
    }
}

// A list whose kept form would be too long to be read back, as one that leaves out the members that are then written
// with their defaults, is refused as it arrives, with one line, and nothing of it is kept.
TEST_F(UpdaterTest, RefusesADownloadedListWhoseKeptFormWouldBeTooLong) {
    const std::string state = CompactState(25, 1, Weights::None);
    ASSERT_LE(state.size(), State::kMostBytes);
    LoopbackServer server;
    server.Serve(LoopbackServer::StorePath(kStateV2), state);
    PutRemoteValue("vexa_cp_configVersion", Json(2));
    ToolKit::Testing::StartRemoteValues();
    CrossPromoStateController::Run();
    ASSERT_TRUE(StepWithTrafficUntil([this] { return Logged("Can not process file content"); }));
    EXPECT_EQ(LinesLogged(Text::Concat("Can not process file content. Url: ",
                                       server.Url(LoopbackServer::StorePath(kStateV2)), ": kept, it would be ")),
              1);
    EXPECT_EQ(StateProvider::CurrentState()->codeVersion, 0) << "the shipped state";
    EXPECT_FALSE(Files::Exists(State::LocalUri()));
}

/// A list that a reader downloads: where it lies, the remote value that announces its version, and how the reader
/// starts.
struct DownloadedList {
    const char* list;
    const char* path;
    const char* versionKey;
    int version;
    std::function<void()> start;
};

const DownloadedList kSisterAppsList{"sister apps", "app-config/release/appsidentifiersstate-2.json",
                                     "vexa_ai_configVersion", 9, [] { ToolKit::AppsIdentifiersContoller::Run(); }};
const DownloadedList kPromoStateList{"promo state", kStateV2, "vexa_cp_configVersion", 2,
                                     [] { CrossPromoStateController::Run(); }};
const DownloadedList kPromoCatalogueList{"promo catalogue", kBundlesV4, "vexa_cp_bundleConfigVersion", 4,
                                         [] { CrossPromoStateController::Run(); }};
const DownloadedList kCountriesList{"countries", "app-config/release/appscountriesstate-1.json",
                                    "vexa_ac_configVersion", 2, [] { AppsCountriesController::Run(); }};

// Each downloaded list that does not read, or is refused for what it holds, is told in one line: that its content could
// not be processed, the address, and why; by the reader's own log where that is shown, else as a warning. No other line
// names it.
TEST_F(UpdaterTest, ADownloadedListThatIsNotUsedIsToldInOneLineThatNamesItAndSaysWhy) {
    struct Case : DownloadedList {
        std::string text;
        const char* why;
    };
    DownloadedList shownState = kPromoStateList;
    shownState.list = "promo state, with its log shown";
    shownState.start = [] {
        auto& promo = ToolKit::AppSettings::instance().promo;
        promo.logMessages = true;
        promo.crossPromoStateLog.processing.enabledInInspector = true;
        CrossPromoStateController::Run();
    };
    const Case cases[] = {
        {kSisterAppsList, "{broken", "parse error at line 1, column 2: syntax error"},
        {kPromoStateList, R"({"codeVersion": "two"})", "codeVersion"},
        {shownState, "[1, 2]", "expected the members of a State, found a list"},
        {kPromoCatalogueList, BundlesJson(ManyApps(1001), 4), "it lists 1001 apps, more than the 1000 it may"},
        {kCountriesList, R"({"_apps": [)", "parse error at line 1, column 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        InAnotherRun([&] {
            LoopbackServer server;
            const std::string url = server.Url(LoopbackServer::StorePath(c.path));
            server.Serve(LoopbackServer::StorePath(c.path), c.text);
            PutRemoteValue(c.versionKey, Json(c.version));
            ToolKit::Testing::StartRemoteValues();
            c.start();
            ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged(url); }));
            Step(10);
            EXPECT_EQ(LinesLogged(url), 1);
            EXPECT_EQ(LinesLogged("received server response. Can not process file content. Url: " + url + ": "), 1);
            EXPECT_EQ(LinesLogged(c.why), 1);
            EXPECT_FALSE(Logged("is not used"));
            EXPECT_FALSE(Logged("<size="));
        });
    }
}

// Each list longer than its bound is cut off as it arrives, over the network and from a folder that serves the store,
// and told in one line, that of the bound, which names the file and says why: the countries were taken whole and only
// then refused, and the sister apps had a second line, of an error with the status 0, after that of the bound.
TEST_F(UpdaterTest, AListLongerThanItsBoundIsCutOffAsItArrivesAndToldInOneLine) {
    struct Case : DownloadedList {
        std::filesystem::path (*kept)();
    };
    const Case cases[] = {
        {kSisterAppsList, &ToolKit::AppsIdentifiersState::LocalUri},
        {kCountriesList, &AppsCountriesState::LocalUri},
        {kPromoStateList, &State::LocalUri},
        {kPromoCatalogueList, &Bundles::LocalUri},
    };
    const std::string text = R"({"_codeVersion": 2, "codeVersion": 2, "padding": ")" +
                             std::string(State::kMostBytes + (20 << 10), 'x') + R"("})";
    for (const Case& c : cases) {
        for (const bool fromFolder : {false, true}) {
            SCOPED_TRACE(Text::Concat(c.list, fromFolder ? ", from a folder" : ", over the network"));
            // The lines above those of the storage services' own log, which `--verbose` shows, that name the file.
            std::vector<std::string> told;
            InAnotherRun([&] {
                Log::MessageReceived().Add(Owner::RunLong(),
                                           [&](const std::string& line, const std::string&, LogType type) {
                                               if (type != LogType::Log && line.find(c.path) != line.npos) {
                                                   told.push_back(line);
                                               }
                                           });
                std::optional<LoopbackServer> server;
                std::string source;
                if (fromFolder) {
                    Services::LocalSettings::Current().objectStore.folder = "store";
                    source = (Files::ProfileFolder() / "store" / c.path).string();
                    ASSERT_TRUE(Files::Save(source, text));
                } else {
                    server.emplace();
                    source = server->Url(LoopbackServer::StorePath(c.path));
                    server->Serve(LoopbackServer::StorePath(c.path), text);
                }
                PutRemoteValue(c.versionKey, Json(c.version));
                ToolKit::Testing::StartRemoteValues();
                c.start();
                ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged(source); }));
                Step(10);
                ASSERT_EQ(told.size(), 1u) << Text::Join("\n", told);
                const std::string why = fromFolder
                                            ? Text::Concat(": not read, for it is ", text.size(),
                                                           " bytes long, longer than the 524288 bytes it may be")
                                            : ": cut off, for the answer is longer than the 524288 bytes it may be";
                EXPECT_EQ(told[0], source + why);
                EXPECT_NE(Files::ReadText(c.kept()), text) << "nothing of it is kept";
                PutRemoteValue(c.versionKey, Json());
                Files::Delete(Files::ProfileFolder() / "store");
            });
        }
    }
}

TEST_F(UpdaterTest, RetriesAFailedDownloadAfterTheDelayAndKeepsTheOldListMeanwhile) {
    LoopbackServer server;
    server.Serve(LoopbackServer::StorePath(kStateV2),
                 {Reply::Status(404), Reply::Ok("not json"), Reply::Ok(StateJson({{1, {{kTurtle, 1}}}}))});
    PutRemoteValue("vexa_cp_configVersion", Json(2));
    ToolKit::Testing::StartRemoteValues();
    CrossPromoStateController::Run();
    StateUpdater& updater = *CrossPromoStateController::instance()->Updater();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count(LoopbackServer::StorePath(kStateV2)) == 1; }));
    EXPECT_FALSE(StepWithTrafficUntil([&] { return server.Count(LoopbackServer::StorePath(kStateV2)) == 2; }, 295));
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count(LoopbackServer::StorePath(kStateV2)) == 2; }, 10));
    EXPECT_EQ(StateProvider::CurrentState()->codeVersion, 0) << "the unreadable file is not used";
    ASSERT_TRUE(StepWithTrafficUntil([] { return StateProvider::CurrentState()->codeVersion == 2; }, 320));
    EXPECT_EQ(updater.currentDownloadAttempt, 3);
    EXPECT_FALSE(updater.ProcessingUpdate());
}

TEST_F(UpdaterTest, AResponseForAVersionThatANewerReportReplacedIsDroppedAndNotRetried) {
    const std::string v9 = LoopbackServer::StorePath("app-config/release/quorvane/google-crosspromostate-3-9.json");
    const std::string v10 = LoopbackServer::StorePath("app-config/release/quorvane/google-crosspromostate-3-10.json");
    LoopbackServer server;
    server.Serve(v9, {Reply::Slow(StateJson({{1, {{kPlanet, 1}}}}))});
    server.Serve(v10, StateJson({{1, {{kTurtle, 1}}}}));
    PutRemoteValue("vexa_cp_configVersion", Json(9));
    ToolKit::Testing::StartRemoteValues();
    CrossPromoStateController::Run();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count(v9) == 1; }));
    PutRemoteValue("vexa_cp_configVersion", Json(10));
    ToolKit::Testing::StartRemoteValues();
    ASSERT_TRUE(StepWithTrafficUntil([] { return StateProvider::CurrentState()->codeVersion == 10; }));
    server.ReleaseSlowReplies();
    EXPECT_FALSE(StepWithTrafficUntil([] { return StateProvider::CurrentState()->codeVersion != 10; }, 5));
    EXPECT_EQ(State::CreateFromString(*Files::ReadText(State::LocalUri()), false)->codeVersion, 10);
    EXPECT_FALSE(StepWithTrafficUntil([&] { return server.Count(v9) > 1; }, 310)) << "a dropped answer is not retried";
}

TEST_F(UpdaterTest, ARemoteVersionBelowOneOrEqualToTheSavedOneAsksForNothing) {
    LoopbackServer server;
    PutRemoteValue("vexa_cp_configVersion", Json(0));
    ToolKit::Testing::StartRemoteValues();
    CrossPromoStateController::Run();
    Step(5);
    StateUpdater& updater = *CrossPromoStateController::instance()->Updater();
    EXPECT_FALSE(updater.ProcessingUpdate());
    updater.currentlyProcessedVersion = 9;
    PutRemoteValue("vexa_cp_configVersion", Json(0));
    updater.UpdateRemoteConfigData(ToolKit::Source::CloudRemoteConfig);
    EXPECT_EQ(updater.currentlyProcessedVersion, 9) << "a value below one changes nothing";
    EXPECT_TRUE(server.Requests().empty());
}

constexpr const char* kCountries = "app-config/release/appscountriesstate-1.json";

std::string CountriesJson(int codeVersion) {
    return Text::Format(R"({{"_codeVersion": {0}, "_apps": [{{"_tag": "{1}", "_google": ["UN"]}}]}})", codeVersion,
                        kTurtle);
}

TEST_F(UpdaterTest, DownloadsTheAppsCountriesOfANewRemoteVersionAndKeepsThemForTheNextStart) {
    using enum TolvaneAppCountryCode;
    InAnotherRun([] {
        LoopbackServer server;
        server.Serve(LoopbackServer::StorePath(kCountries), CountriesJson(2));
        PutRemoteValue("vexa_ac_configVersion", Json(2));
        ToolKit::Testing::StartRemoteValues();
        const Ref<AppsCountriesController> countries = AppsCountriesController::instance();
        EXPECT_TRUE(countries->IsAvailableInCountry(kTurtle, US)) << "the shipped file has no rule";
        ASSERT_TRUE(StepWithTrafficUntil([&] { return countries->State()->_codeVersion == 2; }));
        EXPECT_FALSE(countries->IsAvailableInCountry(kTurtle, US));
        EXPECT_TRUE(countries->IsAvailableInCountry(kPlanet, US)) << "an app without a rule";
        EXPECT_EQ(Files::ReadText(AppsCountriesState::LocalUri()), CountriesJson(2)) << "saved as it came";
    });
    // The next start reads the saved file; a server whose file is not of the version asked for is not listened to.
    LoopbackServer server;
    server.Serve(LoopbackServer::StorePath(kCountries), CountriesJson(4));
    PutRemoteValue("vexa_ac_configVersion", Json(3));
    ToolKit::Testing::StartRemoteValues();
    const Ref<AppsCountriesController> countries = AppsCountriesController::instance();
    EXPECT_EQ(countries->State()->_codeVersion, 2);
    EXPECT_FALSE(countries->IsAvailableInCountry(kTurtle, US));
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count(LoopbackServer::StorePath(kCountries)) == 1; }));
    Step(5);
    EXPECT_EQ(countries->State()->_codeVersion, 2);
    EXPECT_EQ(Files::ReadText(AppsCountriesState::LocalUri()), CountriesJson(2));
}

// The store's token is a secret that no run keeps, so at a start the engine's remote values, which answer first, hold
// none. A countries list missing from a private store at one start and put there before the next is fetched at the
// next, once, with the token, once every client of remote values has answered.
TEST_F(UpdaterTest, FetchesTheAppsCountriesOfAPrivateStoreOnceAStartWithTheToken) {
    constexpr const char* kToken = "tok-7c2a4";
    const auto start = [] {
        auto& promo = ToolKit::AppSettings::instance().promo;
        promo.logMessages = true;
        promo.appsCountriesStateLog.enabledInInspector = true;
        ToolKit::Testing::StartRemoteValuesAsTheAppDoes();
        AppsCountriesController::Run();
        const Ref<AppsCountriesController> countries = AppsCountriesController::instance();
        EXPECT_TRUE(StepWithTrafficUntil([] { return ToolKit::CloudRemoteConfigBootstrap::Initialized(); }));
        return countries;
    };
    InAnotherRun([&] {
        LoopbackServer server;
        ToolKit::Testing::MakePrivate(server, kToken);
        PutRemoteValue("vexa_ac_configVersion", Json(2));
        start();
        ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("received server response with error"); }));
        ToolKit::Testing::ExpectOneRequestWithTheToken(server, kCountries, kToken);
        Preferences::Save();  // as the app's quit does
    });

    LoopbackServer server;
    ToolKit::Testing::MakePrivate(server, kToken);
    server.Serve(LoopbackServer::StorePath(kCountries), CountriesJson(2));
    const Ref<AppsCountriesController> countries = start();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return countries->State()->_codeVersion == 2; }));
    Step(3);
    ToolKit::Testing::ExpectOneRequestWithTheToken(server, kCountries, kToken);
    EXPECT_FALSE(Logged("received server response with error"));
    EXPECT_FALSE(Logged(kToken));
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
