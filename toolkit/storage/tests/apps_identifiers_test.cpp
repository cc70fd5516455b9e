/*
 * Checks the registry of app identifiers: where its list comes from, how tags and aliases are
 * looked up, and what happens when a download or a kept copy is bad. The list shipped with the app
 * has code version 1. When the remote value vexa_ai_configVersion asks for a higher one, the
 * registry fetches it from the object store, here a loopback server or a folder, and keeps the
 * text in LocalUri() for the next run. Tests put the remote values and the server in place before
 * they start the registry, then step until a log line or an entry shows the outcome.
 */
#include "toolkit/storage/apps/apps_identifiers.h"

#include <filesystem>

#include "engine/assets/preferences.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/scene/resources.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/services/remoteconfig/cloud_remote_config.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::ToolKit {
namespace {

using Services::PutRemoteValue;

constexpr const char* kRemoteFile = "app-config/release/appsidentifiersstate-2.json";

// Builds the smallest useful list: one app with a package name, so that
// HasCurrentPlatformEntry(tag) tells whether this list is the one in use.
std::string Document(int codeVersion, std::string_view tag) {
    return R"({"_schemaVersion": "20180124", "_codeVersion": )" + std::to_string(codeVersion) +
           R"(, "_identifiers": [{"_tag": ")" + std::string(tag) + R"(", "_googlePackageName": "com.pimlow.)" +
           std::string(tag) + R"("}]})";
}

/// A document of so many apps, each with a package name and an old tag.
std::string LongDocument(int codeVersion, int apps) {
    std::string list;
    // Index 0 gives {"_tag": "app0", "_aliases": ["oldapp0"], "_googlePackageName":
    // "com.example.app0"}. A comma goes before each entry but the first, which keeps the JSON
    // valid, and no apps give an empty list.
    for (int index = 0; index < apps; ++index) {
        const std::string tag = "app" + std::to_string(index);
        list += std::string(index == 0 ? "" : ",") + R"({"_tag": ")" + tag + R"(", "_aliases": ["old)" + tag +
                R"("], "_googlePackageName": "com.example.)" + tag + R"("})";
    }
    return R"({"_schemaVersion": "20180124", "_codeVersion": )" + std::to_string(codeVersion) +
           R"(, "_identifiers": [)" + list + "]}";
}

class AppsIdentifiersTest : public EngineTest {
protected:
    AppsIdentifiersTest() {
        Storage::RegisterTypes();
        // The dispatcher is created up front on the test's own thread, before a download can need
        // it.
        Multithreading::EngineDispatcher::Instance();
    }

    static Ref<AppsIdentifiersContoller> Registry() {
        // Run() comes first, since the tests want a registry without going through the start
        // events of AppState.
        AppsIdentifiersContoller::Run();
        return AppsIdentifiersContoller::instance();
    }
};

TEST_F(AppsIdentifiersTest, StartsFromTheShippedDocumentWithTheApplicationState) {
    // The shipped settings already carry a tag. It is cleared so that the value found afterwards
    // must come from the registry.
    AppSettings::instance().appInfo.appTag.clear();
    // Subscribing has to come before AppState is created, because its start event is what brings
    // the registry to life; a single step reaches that event.
    AppsIdentifiersContoller::SubscribeToStartUp();
    AppState::instance();
    Step();
    ASSERT_TRUE(AppsIdentifiersContoller::HasInstance());
    const Ref<AppsIdentifiersContoller> registry = AppsIdentifiersContoller::instance();
    EXPECT_TRUE(Logged("init v 1 from svc-dynamic-links/appsidentifiersstate-2"));
    EXPECT_EQ(AppSettings::instance().appInfo.appTag, "quorvane") << "found by the package name";

    std::shared_ptr<AppIdentifierInfo> info;
    ASSERT_TRUE(registry->TryGetAppInfoByTag("abc-letters", info));
    // An old tag finds the app under its current one, while the tag for analytics stays the one
    // that was asked for.
    EXPECT_EQ(info->CurrentTag(), "quorvane");
    EXPECT_EQ(info->AnalyticsTag(), "abc-letters");
    EXPECT_FALSE(info->IsOriginalTagUsed());
    EXPECT_FALSE(registry->TryGetAppInfoByTag("", info));
    // A failed lookup clears the output, so the entry of the earlier success does not linger in
    // it.
    EXPECT_FALSE(info);
    EXPECT_TRUE(registry->HasCurrentPlatformEntry("numbers"));
    EXPECT_FALSE(registry->HasCurrentPlatformEntry("quorvane-voices-bundle"));
    EXPECT_EQ(registry->GetAppIdentifierInfoById("com.pimlow.numbers")->Tag(), "numbers");
    EXPECT_EQ(registry->GetAppIdentifierInfoById(""), nullptr);
    EXPECT_EQ(registry->GetAppIdentifiers().size(), 3);
}

TEST_F(AppsIdentifiersTest, AsksTheSystemWhetherAnAppIsInstalledOnce) {
    // The bundle is listed as installed too, so the refusal below comes from the registry and not
    // from the system's answer.
    Services::LocalSettings::Current().apps.installed = {"com.pimlow.numbers", "com.pimlow.quorvane-voices-bundle"};
    const Ref<AppsIdentifiersContoller> registry = Registry();
    EXPECT_TRUE(registry->IsInstalled("numbers", false));
    EXPECT_FALSE(registry->IsInstalled("quorvane-voices-bundle")) << "a bundle is never installed";

    Services::LocalSettings::Current().apps.installed.clear();
    // Passing false accepts an answer given before; the call without it, below, asks the system
    // again and sees that the app is gone.
    EXPECT_TRUE(registry->IsInstalled("numbers", false)) << "the first answer is kept";
    EXPECT_FALSE(registry->IsInstalled("numbers"));
    EXPECT_FALSE(registry->IsInstalled("nobody"));
}

TEST_F(AppsIdentifiersTest, FilesAnAppUnderItsCurrentTagAndAnAliasCopyUnderTheOldOne) {
    // The app a moves to b, so it is filed under b, and a copy stays under a. The app c claims b
    // and d as aliases, but b is taken, so c gains d alone. An entry with an empty tag is filed as
    // well, with an unknown type.
    const auto state = AppsIdentifiersState::CreateFromString(
        R"({"_codeVersion": 1, "_identifiers": [
            {"_tag": "a", "_currentTag": "b"},
            {"_tag": "c", "_aliases": ["", "b", "d", "d"]},
            {"_tag": ""}]})",
        false);
    ASSERT_TRUE(state);
    const auto& table = state->TagIdentifiers();
    EXPECT_EQ(table.at("b")->AnalyticsTag(), "b");
    EXPECT_EQ(table.at("a")->AnalyticsTag(), "a");
    EXPECT_EQ(table.at("a")->CurrentTag(), "b");
    EXPECT_EQ(table.at("d")->Tag(), "c") << "an alias takes no entry that is there";
    // The app's own tag leads the list; the blank alias and the second d are dropped. The alias b
    // stays in this list although its table entry belongs to another app.
    EXPECT_EQ(table.at("c")->Aliases(), (std::vector<std::string>{"c", "b", "d"}));
    EXPECT_EQ(table.at("")->ItemType(), StoreItemType::Unknown);
    EXPECT_EQ(table.at("c")->ItemType(), StoreItemType::App);
}

TEST_F(AppsIdentifiersTest, DownloadsAHigherVersionCachesItAndUsesTheCacheNextRun) {
    InAnotherRun([this] {
        LoopbackServer server;
        server.Serve(LoopbackServer::StorePath(kRemoteFile), Document(2, "fresh"));
        // The requested version 2 is above the shipped 1, which sets off the download.
        PutRemoteValue("vexa_ai_configVersion", Json(2));
        Testing::StartRemoteValues();
        const Ref<AppsIdentifiersContoller> registry = Registry();
        ASSERT_TRUE(StepWithTrafficUntil([&] { return registry->HasCurrentPlatformEntry("fresh"); }));
        // The downloaded list replaces the shipped one and is not merged with it, so an app that
        // it leaves out is gone.
        EXPECT_FALSE(registry->HasCurrentPlatformEntry("numbers"));
        EXPECT_TRUE(Logged("successfully updated from server (new version is 2)"));
        EXPECT_EQ(Files::ReadText(AppsIdentifiersState::LocalUri()), Document(2, "fresh")) << "the server's own text";
    });

    // This server has no file to give. The list kept by the earlier run already has version 2, so
    // no request may arrive, and a few steps leave time for one to show up.
    LoopbackServer server;
    PutRemoteValue("vexa_ai_configVersion", Json(2));
    Testing::StartRemoteValues();
    const Ref<AppsIdentifiersContoller> registry = Registry();
    EXPECT_TRUE(registry->HasCurrentPlatformEntry("fresh"));
    EXPECT_TRUE(Logged("Value is the same as the one saved previously"));
    Step(3);
    EXPECT_TRUE(server.Requests().empty());
}

// A downloaded list that cannot be kept is told in one line that names the file and says why, not in a banner of
// several lines with markup; the registry goes on with what it had.
TEST_F(AppsIdentifiersTest, AListThatCannotBeKeptIsToldInOneLine) {
    const std::string file = AppsIdentifiersState::LocalUri().string();
    // A folder with something in it stands where the file should go, so saving must fail on this
    // path.
    std::filesystem::create_directories(AppsIdentifiersState::LocalUri() / "in the way");
    LoopbackServer server;
    server.Serve(LoopbackServer::StorePath(kRemoteFile), Document(2, "fresh"));
    PutRemoteValue("vexa_ai_configVersion", Json(2));
    Testing::StartRemoteValues();
    const Ref<AppsIdentifiersContoller> registry = Registry();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("failed to save new data to the device"); }));
    // The first count takes in lines of any wording that name the file, the second the expected
    // wording. Both being 1 means that there is one such line and no other.
    EXPECT_EQ(LinesLogged(file), 1);
    EXPECT_EQ(LinesLogged("Could not save " + file + ": "), 1);
    EXPECT_FALSE(Logged("<size=")) << "no markup";
    EXPECT_FALSE(Logged("EXCEPTION"));
    EXPECT_FALSE(registry->HasCurrentPlatformEntry("fresh"));
    EXPECT_TRUE(registry->HasCurrentPlatformEntry("numbers")) << "the shipped document";
}

TEST_F(AppsIdentifiersTest, KeepsItsStateWhenTheServerDisappoints) {
    LoopbackServer server;
    // The replies are used up in this order: a list whose version is not the one requested, an
    // error status, and a text that is no JSON. None of them may replace the shipped list or be
    // written to disk.
    server.Serve(LoopbackServer::StorePath(kRemoteFile),
                 {Reply::Ok(Document(3, "wrong")), Reply::Status(500), Reply::Ok("not json")});
    PutRemoteValue("vexa_ai_configVersion", Json(2));
    Testing::StartRemoteValues();
    const Ref<AppsIdentifiersContoller> registry = Registry();
    for (const char* outcome : {"Version on server (3) is different from the requested one (2)",
                                "received server response with error", "Can not process file content"}) {
        ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged(outcome); })) << outcome;
        // Announcing a ready client of remote values again makes the registry repeat its request,
        // which draws the next reply.
        RemoteConfig::ClientInitialized().Raise(Source::CloudRemoteConfig);
    }
    EXPECT_TRUE(registry->HasCurrentPlatformEntry("numbers"));
    EXPECT_FALSE(Files::Exists(AppsIdentifiersState::LocalUri()));
}

// A list too long for a real catalogue is refused with one line that says why, and not kept; one that an earlier run
// kept is refused once at the next start and deleted, and the shipped list serves.
TEST_F(AppsIdentifiersTest, RefusesAListOfTooManyAppsWithALineAndKeepsNone) {
    InAnotherRun([this] {
        LoopbackServer server;
        const std::string url = server.Url(LoopbackServer::StorePath(kRemoteFile));
        // Each reply meets a different bound. The list of 1001 apps takes about 90 kB, well under
        // the 524288 bytes, so it fails by its count; the one of 20000 fails by its size; the one
        // of 1000 sits exactly on the limit and is accepted.
        server.Serve(
            LoopbackServer::StorePath(kRemoteFile),
            {Reply::Ok(LongDocument(2, 1001)), Reply::Ok(LongDocument(2, 20000)), Reply::Ok(LongDocument(2, 1000))});
        PutRemoteValue("vexa_ai_configVersion", Json(2));
        Testing::StartRemoteValues();
        const Ref<AppsIdentifiersContoller> registry = Registry();
        ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("Can not process file content"); }));
        EXPECT_EQ(LinesLogged("Can not process file content. Url: " + url +
                              ": it lists 1001 apps, more than the 1000 it may"),
                  1);
        RemoteConfig::ClientInitialized().Raise(Source::CloudRemoteConfig);
        ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged(url + ": cut off"); }));
        // A few more steps give a second, unwanted line time to appear before the count.
        Step(3);
        EXPECT_EQ(LinesLogged(url + ": cut off, for the answer is longer than the 524288 bytes it may be"), 1)
            << "some 1.9 MB, cut off as it arrives";
        EXPECT_FALSE(Logged("received server response with error")) << "the line of the bound is all";
        EXPECT_TRUE(registry->HasCurrentPlatformEntry("numbers"));
        EXPECT_FALSE(Files::Exists(AppsIdentifiersState::LocalUri()));

        RemoteConfig::ClientInitialized().Raise(Source::CloudRemoteConfig);
        ASSERT_TRUE(StepWithTrafficUntil([&] { return registry->HasCurrentPlatformEntry("app999"); }))
            << "a thousand apps are within bounds";
        // Overwrites the accepted list with one that is too long, as if an earlier run had kept
        // it, for the two starts below.
        Files::Save(AppsIdentifiersState::LocalUri(), LongDocument(3, 1001));
    });
    for (int run = 0; run < 2; ++run) {
        InAnotherRun([&] {
            const Ref<AppsIdentifiersContoller> registry = Registry();
            // The first start reports the kept list and deletes it, so the second has nothing left
            // to report.
            EXPECT_EQ(LinesLogged("is not used: it lists 1001 apps"), run == 0 ? 1 : 0);
            EXPECT_FALSE(Files::Exists(AppsIdentifiersState::LocalUri()));
            EXPECT_TRUE(registry->HasCurrentPlatformEntry("numbers")) << "the shipped list";
        });
    }
}

// The store's token is a secret that no run keeps, so at a start the engine's remote values, which answer first, hold
// none. A list missing from a private store at one start and put there before the next is fetched at the next, once,
// with the token, once every client of remote values has answered.
TEST_F(AppsIdentifiersTest, FetchesTheListOfAPrivateStoreOnceAStartWithTheToken) {
    constexpr const char* kToken = "tok-5e1f9";
    const auto start = [] {
        // Remote values start first, then the registry, and the wait lasts until the bootstrap
        // reports that it is done. Both runs share this order, so a request sent too early,
        // without the token, would show in either.
        Testing::StartRemoteValuesAsTheAppDoes();
        const Ref<AppsIdentifiersContoller> registry = Registry();
        EXPECT_TRUE(StepWithTrafficUntil([] { return CloudRemoteConfigBootstrap::Initialized(); }));
        return registry;
    };
    InAnotherRun([&] {
        LoopbackServer server;
        Testing::MakePrivate(server, kToken);
        PutRemoteValue("vexa_ai_configVersion", Json(2));
        // Nothing is served yet, so the one request of this run ends in an error, and the next run
        // has to try again.
        start();
        ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("received server response with error"); }));
        Testing::ExpectOneRequestWithTheToken(server, kRemoteFile, kToken);
        Preferences::Save();  // as the app's quit does
    });

    LoopbackServer server;
    Testing::MakePrivate(server, kToken);
    server.Serve(LoopbackServer::StorePath(kRemoteFile), Document(2, "fresh"));
    const Ref<AppsIdentifiersContoller> registry = start();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return registry->HasCurrentPlatformEntry("fresh"); }));
    // The steps leave room for a repeated request, which the check for exactly one would then
    // catch.
    Step(3);
    Testing::ExpectOneRequestWithTheToken(server, kRemoteFile, kToken);
    EXPECT_FALSE(Logged("received server response with error"));
    // The token is a secret, so it must not turn up in any log line.
    EXPECT_FALSE(Logged(kToken));
}

// Where a folder serves the store, the line that refuses a list names the file in the folder, which whoever set it up
// can find, rather than the address of the store that it stands in for.
TEST_F(AppsIdentifiersTest, AListFromAFolderIsRefusedWithTheNameOfItsFile) {
    // A relative folder is looked up under the profile folder, which is where the broken file is
    // saved next.
    Services::LocalSettings::Current().objectStore.folder = "store";
    const std::filesystem::path file = Files::ProfileFolder() / "store" / kRemoteFile;
    ASSERT_TRUE(Files::Save(file, "{broken"));
    PutRemoteValue("vexa_ai_configVersion", Json(2));
    Testing::StartRemoteValues();
    Registry();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("Can not process file content"); }));
    // The three counts belong together: one refusal, which carries the path and the place of the
    // error, and no other line that names the path.
    EXPECT_EQ(LinesLogged("Can not process file content. Url: "), 1);
    EXPECT_EQ(LinesLogged(file.string() + "): parse error at line 1, column 2"), 1);
    EXPECT_EQ(LinesLogged(file.string()), 1);
}

TEST_F(AppsIdentifiersTest, AsksNothingWithoutARemoteVersion) {
    LoopbackServer server;
    Testing::StartRemoteValues();
    Registry();
    Step(3);
    // Without a value for the key the update is reported as impossible and the store is not
    // contacted.
    EXPECT_TRUE(Logged("Remote Config update failed; can not process value. Key = vexa_all_ai_configVersion"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AppsIdentifiersTest, ACacheOfAnotherFormatOrADamagedOneGivesWayToTheShippedDocument) {
    // The kept list has version 5, above the shipped 1, yet it is passed over, because no format
    // iteration has been stored to say that its format fits.
    ASSERT_TRUE(Files::Save(AppsIdentifiersState::LocalUri(), Document(5, "cached")));
    std::string source;
    EXPECT_EQ(AppsIdentifiersState::CreateFromSavedData(AppsIdentifiersState::LocalUri(),
                                                        "svc-dynamic-links/appsidentifiersstate-2", source)
                  ->CodeVersion(),
              1);
    // With the iteration stored the same file is accepted. The fallback name none leads to no
    // document, so the 5 can come from the kept file alone, and source reports its path.
    LocalPrefs::SetInt("vexa_all_ai_formatIteration", 2);
    EXPECT_EQ(
        AppsIdentifiersState::CreateFromSavedData(AppsIdentifiersState::LocalUri(), "none", source)->CodeVersion(), 5);
    EXPECT_EQ(source, AppsIdentifiersState::LocalUri().string());

    ASSERT_TRUE(Files::Save(AppsIdentifiersState::LocalUri(), "{broken"));
    // With the kept copy broken and the shipped one emptied there is no source left, and the
    // result is an empty list of version 0 rather than a null pointer.
    Resources::Provide("svc-dynamic-links/appsidentifiersstate-2.json", "");
    EXPECT_EQ(AppsIdentifiersState::CreateInstanceFromSavedData()->CodeVersion(), 0);
    EXPECT_TRUE(Logged("can not find source file; init empty instance, v 0"));
}

// A kept list that does not read is set aside with one line that names it and says why, as the profile's other damaged
// files are, so that the next start neither reads nor reports it again; a downloaded one is refused with one such line.
TEST_F(AppsIdentifiersTest, ADamagedListIsSetAsideOrRefusedWithOneLineThatNamesItAndSaysWhy) {
    const std::string file = AppsIdentifiersState::LocalUri().string();
    // Each text fails in its own way: broken syntax, a word where a number belongs, and bytes that
    // are not text. The second part is the reason the log must give; the unprintable byte has to
    // appear there as the four characters \x89.
    const std::pair<const char*, const char*> cases[] = {
        {"{broken", "(parse error at line 1, column 2: syntax error"},
        {R"({"_codeVersion": "five", "_identifiers": []})", "_codeVersion"},
        {"\x89PNG\r\n\x1a\n", "\\x89"},
    };
    // Without the stored iteration the kept file would be passed over before its content mattered.
    LocalPrefs::SetInt("vexa_all_ai_formatIteration", 2);
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Files::Save(AppsIdentifiersState::LocalUri(), text));
        // The rounds share one log, so the checks compare with the count from before this round.
        const int before = LinesLogged(file);
        EXPECT_EQ(AppsIdentifiersState::CreateInstanceFromSavedData()->CodeVersion(), 1) << "the shipped document";
        EXPECT_EQ(LinesLogged(file), before + 1);
        EXPECT_EQ(LinesLogged(file + " is damaged ("), before + 1);
        EXPECT_EQ(LinesLogged(why), 1);
        EXPECT_FALSE(Files::Exists(AppsIdentifiersState::LocalUri()));
        EXPECT_TRUE(Files::Exists(file + ".damaged"));
        // The damaged file has been moved to a name ending in .damaged, so this second start finds
        // no kept list and adds no line.
        EXPECT_EQ(AppsIdentifiersState::CreateInstanceFromSavedData()->CodeVersion(), 1);
        EXPECT_EQ(LinesLogged(file), before + 1) << "not reported again";
        // Cleared so that the next round's check for this file cannot be met by the one from this
        // round.
        Files::Delete(file + ".damaged");
    }

    LoopbackServer server;
    const std::string url = server.Url(LoopbackServer::StorePath(kRemoteFile));
    // The same broken text now comes from the server. It is refused as it arrives, so the line
    // names the address and not a file.
    server.Serve(LoopbackServer::StorePath(kRemoteFile), "{broken");
    PutRemoteValue("vexa_ai_configVersion", Json(2));
    Testing::StartRemoteValues();
    Registry();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged("Can not process file content"); }));
    EXPECT_EQ(
        LinesLogged("Can not process file content. Url: " + url + ": parse error at line 1, column 2: syntax error"),
        1);
    EXPECT_EQ(LinesLogged(url), 1) << "the registry's own, which says why";
    EXPECT_FALSE(Logged("\n  at ")) << "each a single line, without the calls of a worker";
    EXPECT_FALSE(Logged("<size=")) << "no markup";
    EXPECT_FALSE(Logged("EXCEPTION"));
}

}  // namespace
}  // namespace Zelk::ToolKit
