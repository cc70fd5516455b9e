/*
 * Follows a DownloadingProgress from its first request to its end against a loopback server that
 * fails, cuts, delays or damages its replies. A progress starts with one request and takes those
 * for its retries from a factory; OnRetry is raised when a failed attempt will be repeated, before
 * the wait, and OnComplited once at the end. The tests compare these events with the number of
 * requests the server saw, which tells a real retry from one merely announced. Nothing moves
 * unless the engine is stepped, so the tests step on past the end to show that no late request,
 * event or warning follows.
 */
#include "toolkit/storage/remote/downloading_progress.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/base/text/strings.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit::StorageServices {
namespace {

class DownloadingProgressTest : public EngineTest {
protected:
    // Serves both as the first request and as the factory for the retries. Its hash and its
    // checksum of 0 are those of the version field below.
    std::shared_ptr<RestRequest> NewRequest() {
        return std::make_shared<RestRequest>(WebRequest::ForBundle(server.Url("/bundle"), Hash128(1, 1, 1, 1), 0));
    }
    /// Starts a download of "/bundle" that records its events.
    std::shared_ptr<DownloadingProgress> Start(int attempts, float delay) {
        auto progress =
            DownloadingProgress::Create(NewRequest(), version, [this] { return NewRequest(); }, attempts, delay);
        // The handlers are added after Create has returned, so an event raised inside Create would
        // not be counted.
        progress->OnRetry.Add(Owner::RunLong(), [this](DownloadingProgress&) { ++retries; });
        progress->OnComplited.Add(Owner::RunLong(), [this](DownloadingProgress&) { ++completions; });
        return progress;
    }
    // A failed ASSERT leaves only this helper. The test that called it goes on, with the failure
    // recorded.
    void Finish(const std::shared_ptr<DownloadingProgress>& progress) {
        ASSERT_TRUE(StepWithTrafficUntil([&] { return progress->isDone; }));
    }

    LoopbackServer server;
    const BundleVersion version{"Voices", "", Hash128(1, 1, 1, 1).ToString(), 0};
    const std::string bundle = MakeBundle("Voices", {{"A.txt", "aaa"}});
    int retries = 0;
    int completions = 0;
};

TEST_F(DownloadingProgressTest, TriesAgainAfterTheDelayUntilTheAttemptsRunOut) {
    // This single reply answers every request, so all three attempts fail alike.
    server.Serve("/bundle", {Reply::Status(500)});
    const auto progress = Start(3, 0.5f);
    EXPECT_FALSE(progress->isDone);
    ASSERT_TRUE(StepWithTrafficUntil([&] { return retries == 1; }));
    // The retry event comes before the wait. At 0.3 s of the 0.5 s delay the server must still
    // have seen only the first request.
    StepSeconds(0.3f);
    EXPECT_EQ(server.Count("/bundle"), 1) << "the retry waits";
    Finish(progress);

    // Three attempts mean two retries between them and one completion, though all failed.
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress->AttemptsPast, 3);
    EXPECT_EQ(progress->responseCode, 500);
    EXPECT_FALSE(progress->result);
    EXPECT_EQ(server.Count("/bundle"), 3);
    // The network was up at each failure, so none is put down to a missing connection.
    EXPECT_EQ(progress->ConnectionQuality(), 100);
    EXPECT_GE(progress->TimePastInSeconds(), 0);
}

TEST_F(DownloadingProgressTest, ABundleThatArrivesAfterAFailureEndsIt) {
    // A transfer cut short and a 503 are both worth another try. The third reply succeeds, so two
    // of the five attempts are left unused.
    server.Serve("/bundle", {Reply::Cut(bundle), Reply::Status(503), Reply::Ok(bundle)});
    const auto progress = Start(5, 0);
    Finish(progress);
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(progress->result);
    EXPECT_TRUE(progress->result->Contains("A"));
    EXPECT_EQ(progress->responseCode, 200);
    EXPECT_EQ(progress->progress(), 1);
    EXPECT_FALSE(progress->isLoadedFromCache);

    // The open bundle is released before the same one is opened a second time.
    progress->result->Unload(true);
    const auto again = Start(1, 0);
    // Known before any step is taken. The request count stays at 3, so the cached copy was enough.
    EXPECT_TRUE(again->isLoadedFromCache);
    Finish(again);
    EXPECT_TRUE(again->result);
    EXPECT_EQ(server.Count("/bundle"), 3);
}

// However many attempts the caller allows, a failing store is asked at most five times, each wait twice the one before.
TEST_F(DownloadingProgressTest, AFailingStoreIsAskedAfterGrowingWaitsAndThenNoMore) {
    server.Serve("/bundle", {Reply::Status(500)});
    const auto progress = Start(120, 0.4f);
    EXPECT_EQ(progress->Attempts, 5);
    int retry = 0;
    // Five attempts leave four gaps. Each wait is tested at 80 percent of its length, such as 0.32
    // s of 0.4 s, to stay clear of the moment when the next request goes out.
    for (const float wait : {0.4f, 0.8f, 1.6f, 3.2f}) {
        ++retry;
        ASSERT_TRUE(StepWithTrafficUntil([&] { return retries == retry; }));
        const int sent = server.Count("/bundle");
        StepSeconds(wait * 0.8f);
        EXPECT_EQ(server.Count("/bundle"), sent) << "the wait of " << wait << " s is kept";
    }
    Finish(progress);
    // The condition is never met, so this steps on to its limit and returns false. A sixth request
    // would show in the count below.
    EXPECT_FALSE(StepWithTrafficUntil([] { return false; }, 60));
    EXPECT_EQ(server.Count("/bundle"), 5);
    EXPECT_EQ(retries, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(progress->result);
}

// An answer refused for what it is would be refused again: the download ends at the first, with one line that names
// the file and why.
TEST_F(DownloadingProgressTest, ARefusedAnswerEndsItAtOnce) {
    // Both oversized replies exceed the limit by 1024 bytes. One announces its length and the
    // other does not, so the second can be refused only while it arrives.
    const struct {
        const char* what;
        Reply reply;
        const char* why;
    } cases[] = {
        {"damaged", Reply::Corrupt(bundle), "Refused the bundle: "},
        {"too long", Reply::Noise(WebRequest::kMostBytes + 1024, true), "/bundle: "},
        {"too long, unannounced", Reply::Noise(WebRequest::kMostBytes + 1024, false), "/bundle: "},
        {"not a bundle", Reply::Ok("PK no archive"), "Refused the bundle: "},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        LoopbackServer refusing;
        refusing.Serve("/bundle", {each.reply});
        const auto request = [&] {
            return std::make_shared<RestRequest>(
                WebRequest::ForBundle(refusing.Url("/bundle"), Hash128(1, 1, 1, 1), 0));
        };
        // Lines that already name this URL are subtracted below, so that only those of the present
        // case count.
        const int logged = LinesLogged(refusing.Url("/bundle"));
        // With 120 attempts allowed and no delay, a retry would follow at once if the refusal did
        // not end the download.
        const auto progress = DownloadingProgress::Create(request(), version, request, 120, 0);
        progress->OnRetry.Add(Owner::RunLong(), [this](DownloadingProgress&) { ++retries; });
        Finish(progress);
        EXPECT_FALSE(StepWithTrafficUntil([] { return false; }, 2));
        EXPECT_EQ(refusing.Count("/bundle"), 1);
        EXPECT_EQ(retries, 0);
        EXPECT_FALSE(progress->result);
        EXPECT_EQ(LinesLogged(refusing.Url("/bundle")) - logged, 1) << "one line names the file";
        EXPECT_TRUE(Logged(each.why));
    }
}

// A failure that the engine's log has not told, a transfer cut short or an HTTP error, is told as the download ends, in
// one warning that names the file and says why; a refused answer has the engine's warning alone.
TEST_F(DownloadingProgressTest, ADownloadThatEndsWithoutItsBundleIsToldInOneWarning) {
    // "URL" in the expected texts is replaced below, since the address is known only once the
    // server runs. In the first case 128 << 10 is 131072 bytes, of which half, 65536, arrive
    // before the cut.
    const struct {
        const char* what;
        Reply reply;
        int requests;
        const char* why;
    } cases[] = {
        {"cut short", Reply::Cut(std::string(128 << 10, 'x')), 3,
         "did not arrive after 3 requests: Response failed with status: 0 (URL: the answer ended after 65536 of the "
         "131072 bytes that it announced)"},
        {"a server error", Reply::Status(500), 3,
         "did not arrive after 3 requests: Response failed with status: InternalServerError (URL)"},
        {"missing", Reply::Status(404), 1, "did not arrive: Response failed with status: NotFound (URL)"},
        {"damaged", Reply::Corrupt(bundle), 1, "Refused the bundle: URL is not a bundle"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        LoopbackServer failing;
        failing.Serve("/bundle", {each.reply});
        const std::string url = failing.Url("/bundle");
        const auto request = [&] {
            return std::make_shared<RestRequest>(WebRequest::ForBundle(url, Hash128(1, 1, 1, 1), 0));
        };
        const auto progress = DownloadingProgress::Create(request(), version, request, 3, 0);
        Finish(progress);
        // Gives a second warning the chance to appear before the warnings are counted.
        Step(10);
        EXPECT_EQ(failing.Count("/bundle"), each.requests);
        EXPECT_FALSE(progress->result);
        // The first count proves that a single warning names the file, the second that it is the
        // expected one.
        EXPECT_EQ(WarningsLogged(url), 1);
        EXPECT_EQ(WarningsLogged(Text::Replace(each.why, "URL", url)), 1);
    }
}

TEST_F(DownloadingProgressTest, AMissingFileEndsItAtOnce) {
    server.Serve("/bundle", {Reply::Status(404)});
    const auto progress = Start(5, 0);
    Finish(progress);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(completions, 1);
    // A 404 sets the allowed attempts from 5 to 0, which rules out further tries.
    EXPECT_EQ(progress->Attempts, 0);
    EXPECT_EQ(progress->responseCode, 404);
    EXPECT_EQ(server.Count("/bundle"), 1);
}

TEST_F(DownloadingProgressTest, CountsTheFailuresThatHadNoNetwork) {
    server.Serve("/bundle", {Reply::Status(500)});
    // The loopback server still answers while the setting says there is no network. The failures
    // are real 500s, and only their cause is judged differently.
    Services::LocalSettings::Current().network = false;
    const auto offline = Start(2, 0);
    Finish(offline);
    EXPECT_EQ(offline->ConnectionQuality(), 0);

    const auto once = Start(2, 0);
    // The network is still off when the first failure is judged, and this handler turns it on
    // before the second. One failure of two had a network, which gives 50.
    once->OnRetry.Add(Owner::RunLong(),
                      [](DownloadingProgress&) { Services::LocalSettings::Current().network = true; });
    Finish(once);
    EXPECT_EQ(once->AttemptsPast, 2);
    EXPECT_EQ(once->ConnectionQuality(), 50);
}

TEST_F(DownloadingProgressTest, SendsOnceWithoutAFactoryOrWhenItGivesNone) {
    server.Serve("/bundle", {Reply::Status(500)});
    // Without a factory there is nothing to retry with, so the 4 attempts become 1. The negative
    // delay becomes 0.
    const auto alone = DownloadingProgress::Create(NewRequest(), version, {}, 4, -1);
    EXPECT_EQ(alone->Attempts, 1);
    EXPECT_EQ(alone->AttemptsDelay, 0);
    Finish(alone);

    // Asking for 0 attempts still gives 1, for the request passed in is sent in any case.
    const auto unmade = DownloadingProgress::Create(NewRequest(), version, [] { return nullptr; }, 0, 0);
    EXPECT_EQ(unmade->Attempts, 1);
    Finish(unmade);
    EXPECT_EQ(server.Count("/bundle"), 2);
}

TEST_F(DownloadingProgressTest, DroppingItDropsTheDownload) {
    server.Serve("/bundle", {Reply::Slow(bundle)});
    auto progress = Start(1, 0);
    // The request must have reached the server before the progress is dropped, so that a transfer
    // under way is what gets abandoned. The slow reply is held until after the drop and cannot
    // complete it first.
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count("/bundle") == 1; }));
    progress = nullptr;
    server.ReleaseSlowReplies();
    Step(10);
    EXPECT_EQ(completions, 0);

    const auto stopped = Start(1, 0);
    // Stopping does the same while the progress is still held: it never counts as done and raises
    // no completion.
    stopped->StopAndDispose();
    Step(10);
    EXPECT_FALSE(stopped->isDone);
    EXPECT_EQ(completions, 0);
}

TEST_F(DownloadingProgressTest, ABundleInMemoryIsDoneFromTheStart) {
    // No request is involved. A bundle at hand counts as a 200 with full progress, whereas a null
    // bundle gives the code 0.
    const auto held = DownloadingProgress::Create(version, AssetBundle::Open(ToBytes(bundle), "memory"));
    EXPECT_TRUE(held->isDone);
    EXPECT_EQ(held->responseCode, 200);
    EXPECT_EQ(held->progress(), 1);
    EXPECT_EQ(DownloadingProgress::Create(version, nullptr)->responseCode, 0);
}

TEST_F(DownloadingProgressTest, BundleRecordsCompareByEveryField) {
    const BundleVersion read = *RecordJson::FromJson<BundleVersion>(RecordJson::ToJson(version));
    EXPECT_EQ(RecordJson::ToJson(BundleVersion("a", "b", "c", 1)), R"({"name":"a","subpath":"b","hash":"c","crc":1})");
    EXPECT_TRUE(read.Equals(version));
    EXPECT_EQ(read.GetHashCode(), version.GetHashCode());

    // The same two strings in exchanged places, to catch a comparison or a hash that ignores which
    // field a value is in.
    const BundleVersion swapped("b", "a", "", 0);
    EXPECT_FALSE(BundleVersion("a", "b", "", 0).Equals(swapped));
    EXPECT_FALSE(BundleInfo("a", "b").Equals(BundleInfo("b", "a")));
    EXPECT_NE(BundleInfo("a", "b").GetHashCode(), BundleInfo("b", "a").GetHashCode());
    // A record with only a name and subpath never equals one that also has a hash and checksum,
    // even when the shared fields match. Both directions are tested, as equality has to be
    // symmetric.
    EXPECT_FALSE(BundleInfo("a", "").Equals(BundleVersion("a", "", "", 0)));
    EXPECT_FALSE(BundleVersion("a", "", "", 0).Equals(BundleInfo("a", "")));
    EXPECT_FALSE(BundleVersion("a", "", "", 0).Equals(BundleVersion("a", "", "", 1)));

    EXPECT_EQ(BundleVersion("a", "", "", 0).ToDebugStr(), R"("a" "" "" "0")");
    EXPECT_EQ(BundleInfo("a", "b").ToDebugStr(true), R"(Name: "a" Subpath: "b")");
    EXPECT_EQ(BundleInfo("a", "b").ToDebugStr(false), "a b");
    EXPECT_EQ(BundleVersion("a", "", "", 0).GetHash128(), Hash128());
    EXPECT_EQ(version.GetHash128(), Hash128(1, 1, 1, 1));
}

}  // namespace
}  // namespace Zelk::ToolKit::StorageServices
