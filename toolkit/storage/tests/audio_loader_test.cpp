/*
 * Checks which bundle version AudioLoader asks the store for, and which versions file it obeys. A
 * remote value announces a version number; when it is higher than that of the file in force, the
 * loader downloads the new file, indexes it and keeps it in the preference "_AL_VERSION", and
 * bundle lookups then follow it. Replies and remote values are put in place before
 * StartRemoteValues and Init, because those set the loader going. Code inside InAnotherRun plays
 * an earlier start of the app, whose preferences and cached bundles the code after it finds again.
 */
#include "toolkit/storage/remote/audio_loader.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/base/files.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::ToolKit::StorageServices {
namespace {

using Services::PutRemoteValue;

// The built-in versions file lists this bundle at version 1, so a lookup that gives 1 means that
// no other file has taken over.
constexpr const char* kBundle = "en_drawing_common";
constexpr const char* kVersionsFile = "app-files/release/quorvane/google/audio/versioncontrol.json";

// The version is part of the path: "en_drawing_common" at 7 ends in "audio/en_drawing_common_7".
// Counting requests to a path therefore also tells which version was asked for.
std::string BundlePath(std::string_view name, int version) {
    return LoopbackServer::StorePath("app-files/release/quorvane/google/audio/" + std::string(name) + "_" +
                                     std::to_string(version));
}

/// A versions file with one entry for each app version, each naming these bundles at this version.
std::string VersionsFile(int versionOfFile, const std::vector<std::string>& appVersions, std::string_view bundle,
                         int bundleVersion) {
    // Nothing is checked here, so repeated app versions and malformed names go into the text as
    // given. The tests of refused files depend on that.
    AudioVersions_r1 file{.VersionOfFile = versionOfFile};
    for (const std::string& app : appVersions) {
        file.VersionsInfo.push_back({app, {{std::string(bundle), bundleVersion}}});
    }
    return RecordJson::ToJson(file);
}

class AudioLoaderTest : public EngineTest {
protected:
    AudioLoaderTest() { Storage::RegisterTypes(); }

    // Steps the engine until the download ends, whether or not it brought a bundle, so callers
    // check the result themselves. The checks are EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<DownloadingProgress> Download(const std::string& name, int attempts = 3) {
        auto progress = AudioLoader::GetAssetBundle(name, attempts, 0.1f);
        EXPECT_TRUE(progress);
        if (progress) EXPECT_TRUE(StepWithTrafficUntil([&] { return progress->isDone; }));
        return progress;
    }

    // The name inside the bundle, "Voices", differs from the names it is served under. Its file
    // "A.txt" is found as "A".
    const std::string bundle_ = MakeBundle("Voices", {{"A.txt", "aaa"}});
};

TEST_F(AudioLoaderTest, DownloadsTheVersionOfTheAppAndKeepsItForTheNextRun) {
    InAnotherRun([&] {
        LoopbackServer server;
        // The replies are used in order: the first request fails with 500 and the second brings
        // the bundle, hence two attempts and two requests below.
        server.Serve(BundlePath(kBundle, 1), {Reply::Status(500), Reply::Ok(bundle_)});
        Testing::StartRemoteValues();
        AudioLoader::Init();
        // No higher version was announced, so the built-in file already counts as up to date and
        // no step is needed.
        EXPECT_TRUE(AudioLoader::isUpdated());

        const auto progress = Download(kBundle);
        ASSERT_TRUE(progress->result);
        EXPECT_TRUE(progress->result->Contains("A"));
        EXPECT_EQ(progress->AttemptsPast, 2);
        EXPECT_EQ(server.Count(BundlePath(kBundle, 1)), 2);

        // The finished download is handed out again with the same bundle, already done before any
        // step.
        const auto again = AudioLoader::GetAssetBundle(kBundle, 3, 0);
        EXPECT_TRUE(again->isDone) << "kept in memory";
        EXPECT_EQ(again->result, progress->result);
    });

    // This server has no reply for the bundle, so only the copy cached by the earlier run can
    // satisfy the download. Init is not called here: GetAssetBundle manages without it.
    LoopbackServer server;
    Testing::StartRemoteValues();
    const auto cached = Download(kBundle);
    EXPECT_TRUE(cached->isLoadedFromCache);
    EXPECT_TRUE(cached->result);
    EXPECT_EQ(server.Count(BundlePath(kBundle, 1)), 0);
}

TEST_F(AudioLoaderTest, StopsAtAMissingFileAndGivesTheSameDownloadAgain) {
    LoopbackServer server;
    server.Serve(BundlePath("ru_drawing_common", 1), {Reply::Status(404)});
    Testing::StartRemoteValues();
    const auto first = AudioLoader::GetAssetBundle("ru_drawing_common", 5, 0);
    // A second call while the first is still under way must share its progress, or the file would
    // be requested twice.
    const auto second = AudioLoader::GetAssetBundle("ru_drawing_common", 5, 0);
    EXPECT_EQ(first, second);
    ASSERT_TRUE(StepWithTrafficUntil([&] { return first->isDone; }));
    EXPECT_EQ(first->responseCode, 404);
    EXPECT_FALSE(first->result);
    // A failed download is remembered too. Asking again gives the same finished progress and sends
    // nothing, so the count stays at 1 although five attempts were allowed.
    EXPECT_EQ(AudioLoader::GetAssetBundle("ru_drawing_common", 5, 0), first);
    EXPECT_EQ(server.Count(BundlePath("ru_drawing_common", 1)), 1);

    // An empty name, a name that the versions file does not list and one that climbs out of the
    // audio folder all give null. None reaches the server, whose total stays at the one request
    // made above.
    EXPECT_FALSE(AudioLoader::GetAssetBundle("", 1, 0));
    EXPECT_FALSE(AudioLoader::GetAssetBundle("unknown_bundle", 1, 0));
    EXPECT_FALSE(AudioLoader::GetAssetBundle("../../app-config/release/x", 1, 0));
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(AudioLoaderTest, TakesANewerVersionsFileAndKeepsIt) {
    InAnotherRun([&] {
        LoopbackServer server;
        // The built-in file has version 1, so announcing 2 makes the loader fetch the file.
        PutRemoteValue("vexa_al_configVersion", Json(2));
        // A byte order mark in front and a line break behind must not stop the parsing. The stored
        // text is compared without them further down.
        server.Serve(LoopbackServer::StorePath(kVersionsFile),
                     "\xEF\xBB\xBF" + VersionsFile(2, {"1.0"}, kBundle, 7) + "\r\n");
        server.Serve(BundlePath(kBundle, 7), bundle_);
        Testing::StartRemoteValues();
        AudioLoader::Init();
        ASSERT_TRUE(StepWithTrafficUntil([] { return AudioLoader::isUpdated(); }));
        EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 7);
        EXPECT_EQ(AudioLoader::GetBundleVersion("ru_drawing_common"), -1) << "the new file replaces the old";
        EXPECT_TRUE(Download(kBundle)->result);
        EXPECT_EQ(LocalPrefs::GetBy("_AL_VERSION"), VersionsFile(2, {"1.0"}, kBundle, 7)) << "kept without its margins";
    });

    // The stored file is newer than the built-in one, so it holds from the start.
    LoopbackServer server;
    // The announced 2 equals the version of the stored file, so there is nothing to fetch. The
    // server has no reply for the file, and the count of 0 shows that it was not asked.
    PutRemoteValue("vexa_al_configVersion", Json(2));
    Testing::StartRemoteValues();
    AudioLoader::Init();
    EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 7);
    EXPECT_TRUE(AudioLoader::isUpdated());
    EXPECT_EQ(server.Count(LoopbackServer::StorePath(kVersionsFile)), 0);
}

TEST_F(AudioLoaderTest, IgnoresVersionsFilesThatAreOlderOrCannotBeIndexed) {
    AudioLoader::Init();
    // Read after Init, so the comparison in the loop notices any refused file that overwrites the
    // preference.
    const std::string stored = LocalPrefs::GetBy("_AL_VERSION");
    // The first case is refused for its number, 0 being below the built-in 1. Those with version 3
    // are new enough, so it must be their content that gets them refused.
    const struct {
        std::string content;
        std::string why;
    } cases[] = {
        {VersionsFile(0, {"1.0"}, kBundle, 7), "older"},
        {VersionsFile(3, {"1.0", "1.0.0.0", "1.0"}, kBundle, 7), "a version twice"},
        {VersionsFile(3, {"one"}, kBundle, 7), "no version"},
        {VersionsFile(3, {"1.0"}, "../up", 7), "a name that is no name"},
        {"no json here", "no JSON"},
        {"{\"VersionOfFile\": 3}", "no entries"},
    };
    for (const auto& bad : cases) {
        // The answer is handed over directly, without a server, so the verdict is in before the
        // next line.
        AudioLoader::OnLoadedNewConfig({{.Url = "file", .StatusCode = 200, .Content = bad.content}});
        EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 1) << bad.why;
        EXPECT_EQ(LocalPrefs::GetBy("_AL_VERSION"), stored) << bad.why;
    }
    // A failed request carries no content to judge, and the file in force stays.
    AudioLoader::OnLoadedNewConfig({{.IsError = true, .ErrorMessage = "gone", .StatusCode = 404}});
    EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 1);
}

/// A versions file with so many app versions, 1.0 to 1.N, of one bundle each.
std::string LongVersionsFile(int versionOfFile, int count) {
    std::vector<std::string> apps;
    // A count of 1000 gives 1.0 to 1.999. The numbers are all different, so only the length of the
    // list can be at fault.
    for (int index = 0; index < count; ++index) apps.push_back("1." + std::to_string(index));
    return VersionsFile(versionOfFile, apps, kBundle, 7);
}

// A file that is too long is refused before it is read, or as it is read, with one line that says why; the file in
// force stays, and nothing is kept for the next start to read again.
TEST_F(AudioLoaderTest, RefusesAVersionsFileThatIsTooLongWithALineAndKeepsNothingOfIt) {
    InAnotherRun([&] {
        LoopbackServer server;
        PutRemoteValue("vexa_al_configVersion", Json(3));
        server.Serve(LoopbackServer::StorePath(kVersionsFile), LongVersionsFile(3, 20000));
        Testing::StartRemoteValues();
        AudioLoader::Init();
        // The log line is what the wait looks for, since isUpdated stays false when the announced
        // file is refused.
        ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("Load error!"); }));
        EXPECT_EQ(LinesLogged(server.Url(LoopbackServer::StorePath(kVersionsFile)) +
                              ": cut off, for the answer is longer than the 524288 bytes it may be"),
                  1)
            << "some 1.7 MB, cut off as it arrives";
        EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 1);
        // Version 3 is still announced while version 1 is in force.
        EXPECT_FALSE(AudioLoader::isUpdated());

        // One bundle from the helper and 500 more make 501, one above the bound. The added names
        // b0 to b499 are valid and distinct, so no other check can refuse the file first.
        AudioVersions_r1 crowded = *RecordJson::FromJson<AudioVersions_r1>(VersionsFile(3, {"1.0"}, kBundle, 7));
        for (int index = 0; index < 500; ++index)
            crowded.VersionsInfo[0].BundleVersions.push_back({"b" + std::to_string(index), 1});
        const struct {
            std::string content;
            const char* why;
        } cases[] = {
            {LongVersionsFile(3, 1001), "it lists 1001 versions of the app, more than the 1000 it may"},
            {RecordJson::ToJson(crowded), "it lists 501 bundles for 1.0, more than the 500 it may"},
            {[] {
                 std::string deep;
                 // The 300 opened objects are all closed again, which leaves the depth as the only
                 // fault of this text.
                 for (int depth = 0; depth < 300; ++depth) deep += R"({"VersionsInfo": )";
                 return deep + "1" + std::string(300, '}');
             }(),
             "too deeply"},
        };
        for (const auto& c : cases) {
            AudioLoader::OnLoadedNewConfig({{.Url = "file", .StatusCode = 200, .Content = c.content}});
            // Exactly one line for each refusal: the reason must be told, and not repeated.
            EXPECT_EQ(LinesLogged(c.why), 1) << c.why;
        }
        EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 1);
        // Checked before the next step, because the file accepted there may be stored.
        EXPECT_FALSE(LocalPrefs::HasKey("_AL_VERSION"));

        AudioLoader::OnLoadedNewConfig({{.Url = "file", .StatusCode = 200, .Content = LongVersionsFile(3, 1000)}});
        EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 7) << "a thousand versions are within bounds";
        // Written straight to the preferences, past the checks of the loader, which would not
        // store 1001 versions itself. The later runs start from this.
        LocalPrefs::SetBy("_AL_VERSION", LongVersionsFile(4, 1001));
        // An unrelated setting, there to show that removing the refused file leaves the other
        // preferences alone.
        LocalPrefs::SetInt("QuorvaneSettings/music", 3);
        LocalPrefs::Save();
    });
    // A file stored before the bounds were is refused once, and then gone.
    for (int run = 0; run < 2; ++run) {
        InAnotherRun([&] {
            AudioLoader::Init();
            // The first run reads the stored file, refuses it with a line and removes the key. The
            // second finds nothing stored, so it has nothing to report.
            EXPECT_EQ(LinesLogged("the versions file from the preferences is not used: it lists 1001"),
                      run == 0 ? 1 : 0);
            EXPECT_FALSE(LocalPrefs::HasKey("_AL_VERSION"));
            EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 1) << "the built-in file";
            Files::Flush();
            EXPECT_EQ(LocalPrefs::GetInt("QuorvaneSettings/music"), 3) << "what else was saved stays";
        });
    }
}

// No remote version is higher than the highest number, so a file of that version would stay in force for good: it is
// refused, downloaded or kept by an earlier run, and a later file of a real version is taken.
TEST_F(AudioLoaderTest, RefusesAVersionsFileOfAVersionThatNoFileCouldFollow) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    // Both refusals end in these words. A downloaded file is named by its URL in front of them, a
    // stored one as coming from the preferences.
    const std::string why = "is not used: its version 2147483647 is one that no later file could follow";
    InAnotherRun([&] {
        LoopbackServer server;
        PutRemoteValue("vexa_al_configVersion", Json(kHighest));
        server.Serve(LoopbackServer::StorePath(kVersionsFile), VersionsFile(kHighest, {"1.0"}, kBundle, 7));
        Testing::StartRemoteValues();
        AudioLoader::Init();
        ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("Load error!"); }));
        EXPECT_EQ(LinesLogged(server.Url(LoopbackServer::StorePath(kVersionsFile)) + " " + why), 1);
        EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 1) << "the file in force";
        EXPECT_FALSE(LocalPrefs::HasKey("_AL_VERSION"));
        // The loader has just refused to store this file, so the test plants it to stand for one
        // kept by an earlier run.
        LocalPrefs::SetBy("_AL_VERSION", VersionsFile(kHighest, {"1.0"}, kBundle, 7));
        LocalPrefs::Save();
    });
    LoopbackServer server;
    // 5 is far below the planted version and would count as older if that file were in force.
    // Bundle version 9 can arrive only if the planted file was dropped.
    PutRemoteValue("vexa_al_configVersion", Json(5));
    server.Serve(LoopbackServer::StorePath(kVersionsFile), VersionsFile(5, {"1.0"}, kBundle, 9));
    Testing::StartRemoteValues();
    AudioLoader::Init();
    EXPECT_EQ(LinesLogged("the versions file from the preferences " + why), 1);
    ASSERT_TRUE(StepWithTrafficUntil([&] { return AudioLoader::GetBundleVersion(kBundle) == 9; }));
    // The good file has taken the place of the refused one in the preferences as well.
    EXPECT_EQ(RecordJson::FromJson<AudioVersions_r1>(LocalPrefs::GetBy("_AL_VERSION"))->VersionOfFile, 5);
}

TEST_F(AudioLoaderTest, AStoredFileThatCannotBeIndexedCountsAsNone) {
    // Version 9 would win over the built-in file, but "1.0" appears twice. Init must still
    // complete and fall back to the built-in file.
    LocalPrefs::SetBy("_AL_VERSION", VersionsFile(9, {"1.0", "1.0"}, kBundle, 7));
    AudioLoader::Init();
    EXPECT_TRUE(AudioLoader::isInited());
    EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 1);
}

TEST_F(AudioLoaderTest, ASameVersionFileReplacesTheOneInForce) {
    AudioLoader::Init();
    // Only a lower version is refused. An equal one, here 1 against the built-in 1, is taken and
    // stored.
    AudioLoader::OnLoadedNewConfig({{.StatusCode = 200, .Content = VersionsFile(1, {"1.0"}, kBundle, 4)}});
    EXPECT_EQ(AudioLoader::GetBundleVersion(kBundle), 4);
    EXPECT_TRUE(AudioLoader::isUpdated());
    EXPECT_FALSE(LocalPrefs::GetBy("_AL_VERSION").empty());
}

TEST_F(AudioLoaderTest, TheHighestEntryUpToTheAppVersionThatListsTheBundleServes) {
    AudioLoader::Init();
    // Only the three app versions matter here; the bundle lists are replaced in the next lines.
    // Bundle "b" is left out of 1.2.3 on purpose, to force a search further down.
    AudioVersions_r1 file = *RecordJson::FromJson<AudioVersions_r1>(VersionsFile(1, {"1.0", "1.2.3", "1.3"}, "a", 0));
    file.VersionsInfo[0].BundleVersions = {{"a", 10}, {"b", 20}};
    file.VersionsInfo[1].BundleVersions = {{"a", 12}};
    file.VersionsInfo[2].BundleVersions = {{"a", 13}, {"b", 23}};
    AudioLoader::CacheAppBundleVersions(file.VersionsInfo);

    const Version app{1, 2, 3};
    // For app 1.2.3 the entry 1.3 is too high, so "a" comes from 1.2.3 as 12. "b" is missing there
    // and comes from 1.0 as 20. App 0.9 lies below every entry and gets -1, as does the unlisted
    // "c".
    EXPECT_EQ(AudioLoader::GetHighestSupportedBundleVersion(app, "a"), 12);
    EXPECT_EQ(AudioLoader::GetHighestSupportedBundleVersion(app, "b"), 20) << "from a lower entry";
    EXPECT_EQ(AudioLoader::GetHighestSupportedBundleVersion(app, "c"), -1);
    EXPECT_EQ(AudioLoader::GetHighestSupportedBundleVersion({0, 9}, "a"), -1);
    EXPECT_EQ(AudioLoader::GetHighestSupportedAppVersion({1, 2, 3, 7}, true), (Version{1, 2, 3}));
    // With false, an entry equal to the given version is passed over: 1.2.3 leads to 1.0, and 1.0,
    // with nothing below it, to MinVersion.
    EXPECT_EQ(AudioLoader::GetHighestSupportedAppVersion(app, false), (Version{1, 0}));
    EXPECT_EQ(AudioLoader::GetHighestSupportedAppVersion({1, 0}, false), AudioLoader::MinVersion);

    // The repeated version throws before the index in use is touched, so the lookup after it still
    // gives 12.
    EXPECT_THROW(AudioLoader::CacheAppBundleVersions({{"1.0", {}}, {"1.0", {}}}), FormatError);
    EXPECT_EQ(AudioLoader::GetHighestSupportedBundleVersion(app, "a"), 12) << "a bad index changes nothing";
}

TEST_F(AudioLoaderTest, TheChecksGiveTheFirstFault) {
    // The parse result is dereferenced unchecked, so each text here must be readable JSON. The
    // faults lie in the values, and an empty answer means that none was found.
    const auto check = [](std::string_view json) { return RecordJson::FromJson<AudioVersions_r1>(json)->ErrorCheck(); };
    EXPECT_EQ(check(R"({"VersionsInfo": []})"), "Empty version info!!!");
    EXPECT_EQ(check(R"({"VersionsInfo": [{"AppVersion": ""}]})"), "Empty version field!");
    EXPECT_EQ(check(R"({"VersionsInfo": [{"AppVersion": "0.9"}]})"), "Version '0.9' is not correct!");
    EXPECT_EQ(check(R"({"VersionsInfo": [{"AppVersion": "1.0"}, {"AppVersion": "1.0"}]})"), "Version '1.0' has copy!");
    // The second 1.1 comes before the second 1.2, yet 1.2 is reported: what counts is the position
    // of the first of the pair.
    EXPECT_EQ(check(R"({"VersionsInfo": [{"AppVersion": "1.2"}, {"AppVersion": "1.1"}, {"AppVersion": "1.1.0"},
                                         {"AppVersion": "1.1"}, {"AppVersion": "1.2"}]})"),
              "Version '1.2' has copy!")
        << "the first that a later one repeats";
    EXPECT_EQ(check(R"({"VersionsInfo": [{"AppVersion": "1.0"}]})"),
              "Empty bundle version information for version: 1.0");
    EXPECT_EQ(check(R"({"VersionsInfo": [{"AppVersion": "1.0", "BundleVersions": [{"Name": "a b"}]}]})"),
              "'a b' Name must contain only letters, numbers and '_'");
    EXPECT_EQ(check(R"({"VersionsInfo": [{"AppVersion": "1.0", "BundleVersions": [{"Name": "a"}, {"Name": "a"}]}]})"),
              "Bundle with name 'a' has copy!");
    EXPECT_EQ(check(VersionsFile(1, {"1.0", "2.0"}, "a_1", 1)), "");
    EXPECT_EQ(AudioVersionsEditor::instance().GetVersionConfig().ErrorCheck(), "") << "the built-in file is sound";
}

}  // namespace
}  // namespace Zelk::ToolKit::StorageServices
