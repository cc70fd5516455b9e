/*
 * Checks the drawing game's letter table, its running letter counter and the voice clips that each
 * language brings in bundles. The table and the counter are tested by plain calls. The clip tests
 * need the app's fixture: they set the language on the shared AppState and then call UpdateBundle,
 * since a lookup answers from what that call took in. Opened bundles stay in the engine's list
 * across language changes, so their number tells whether one was read again. The last test serves
 * faulty answers from a loopback server and counts requests and warnings.
 */
#include <gmock/gmock.h>

#include "app/core/tests/support/core_test.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/error.h"
#include "engine/testing/engine_test.h"
#include "games/drawing/data.h"
#include "games/drawing/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/remote/audio_loader.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

using Pers = PersInfo::Pers;
using Lang = TolvaneAppUILang;

TEST(AlphabetsDataTest, ALetterGivesItsFirstTripleCaseAndAllAndWhatIsMissingIsAnError) {
    AlphabetsData data;
    // Two triples share u'A', so the lookup has to choose between them. The b is stored in lower
    // case only, so asking for u'B' further down shows that letters are matched without folding
    // case.
    data.AddNewLanguage(Lang::en, {{.letter = u'A', .pers = Pers::airplane},
                                   {.letter = u'A', .pers = Pers::apple},
                                   {.letter = u'b', .pers = Pers::bear}});
    EXPECT_EQ(data.GetCharacter(Lang::en, u'A').pers, Pers::airplane) << "the first of two";
    EXPECT_EQ(data.GetCharacter(Lang::en, u'b').pers, Pers::bear);
    EXPECT_THROW(data.GetCharacter(Lang::en, u'B'), KeyNotFoundError) << "case matters";
    EXPECT_THROW(data.GetCharacter(Lang::es, u'A'), KeyNotFoundError);
    // English is in the table already, so adding it again throws, even with an empty list.
    // Deleting Spanish, which was not added, answers false instead of throwing.
    EXPECT_THROW(data.AddNewLanguage(Lang::en, {}), ArgumentError);
    EXPECT_FALSE(data.DeleteLanguage(Lang::es));
    EXPECT_THAT(data.GetArrayLanguage(), testing::ElementsAre(Lang::en));
    EXPECT_TRUE(data.DeleteLanguage(Lang::en));
    EXPECT_TRUE(data.GetArrayLanguage().empty());
}

TEST(LetterCounterTest, CountsFromAToZAndAgain) {
    std::u16string letters;
    // The 26 letters and two more calls make 28, so the string has to go past Z and end in AB. The
    // counter is reached by a static call and is not reset here; the A at the start holds only if
    // nothing took a letter earlier in the process.
    for (int i = 0; i < 28; ++i) letters += CurrentLeterCodeZaglyshka::GetCurrentLetter();
    EXPECT_EQ(letters, u"ABCDEFGHIJKLMNOPQRSTUVWXYZAB");
}

struct AudioBundleTest : Testing::CoreTest {
    AudioBundleTest() { RegisterTypes(); }
};

TEST_F(AudioBundleTest, EachLanguageReadsItsThreeCollectionsAndAChangeFindsNothingUntilTheyAreTakenIn) {
    const auto state = ToolKit::AppState::instance();
    state->SetCurrentLang(Lang::en);
    EXPECT_FALSE(AudioBundle::GetAudioClip("RED")) << "nothing is searched before the collections are taken in";
    AudioBundle::UpdateBundle();
    const auto red = AudioBundle::GetAudioClip("RED");
    EXPECT_TRUE(red) << "a colour, in the common collection";
    EXPECT_TRUE(AudioBundle::GetAudioClip("INTRO_cat")) << "a character's line, in the internal one";
    EXPECT_TRUE(AudioBundle::GetAudioClip("LETTER_cat")) << "a letter's line, in the external one";
    EXPECT_TRUE(AudioBundle::GetAudioClip("cat_02")) << "a script's numbered voice names its clip";
    EXPECT_FALSE(AudioBundle::GetAudioClip(""));
    EXPECT_FALSE(AudioBundle::GetAudioClip("NO_SUCH_VOICE"));
    EXPECT_FALSE(Logged("Not found bundle"));
    EXPECT_FALSE(AudioBundle::DownloadingProgress()) << "every collection ships with the app";
    std::vector<std::string> open;
    for (const auto& bundle : AssetBundle::AllLoaded()) open.push_back(bundle->name);
    // ElementsAre checks the order as well as the names, and fails on a fourth bundle.
    EXPECT_THAT(open, testing::ElementsAre("en_drawing_common", "en_drawing_external", "en_drawing_internal"));

    state->SetCurrentLang(Lang::es);
    // The English bundles are still open at this point, as the count of six below shows (three
    // English and three Spanish), so it is the change of language that stops the lookup.
    EXPECT_FALSE(AudioBundle::GetAudioClip("RED")) << "after a change of language, until the new ones are taken in";
    AudioBundle::UpdateBundle();
    const auto rojo = AudioBundle::GetAudioClip("RED");
    // An ASSERT, because a null clip would also differ from the English one and let the next check
    // pass for the wrong reason.
    ASSERT_TRUE(rojo);
    EXPECT_NE(rojo, red);
    EXPECT_EQ(AssetBundle::AllLoaded().size(), 6u);

    state->SetCurrentLang(Lang::en);
    AudioBundle::UpdateBundle();
    EXPECT_TRUE(AudioBundle::GetAudioClip("RED"));
    EXPECT_EQ(AssetBundle::AllLoaded().size(), 6u) << "those open already are found by name, not read again";
}

TEST_F(AudioBundleTest, ALanguageThatShipsNoVoicesIsLoggedAndFindsNone) {
    ToolKit::AppState::instance()->SetCurrentLang(Lang::ja);
    AudioBundle::UpdateBundle();
    EXPECT_TRUE(Logged("Not found bundle")) << "each missing file is named";
    // The store has no such collection either: the audio loader gives no download to wait for.
    EXPECT_FALSE(AudioBundle::DownloadingProgress());
    EXPECT_FALSE(AudioBundle::GetAudioClip("RED"));
}

// A collection that does not come is told once, in one warning that names its file and says why: the engine's for one
// refused for what it is, the download's as it ends for a transfer cut short or a missing file. A later load, which
// finds the ended downloads, tells nothing more.
TEST_F(AudioBundleTest, ACollectionThatDoesNotComeIsToldOnceNamingItsFileAndWhy) {
    InAnotherRun([&] {
        struct Case {
            const char* bundle;
            // Requests that the server must have counted for this bundle by the end of the test,
            // over both loads together.
            int requests;
            Reply reply;
            // The warning's text, with the word URL in place of the bundle's address, which is
            // known only once the server is up and is filled in at the check.
            const char* why;
        };
        // The three fail in different ways: a whole answer that is refused, one that breaks off,
        // and one with an error status. For the second, 128 << 10 is 131072 bytes announced, and
        // the expected warning has the answer end at 65536, which is half.
        const Case cases[] = {
            {"ja_drawing_common", 1, Reply::Corrupt(MakeBundle("ja_drawing_common", {{"RED.txt", "red"}})),
             "Refused the bundle: URL is not a bundle"},
            {"ja_drawing_internal", 5, Reply::Cut(std::string(128 << 10, 'x')),
             "The bundle ja_drawing_internal did not arrive after 5 requests: Response failed with status: 0 (URL: the "
             "answer ended after 65536 of the 131072 bytes that it announced)"},
            {"ja_drawing_external", 1, Reply::Status(404),
             "The bundle ja_drawing_external did not arrive: Response failed with status: NotFound (URL)"},
        };
        ToolKit::StorageServices::AudioVersions_r1 versions{.VersionOfFile = 2};
        versions.VersionsInfo.push_back({"1.0", {}});
        LoopbackServer server;
        // The _1 at the end is the version 1 that the loop enters for each bundle. The two have to
        // agree, or the requests would miss the path being served.
        const auto path = [](std::string_view bundle) {
            return LoopbackServer::StorePath(ToolKit::StorageServices::AudioLoader::basePath() + std::string(bundle) +
                                             "_1");
        };
        for (const auto& each : cases) {
            versions.VersionsInfo.front().BundleVersions.push_back({each.bundle, 1});
            server.Serve(path(each.bundle), {each.reply});
        }
        // The record has to be stored before UpdateBundle runs: it lists the Japanese bundles with
        // a version, and so gives the loader something to download.
        ToolKit::LocalPrefs::SetBy("_AL_VERSION", RecordJson::ToJson(versions));
        const auto state = ToolKit::AppState::instance();
        state->SetCurrentLang(Lang::ja);
        AudioBundle::UpdateBundle();
        const auto told = [&] {
            return std::ranges::all_of(cases, [&](const Case& each) { return WarningsLogged(each.bundle) > 0; });
        };
        ASSERT_TRUE(StepWithTrafficUntil(told, 200));
        // The condition is never met, so this steps for its full length and gives a repeated
        // warning time to appear before the counts.
        EXPECT_FALSE(StepWithTrafficUntil([] { return false; }, 100));
        state->SetCurrentLang(Lang::en);
        state->SetCurrentLang(Lang::ja);
        AudioBundle::UpdateBundle();
        Step(10);
        for (const auto& each : cases) {
            SCOPED_TRACE(each.bundle);
            const std::string url = server.Url(path(each.bundle));
            EXPECT_EQ(server.Count(path(each.bundle)), each.requests);
            EXPECT_EQ(WarningsLogged(each.bundle), 1);
            // Each reason holds the bundle's name, directly or within the address, so this count
            // and the one above are of the same single warning.
            EXPECT_EQ(WarningsLogged(Text::Replace(each.why, "URL", url)), 1);
        }
        EXPECT_FALSE(AudioBundle::GetAudioClip("RED"));
    });
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::DudovovADU
