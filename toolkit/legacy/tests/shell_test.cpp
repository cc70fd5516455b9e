/*
 * Follows the shell from a table of versions to downloaded bundles. RemoteSettingsManager picks
 * the configuration version that suits the running app, ConfigManager serves a kept configuration
 * or downloads one, and ShellManager sorts its bundles into all, downloaded, not downloaded and
 * new. A loopback server plays the store, so tests set up its replies before they hand over a
 * table, since that is what sets the download going. Most of the work is asynchronous, and the
 * tests step with traffic until a state is reached.
 */
#include "engine/assets/bundle_cache.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/base/text/version.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/legacy/shell/shell_manager.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/prj_settings.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::ToolKit::Shell {
namespace {

using Services::PutRemoteValue;

/// Of 32 hexadecimal digits, one for each number.
std::string HashOf(int number) {
    std::string digits = std::to_string(number);
    // Padded in front with the letter a, so 12 gives thirty of them followed by 12. Different
    // numbers therefore give different hashes of the right length.
    return std::string(32 - digits.size(), 'a') + digits;
}

// The default CRC is the same for every record, and ErrorCheck reports a repeated one. Lists that
// should pass that check need another CRC for their second record.
BundleVersion Record(std::string name, std::string subpath, int hash, std::uint32_t crc = 123456789) {
    return {std::move(name), std::move(subpath), HashOf(hash), crc};
}

std::string ConfigJson(int version, const std::vector<BundleVersion>& records) {
    // Tests compare the stored configuration with this text character by character, so it has to
    // come from the same serializer.
    BundleVersions config{version, records};
    return RecordJson::ToJson(config);
}

class ShellTest : public EngineTest {
protected:
    ShellTest() {
        Storage::RegisterTypes();
        Multithreading::EngineDispatcher::Instance();
    }

    static Version Running() { return *Version::Parse(AppVersionPlugin::GetAppVersion()); }
    static std::string RunningText() {
        const Version running = Running();
        // A negative build counts as 0, so the text has three parts in any case: major 1, minor 2
        // and build -1 give 1.2.0.
        return std::to_string(running.major) + "." + std::to_string(running.minor) + "." +
               std::to_string(std::max(running.build, 0));
    }
    // Raising the major number is enough to be newer whatever the minor and build are: 1.2.3 gives
    // 2.0.0.
    static std::string Newer() { return std::to_string(Running().major + 1) + ".0.0"; }
    /// The folder of the running version's files in the store.
    static std::string ShellFolder() {
        return "shell/" + EnumName(PrjSettings::instance().ActivePlatformSettings().AppStore) + "/" +
               AppSettings::instance().appInfo.appTag + "/" + RunningText() + "/release/";
    }
    static std::string ConfigPath() { return LoopbackServer::StorePath(ShellFolder() + "config.json"); }
    static std::string Table(int configVersion) {
        // Entries are separated by semicolons, each an app version, a space and a configuration
        // version. For a running app 1.2.0, Table(5) is "0.1 1;1.2.0 5;2.0.0 9", of which the
        // middle entry serves.
        return "0.1 1;" + RunningText() + " " + std::to_string(configVersion) + ";" + Newer() + " 9";
    }
};

TEST_F(ShellTest, TheLastTableEntryNotAboveTheAppServes) {
    // The entries with nope and without a number are passed over. The running version stands
    // twice, with 5 and then 6, and the later entry wins; the newer app's 7 is out of reach.
    RemoteSettingsManager::ParseVersions("0.1 3; 0.2 nope;" + RunningText() + " 5 extra;0.3;" + RunningText() + " 6;" +
                                         Newer() + " 7");
    EXPECT_EQ(RemoteSettingsManager::GetCompatibleAppVersionString(), RunningText());
    EXPECT_EQ(RemoteSettingsManager::GetCompatibleConfigVersion(), 6);
    EXPECT_EQ(LocalPrefs::GetBy(RemoteSettingsManager::SETTINGS_KEY),
              "0.1 3; 0.2 nope;" + RunningText() + " 5 extra;0.3;" + RunningText() + " 6;" + Newer() + " 7");

    // Entries past the first newer one change nothing, so nothing is stored.
    const std::string kept = RemoteSettingsManager::laseConfigVersionsString();
    // This table differs from the stored one as text but leads to the same choice, the running
    // version with 6, so the stored text must stay as it was.
    RemoteSettingsManager::ParseVersions("0.1 3;" + RunningText() + " 6;" + Newer() + " 7;" + Newer() + " 8");
    EXPECT_EQ(RemoteSettingsManager::laseConfigVersionsString(), kept);

    RemoteSettingsManager::ParseVersions(Newer() + " 1");
    EXPECT_FALSE(RemoteSettingsManager::GetCompatibleAppVersion()) << "a table whose first entry is newer";
    // Having no compatible version shows as configuration version 0, so 0 can't be read as a
    // configuration to fetch.
    EXPECT_EQ(RemoteSettingsManager::GetCompatibleConfigVersion(), 0);
    EXPECT_FALSE(PathUtil::GetConfigPath()) << "no path without a version";
}

TEST_F(ShellTest, ValidationReportsTheFirstFault) {
    // Some lists break several rules at once and so fix the order of the checks. Two equal records
    // share name, hash and CRC, and the name is reported; records a and b with the same hash also
    // share the CRC, and the hash is reported. A shared subpath is no fault: a and b, both in x,
    // fail only for their CRC.
    const std::vector<std::pair<std::vector<BundleVersion>, std::string>> cases = {
        {{}, "Empty."},
        {{Record("", "a", 1)}, "Empty bundle name!"},
        {{Record("a-b", "a", 1)}, "\"a-b\" Name must contain only letters, numbers and '_'"},
        {{Record("a", "", 1)}, "Empty bundle subpath! \"a\""},
        {{Record("a", "x/../y", 1)}, "\"x/../y\" Subpath must contain only letters, numbers and '_' '/' "},
        {{Record("a", "x/", 1)}, "\"x/\" Subpath must not contain '/' at start or end."},
        {{Record("a", "x", 1), Record("a", "x", 1)}, "Bundle a has copy!"},
        {{Record("a", "x", 1), Record("b", "x", 1)}, "Hash '" + HashOf(1) + "' has copy!"},
        {{{"a", "x", "abc", 123456789}}, "Hash \"abc\" length must be 32 symbols!"},
        {{{"a", "x", std::string(32, 'A'), 123456789}},
         "Hash \"" + std::string(32, 'A') + "\" must contain only a-z and 0-9!"},
        {{Record("a", "x", 1, 0)}, "Empty CRC field!"},
        {{Record("a", "x", 1, 100000000)}, "CRC '100000000' is not correct!"},
        {{Record("a", "x", 1), Record("b", "x", 2)}, "CRC '123456789' has copy!"},
        {{Record("a", "x", 1), Record("b", "x/y", 2, 123456790)}, ""},
    };
    for (const auto& [records, message] : cases) {
        EXPECT_EQ((BundleVersions{1, records}.ErrorCheck()), message);
    }
    // A default-made configuration, which was never given a list, reports the same as one with an
    // empty list.
    EXPECT_EQ(BundleVersions().ErrorCheck(), "Empty.");
    EXPECT_TRUE(BundleVersions().isEmpty());
}

TEST_F(ShellTest, AddOrUpdateRewritesOnlyWhatItIsTold) {
    BundleVersions config{1, std::vector{Record("a", "x", 1)}};
    // The name is already present and all three flags are false, so the call neither changes the
    // record nor adds a second one.
    config.AddOrUpdate(Record("a", "y", 2, 222222222), false, false, false);
    EXPECT_EQ(config.VersionsInfo->front(), Record("a", "x", 1));
    config.AddOrUpdate(Record("a", "y", 2, 222222222), true, false, true);
    // The expected record has the new subpath and hash but the default CRC 123456789, not the
    // 222222222 passed in, as the middle flag was false.
    EXPECT_EQ(config.VersionsInfo->front(), Record("a", "y", 2));
    config.AddOrUpdate(Record("b", "z", 3), true, true, true);
    // A name not yet in the list is appended at its end.
    EXPECT_EQ(config.VersionsInfo->back().Name, "b");
    EXPECT_TRUE(config.Contain(Record("b", "z", 3)));
    EXPECT_FALSE(config.Contain(BundleInfo("b", "z"))) << "a plain record is no version";
    // No bundle gives no path, so callers have to check the result before using it.
    EXPECT_FALSE(PathUtil::GetBundlePath(nullptr));
}

TEST_F(ShellTest, AConfigurationIsDownloadedKeptAndListed) {
    LoopbackServer server;
    const std::vector<BundleVersion> records{Record("maps", "art", 1), Record("songs", "audio/eu", 2, 222222222)};
    // The reply starts with a byte order mark and ends with a newline. Neither may reach the
    // stored text, which is compared with the plain JSON below.
    server.Serve(ConfigPath(), "\xEF\xBB\xBF" + ConfigJson(5, records) + "\n");
    PutRemoteValue("SHELLCONFIG", Json(Table(5)));
    Testing::StartRemoteValues();
    int updates = 0;
    // Added before Init, so the first update can't slip by uncounted.
    ShellManager::OnUpdated().Add(Owner::RunLong(), [&] { ++updates; });
    ShellManager::Init();
    ASSERT_TRUE(StepWithTrafficUntil([] { return ConfigManager::ConfigStatus() == ConfigManager::Status::ready; }));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(ConfigManager::configAppVersion(), RunningText());
    EXPECT_EQ(LocalPrefs::GetBy(ConfigManager::PREFSCONFIGKEY), ConfigJson(5, records))
        << "from its first brace, trimmed";
    ASSERT_TRUE(ShellManager::All());
    EXPECT_EQ(ShellManager::All()->size(), 2u);
    EXPECT_EQ(ShellManager::NotDownloaded()->size(), 2u);
    EXPECT_TRUE(ShellManager::Downloaded()->empty());
    EXPECT_EQ(ShellManager::New()->size(), 2u);
    EXPECT_EQ(LocalPrefs::GetBy(ShellManager::L_NEW), "") << "the first configuration of a run clears the stored list";
    // The path is the version's folder, then the record's subpath, then its name, joined by
    // slashes.
    EXPECT_EQ(PathUtil::GetBundlePath(&records[1]), ShellFolder() + "audio/eu/songs");
    const BundleInfo plain("maps", "art");
    // The name and subpath match a listed bundle, but a plain BundleInfo is not equal to a
    // BundleVersion, so no download starts.
    EXPECT_FALSE(ShellManager::DownloadBundle(&plain, 1)) << "only an equal version is found";
}

TEST_F(ShellTest, AKeptConfigurationServesAtOnceAndAnOlderOneIsReplaced) {
    // The kept configuration is stored together with the app version it belongs to, here the
    // running one.
    LocalPrefs::SetBy(ConfigManager::PREFSAPPVERSIONKEY, RunningText());
    LocalPrefs::SetBy(ConfigManager::PREFSCONFIGKEY, ConfigJson(4, {Record("maps", "art", 1)}));
    LoopbackServer server;
    server.Serve(ConfigPath(), ConfigJson(5, {Record("maps", "art", 3)}));
    int updates = 0;
    ConfigManager::OnUpdated().Add(Owner::RunLong(), [&](const BundleVersions&) { ++updates; });
    // The kept configuration has version 4 and the table asks for 5. So this call reports the kept
    // one before it returns and also starts the download, whose arrival makes the second update.
    RemoteSettingsManager::ParseVersions(Table(5));
    EXPECT_EQ(updates, 1) << "the kept one at once";
    EXPECT_EQ(ConfigManager::ConfigStatus(), ConfigManager::Status::updating) << "and a newer one is on its way";
    ASSERT_TRUE(StepWithTrafficUntil([] { return ConfigManager::ConfigStatus() == ConfigManager::Status::ready; }));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ConfigManager::bundleVersions()->VersionOfFile, 5);
}

TEST_F(ShellTest, AConfigurationWhoseNamesWouldLeaveTheirFolderIsRefused) {
    LoopbackServer server;
    // The replies are given in order: the first request gets the subpath that climbs out of its
    // folder, the second a good one.
    server.Serve(ConfigPath(), {Reply::Ok(ConfigJson(5, {Record("maps", "../../secrets", 1)})),
                                Reply::Ok(ConfigJson(5, {Record("maps", "art", 1)}))});
    RemoteSettingsManager::ParseVersions(Table(5));
    ASSERT_TRUE(StepWithTrafficUntil([&] { return server.Count(ConfigPath()) == 1; }));
    // One second lets the refused answer be dealt with, yet ends well before the next attempt, so
    // the checks below see the state between the two.
    StepSeconds(1);
    EXPECT_FALSE(ConfigManager::bundleVersions());
    EXPECT_FALSE(LocalPrefs::HasKey(ConfigManager::PREFSCONFIGKEY));
    // The limit of six seconds leaves room for the wait before the second request and for its
    // traffic.
    ASSERT_TRUE(StepWithTrafficUntil([] { return ConfigManager::ConfigStatus() == ConfigManager::Status::ready; }, 6))
        << "tried again after four seconds";
    EXPECT_EQ(ConfigManager::bundleVersions()->VersionsInfo->front().Subpath, "art");
}

// A configuration longer than a kept list may be is cut off as it arrives, with the one line of the bound, and not
// asked for again in the run: it would come alike, and be told again, every two seconds.
TEST_F(ShellTest, AConfigurationLongerThanItsBoundIsCutOffAndNotAskedForAgain) {
    LoopbackServer server;
    std::vector<BundleVersion> records;
    // An average of 66 bytes a record is enough to pass the bound, as 8000 times 66 is 528000. The
    // hash alone takes 32 of them.
    for (int index = 0; index < 8000; ++index) records.push_back(Record("b" + std::to_string(index), "art", index));
    server.Serve(ConfigPath(), ConfigJson(5, records));
    RemoteSettingsManager::ParseVersions(Table(5));
    ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged(server.Url(ConfigPath())); }));
    // Ten seconds are far longer than the wait between attempts, so a count of one request proves
    // that there was no second try.
    StepSeconds(10);
    EXPECT_EQ(server.Count(ConfigPath()), 1);
    EXPECT_EQ(
        LinesLogged(server.Url(ConfigPath()) + ": cut off, for the answer is longer than the 524288 bytes it may be"),
        1);
    EXPECT_FALSE(ConfigManager::bundleVersions());
    EXPECT_FALSE(LocalPrefs::HasKey(ConfigManager::PREFSCONFIGKEY));
}

TEST_F(ShellTest, ABundleCountsAsDownloadedOnlyWhenItArrives) {
    LoopbackServer server;
    const std::string good = MakeBundle("maps", {{"A.txt", "aaa"}});
    // Both records have a CRC of 0, which ErrorCheck reports as empty, yet the downloaded
    // configuration is listed all the same.
    const std::vector<BundleVersion> records{Record("maps", "art", 1, 0), Record("songs", "audio", 2, 0)};
    server.Serve(ConfigPath(), ConfigJson(5, records));
    server.Serve(LoopbackServer::StorePath(ShellFolder() + "art/maps"), good);
    server.Serve(LoopbackServer::StorePath(ShellFolder() + "audio/songs"), {Reply::Corrupt(good)});
    ShellManager::Init();
    // Init on its own only prepares the managers. The request goes out once ParseVersions has
    // found a version that serves.
    Step();
    EXPECT_EQ(ConfigManager::ConfigStatus(), ConfigManager::Status::none) << "nothing is asked before a version serves";
    EXPECT_EQ(server.Count(ConfigPath()), 0);
    RemoteSettingsManager::ParseVersions(Table(5));
    ASSERT_TRUE(StepWithTrafficUntil([] { return ShellManager::All().has_value(); }));

    const Ref<Tester> tester = SceneObject::Create("Tester")->AddComponent<Tester>();
    // The tester counts each bundle as loaded or failed, so a sum of 2 means both attempts are
    // over, whichever way they ended.
    ASSERT_TRUE(StepWithTrafficUntil([&] { return tester->loaded + tester->failed == 2; }, 60));
    EXPECT_EQ(tester->loaded, 1);
    ASSERT_EQ(ShellManager::Downloaded()->size(), 1u);
    EXPECT_EQ(ShellManager::Downloaded()->front()->Name, "maps");
    ASSERT_EQ(ShellManager::NotDownloaded()->size(), 1u);
    EXPECT_EQ(ShellManager::NotDownloaded()->front()->Name, "songs") << "a broken bundle is no download";
    // Both bundles were new at first. The one that arrived has left the list, and the stored copy
    // still names the one that failed.
    EXPECT_EQ(ShellManager::New()->size(), 1u);
    EXPECT_NE(LocalPrefs::GetBy(ShellManager::L_NEW).find("songs"), std::string::npos);
}

TEST_F(ShellTest, TheFirstConfigurationAddsEachNewBundleOnce) {
    // Plays a list left by an earlier run, with maps still marked as new. The configuration names
    // maps again along with songs, so only songs may be added, behind the stored record.
    LocalPrefs::SetBy(ShellManager::L_NEW, RecordJson::ToJson(std::vector{Record("maps", "art", 1)}));
    LoopbackServer server;
    server.Serve(ConfigPath(), ConfigJson(5, {Record("maps", "art", 1), Record("songs", "audio", 2, 222222222)}));
    ShellManager::Init();
    RemoteSettingsManager::ParseVersions(Table(5));
    ASSERT_TRUE(StepWithTrafficUntil([] { return ShellManager::All().has_value(); }));
    ASSERT_EQ(ShellManager::New()->size(), 2u) << "the stored record is not listed again";
    EXPECT_EQ(ShellManager::New()->front()->Name, "maps");
    EXPECT_EQ(ShellManager::New()->back()->Name, "songs");
}

TEST_F(ShellTest, ListsOfNoneAndOfNothingRead) {
    // A list that was never read and one that was read but holds nothing are logged differently,
    // which tells a missing configuration from an empty one.
    EXPECT_EQ(ShellManager::ListToDebugLog(std::nullopt), "null");
    EXPECT_EQ(ShellManager::ListToDebugLog(BundleList()), "empty");
}

}  // namespace
}  // namespace Zelk::ToolKit::Shell
