/*
 * Follows storage requests from FileLoader and Client down to what the loopback server receives:
 * the object's address, the token header and the service chosen for a load set. Tests that depend
 * on remote values put them first and then start the fetch, since the store's address, account and
 * token are drawn from them. Paths are checked before sending, so a refused one shows up as an
 * error with no request recorded. A few tests call the client, the path helper or the bundle cache
 * directly, without traffic.
 */
#include "toolkit/storage/remote/storage_service.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/state/app_config.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::ToolKit::StorageServices {
namespace {

using Services::PutRemoteValue;
using LoadSet = FileLoader::LoadSet;

class StorageServiceTest : public EngineTest {
protected:
    /// The text answer of a download through the file loader.
    RestResponse<> GetText(std::string_view path, LoadSet loadSet = LoadSet::Default) {
        // Filled by the callback, which runs while the engine is being stepped below. If it never
        // comes, the test is marked as failed and a default response is returned.
        std::optional<RestResponse<>> response;
        FileLoader::GetTextBlob(
            loadSet, Owner::RunLong(), [&](const RestResponse<>& answer) { response = answer; }, path);
        EXPECT_TRUE(StepWithTrafficUntil([&] { return response.has_value(); }));
        return response.value_or(RestResponse<>{});
    }

    LoopbackServer server;
};

TEST_F(StorageServiceTest, ReadsObjectsOfTheContainerWithoutATokenByDefault) {
    Testing::StartRemoteValues();
    server.Serve(LoopbackServer::StorePath("app-config/release/a.json"), "{}");
    const RestResponse<> answer = GetText("app-config/release/a.json");
    EXPECT_FALSE(answer.IsError) << answer.ErrorMessage;
    EXPECT_EQ(answer.Content, "{}");
    // The address is joined without adding a slash between container and path, so the container's
    // text has to end in one.
    EXPECT_EQ(answer.Url, AppConfig::OVHStorageUrl() + "AUTH_" + AppConfig::OVHStorageAccount() + "/" +
                              AppConfig::OVHContainer() + "app-config/release/a.json");
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_FALSE(server.Requests()[0].headers.contains("X-Auth-Token"));

    EXPECT_TRUE(GetText("/app-config/release/a.json").IsError) << "a text download keeps the leading slash";
    // The container already ends in a slash, so the one at the start of the path makes two. That
    // names a different object from the one served, hence the error.
    EXPECT_TRUE(server.Requests()[1].path.ends_with("//app-config/release/a.json"));
    EXPECT_EQ(GetText("app-config/missing.json").StatusCode, 404);
}

TEST_F(StorageServiceTest, RefusesPathsThatLeaveTheContainer) {
    Testing::StartRemoteValues();
    // Three ways to climb out: plain dots, dots written as %2e, and a backslash as the separator.
    // Each has to be caught before the address is built.
    for (const std::string path : {"app-config/../../other/a.json", "app-config/%2e%2e/a.json", "..\\a.json"}) {
        const RestResponse<> answer = GetText(path);
        EXPECT_TRUE(answer.IsError) << path;
        // Status 0 instead of a 404 tells that the request was refused here and not by the server.
        EXPECT_EQ(answer.StatusCode, 0);
    }
    EXPECT_TRUE(server.Requests().empty());

    // The question mark and the hash must travel as part of the name. Left unescaped, they would
    // end the path after "a b", and the server would not find the object.
    server.Serve(LoopbackServer::StorePath("app-config/a b?c#d"), "odd");
    EXPECT_EQ(GetText("app-config/a b?c#d").Content, "odd") << "a name cannot add a query";
}

TEST_F(StorageServiceTest, TakesTheStoreAndTheTokenFromTheRemoteValues) {
    // The values have to be in place before StartRemoteValues, which fetches them. This address
    // ends in a slash because "AUTH_abc/" is appended to it directly, giving /v2/AUTH_abc/.
    PutRemoteValue("vexa_ss_ovhUrl", Json(server.Url("/v2/")));
    PutRemoteValue("vexa_ss_ovhAcc", Json("abc"));
    PutRemoteValue("vexa_ss_ovhUseToken", Json(true));
    PutRemoteValue("vexa_ss_ovhToken", Json("tok-9f3a"));
    Testing::StartRemoteValues();
    server.Serve("/v2/AUTH_abc/" + AppConfig::OVHContainer() + "app-config/a.json", "remote");

    EXPECT_EQ(GetText("app-config/a.json").Content, "remote");
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].headers.at("X-Auth-Token"), "tok-9f3a");
    EXPECT_EQ(Client::ovhClient().Account(), "abc");
    EXPECT_EQ(Client::ovhClient().PrimaryEndpoint(), server.Url("/v2/AUTH_abc/") + AppConfig::OVHContainer());
    // The token goes out in the header but must not turn up in the log, even though the request
    // carrying it succeeded.
    EXPECT_FALSE(Logged("tok-9f3a"));
}

// The token is a secret that no run keeps, so the first requests of a run may go before the values that hold it are in;
// the client is made by the first of them and kept, and each request takes whether to send a token, and which, from
// the remote values of its moment.
TEST_F(StorageServiceTest, SendsTheTokenThatTheRemoteValuesGiveAtEachRequest) {
    Testing::StartRemoteValues();
    const auto fetchAgain = [] {
        // The handlers belong to a long-lived owner and can be called after this function has
        // returned, so they share ownership of the flag instead of pointing at a local variable.
        const auto updated = std::make_shared<bool>(false);
        for (const auto& client : RemoteConfigServiceLocator::All()) {
            client->Updated.Add(Owner::RunLong(), [updated](IRemoteConfig&) { *updated = true; });
            client->Update();
        }
        // The first client to report an update ends the wait.
        ASSERT_TRUE(StepUntil([updated] { return *updated; }, 2));
    };
    const std::string path = "app-config/release/a.json";
    server.Serve(LoopbackServer::StorePath(path), "{}");
    // Looks at the last request only, as the server's record grows with each call. "(none)" keeps
    // a missing header apart from one that is sent empty.
    const auto tokenSent = [&] {
        EXPECT_FALSE(GetText(path).IsError);
        const auto headers = server.Requests().back().headers;
        return headers.contains("X-Auth-Token") ? headers.at("X-Auth-Token") : std::string("(none)");
    };
    EXPECT_EQ(tokenSent(), "(none)");

    struct Change {
        Json::Object values;
        std::string sent;
    };
    // The changes build on each other: the second row leaves the switch on and replaces only the
    // token, and the third turns the switch off while tok-2 is still set, so the switch alone
    // decides.
    const Change changes[] = {
        {{{"vexa_ss_ovhUseToken", Json(true)}, {"vexa_ss_ovhToken", Json("tok-1")}}, "tok-1"},
        {{{"vexa_ss_ovhToken", Json("tok-2")}}, "tok-2"},
        {{{"vexa_ss_ovhUseToken", Json(false)}}, "(none)"},
    };
    for (const auto& [values, sent] : changes) {
        for (const auto& [key, value] : values) PutRemoteValue(key, value);
        fetchAgain();
        EXPECT_EQ(tokenSent(), sent) << values.front().first;
    }
    EXPECT_FALSE(Logged("tok-1"));
    EXPECT_FALSE(Logged("tok-2"));
}

TEST_F(StorageServiceTest, SendsTheTokenOnlyWhereNobodyCanReadIt) {
    const StorageServiceClient client("https://store.example/v1", "abc", "secret");
    // Same host and path as the request below, but over plain http, where the header would be
    // readable on the way. The client itself holds a token, so only the scheme of the request
    // makes the difference.
    const auto plain = std::make_shared<StorageRequest>(WebRequest::Create("http://store.example/v1/a"));
    plain->AuthorizeRequest(client);
    EXPECT_EQ(plain->Request->GetHeader("X-Auth-Token"), "");
    const auto secure = std::make_shared<StorageRequest>(WebRequest::Create("https://store.example/v1/a"));
    secure->AuthorizeRequest(client);
    EXPECT_EQ(secure->Request->GetHeader("X-Auth-Token"), "secret");
    const auto tokenless = std::make_shared<StorageRequest>(WebRequest::Create("https://store.example/v1/a"));
    tokenless->AuthorizeRequest(StorageServiceClient("https://store.example/v1", "abc", ""));
    EXPECT_EQ(tokenless->Request->GetHeader("X-Auth-Token"), "");

    // Built only for its log line: an empty account is reported, not thrown as an error.
    StorageServiceClient("https://store.example/v1", "", "");
    EXPECT_TRUE(Logged("No account!!!"));
}

TEST_F(StorageServiceTest, UploadsAndDeletesUnderTheirObjectPaths) {
    Testing::StartRemoteValues();
    StorageServiceBase& service = Client::StorageService();
    int answers = 0;
    // Counts answers whatever they say. Nothing is served for these paths, and the test is about
    // what was sent.
    const auto count = [&](const RestResponse<>&) { ++answers; };
    service.PutTextBlob(Owner::RunLong(), count, "hello", "app-files", "deep/folder/note.txt", "text/plain");
    service.DeleteBlob(Owner::RunLong(), count, "app-files", "deep/folder/note.txt");
    ASSERT_TRUE(StepWithTrafficUntil([&] { return answers == 2; }));

    ASSERT_EQ(server.Requests().size(), 2);
    const auto requests = server.Requests();
    // The two requests may reach the server in either order, so they are told apart by method and
    // not by position.
    const auto put = requests[0].method == "PUT" ? requests[0] : requests[1];
    const auto del = requests[0].method == "PUT" ? requests[1] : requests[0];
    // The upload uses only the last part of the name, giving /app-files/note.txt, while the
    // deletion below keeps the folders in its path.
    EXPECT_TRUE(put.path.ends_with("/app-files/note.txt")) << put.path;
    EXPECT_EQ(put.body, "hello");
    EXPECT_EQ(put.headers.at("Content-Type"), "text/plain");
    EXPECT_EQ(del.method, "DELETE");
    EXPECT_TRUE(del.path.ends_with("/app-files/deep/folder/note.txt")) << del.path;
}

TEST_F(StorageServiceTest, TidiesTheSlashesOfBundlePaths) {
    // One slash is taken off each end, and each pair inside becomes a single one in one pass: the
    // four in "a////b" are two pairs and leave "a//b". Paths that are empty or just a slash end up
    // empty.
    const std::pair<std::string, std::string> cases[] = {
        {"/app-files//audio/", "app-files/audio"}, {"a////b", "a//b"}, {"/", ""}, {"", ""}, {"a/b", "a/b"}};
    for (const auto& [path, tidy] : cases) EXPECT_EQ(StorageService::CheckPath(path), tidy) << path;

    Testing::StartRemoteValues();
    const std::string bundle = MakeBundle("Voices", {{"A.txt", "aaa"}});
    // Served under the tidy path, while the request below has extra slashes at the start, in the
    // middle and at the end. It can succeed only if the loader tidies its path first.
    server.Serve(LoopbackServer::StorePath("app-files/voices"), bundle);
    std::shared_ptr<AssetBundle> received;
    FileLoader::GetAssetBundle(LoadSet::AUDIO_LOADER, Owner::RunLong(),
                               [&](const BundleResponse& answer) { received = answer.Data; }, "/app-files//voices/",
                               {Hash128(1, 1, 1, 1), BundleCrc(bundle)});
    ASSERT_TRUE(StepWithTrafficUntil([&] { return received != nullptr; }));
    EXPECT_TRUE(received->Contains("A"));
}

TEST_F(StorageServiceTest, KeepsTheRemoteChoiceOfServiceOnlyIfItNamesOne) {
    PutRemoteValue("vexa_ss_alSrv", Json(2));
    PutRemoteValue("vexa_ss_cpSrv", Json(1));
    Testing::StartRemoteValues();
    Client::Init();
    // 2 names no service, and 1 is the service already in use, so neither gives a reason to store
    // anything.
    EXPECT_TRUE(LocalPrefs::Keys().empty()) << "neither an odd choice nor the one in force is written";
    // Compares addresses, not values: the loader must hand out the very object that the client
    // holds.
    EXPECT_EQ(&FileLoader::GetStorageService(static_cast<LoadSet>(3)), &Client::StorageService());
    EXPECT_EQ(&FileLoader::GetStorageService(LoadSet::SHELL), &Client::ovhStorageService());

    TolvaneAppStorageServices saved = static_cast<TolvaneAppStorageServices>(7);
    // The saved value 7 names no service and differs from the remote choice of 1, so it is
    // replaced in the caller's variable and the choice is written to the preferences.
    Client::ProcessRemoteSettingsValue(Client::cpServerKey(), saved);
    EXPECT_EQ(saved, TolvaneAppStorageServices::OVH);
    EXPECT_EQ(LocalPrefs::GetInt(Client::cpServerKey().ToString()), 1);
    // The local key has a prefix of its own, so it differs from the remote key "vexa_ss_cpSrv".
    EXPECT_TRUE(Client::cpServerKey().ToString().starts_with("vexa_goo_ss_")) << Client::cpServerKey().ToString();
}

TEST_F(StorageServiceTest, ForgetsBundlesThatHaveBeenUnloaded) {
    AssetBundleCache cache;
    const auto bundle = AssetBundle::Open(ToBytes(MakeBundle("Voices", {{"A.txt", "aaa"}})), "memory");
    cache.Add("voices", bundle);
    cache.Add("", bundle);
    cache.Add("none", nullptr);
    EXPECT_EQ(cache.Get("voices"), bundle);
    // Names are matched with their case, so "Voices" does not find "voices". A null bundle is not
    // reported as present either.
    EXPECT_FALSE(cache.Has("Voices"));
    EXPECT_FALSE(cache.Has("none"));
    bundle->Unload(true);
    // The test still holds the bundle, so it is the unloading, not the release of the last
    // reference, that makes the cache forget it.
    EXPECT_EQ(cache.Get("voices"), nullptr);
    EXPECT_FALSE(cache.Has("voices"));
}

}  // namespace
}  // namespace Zelk::ToolKit::StorageServices
