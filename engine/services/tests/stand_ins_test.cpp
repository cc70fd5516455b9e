// The local stand-ins of the ad network, the cloud's check, analytics, crash reports and both remote configurations,
// as the app's services see them: answers come on a later frame, records land in the profile, settings hold at once.

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/base/files.h"
#include "engine/services/ads.h"
#include "engine/services/cloud.h"
#include "engine/services/local/ad_panels.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "engine/services/remote_values.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

using namespace Services;
using testing::ElementsAre;

using StandInsTest = EngineTest;

// Shortens each record to "ad.action", so that a show of a banner reads "banner.show". A record
// without an action comes out as its whole JSON, which makes an unexpected one visible in a failed
// comparison.
std::vector<std::string> Actions(std::string_view records) {
    std::vector<std::string> actions;
    for (const Json& record : Records::Read(records)) {
        actions.push_back(record.Find("action") ? record["ad"].AsString() + "." + record["action"].AsString()
                                                : record.ToString());
    }
    return actions;
}

/// Writes down every event of one ad, by name.
template <class Ad>
std::vector<std::string>& Listen(Ad& ad) {
    // There is one list for each type of ad, and it outlives the test, so the handlers can use it
    // without a capture. Listening to another ad of the same type clears the list and shares it: a
    // reference from an earlier call then shows the new ad's events as well.
    static std::vector<std::string> heard;
    heard.clear();
    ad.loaded.Add(Owner::RunLong(), [] { heard.push_back("loaded"); });
    ad.failedToLoad.Add(Owner::RunLong(), [](const AdError& error) { heard.push_back("failed " + error.ToString()); });
    ad.opening.Add(Owner::RunLong(), [] { heard.push_back("opening"); });
    ad.paid.Add(Owner::RunLong(), [](const AdValue&) { heard.push_back("paid"); });
    // Decided at compile time, so these events are not even looked up on a banner.
    if constexpr (std::is_base_of_v<IFullScreenAd, Ad>) {
        ad.failedToShow.Add(Owner::RunLong(), [](const AdError&) { heard.push_back("failedToShow"); });
        ad.impressionRecorded.Add(Owner::RunLong(), [] { heard.push_back("impression"); });
        ad.userEarnedReward.Add(Owner::RunLong(), [](const AdReward&) { heard.push_back("reward"); });
        ad.closed.Add(Owner::RunLong(), [] { heard.push_back("closed"); });
    }
    return heard;
}

TEST_F(StandInsTest, ABannerLoadsLaterShowsItselfIsPaidOnceAndHides) {
    // The tag for the age of consent is left out on purpose for the check of the record below.
    Ads().SetRequestConfiguration({.childDirected = true, .maxContentRating = "G"});
    const std::shared_ptr<IBannerView> banner = Ads().CreateBanner("unit-b", AdSize::Banner(), AdAnchor::Bottom);
    std::vector<std::string>& heard = Listen(*banner);
    banner->Load({.extras = {{"npa", "1"}}});
    EXPECT_TRUE(heard.empty()) << "no event inside the call";
    EXPECT_EQ(Ads().ShownBannerHeight(), 0);

    // Enough frames for the load to be answered and for the banner to show and be paid.
    Step(3);
    EXPECT_THAT(heard, ElementsAre("loaded", "paid"));
    EXPECT_EQ(banner->MediationAdapterClassName(), "LocalAdAdapter");
    EXPECT_GT(Ads().ShownBannerHeight(), 0);
    EXPECT_FALSE(Ads().IsFullScreenAdShowing());

    // The request is the first record of the ad, before any show or hide.
    const Json request = Records::Read(Records::kAds).front();
    EXPECT_EQ(request["action"].AsString(), "request");
    EXPECT_TRUE(request["childDirected"].AsBool());
    EXPECT_TRUE(request["underAgeOfConsent"].IsNull()) << "an unset tag stays unspecified";
    EXPECT_EQ(request["extras"]["npa"].AsString(), "1");

    // Showing it again is not a second payment.
    banner->Hide();
    banner->Show();
    Step(2);
    banner->Hide();
    EXPECT_EQ(Ads().ShownBannerHeight(), 0);
    // The list is the same as before the second `Show`, so neither a load nor a payment was added.
    EXPECT_THAT(heard, ElementsAre("loaded", "paid"));
    // The records do hold both shows. The first one has no `Show` call in this test: the banner
    // showed itself once it was loaded.
    EXPECT_THAT(Actions(Records::kAds),
                ElementsAre("banner.request", "banner.show", "banner.hide", "banner.show", "banner.hide"));
}

TEST_F(StandInsTest, WithoutFillALoadFailsAndNothingShows) {
    LocalSettings::Current().ads.fill = false;
    const std::shared_ptr<IBannerView> banner = Ads().CreateBanner("unit-b", AdSize::Smart(), AdAnchor::Top);
    std::vector<std::string>& heard = Listen(*banner);
    banner->Load({});
    Step(2);
    // "failed " comes from `Listen`; the rest is the error's own text. No "loaded" comes before
    // it.
    EXPECT_THAT(heard, ElementsAre("failed No fill (code 3)"));
    EXPECT_EQ(banner->MediationAdapterClassName(), "");
    EXPECT_TRUE(ShownAdPanels().empty());
}

TEST_F(StandInsTest, ADestroyedAdRaisesNothingMore) {
    const std::shared_ptr<IFullScreenAd> ad = Ads().CreateInterstitial("unit-i");
    std::vector<std::string>& heard = Listen(*ad);
    ad->Load({});
    // Destroyed in the same frame as the load, while the answer is still due. The three frames
    // below give it more than the two in which other ads here load.
    ad->Destroy();
    Step(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(StandInsTest, FullScreenAdsOpenRecordTheImpressionAndCloseByTheButton) {
    // `events` is the complete list in its order, from the load to the close.
    struct Case {
        bool rewarded;
        std::vector<std::string> events;
    };
    // The two kinds differ only in "reward", which comes after the payment and before the close.
    for (const Case& c : {Case{false, {"loaded", "opening", "impression", "paid", "closed"}},
                          Case{true, {"loaded", "opening", "impression", "paid", "reward", "closed"}}}) {
        SCOPED_TRACE(c.rewarded ? "rewarded" : "interstitial");
        const std::shared_ptr<IFullScreenAd> ad =
            c.rewarded ? Ads().CreateRewarded("unit-r") : Ads().CreateInterstitial("unit-i");
        std::vector<std::string>& heard = Listen(*ad);
        ad->Load({});
        // Loading takes frames, and `Show` needs a loaded ad, as the last part of this loop shows.
        Step(2);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        // Checked before the next frame: `Show` uses the loaded ad up inside the call.
        EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
        Step(2);
        EXPECT_TRUE(Ads().IsFullScreenAdShowing());
        const std::vector<AdPanel> panels = ShownAdPanels();
        // Stops the test unless exactly one panel is there, since `back()` of an empty list is
        // undefined.
        ASSERT_EQ(panels.size(), 1u);
        // Calls what a press of the panel's button would call. This is the only thing that closes
        // the ad here, and a rewarded ad gives its reward on the way.
        panels.back().tapped();
        Step(3);
        EXPECT_FALSE(Ads().IsFullScreenAdShowing());
        EXPECT_EQ(heard, c.events);

        // Shown again without a load, it fails to show and opens nothing.
        heard.clear();
        ad->Show();
        Step(2);
        EXPECT_THAT(heard, ElementsAre("failedToShow"));
        EXPECT_FALSE(Ads().IsFullScreenAdShowing());
    }
}

TEST_F(StandInsTest, AFullScreenAdClosesByItselfWhenTheSettingsSaySo) {
    // Half a second of game time, well within the three seconds that the wait below allows.
    LocalSettings::Current().ads.closeAfterSeconds = 0.5f;
    const std::shared_ptr<IFullScreenAd> ad = Ads().CreateInterstitial("unit-i");
    std::vector<std::string>& heard = Listen(*ad);
    ad->Load({});
    Step(2);
    ad->Show();
    // `back()` may be read only once something has been heard, so the order of the two conditions
    // matters. The wait ends at the first frame after which "closed" is the last event.
    ASSERT_TRUE(StepUntil([&] { return !heard.empty() && heard.back() == "closed"; }, 3));
    // The close is recorded although no panel was tapped.
    EXPECT_THAT(Actions(Records::kAds), ElementsAre("interstitial.request", "interstitial.show", "interstitial.close"));
}

TEST_F(StandInsTest, TheAdNetworkAndTheCloudAnswerOnALaterFrameWhileTheOwnerLives) {
    // The answers write to this list and to `status` by reference, so both have to live on past
    // the steps below.
    std::vector<AdapterStatus> statuses;
    Ads().Initialize(Owner::RunLong(), [&](const std::vector<AdapterStatus>& answer) { statuses = answer; });
    std::optional<DependencyStatus> status;
    Cloud().CheckDependencies(Owner::RunLong(), [&](DependencyStatus answer, std::exception_ptr error) {
        EXPECT_FALSE(error);
        status = answer;
    });
    // Still empty before the step: an answer never comes inside the call.
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(status);
    Step();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].state, AdapterState::Ready);
    EXPECT_EQ(status, DependencyStatus::Available);

    // What the settings say holds at once; an owner gone before the answer hears nothing.
    LocalSettings::Current().cloudStatus = DependencyStatus::UnavailableUpdateRequired;
    // The first round ended with Ready and Available, so the opposite values below can only come
    // from the second round's answers.
    LocalSettings::Current().ads.adapterReady = false;
    Ads().Initialize(Owner::RunLong(), [&](const std::vector<AdapterStatus>& answer) { statuses = answer; });
    Cloud().CheckDependencies(Owner::RunLong(), [&](DependencyStatus answer, std::exception_ptr) { status = answer; });
    bool heardByTheGone = false;
    {
        // `gone` lives when the call is made and ends with the block, before the step that would
        // bring the answer. The owner is thus looked at when the answer is due, not only when it
        // is asked for.
        const Tracked gone;
        Cloud().CheckDependencies(gone, [&](DependencyStatus, std::exception_ptr) { heardByTheGone = true; });
    }
    Step();
    EXPECT_EQ(statuses[0].state, AdapterState::NotReady);
    EXPECT_EQ(status, DependencyStatus::UnavailableUpdateRequired);
    EXPECT_FALSE(heardByTheGone);
}

TEST_F(StandInsTest, AnalyticsRecordsTypedEventsOnlyWhileCollectingAndCountsVisits) {
    // Collection is still off here. The event is dropped rather than kept for later, as the
    // records below begin with "start".
    Analytics().LogEvent("dropped");
    Analytics().SetCollectionEnabled(true);
    // One second without an event ends a visit. "start" and "again" come in the same frame and
    // share visit 1; the 1.5 seconds before "later" exceed the limit, so it falls into visit 2.
    Analytics().SetSessionTimeout(1);
    // The types are written out because each parameter keeps its kind: the record must hold 3 as
    // an integer and 1.5 as a double.
    const std::vector<EventParameter> parameters = {
        {"scene", std::string("Logo")}, {"count", std::int64_t{3}}, {"seconds", 1.5}};
    Analytics().LogEvent("start", parameters);
    Analytics().LogEvent("again");
    StepSeconds(1.5);
    Analytics().LogEvent("later");
    Analytics().SetCollectionEnabled(false);
    Analytics().LogEvent("dropped too");

    const std::vector<Json> records = Records::Read(Records::kAnalytics);
    // Five events were logged, and the first and the last fell outside the time of collection.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["event"].AsString(), "start");
    EXPECT_EQ(records[0]["parameters"]["scene"].AsString(), "Logo");
    EXPECT_TRUE(records[0]["parameters"]["count"].IsInteger());
    EXPECT_EQ(records[0]["parameters"]["count"].AsInt(), 3);
    EXPECT_DOUBLE_EQ(records[0]["parameters"]["seconds"].AsDouble(), 1.5);
    EXPECT_EQ(records[0]["visit"].AsInt(), 1);
    EXPECT_EQ(records[1]["visit"].AsInt(), 1);
    EXPECT_EQ(records[2]["event"].AsString(), "later");
    EXPECT_EQ(records[2]["visit"].AsInt(), 2) << "after the timeout a new visit begins";
}

TEST_F(StandInsTest, CrashReportsKeepBreadcrumbsAndNonFatalErrorsFromAnyThread) {
    // Joined before the next report, so the breadcrumb of the other thread is surely the first
    // record.
    std::thread([] { CrashReports().Log("[INF | scene | Logo] loaded"); }).join();
    CrashReports().RecordException(std::out_of_range("no such letter"));
    const std::vector<Json> records = Records::Read(Records::kCrashes);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["log"].AsString(), "[INF | scene | Logo] loaded");
    EXPECT_THAT(records[1]["nonFatal"].AsString(), testing::HasSubstr("no such letter"));
    // The kind is the bare name of the exception's class, without its namespace.
    EXPECT_EQ(records[1]["type"].AsString(), "out_of_range");
}

TEST_F(StandInsTest, AForcedCrashEndsTheProcessAfterRecordingIt) {
    // The statement runs in a child process, whose memory is lost with it. The parent can find the
    // record below only if it reached the profile before the process died.
    EXPECT_DEATH(CrashReports().ForceCrash(ForcedCrash::Abort), "");
    const std::vector<Json> records = Records::Read(Records::kCrashes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["fatal"].AsString(), "Abort");
}

TEST_F(StandInsTest, RecordsHandedOverReachTheFileBeforeAForkAndAsTheProcessEnds) {
    constexpr int kRecords = 300;
    const auto count = [] { return static_cast<int>(Records::Read(Records::kCrashes).size()); };
    // Gives the exit code of the child, or -1 if a signal ended it, so a crash cannot pass for
    // success.
    const auto inAChild = [](const std::function<int()>& run) {
        // A child inherits unwritten output in its copy of the buffers; without the flush, a child
        // that calls `std::exit` would print it a second time.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        // `_exit` skips the exit handlers and static destructors, which belong to the parent's run
        // of the tests.
        if (child == 0) ::_exit(run());
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    // A child forked at once finds every record of its parent in the file.
    for (int index = 0; index < kRecords; ++index) CrashReports().Log(fmt::format("line {}", index));
    // Nothing has called `Flush`, so records may still be waiting as the fork begins. Only the
    // forking thread goes on in a child, so a writer in the background could not finish them
    // there: they have to be on disk by the time of the fork.
    EXPECT_EQ(inAChild([&] { return count() == kRecords ? 0 : 1; }), 0) << "the child found fewer";

    // A process that ends normally leaves what it recorded on disk.
    EXPECT_EQ(inAChild([] {
                  for (int index = 0; index < kRecords; ++index) CrashReports().Log("in the child");
                  // Unlike `_exit`, this runs the exit handlers, and they are what is tested. The
                  // `return` after it is not reached and only gives the lambda its `int`.
                  std::exit(0);
                  return 0;
              }),
              0);
    const std::vector<Json> records = Records::Read(Records::kCrashes);
    ASSERT_EQ(records.size(), 2u * kRecords);
    EXPECT_EQ(records[kRecords - 1]["log"].AsString(), fmt::format("line {}", kRecords - 1));
    EXPECT_EQ(records.back()["log"].AsString(), "in the child");
}

TEST_F(StandInsTest, RecordsThatCannotBeWrittenAreSaidInTheLogOnceAndAgainWhenTheyAreWrittenOnceMore) {
    // A file where the records' folder should be keeps the folder from being made, even for the superuser.
    const std::filesystem::path folder = Files::ProfileFolder() / "records";
    const std::string analytics = (folder / "analytics.jsonl").string();
    const std::string crashes = (folder / "crashes.jsonl").string();
    std::vector<std::string> log;
    // The handler writes to a local of this test, hence the `Remove` on the last line.
    const SubscriptionId listening = Log::MessageReceived().Add(
        Owner::RunLong(), [&](const std::string& line, const std::string&, LogType) { log.push_back(line); });
    // Matches the start of a line, so a check can leave out the reason at its end.
    const auto lines = [&](std::string_view start) {
        return std::ranges::count_if(log, [&](const std::string& line) { return line.starts_with(start); });
    };
    // Makes three records for each of the two files fail. `ASSERT_TRUE` returns from this lambda
    // only, not from the test.
    const auto blocked = [&] {
        ASSERT_TRUE(Files::Save(folder, "not a folder"));
        Analytics().SetCollectionEnabled(true);
        for (int index = 0; index < 3; ++index) {
            Analytics().LogEvent("lost");
            CrashReports().Log("lost too");
        }
        // Brings the failing writes about now, instead of at some moment after the log has been
        // counted.
        Records::Flush();
        Step();
    };

    blocked();
    EXPECT_EQ(lines("Could not write " + analytics + ": the folder " + folder.string() + " cannot be made"), 1);
    EXPECT_EQ(lines("Could not write " + crashes + ": "), 1) << "once for each file, however many records";
    EXPECT_TRUE(Records::Read(Records::kAnalytics).empty());

    // Removes the file that stands in the way, so that the next write can make the folder.
    ASSERT_TRUE(Files::Delete(folder));
    Analytics().LogEvent("kept");
    Records::Flush();
    Step();
    // The 3 are the "lost" events of the first round. They are only counted, not written later:
    // the file holds "kept" alone.
    EXPECT_EQ(lines("Wrote " + analytics + " again; 3 records could not be written to it"), 1);
    ASSERT_EQ(Records::Read(Records::kAnalytics).size(), 1u);
    EXPECT_EQ(Records::Read(Records::kAnalytics)[0]["event"].AsString(), "kept");

    // Written again, a file that fails once more is said in the log once more.
    ASSERT_TRUE(Files::Delete(folder));
    blocked();
    // `log` is never cleared, so this is one line from each round.
    EXPECT_EQ(lines("Could not write " + analytics + ": "), 2);
    Log::MessageReceived().Remove(listening);
}

TEST_F(StandInsTest, ARecordThatFitsOnlyInPartLeavesNoPieceForTheNextToJoin) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // The limit on file sizes holds for a whole process, so the test lowers it in a child and
    // leaves the parent as it was.
    if (child == 0) {
        CrashReports().Log("before");
        // "before" must be in the file when its size is taken, as the limit is reckoned from that
        // size.
        Records::Flush();
        std::error_code failure;
        const auto size = std::filesystem::file_size(Files::ProfileFolder() / "records" / "crashes.jsonl", failure);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, so the process may raise it again to this copy without
        // special rights.
        const rlimit full = limit;
        // Leaves room for 16 bytes, while the next record has 200 characters in its text alone: a
        // piece of it may fit, the whole cannot. With SIGXFSZ ignored, a write beyond the limit
        // fails instead of ending the process.
        limit.rlim_cur = static_cast<rlim_t>(size) + 16;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CrashReports().Log(std::string(200, 'x'));
        // The long record has to be tried while the limit holds, so this comes before the limit is
        // lifted.
        Records::Flush();
        ::setrlimit(RLIMIT_FSIZE, &full);
        // Had a piece of the long record stayed behind, this one would continue the same line and
        // neither could be read.
        CrashReports().Log("after");
        Records::Flush();
        const std::vector<Json> records = Records::Read(Records::kCrashes);
        // Exactly two records: the long one is lost whole. An error in taking the size also counts
        // as a failure, since the limit would then have been meaningless.
        const bool kept = !failure && records.size() == 2 && records[0]["log"].AsString() == "before" &&
                          records[1]["log"].AsString() == "after";
        ::_exit(kept ? 0 : 1);
    }
    // -1 stays if `waitpid` fails, and does not read as a normal end with code 0.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the record after the one cut short was lost";
}

TEST_F(StandInsTest, TheCloudConfigFetchesTheProfileFileAndCountsItOnlyOnceActivated) {
    PutRemoteValue("vexa_ads_enabled", true);
    PutRemoteValue("vexa_limit", 4);
    std::optional<FetchOutcome> outcome;
    // An interval of 0 makes no earlier fetch recent enough to stand, so the file is read.
    CloudConfig().Fetch(0, Owner::RunLong(), [&](FetchOutcome answer) { outcome = answer; });
    Step();
    EXPECT_EQ(outcome, FetchOutcome::Completed);
    EXPECT_EQ(CloudConfig().Info().status, FetchStatus::Success);
    // The fetch has succeeded, yet its values only wait until `ActivateFetched` moves them into
    // `Active`.
    EXPECT_FALSE(CloudConfig().Active().HasKey("vexa_limit")) << "not before activation";
    EXPECT_TRUE(CloudConfig().ActivateFetched());
    EXPECT_FALSE(CloudConfig().ActivateFetched()) << "nothing new the second time";
    EXPECT_TRUE(CloudConfig().Active().GetBool("vexa_ads_enabled"));
    EXPECT_EQ(CloudConfig().Active().GetInt("vexa_limit"), 4);

    // Within the interval the earlier values stand; a broken file is a fault that keeps them.
    PutRemoteValue("vexa_limit", 9);
    // The fetch above succeeded less than 3600 seconds ago, so the 9 is not taken up and there is
    // nothing to activate.
    CloudConfig().Fetch(3600, Owner::RunLong(), [&](FetchOutcome answer) { outcome = answer; });
    Step();
    EXPECT_FALSE(CloudConfig().ActivateFetched());
    Files::Save(Files::ProfileFolder() / "remote" / "cloud.json", "{ broken");
    // The interval is 0 again; with 3600 the broken file would not be read and no fault would
    // show.
    CloudConfig().Fetch(0, Owner::RunLong(), [&](FetchOutcome answer) { outcome = answer; });
    Step();
    EXPECT_EQ(outcome, FetchOutcome::Faulted);
    EXPECT_EQ(CloudConfig().Info().status, FetchStatus::Failure);
    // Still the 4 that was activated: neither the 9 nor the failed fetch has touched it.
    EXPECT_EQ(CloudConfig().Active().GetInt("vexa_limit"), 4);
}

TEST_F(StandInsTest, TheRemoteSettingsSayWhereTheirValuesCameFrom) {
    std::vector<ConfigOrigin> origins;
    RemoteSettings().fetchCompleted.Add(Owner::RunLong(), [&](ConfigOrigin origin) { origins.push_back(origin); });
    // No file has been put in place yet: the fetch completes all the same, with the origin Default
    // and no configuration.
    RemoteSettings().Fetch(Json::Object(), Json::Object());
    Step();
    EXPECT_EQ(RemoteSettings().RuntimeConfig(), nullptr);

    // The value is a JSON object, but a remote value holds text, so `GetString` gives its JSON,
    // which is parsed again below.
    PutRemoteValue("survey", Json::Parse(R"({"slides": 3})"), RemoteFile::Settings);
    RemoteSettings().Fetch(Json::Object(), Json::Object());
    Step();
    const std::shared_ptr<const RemoteValues> config = RemoteSettings().RuntimeConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Json::Parse(config->GetString("survey"))["slides"].AsInt(), 3) << "a document stands for its JSON";

    // This is valid JSON but an array instead of an object of named values, so the fetch keeps
    // what it had.
    Files::Save(Files::ProfileFolder() / "remote" / "settings.json", "[]");
    RemoteSettings().Fetch(Json::Object(), Json::Object());
    Step();
    // One origin for each fetch: no file gives Default, a good file Remote, and the unusable one
    // Cached.
    EXPECT_THAT(origins, ElementsAre(ConfigOrigin::Default, ConfigOrigin::Remote, ConfigOrigin::Cached));
    EXPECT_EQ(RemoteSettings().RuntimeConfig(), config) << "the same object throughout";
    EXPECT_TRUE(config->HasKey("survey"));
}

}  // namespace
}  // namespace Engine
