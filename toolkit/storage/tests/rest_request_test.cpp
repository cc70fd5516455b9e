/*
 * Sends requests to a loopback server and checks how an ended request becomes a response with a
 * status, an error text, content and parsed data. A test first tells the server what to answer,
 * then Fetch sends the request and steps the engine until the handler has run, and a reader passed
 * by the test picks the conversion to try. Afterwards the server's record shows what was really
 * sent, or that nothing was. The last test covers helpers for addresses, JSON, signatures and
 * reflection, which need no traffic.
 */
#include "toolkit/storage/remote/rest_request.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/base/files.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit::StorageServices {
namespace {

struct Item {
    std::string name;
    int count = 0;

    // Registers the fields by name. The same description serves JSON, XML and ReflectionHelper, so
    // a field left out here would be unknown to the reflection checks at the end.
    static void Describe(Type<Item>& type) { type.Field("name", &Item::name).Field("count", &Item::count); }
};

class RestRequestTest : public EngineTest {
protected:
    /// Sends a GET of the path and reads the ended request with `read`.
    template <class Response>
    Response Fetch(std::shared_ptr<RestRequest> request, std::function<Response(RestRequest&)> read) {
        // Stays empty until the handler has run, which tells "no answer yet" apart from an answer
        // that is itself empty.
        std::optional<Response> response;
        int calls = 0;
        SendThen(request, Owner::RunLong(), [&](RestRequest& ended) {
            response = read(ended);
            ++calls;
        });
        EXPECT_TRUE(StepWithTrafficUntil([&] { return response.has_value(); }));
        // Stepping stops at the first answer, so this catches a handler that was called more than
        // once by then.
        EXPECT_EQ(calls, 1);
        // A fatal assertion cannot be used in a function that returns a value, so after a timeout
        // the test is marked as failed and goes on with a default response.
        return response.value_or(Response{});
    }
    template <class Response>
    Response Get(std::string_view path, std::function<Response(RestRequest&)> read) {
        return Fetch(std::make_shared<RestRequest>(server.Url(path), Method::GET), std::move(read));
    }

    // A fixture object is made for each test, so served paths and recorded requests do not carry
    // over from one test to the next.
    LoopbackServer server;
};

TEST_F(RestRequestTest, TellsEachKindOfAnswerApart) {
    // The two 204 rows differ only in expectBody: an empty body is an error only where one was
    // expected. In the 500 row both faults apply and the status is the one reported. 599 has no
    // name, so its number is shown. The cut text has 20 characters, of which 10 arrive, and the
    // redirect leads back to itself until the limit of 5 is passed; both end with status 0, as no
    // complete answer came.
    const struct {
        Reply reply;
        bool expectBody;
        bool isError;
        int status;
        std::string message;
        std::string content;
    } cases[] = {
        {Reply::Ok("hello"), true, false, 200, "", "hello"},
        {Reply::Status(204), true, true, 204, "Response has empty body", ""},
        {Reply::Status(204), false, false, 204, "", ""},
        {Reply::Status(404, "gone"), false, true, 404, "Response failed with status: NotFound", "gone"},
        {Reply::Status(500), true, true, 500, "Response failed with status: InternalServerError", ""},
        {Reply::Status(599), true, true, 599, "Response failed with status: 599", ""},
        {Reply::Cut("half of this arrives"), false, true, 0,
         "Response failed with status: 0 (" + server.Url("/file") +
             ": the answer ended after 10 of the 20 bytes that it announced)",
         ""},
        {Reply::Redirect("/file"), false, true, 0,
         "Response failed with status: 0 (" + server.Url("/file") +
             ": it was sent on more than the 5 times that a request may be)",
         ""},
    };
    for (const auto& expected : cases) {
        server.Serve("/file", {expected.reply});
        const RestResponse<> response =
            Get<RestResponse<>>("/file", [&](RestRequest& ended) { return ended.GetText({}, expected.expectBody); });
        SCOPED_TRACE(expected.message);
        EXPECT_EQ(response.IsError, expected.isError);
        EXPECT_EQ(response.StatusCode, expected.status);
        EXPECT_EQ(response.ErrorMessage, expected.message);
        EXPECT_EQ(response.Content, expected.content);
        EXPECT_EQ(response.Url, server.Url("/file"));
        // Size is compared only where a complete answer arrived. With status 0 the content is
        // empty even though part of a body may have come in.
        if (expected.status != 0) EXPECT_EQ(response.Size, static_cast<int>(expected.content.size()));
    }
}

// Where a folder serves the store, a failure names the file in the folder rather than the address it stands in for.
TEST_F(RestRequestTest, AFailedAnswerOfAFolderNamesItsFile) {
    // With a folder set, requests for the store are answered from disk. The relative name "store"
    // is taken from the profile folder, and as no such file is there, the answer is a 404.
    Services::LocalSettings::Current().objectStore.folder = "store";
    const std::string file = (Files::ProfileFolder() / "store" / "missing.json").string();
    const RestResponse<> response = Get<RestResponse<>>(LoopbackServer::StorePath("missing.json"),
                                                        [](RestRequest& ended) { return ended.GetText({}, true); });
    EXPECT_EQ(response.StatusCode, 404);
    EXPECT_EQ(response.ErrorMessage, "Response failed with status: NotFound (" + file + ")");
    // Source names the file that was looked for, while Url keeps the address that was asked for,
    // so a caller can still match the answer to its request.
    EXPECT_EQ(response.Source, file);
    EXPECT_EQ(response.Url, server.Url(LoopbackServer::StorePath("missing.json")));
    // Proves that the folder stood in for the server completely: the loopback server saw no
    // request.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RestRequestTest, WaitsForASlowAnswer) {
    server.Serve("/slow", {Reply::Slow("patience")});
    std::optional<RestResponse<>> response;
    const auto request = std::make_shared<RestRequest>(server.Url("/slow"), Method::GET);
    SendThen(request, Owner::RunLong(), [&](RestRequest& ended) { response = ended.Result(); });
    // The slow reply stops halfway until it is released, so progress rests at one half. The exact
    // comparison works because 0.5 has an exact form as a float. The handler must not have run at
    // this point.
    ASSERT_TRUE(StepWithTrafficUntil([&] { return request->Request->Progress() == 0.5f; }));
    EXPECT_FALSE(response);
    server.ReleaseSlowReplies();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->Content, "patience");
}

TEST_F(RestRequestTest, ParsesRecordsAndListsOrSaysWhyNot) {
    server.Serve("/item", R"({"name": "cat", "count": 3})");
    const auto item = Get<RestResponse<Item>>("/item", [](RestRequest& ended) { return ended.ParseJson<Item>(); });
    EXPECT_FALSE(item.IsError);
    EXPECT_EQ(item.Data.name, "cat");
    EXPECT_EQ(item.Data.count, 3);

    server.Serve("/items", R"([{"name": "a"}, {"name": "b"}])");
    const auto items =
        Get<RestResponse<std::vector<Item>>>("/items", [](RestRequest& ended) { return ended.ParseJsonArray<Item>(); });
    ASSERT_EQ(items.Data.size(), 2);
    EXPECT_EQ(items.Data[1].name, "b");

    // The answer arrives but its text is spoiled, so the failure shows up in parsing and not in
    // the status. The list must then be empty, not filled with the records before the damage.
    server.Serve("/broken", {Reply::Corrupt(R"([{"name": "a"}, {"name": "b"}])")});
    const auto broken = Get<RestResponse<std::vector<Item>>>(
        "/broken", [](RestRequest& ended) { return ended.ParseJsonArray<Item>(); });
    EXPECT_TRUE(broken.IsError);
    EXPECT_TRUE(broken.ErrorMessage.starts_with("Failed to parse an array of objects of type: "))
        << broken.ErrorMessage;
    EXPECT_TRUE(broken.Data.empty());

    // The body of a failed answer is parsed as well. This one fits the type, so the status stays
    // the reported error; the record is withheld, but the raw text is kept for the caller.
    server.Serve("/missing", {Reply::Status(404, R"({"name": "error page"})")});
    const auto missing =
        Get<RestResponse<Item>>("/missing", [](RestRequest& ended) { return ended.ParseJson<Item>(); });
    EXPECT_EQ(missing.ErrorMessage, "Response failed with status: NotFound");
    EXPECT_EQ(missing.Data.name, "") << "an error carries no data";
    EXPECT_EQ(missing.Content, R"({"name": "error page"})");

    // Here the body cannot be parsed, and the parse message takes the place of the status message,
    // although the answer is a 404 as before.
    server.Serve("/missing", {Reply::Status(404, "<html>not found</html>")});
    const auto page = Get<RestResponse<Item>>("/missing", [](RestRequest& ended) { return ended.ParseJson<Item>(); });
    EXPECT_TRUE(page.ErrorMessage.starts_with("Failed to parse object of type: ")) << page.ErrorMessage;
}

TEST_F(RestRequestTest, ParsesXmlOnlyFromAnAnswerThatArrivedWell) {
    server.Serve("/item.xml", "<Item><name>cat</name><count>2</count></Item>");
    const auto item = Get<RestResponse<Item>>("/item.xml", [](RestRequest& ended) { return ended.ParseXML<Item>(); });
    EXPECT_FALSE(item.IsError) << item.ErrorMessage;
    EXPECT_EQ(item.Data.count, 2);

    // Well-formed XML is not enough: the root element must match the type, so <Other/> is refused
    // for Item.
    server.Serve("/other.xml", "<Other/>");
    const auto other = Get<RestResponse<Item>>("/other.xml", [](RestRequest& ended) { return ended.ParseXML<Item>(); });
    EXPECT_TRUE(other.ErrorMessage.starts_with("Failed to parse object of type: ")) << other.ErrorMessage;

    // The body would parse as an Item, but a 403 must not pass its data on.
    server.Serve("/locked.xml", {Reply::Status(403, "<Item><name>x</name></Item>")});
    const auto locked =
        Get<RestResponse<Item>>("/locked.xml", [](RestRequest& ended) { return ended.ParseXML<Item>(); });
    EXPECT_EQ(locked.ErrorMessage, "Response failed with status: Forbidden");
    EXPECT_EQ(locked.Data.name, "");
}

TEST_F(RestRequestTest, ReadsBundlesFromTheNetworkAndFromTheCache) {
    const std::string bytes = MakeBundle("Voices", {{"A.txt", "aaa"}});
    // The replies are given in turn: the first request gets spoiled bytes, the second the real
    // bundle.
    server.Serve("/voices", {Reply::Corrupt(bytes), Reply::Ok(bytes)});
    const auto bundleOf = [&] {
        // Address and hash are the same in all three rounds, which lets the last be answered from
        // the cache that the second has filled.
        const auto request =
            std::make_shared<RestRequest>(WebRequest::ForBundle(server.Url("/voices"), Hash128(1, 1, 1, 1), 0));
        return Fetch<RestResponse<std::shared_ptr<AssetBundle>>>(
            request, [](RestRequest& ended) { return ended.GetAssetBundle(); });
    };

    const auto corrupt = bundleOf();
    EXPECT_TRUE(corrupt.IsError);
    EXPECT_FALSE(corrupt.Data);
    EXPECT_FALSE(corrupt.ErrorMessage.empty());

    // Reaching the good reply shows that the spoiled download was not kept in the cache.
    const auto downloaded = bundleOf();
    EXPECT_FALSE(downloaded.IsError);
    ASSERT_TRUE(downloaded.Data);
    EXPECT_TRUE(downloaded.Data->Contains("A"));
    EXPECT_EQ(downloaded.Content, "");
    // The bundle is unloaded first, so that the third round has to open it anew from the cache.
    downloaded.Data->Unload(true);

    const auto cached = bundleOf();
    EXPECT_FALSE(cached.IsError);
    // A cached bundle reports 200 like a download, so callers need no special case. The count of 2
    // below covers the spoiled and the good download only.
    EXPECT_EQ(cached.StatusCode, 200);
    EXPECT_TRUE(cached.Data);
    EXPECT_EQ(server.Count("/voices"), 2);
}

TEST_F(RestRequestTest, ReadsBytesAndRefusesBodiesThatAreNotWhatWasAskedFor) {
    // The length is given because the data starts with a zero byte; built from the literal alone,
    // the string would be empty.
    server.Serve("/blob", std::string("\0\1\2", 3));
    const auto bytes = Get<RestResponse<Bytes>>("/blob", [](RestRequest& ended) { return ended.GetBytes(); });
    EXPECT_EQ(bytes.Data, (Bytes{0, 1, 2}));
    EXPECT_EQ(bytes.Content, "");

    server.Serve("/picture", "not a png");
    const auto picture = Fetch<RestResponse<std::shared_ptr<Texture>>>(
        std::make_shared<RestRequest>(WebRequest::ForTexture(server.Url("/picture"))),
        [](RestRequest& ended) { return ended.GetTexture(); });
    // The transfer itself went well, hence the 200. The error comes from the body, which does not
    // decode as a picture, so callers must check IsError and not just the status.
    EXPECT_TRUE(picture.IsError);
    EXPECT_EQ(picture.StatusCode, 200);
    EXPECT_FALSE(picture.Data);
}

TEST_F(RestRequestTest, SendsItsBodyOnceAndItsParametersInPlaceOfTheQuery) {
    server.Serve("/upload", "done");
    const auto request = std::make_shared<RestRequest>(server.Url("/upload?stale=1"), Method::PUT);
    request->AddBody(std::string("first"), "text/plain");
    // A request keeps its first body: this second one is dropped, and the server receives "first".
    request->AddBody(Item{"second"}, "application/json");
    request->AddHeaders({{"X-One", "1"}});
    request->AddQueryParam("a b", "c&d");
    request->AddQueryParam("e", "f", true);
    // Rebuilds the address from the collected parameters. The old stale=1 disappears, and names
    // and values are escaped, so "a b" and "c&d" become a%20b=c%26d.
    request->UpdateRequestUrl();
    // A name that is already there is refused instead of overwritten, so e=f is what the server
    // sees.
    EXPECT_THROW(request->AddQueryParam("e", "g"), ArgumentError);
    Fetch<RestResponse<>>(request, [](RestRequest& ended) { return ended.Result(); });

    ASSERT_EQ(server.Requests().size(), 1);
    const ReceivedRequest received = server.Requests()[0];
    EXPECT_EQ(received.method, "PUT");
    EXPECT_EQ(received.body, "first");
    EXPECT_EQ(received.target, "/upload?a%20b=c%26d&e=f");
    EXPECT_EQ(received.headers.at("X-One"), "1");
}

TEST_F(RestRequestTest, HelpersBuildAddressesAndTexts) {
    // The scheme is recognised whatever its case, and both slashes at the end are removed, not
    // just one.
    EXPECT_EQ(RestClient::HttpsUri("HTTP://store.example/v1//"), "https://store.example/v1");
    EXPECT_EQ(RestClient("http://a.example/", true).Url, "https://a.example");
    EXPECT_EQ(RestClient::DomainName("https://www.Pimlow.com/apps/x"), "Pimlow.com");
    EXPECT_EQ(RestClient::DomainName("ftp://pimlow.com"), "ftp://pimlow.com");
    EXPECT_EQ(QueryParams().ToString(), "");

    // The space in "2 3" stays as it is: unlike the parameters of a request, this helper does not
    // escape values.
    EXPECT_EQ(UrlHelper::BuildQuery("https://a", StringPairs{{"x", "1"}, {"y", "2 3"}}, {"path"}),
              "https://a/path?x=1&y=2 3");
    // An empty query adds no question mark, and a base that ends in a slash does not lead to a
    // second one.
    EXPECT_EQ(UrlHelper::BuildQuery("https://a/", "", {"path"}), "https://a/path");

    // "deleted" appears twice: the one that is false goes with the other system properties, while
    // the one that is true stays, as does "name".
    EXPECT_EQ(
        JsonHelper::RemoveSystemProperties(
            R"({"id":"","createdAt":"2020-01-01T00:00:00Z","version":"AB=","deleted":false,"name":"x","deleted":true})"),
        R"({"name":"x","deleted":true})");
    EXPECT_EQ(JsonHelper::FromJsonArray<int>("[1, 2]"), (std::vector<int>{1, 2}));
    // A text that cannot be parsed gives no value at all, which a caller can tell from an empty
    // list.
    EXPECT_EQ(JsonHelper::FromJsonArray<int>("not json"), std::nullopt);
    // A fixed key and text pin the signature down, so a change to the hash or to the encoding of
    // its result shows here.
    EXPECT_EQ(SignatureHelper::Sign(ToBytes("Jefe"), "what do ya want for nothing?"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");

    const Item item{"cat", 2};
    EXPECT_TRUE(ReflectionHelper::HasField(Described::Of(item), "count"));
    // Item registers "count" as a field, so asking for a property of that name says no. An unknown
    // name such as "age" is answered with false too, not with an error.
    EXPECT_FALSE(ReflectionHelper::HasProperty(Described::Of(item), "count"));
    EXPECT_FALSE(ReflectionHelper::HasField(Described::Of(item), "age"));
}

}  // namespace
}  // namespace Zelk::ToolKit::StorageServices
