/*
 * Tests web requests from sending to the decoded result, against a scripted server on this machine
 * or a store kept in a folder. Most tests script replies by path, run a request through the
 * fixture, which steps the engine until it is done, and then compare its status, its error, the
 * lines logged and the requests that the server saw. The bundle tests add the cache and the count
 * of bytes that open bundles hold, which is shared by the whole process, so they close what they
 * open before they expect it to be zero. Limits on size are tested with replies just past them, or
 * with ones so large that the peak memory of the process would show it if they were taken in
 * whole.
 */
#include "engine/assets/web_request.h"

#include <sys/resource.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The checks are nested because a preprocessor that does not know __has_feature could not parse a
// use of it in the same condition.
#define HEAP_IS_THE_SANITIZERS 1
#endif
#endif

#include <random>
#include <thread>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/tests/support/recordings.h"
#include "engine/render/texture.h"
#include "engine/services/local/settings.h"
#include "engine/services/object_store.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

/// Bytes that do not pack smaller.
std::string Noise(std::size_t size) {
    // A fixed seed gives the same bytes in each run, so sizes and checksums can be repeated.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

/// A bundle that packs small, and whose files unpack to so many bytes in all, none of them more than half of that.
std::string Spread(std::string_view name, std::uint64_t size) {
    // The second file takes what the first leaves, so the sum is exact for odd sizes too: 5
    // becomes 2 and 3. Being zeros, they pass limits on the transfer and meet those on what is
    // unpacked.
    return MakeBundle(
        name, {{"Half.bytes", std::string(size / 2, '\0')}, {"Rest.bytes", std::string(size - size / 2, '\0')}});
}

// The server is a member, so each test gets a fresh one with no replies and no recorded requests,
// and the network is switched on before the body of the test runs.
class WebRequestTest : public EngineTest {
protected:
    static std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request) {
        request->Send();
        // Holds for requests that are refused without a connection as well: the outcome comes in a
        // later step and not inside Send, so a caller can still attach to it after sending.
        EXPECT_FALSE(request->IsDone());
        EXPECT_TRUE(StepWithTrafficUntil([&] { return request->IsDone(); }));
        return request;
    }
    std::shared_ptr<WebRequest> Get(std::string_view path) { return Fetch(WebRequest::Create(server.Url(path))); }

    LoopbackServer server;
};

TEST_F(WebRequestTest, ReportsEachKindOfAnswer) {
    // The first body starts with a UTF-8 byte order mark, which the text must not contain. A
    // transfer that breaks off has status 0 and no text, though half of its body arrived. A
    // redirect to another path of the server is followed, while one to a file address ends as a
    // network error.
    const struct {
        Reply reply;
        int status;
        std::string text;
        bool httpError;
        bool networkError;
    } cases[] = {
        {Reply::Ok("\xEF\xBB\xBFhello"), 200, "hello", false, false},
        {Reply::Status(404, "gone"), 404, "gone", true, false},
        {Reply::Status(401), 401, "", true, false},
        {Reply::Status(500), 500, "", true, false},
        {Reply::Cut("half of this arrives"), 0, "", false, true},
        {Reply::Redirect("/there"), 200, "moved", false, false},
        {Reply::Redirect("file:///etc/passwd"), 0, "", false, true},
    };
    server.Serve("/there", "moved");
    for (const auto& expected : cases) {
        // Replaces the reply of the case before, so that one address serves them all.
        server.Serve("/file", {expected.reply});
        const auto request = Get("/file");
        SCOPED_TRACE(request->ErrorMessage());
        EXPECT_EQ(request->Status(), expected.status);
        EXPECT_EQ(request->Text(), expected.text);
        EXPECT_EQ(request->IsHttpError(), expected.httpError);
        EXPECT_EQ(request->IsNetworkError(), expected.networkError);
        EXPECT_EQ(request->ErrorMessage().empty(), expected.status == 200);
        // Logged must be false as well as true here: the line with the HTTP status is expected for
        // HTTP errors and must be missing otherwise.
        EXPECT_EQ(Logged(server.Url("/file") + ": HTTP status " + std::to_string(expected.status)), expected.httpError);
    }
    // The same address is refused when it is asked for directly and not reached by a redirect.
    EXPECT_TRUE(Fetch(WebRequest::Create("file:///etc/passwd"))->IsNetworkError());
}

TEST_F(WebRequestTest, OpensNoConnectionUnlessTheSettingsAllowIt) {
    // The server's constructor has switched the network on, so this puts back the value that fresh
    // settings start with.
    Services::LocalSettings::Current().network = Services::LocalSettings().network;
    const auto request = Get("/file");
    EXPECT_EQ(request->Status(), 0);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebRequestTest, SendsBodiesAndKeepsItsHeadersFromOtherAddresses) {
    // The PUT is not sent on: the request ends with the 302 itself, and the one recorded request
    // shows that neither body nor token went to the second address.
    server.Serve("/upload", {Reply::Redirect("/elsewhere")});
    const auto request = WebRequest::Create(server.Url("/upload"), "PUT");
    request->SetHeader("X-Token", "secret");
    request->SetBody({1, 0, 2}, "image/png");
    // A line break in a value would begin a header of its own. The throw leaves the request
    // usable, as the fetch below shows.
    EXPECT_THROW(request->SetHeader("X-Other", "a\r\nHost: b"), ArgumentError);
    EXPECT_EQ(Fetch(request)->Status(), 302);

    ASSERT_EQ(server.Requests().size(), 1);
    ReceivedRequest received = server.Requests()[0];
    EXPECT_EQ(received.method, "PUT");
    // The body has a zero in the middle, so the expected string needs its length given; without it
    // the literal would end after the first byte.
    EXPECT_EQ(received.body, std::string("\1\0\2", 3));
    EXPECT_EQ(received.headers["Content-Type"], "image/png");
    EXPECT_EQ(received.headers["X-Token"], "secret");

    // The scheme is matched without regard to case.
    EXPECT_TRUE(Http::IsPrivateChannel("HTTPS://store.example/a"));
    // Plain HTTP to this machine counts as private, but the whole host must match: the next
    // address merely begins with the loopback address, and in the one after it "localhost" is the
    // user name before the "@" and the host is store.example.
    EXPECT_TRUE(Http::IsPrivateChannel(server.Url("/")));
    EXPECT_FALSE(Http::IsPrivateChannel("http://127.0.0.1.example/"));
    EXPECT_FALSE(Http::IsPrivateChannel("http://localhost@store.example/"));
}

TEST_F(WebRequestTest, ASlowAnswerShowsProgressAndCanBeAbortedDroppedOrTimedOut) {
    server.Serve("/slow", {Reply::Slow(std::string(2000, 'x'))});
    const auto start = [&] { return WebRequest::Create(server.Url("/slow"))->Send(); };
    // The server repeats its last reply, so all three requests get the slow one and are under way
    // at the same time.
    const auto patient = start(), aborted = start(), dropped = start();
    // Disposing of a request must keep its completion from being announced, so a call here fails
    // the test.
    dropped->completed.Add(Owner::RunLong(), [] { ADD_FAILURE(); });
    // The server sends 1000 of the 2000 bytes and waits. The quotient is exactly one half, so the
    // floats can be compared for equality.
    ASSERT_TRUE(StepWithTrafficUntil([&] { return patient->Progress() == 0.5f; }));
    aborted->Abort();
    dropped->Dispose();

    // Also gives the aborted request the steps it may need before its state is checked below.
    const auto hasty = WebRequest::Create(server.Url("/slow"));
    hasty->timeoutSeconds = 0.05f;
    EXPECT_TRUE(Fetch(hasty)->IsNetworkError());
    EXPECT_TRUE(aborted->IsDone() && aborted->IsNetworkError());

    // The patient request must still get its other 1000 bytes after three others on the same
    // address were ended early.
    server.ReleaseSlowReplies();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return patient->IsDone(); }));
    EXPECT_EQ(patient->DownloadedBytes(), 2000);
}

TEST_F(WebRequestTest, CutsOffATransferThatTricklesStallsTakesTooLongOrRunsTooLongAndSaysSo) {
    // Each case passes one limit and keeps clear of the rest. The trickle sends about 10 bytes a
    // second against 100 wanted; the stall sends 1000 bytes and then nothing. The long one may go
    // as slowly as 1 byte a second, so the total time ends it. The last two announce 5000 bytes
    // where 4999 are allowed, and the second of them sends no more than 2500, so it must be cut
    // off for its announced length.
    const struct {
        const char* path;
        Reply reply;
        float timeoutSeconds;
        std::uint64_t slowestBytesPerSecond;
        std::uint64_t mostBytes;
        const char* why;
    } cases[] = {
        {"/trickle", Reply::Trickle(std::string(100, 'x')), 0, 100, 1000, "under the 100 bytes a second"},
        {"/stall", Reply::Slow(std::string(2000, 'x')), 0, 100, 5000, "under the 100 bytes a second"},
        {"/long", Reply::Trickle(std::string(100, 'x')), 0.6f, 1, 1000,
         "after 0.6 s, the most that a transfer may take"},
        {"/large", Reply::Ok(std::string(5000, 'x')), 0, 1, 4999, "longer than the 4999 bytes it may be"},
        {"/larger", Reply::Slow(std::string(5000, 'x')), 0, 1, 4999, "longer than the 4999 bytes it may be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.Serve(c.path, {c.reply});
        const auto request = WebRequest::Create(server.Url(c.path));
        request->timeoutSeconds = c.timeoutSeconds;
        request->slowestBytesPerSecond = c.slowestBytesPerSecond;
        // Short, so that the slow cases are found out in a fraction of a second; the trickle would
        // need about 10 seconds to finish.
        request->slowSeconds = 0.3f;
        request->mostBytes = c.mostBytes;
        EXPECT_TRUE(Fetch(request)->IsNetworkError());
        EXPECT_NE(request->ErrorMessage().find(c.why), std::string::npos) << request->ErrorMessage();
        // Exactly one line, so that a cut is not reported a second time when the request ends.
        EXPECT_EQ(LinesLogged(server.Url(c.path) + ": cut off"), 1);
        EXPECT_LT(request->DownloadedBytes(), c.mostBytes);
    }
}

TEST_F(WebRequestTest, DecodesPicturesAndSounds) {
    server.Serve("/picture", std::string(AsText(Texture(3, 2).EncodePng())));
    // Half a second of sound, a length that a float holds exactly, so the comparison below needs
    // no tolerance.
    server.Serve("/sound", Recordings::Wav(Recordings::Tone(440, 0.5f, 8000), 8000));
    EXPECT_EQ(Fetch(WebRequest::ForTexture(server.Url("/picture")))->GetTexture()->Width(), 3);
    EXPECT_EQ(Fetch(WebRequest::ForAudioClip(server.Url("/sound")))->GetAudioClip()->Length(), 0.5f);

    // A sound asked for as a picture arrives well but does not decode: there is no texture, and
    // the error names the address.
    const auto wrong = Fetch(WebRequest::ForTexture(server.Url("/sound")));
    EXPECT_FALSE(wrong->GetTexture());
    EXPECT_NE(wrong->ErrorMessage().find("/sound"), std::string::npos);
    // Asking a request for a kind of result it was not made for throws, unlike a result that
    // failed to decode, which is null.
    EXPECT_THROW(wrong->GetBundle(), InvalidOperationError);
}

TEST_F(WebRequestTest, CachesOnlySoundBundlesAndReplacesADamagedCopy) {
    // The cache is searched by the last part of the address and the hash, not by the name inside
    // the bundle.
    const std::string bytes = MakeBundle("Voices", {{"A.txt", "aaa"}});
    const Hash128 hash(1, 1, 1, 1);
    const auto download = [&](std::uint32_t crc) {
        return Fetch(WebRequest::ForBundle(server.Url("/voices"), hash, crc));
    };
    // The first download gets the damaged bytes, and the ones after it the sound bytes, as the
    // last reply is repeated.
    server.Serve("/voices", {Reply::Corrupt(bytes), Reply::Ok(bytes)});
    // A checksum of 0 is not compared, so the damaged bytes must be refused on opening. The second
    // round gets sound bytes with a checksum that is one off. Neither may leave a copy in the
    // cache.
    for (const std::uint32_t crc : {0u, BundleCrc(bytes) + 1}) {
        EXPECT_FALSE(download(crc)->GetBundle());
        EXPECT_FALSE(BundleCache::IsVersionCached("voices", hash));
    }
    EXPECT_EQ(download(BundleCrc(bytes))->Status(), 200);

    const auto cached = download(0);
    // Status 0 with an empty error marks an answer from the cache. The server's count stays at 3:
    // the damaged download, the one with the wrong checksum and the good one.
    EXPECT_EQ(cached->Status(), 0);
    EXPECT_EQ(cached->ErrorMessage(), "");
    EXPECT_EQ(cached->GetBundle()->LoadAsset<TextAsset>("A")->text, "aaa");
    EXPECT_EQ(server.Count("/voices"), 3);

    // Overwrites the good copy. The request must notice that it does not open and fetch the bundle
    // again, which makes the fourth download.
    BundleCache::Store("voices", hash, ToBytes("rotten"));
    EXPECT_TRUE(download(0)->GetBundle());
    EXPECT_EQ(server.Count("/voices"), 4);
}

// Without the archive library no bundle can be opened: a download or a cached copy fails as a refused bundle does,
// rather than never finishing, and the cached copy is kept for a system that can open it.
TEST_F(WebRequestTest, ABundleThatTheSystemCannotOpenFailsAndKeepsTheCachedCopy) {
    const std::string bytes = MakeBundle("Voices", {{"A.txt", "aaa"}});
    const Hash128 hash(1, 1, 1, 1);
    server.Serve("/voices", bytes);
    const auto download = [&] { return Fetch(WebRequest::ForBundle(server.Url("/voices"), hash, 0)); };
    // Takes the place of the function that opens bundles. That hook is static and outlives the
    // test, so the real one has to be put back after each use.
    const auto cannotOpen = [](PackedBundle, std::string_view, std::uint32_t) -> std::shared_ptr<AssetBundle> {
        throw NotSupportedError("The system's archive library libzip.so.4 cannot be loaded");
    };
    WebRequest::openBundle = cannotOpen;
    const auto fresh = download();
    // The transfer itself succeeded, so the status stays 200 and just the bundle is missing.
    EXPECT_EQ(fresh->Status(), 200);
    EXPECT_FALSE(fresh->GetBundle());
    EXPECT_EQ(fresh->ErrorMessage(), "The system's archive library libzip.so.4 cannot be loaded");
    EXPECT_FALSE(BundleCache::IsVersionCached("voices", hash));

    WebRequest::openBundle = &AssetBundle::Open;
    // With the real function back, this second download fills the cache for the next part.
    ASSERT_TRUE(download()->GetBundle());
    ASSERT_TRUE(BundleCache::IsVersionCached("voices", hash));
    WebRequest::openBundle = cannotOpen;
    const auto cached = download();
    // Put back before the checks, so that the function that throws is not left behind whatever
    // they find.
    WebRequest::openBundle = &AssetBundle::Open;
    EXPECT_FALSE(cached->GetBundle());
    EXPECT_EQ(cached->ErrorMessage(), "The system's archive library libzip.so.4 cannot be loaded");
    EXPECT_EQ(LinesLogged("Refused the bundle: The system's archive library"), 2);
    EXPECT_TRUE(BundleCache::IsVersionCached("voices", hash));
    // The cached copy that could not be opened was not fetched again: the two requests are the
    // failed first download and the one that filled the cache.
    EXPECT_EQ(server.Count("/voices"), 2);
    EXPECT_EQ(download()->GetBundle()->LoadAsset<TextAsset>("A")->text, "aaa");

    // A cached copy is found before it is opened, and waits for the bundles unpacked before it: one that has gone by
    // then is none, and the bundle is fetched.
    WebRequest::openBundle = [](PackedBundle packed, std::string_view source, std::uint32_t crc) {
        // Emptying the cache at the moment of opening makes the copy vanish after it was found.
        // The opening that follows the new download empties it again, which does no harm to bytes
        // already in memory.
        BundleCache::Clear();
        return AssetBundle::Open(std::move(packed), source, crc);
    };
    const auto gone = download();
    WebRequest::openBundle = &AssetBundle::Open;
    ASSERT_TRUE(gone->GetBundle()) << gone->ErrorMessage();
    EXPECT_EQ(gone->GetBundle()->LoadAsset<TextAsset>("A")->text, "aaa");
    // One more than before, so the lost copy led to a single new download.
    EXPECT_EQ(server.Count("/voices"), 3);
    // Still the two from the function that throws: a copy that has gone is not logged as a refused
    // bundle.
    EXPECT_EQ(LinesLogged("Refused the bundle"), 2);
}

// A bundle is unpacked on a worker: one that would unpack to far more than a bundle may is refused before it takes the
// memory, with a line, and is not kept.
TEST_F(WebRequestTest, RefusesABundleThatHoldsTooMuchWithoutUnpackingIt) {
    const Hash128 hash(1, 1, 1, 1);
    // 240 MB of zeros, more than the peak allowed at the end of the test, so unpacking them would
    // show there.
    server.Serve("/bomb", MakeBundleOfZeros("Bomb", std::uint64_t{240} << 20));
    // These files are all empty, so it is their number and not their unpacked size that has to be
    // refused.
    server.Serve("/many", MakeBundle("Many", [] {
                     std::map<std::string, std::string> files;
                     for (int index = 0; index < 5000; ++index) files[std::to_string(index) + ".txt"] = "";
                     return files;
                 }()));
    for (const char* path : {"/bomb", "/many"}) {
        const auto request = Fetch(WebRequest::ForBundle(server.Url(path), hash, 0));
        EXPECT_EQ(request->Status(), 200);
        EXPECT_FALSE(request->GetBundle());
        EXPECT_TRUE(request->IsRefused());
        EXPECT_EQ(LinesLogged("Refused the bundle: " + server.Url(path) + " is not a bundle that can be opened"), 1);
        // Skips the slash, which leaves the name that the cache would use.
        EXPECT_FALSE(BundleCache::IsVersionCached(path + 1, hash));
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // The peak is that of the whole process so far, and Linux gives it in kilobytes: 200 << 10 of
    // them are 200 MB.
    EXPECT_LT(usage.ru_maxrss, 200 << 10) << "kilobytes at the peak";
}

// Each case fails with one line that names the address and says why in words of its own, and only an answer that was
// refused for what it is counts as refused, for asking again would give the same.
TEST_F(WebRequestTest, AFailedTransferSaysWhatFailedAndWhetherTheAnswerWasRefused) {
    // The cut reply sends half of its 2000 bytes, hence the 1000 in the message. The loop sends
    // the request back to its own address until the limit on redirects ends it. Too long an answer
    // and a body that is no archive count as refused; a broken transfer, a loop and a server error
    // do not.
    const struct {
        const char* path;
        Reply reply;
        const char* why;
        bool refused;
    } cases[] = {
        {"/short", Reply::Cut(std::string(2000, 'x')),
         "the answer ended after 1000 of the 2000 bytes that it announced", false},
        {"/loop", Reply::Redirect("/loop"), "it was sent on more than the 5 times that a request may be", false},
        {"/long", Reply::Ok(std::string(5000, 'x')), "cut off, for the answer is longer than the 4999 bytes", true},
        {"/damaged", Reply::Ok("PK no archive"), "is not a bundle that can be opened: it is not an archive", true},
        {"/failing", Reply::Status(500), "HTTP status 500", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.Serve(c.path, {c.reply});
        // The damaged body must be asked for as a bundle, since a plain request would take it as
        // it is.
        const auto request = std::string_view(c.path) == "/damaged" ? WebRequest::ForBundle(server.Url(c.path))
                                                                    : WebRequest::Create(server.Url(c.path));
        request->mostBytes = 4999;
        Fetch(request);
        EXPECT_NE(request->ErrorMessage().find(c.why), std::string::npos) << request->ErrorMessage();
        EXPECT_EQ(request->IsRefused(), c.refused);
        EXPECT_EQ(request->ErrorMessage().find("Transferred"), std::string::npos);
    }
    // Nothing is expected to listen on port 1, so the connection itself fails.
    EXPECT_NE(Fetch(WebRequest::Create("http://127.0.0.1:1/none"))->ErrorMessage().find("no connection could be made"),
              std::string::npos);
}

// What the downloaded bundles hold together is bounded, unpacked and on their way alike: an open bundle holds all that
// its files unpack to, whatever the largest of them, for that may be loaded from it. One that would pass the bound is
// refused with one line that says what the others hold, and not kept, until the others leave room. An answer of
// noise, announced or not, is cut as it arrives, so that the peak stays low whatever the store serves.
TEST_F(WebRequestTest, TheDownloadedBundlesHoldNoMoreThanTheirBoundTogether) {
    const Hash128 hash(1, 1, 1, 1);
    // Three eighths of the bound, 3 MB of 8: two bundles fit and leave 2 MB, and a third would
    // make 9 MB.
    const std::uint64_t third = WebRequest::kMostBundleBytes * 3 / 8;
    for (const char* name : {"a", "b", "c"}) {
        server.Serve(std::string("/") + name, Spread(name, third));
    }
    const auto bundle = [&](std::string_view path) { return Fetch(WebRequest::ForBundle(server.Url(path), hash, 0)); };
    // The requests are temporaries and are gone after this line, so what is counted below is held
    // by the open bundles.
    std::shared_ptr<AssetBundle> a = bundle("/a")->GetBundle(), b = bundle("/b")->GetBundle();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(WebRequest::BundleBytesHeld(), 2 * third);
    // The two open bundles of 3 MB each; the lines for the three refusals below all end in these
    // words.
    const std::string crowded = "6.0 MB of the 8.0 MB that they may hold together";
    const auto c = bundle("/c");
    EXPECT_FALSE(c->GetBundle());
    EXPECT_TRUE(c->IsRefused());
    EXPECT_EQ(LinesLogged(fmt::format("Refused the bundle: {} is not opened: it would take 3.0 MB, and the downloaded "
                                      "bundles hold {}",
                                      server.Url("/c"), crowded)),
              1);
    EXPECT_FALSE(BundleCache::IsVersionCached("c", hash));
    // Put into the cache directly, so that this refusal concerns a copy found there. Unlike the
    // download before it, the copy must survive.
    BundleCache::Store("kept", hash, ToBytes(Spread("kept", third)));
    EXPECT_FALSE(bundle("/kept")->GetBundle());
    EXPECT_EQ(LinesLogged(fmt::format("Refused the bundle: {} is not opened from the cache: it would take 3.0 MB, and "
                                      "the downloaded bundles hold {}",
                                      server.Url("/kept"), crowded)),
              1);
    EXPECT_TRUE(BundleCache::IsVersionCached("kept", hash)) << "kept for when there is room";

    // With no announced length the size shows only as the bytes arrive, so the transfer has to be
    // stopped in the middle.
    server.Serve("/noise", {Reply::Noise(std::uint64_t{250} << 20, false)});
    const auto noise = bundle("/noise");
    EXPECT_TRUE(noise->IsRefused());
    EXPECT_EQ(LinesLogged(server.Url("/noise") + ": cut off, for it would take more than "), 1);
    // One line each for the third bundle, the cached one and the noise.
    EXPECT_EQ(LinesLogged(", and the downloaded bundles hold " + crowded), 3)
        << "the answer's own share is not counted";
    // The room left beside the two bundles, 2 MB.
    EXPECT_LE(noise->DownloadedBytes(), WebRequest::kMostBundleBytes - 2 * third);

    // Frees 3 MB, so that the bundle refused above now fits: 3 MB held and 3 MB more.
    a->Unload(true);
    EXPECT_TRUE(bundle("/c")->GetBundle()) << "closing a bundle leaves room";
    // The second bundle was not unloaded; letting go of the last pointer has to give its share
    // back, which the count of 0 at the end confirms.
    a = b = nullptr;

    // Plain requests this time, which are bound by the limit for a single answer and not by what
    // bundles hold together.
    for (const bool announced : {false, true}) {
        server.Serve("/noise", {Reply::Noise(std::uint64_t{250} << 20, announced)});
        const auto request = Get("/noise");
        EXPECT_TRUE(request->IsRefused());
        EXPECT_LE(request->DownloadedBytes(), WebRequest::kMostBytes);
    }
    // One line for each of the two plain requests. The noise asked for as a bundle was cut with
    // other words and is not counted here.
    EXPECT_EQ(LinesLogged(server.Url("/noise") + ": cut off, for the answer is longer than"), 2);
#ifndef HEAP_IS_THE_SANITIZERS  // which holds on to what is freed for a while
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Less than the 250 MB of any one noise reply, so holding one whole would fail this.
    EXPECT_LT(usage.ru_maxrss, 200 << 10) << "kilobytes at the peak";
#endif
    EXPECT_EQ(WebRequest::BundleBytesHeld(), 0) << "all that the closed bundles and ended requests held is given back";
}

// A bundle is held in memory only while it is checked: kept in the cache, it reads its files from there as they are
// asked for, so that a lone one of up to the bound that does not pack smaller opens from the network, a folder and
// the cache alike, and holds no more than what its files unpack to while it is open, even once its copy has gone.
TEST_F(WebRequestTest, ALoneBundleOfUpToTheBoundOpensFromTheNetworkAFolderAndTheCache) {
    // Addresses in the object store are now answered from this folder of the profile, while other
    // addresses still go to the server.
    Services::LocalSettings::Current().objectStore.folder = "store";
    // Packed and unpacked it takes about 6 MB each way, so holding both at once would come to 12
    // MB and pass the bound of 8.
    const std::string payload = Noise(6 << 20);
    const std::string bytes = MakeBundle("Promo", {{"Payload.bytes", payload}, {"About.txt", "hi"}});
    // Makes sure that the noise did not pack, for otherwise the test would show nothing.
    ASSERT_GE(bytes.size(), payload.size());
    const Hash128 hash(1, 1, 1, 1);
    server.Serve("/network.bundle", bytes);
    Files::Save(Files::ProfileFolder() / "store/folder.bundle", bytes);
    for (const std::string& url :
         {server.Url("/network.bundle"), server.Url(LoopbackServer::StorePath("folder.bundle"))}) {
        // The first round fills the cache and the second reads from it, so the order cannot be
        // changed.
        for (const bool cached : {false, true}) {
            SCOPED_TRACE(url + (cached ? " from the cache" : ""));
            const auto request = Fetch(WebRequest::ForBundle(url, hash, BundleCrc(bytes)));
            const std::shared_ptr<AssetBundle> bundle = request->GetBundle();
            ASSERT_TRUE(bundle) << request->ErrorMessage();
            EXPECT_EQ(request->Status(), cached ? 0 : 200);
            // The 2 is the length of "hi". The packed bytes are not in the sum, since the bundle
            // reads from its cached copy.
            EXPECT_EQ(WebRequest::BundleBytesHeld(), payload.size() + 2) << "what its files unpack to";
            // Removes the copy while the bundle is open; both files must still load afterwards.
            if (cached) BundleCache::Clear();
            EXPECT_EQ(bundle->LoadAsset<TextAsset>("About")->text, "hi");
            EXPECT_EQ(bundle->LoadAsset<TextAsset>("Payload")->text, payload);
            bundle->Unload(true);
            // The request still exists here, so this also shows that it keeps no share once its
            // bundle is unloaded.
            EXPECT_EQ(WebRequest::BundleBytesHeld(), 0);
        }
    }
    // The second round for this address did not reach the server.
    EXPECT_EQ(server.Count("/network.bundle"), 1);
    EXPECT_EQ(LinesLogged("Refused the bundle"), 0);
}

// A bundle that would pass the bound by itself is refused with one line that says so, whether its answer, announced
// or not, or what its files unpack to would pass it, from the network, a folder or the cache; and one that is not kept
// in the cache holds its answer beside its files.
TEST_F(WebRequestTest, ABundleThatWouldPassTheBoundAloneIsToldSo) {
    Services::LocalSettings::Current().objectStore.folder = "store";
    // Noise, so the answer itself is over the bound. The zeros and the spread files below pack
    // small, pass as answers and are over it once unpacked.
    const std::string large = MakeBundle("Large", {{"Payload.bytes", Noise(9 << 20)}});
    server.Serve("/large", large);
    server.Serve("/noise", {Reply::Noise(std::uint64_t{250} << 20, false)});
    server.Serve("/zeros", MakeBundleOfZeros("zeros", 9 << 20));
    const std::string spread = Spread("Spread", 9 << 20);
    server.Serve("/spread", spread);
    // The server has no reply for this name, so the bundle can come from the cache alone. Its
    // inner name differs from the cached one.
    BundleCache::Store("cached", Hash128(1, 1, 1, 1), ToBytes(spread));
    Files::Save(Files::ProfileFolder() / "store/large.bundle", large);
    Files::Save(Files::ProfileFolder() / "store/spread.bundle", spread);
    // A bundle read from the folder is named in the log by its file and not by its address.
    const std::string file = (Files::ProfileFolder() / "store/large.bundle").string();
    // The same size of payload opens when it can be cached. Without the cache the 6 MB answer
    // stays in memory beside 6 MB of files, which gives the 12.0 MB expected below.
    const std::string lone = MakeBundle("Lone", {{"Payload.bytes", Noise(6 << 20)}});
    server.Serve("/uncached", lone);
    const std::string bound = "more than the 8.0 MB that the downloaded bundles may hold together";
    // The large answer is announced, so its line gives 9.0 MB. The noise is not, so its line can
    // just say that it would take more than the bound.
    const struct {
        std::string url;
        std::string line;
        // False asks for the bundle without a hash, and so without the cache.
        bool cached = true;
    } cases[] = {
        {server.Url("/large"), server.Url("/large") + ": cut off, for it would take 9.0 MB, " + bound},
        {server.Url("/noise"), server.Url("/noise") + ": cut off, for it would take " + bound},
        {server.Url("/zeros"),
         "Refused the bundle: " + server.Url("/zeros") + " is not opened: it would unpack to 9.0 MB, " + bound},
        {server.Url(LoopbackServer::StorePath("large.bundle")),
         file + ": not read, for it would take 9.0 MB, " + bound},
        {server.Url("/spread"),
         "Refused the bundle: " + server.Url("/spread") + " is not opened: it would unpack to 9.0 MB, " + bound},
        {server.Url(LoopbackServer::StorePath("spread.bundle")),
         "Refused the bundle: " + (Files::ProfileFolder() / "store/spread.bundle").string() +
             " is not opened: it would unpack to 9.0 MB, " + bound},
        {server.Url("/cached"), "Refused the bundle: " + server.Url("/cached") +
                                    " is not opened from the cache: it would unpack to 9.0 MB, " + bound},
        {server.Url("/uncached"),
         "Refused the bundle: " + server.Url("/uncached") + " is not opened: it would take 12.0 MB, " + bound, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto request =
            Fetch(c.cached ? WebRequest::ForBundle(c.url, Hash128(1, 1, 1, 1), 0) : WebRequest::ForBundle(c.url));
        EXPECT_FALSE(request->GetBundle());
        EXPECT_TRUE(request->IsRefused());
        // Exactly one line, though the refusal passes from the transfer or the opening to the
        // request.
        EXPECT_EQ(LinesLogged(c.line), 1);
    }
    // Those words belong to the message for bundles crowded out by others, and here no other
    // bundle is open.
    EXPECT_EQ(LinesLogged("that they may hold together"), 0) << "nothing else held the room";
    EXPECT_EQ(WebRequest::BundleBytesHeld(), 0);
}

TEST_F(WebRequestTest, AStoreInAFolderAnswersWithoutAConnection) {
    // Without the network an address that was not answered from the folder would end with a
    // network error.
    Services::LocalSettings::Current().network = false;
    Services::LocalSettings::Current().objectStore.folder = "store";
    // Lies beside the store folder and not in it, as the target for the address with the dots
    // below.
    Files::Save(Files::ProfileFolder() / "secret", "s");
    const auto url = [&](std::string_view file) { return server.Url(LoopbackServer::StorePath(file)); };

    // The address is unescaped for the file name, so "%20" becomes the space that the next check
    // looks for. The folder "a" does not exist yet and is made by the upload.
    const auto upload = WebRequest::Create(url("a/b%20c"), "PUT");
    upload->SetBody(ToBytes("text"), "");
    EXPECT_EQ(Fetch(upload)->Status(), 201);
    EXPECT_EQ(Files::ReadText(Files::ProfileFolder() / "store/a/b c"), "text");
    EXPECT_EQ(Fetch(WebRequest::Create(url("a/b%20c")))->Text(), "text");
    // Deleting answers 204, and the same address then gives 404, so the file has really gone.
    EXPECT_EQ(Fetch(WebRequest::Create(url("a/b%20c"), "DELETE"))->Status(), 204);
    EXPECT_EQ(Fetch(WebRequest::Create(url("a/b%20c")))->Status(), 404);
    // "%2e%2e" unescapes to "..", which would lead out of the store to the file saved above. It
    // has to be refused as a bad request and not reported as missing.
    EXPECT_EQ(Fetch(WebRequest::Create(url("%2e%2e/secret")))->Status(), 400);
    EXPECT_TRUE(server.Requests().empty());
}

// A file of the folder is read as a download is taken in: away from the main thread, refused with one line that names
// the file once it is longer than the request may take, and a bundle within what the bundles may hold together.
TEST_F(WebRequestTest, AStoreInAFolderReadsOffTheMainThreadWithinTheBoundsOfADownload) {
    Services::LocalSettings::Current().network = false;
    Services::LocalSettings::Current().objectStore.folder = "store";
    const auto url = [&](std::string_view file) { return server.Url(LoopbackServer::StorePath(file)); };
    // One byte longer than the first request below may take.
    Files::Save(Files::ProfileFolder() / "store/list.json", std::string(5000, ' '));
    const std::string file = (Files::ProfileFolder() / "store/list.json").string();

    const auto small = WebRequest::Create(url("list.json"));
    small->mostBytes = 4999;
    EXPECT_TRUE(Fetch(small)->IsRefused());
    EXPECT_EQ(small->Source(), file);
    EXPECT_EQ(LinesLogged(file + ": not read, for it is 5000 bytes long, longer than the 4999 bytes it may be"), 1);
    // The line names the file, and the address must not turn up in the log beside it.
    EXPECT_FALSE(Logged(url("list.json")));
    // The same file without the lowered limit is read whole, so it was the limit that refused it.
    EXPECT_EQ(Fetch(WebRequest::Create(url("list.json")))->DownloadedBytes(), 5000);
    EXPECT_TRUE(Logged(Fetch(WebRequest::Create(url("none.json")))->Source() + ": HTTP status 404"));

    // Two bundles of 3 MB fit into the 8 MB and a third does not. They are asked for without a
    // hash, so each request opens the file anew and has its own share counted.
    Files::Save(Files::ProfileFolder() / "store/a.bundle", Spread("a", WebRequest::kMostBundleBytes * 3 / 8));
    const auto a = Fetch(WebRequest::ForBundle(url("a.bundle"))), b = Fetch(WebRequest::ForBundle(url("a.bundle")));
    ASSERT_TRUE(a->GetBundle() && b->GetBundle());
    const auto c = Fetch(WebRequest::ForBundle(url("a.bundle")));
    EXPECT_FALSE(c->GetBundle()) << "no room beside the first two";
    EXPECT_TRUE(c->IsRefused());
    EXPECT_EQ(LinesLogged(fmt::format("Refused the bundle: {} is not opened", c->Source())), 1);

    // Stands in for the object store and notes, at the moment a file is read, which thread does it
    // and how many bytes the bundles hold.
    struct Recording final : Services::IObjectStore {
        std::string BaseUrl() const override { return "http://store.example/"; }
        std::string Account() const override { return "a"; }
        std::string Container() const override { return "c"; }
        // The same file answers whatever address is asked for, so the addresses below need not
        // match its name.
        std::optional<std::string> LocalSource(std::string_view) const override { return file.string(); }
        Services::StoreAnswer AnswerLocally(std::string_view, std::string_view, std::span<const std::uint8_t>,
                                            std::uint64_t) override {
            // Written while the request is under way and read by the test after Fetch has
            // returned.
            thread = std::this_thread::get_id();
            held = WebRequest::BundleBytesHeld();
            return {200, Files::ReadBytes(file).value()};
        }
        std::filesystem::path file;
        // Starts as the thread that makes the object, the one that runs the test, so the check
        // below also fails if AnswerLocally is not called at all.
        std::thread::id thread = std::this_thread::get_id();
        std::uint64_t held = 0;
    };
    const auto recording = std::make_shared<Recording>();
    recording->file = Files::ProfileFolder() / "store/read.txt";
    Files::Save(recording->file, "read");
    Services::Replace<Services::IObjectStore>(recording);
    EXPECT_EQ(Fetch(WebRequest::Create("http://store.example/AUTH_a/c/x"))->Text(), "read");
    EXPECT_NE(recording->thread, std::this_thread::get_id());

    // Files read at once would each find the room that the others are about to take free, and pass it together.
    recording->file = Files::ProfileFolder() / "store/noise.bundle";
    // Noise keeps the file at about its unpacked size, so the room it takes is large enough to be
    // seen.
    Files::Save(recording->file, MakeBundle("noise", {{"Noise.bytes", Noise(256 << 10)}}));
    // The two bundles from above are still open, so this is not zero and the check compares the
    // growth.
    const std::uint64_t before = WebRequest::BundleBytesHeld();
    ASSERT_TRUE(Fetch(WebRequest::ForBundle("http://store.example/AUTH_a/c/noise.bundle"))->GetBundle());
    // The count was noted inside the read, so it shows that the file's size had been added before
    // its bytes were in memory.
    EXPECT_GE(recording->held, before + std::filesystem::file_size(recording->file))
        << "a bundle's file takes its room before it is read";
}

}  // namespace
}  // namespace Engine
