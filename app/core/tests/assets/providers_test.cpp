/*
 * Checks which bundles and keys a scene asks for, depending on its game, word or letter, the
 * language and the reading mode. WordGame builds the parameters of a game on the word CAT and
 * attaches a provider; Requests() draws up the provider's list, and KeysOf picks the keys of one
 * bundle out of it. Requests() also settles the provider's own fields, such as wrongLetters or
 * characterKeys, so the tests call it before they read them. Where the provider picks letters
 * itself, the tests check counts and exclusions instead of exact letters.
 */
#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/assets/providers.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/string_data.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class ProvidersTest : public NavigationTest {
protected:
    ProvidersTest() {
        // The words and letters expected below are English. A test that needs another language
        // sets it before it creates its game.
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        Sounds::Initialize();
    }

    /// A game of the family AT whose word is CAT.
    static std::shared_ptr<MinigameSceneParameters> WordGame(SceneName scene) {
        auto game = std::make_shared<GameFlowMinigameSceneParameters>(scene, "", "AT", "",
                                                                      QuorvaneSceneLaunchSource::LineMenu, 0, 0, false);
        // The word is set on both sides of UpdateParameters, so the game holds CAT whatever that
        // call does to the field. The provider is made last, from a game that is already complete.
        game->Syllable = "CAT";
        game->UpdateParameters();
        game->Syllable = "CAT";
        game->SetAssetRequestProvider(MakeMinigameProvider(*game));
        return game;
    }

    // Finds the request number `occurrence` of a bundle, counting from zero. The result refers
    // into `requests`, so that list must outlive it.
    static const std::vector<std::string>& KeysOf(const std::vector<AssetRequest>& requests, BundleId bundle,
                                                  int occurrence = 0) {
        for (const AssetRequest& request : requests) {
            // The counter goes down only on a matching bundle, since && skips the second test
            // otherwise. With occurrence 1 the first match compares 1 with 0 and leaves 0, and the
            // second match is returned.
            if (request.bundleName == bundle && occurrence-- == 0) return request.keys;
        }
        // Static, because the function returns a reference that must stay valid after it ends.
        // ADD_FAILURE marks the test as failed but lets it run on with this empty list.
        static const std::vector<std::string> none;
        ADD_FAILURE() << "no request of " << bundle.Name();
        return none;
    }
};

TEST_F(ProvidersTest, AProviderKeepsItsList) {
    const auto game = WordGame(SceneName::Pairs);
    const auto& provider = game->AssetRequestProvider();
    // Compares addresses, not contents. Picks made while the list is drawn up would change if a
    // second call built it anew, and references taken from the first call would no longer hold.
    EXPECT_EQ(&provider->Requests(), &provider->Requests());
}

TEST_F(ProvidersTest, PhonicsGamesAskForTheWordsLettersAndSounds) {
    const auto game = WordGame(SceneName::Splash);
    const auto& requests = game->AssetRequestProvider()->Requests();
    // Silhouettes, the word, the letter names and the phonics, one request for each.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_THAT(KeysOf(requests, BundleName::PrefabLetterSilhouettes), ElementsAre("C", "A", "T"));
    EXPECT_THAT(KeysOf(requests, BundleName::SoundCuteWords), ElementsAre("CAT"));
    EXPECT_THAT(KeysOf(requests, BundleName::SoundLetterNames), ElementsAre("C", "A", "T"));
    // The phonics end with the family AT. Symbols without a sound of their own, "&", "MUTE" and
    // the empty one, must not get in as keys.
    const auto& phonics = KeysOf(requests, BundleName::SoundCutePhonics);
    EXPECT_EQ(phonics.back(), "AT");
    EXPECT_THAT(phonics, Not(Contains("&")));
    EXPECT_THAT(phonics, Not(Contains("MUTE")));
    EXPECT_THAT(phonics, Not(Contains("")));
}

TEST_F(ProvidersTest, TheBathyscapheAlsoVoicesSevenWrongLetters) {
    const auto game = WordGame(SceneName::Bathyscaphe);
    const auto& requests = game->AssetRequestProvider()->Requests();
    ASSERT_EQ(requests.size(), 5u);
    // Letter names are requested twice in this game, and occurrence 1 takes the second request,
    // the one with the wrong letters.
    const auto& wrong = KeysOf(requests, BundleName::SoundLetterNames, 1);
    EXPECT_EQ(wrong.size(), 7u);
    for (const char* letter : {"C", "A", "T"}) EXPECT_THAT(wrong, Not(Contains(letter)));
}

TEST_F(ProvidersTest, TheElevatorsVoiceThreeWordsOfTheFamily) {
    const auto game = WordGame(SceneName::Elevators);
    const auto& requests = game->AssetRequestProvider()->Requests();
    const auto& words = KeysOf(requests, BundleName::SoundCuteWords);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words.front(), "CAT");
    // The cast to a reference throws std::bad_cast if the scene was given another kind of
    // provider, which fails the test right here.
    const auto& elevators = dynamic_cast<ElevatorsProvider&>(*game->AssetRequestProvider());
    EXPECT_EQ(elevators.syllableList, words);
    ASSERT_TRUE(elevators.symbolPool);
    EXPECT_EQ(elevators.symbolPool->AllWrong.size(), 4u);
    // Each wrong symbol is held against all three words, not just CAT. If HAT were among them, for
    // example, H could not serve as a wrong symbol.
    for (const std::string& wrong : elevators.symbolPool->AllWrong) {
        for (const std::string& word : words) EXPECT_EQ(word.find(wrong), std::string::npos) << wrong;
    }
    for (const std::string& key : KeysOf(requests, BundleName::SoundCutePhonics)) {
        EXPECT_FALSE(key.empty() || key == "&" || key == "MUTE") << key;
    }
}

TEST_F(ProvidersTest, TheRocketFillsItsFiveSeatsWithWrongLetters) {
    const auto game = WordGame(SceneName::Rockets);
    auto& rocket = dynamic_cast<SpaceProvider&>(*game->AssetRequestProvider());
    // This call has to come before the checks below, because it picks the wrong letters. CAT takes
    // three of the five seats, which leaves two to fill.
    const auto& requests = rocket.Requests();
    EXPECT_EQ(rocket.wrongLetters.size(), 2u);
    for (const std::string& letter : rocket.wrongLetters) EXPECT_NE(std::string("CAT").find(letter), 0u);
    EXPECT_THAT(KeysOf(requests, BundleName::SoundCuteWords), ElementsAre("CAT"));
    // The three letters of CAT and two wrong ones make five. The check is an upper bound, so a
    // list that names a shared letter once passes too.
    EXPECT_LE(KeysOf(requests, BundleName::SoundLetterNames).size(), 5u);
}

TEST_F(ProvidersTest, ThePairsGameDrawsTwoToFourDifferentLetters) {
    // The letters may differ from launch to launch, so the limits are tried ten times. A new game
    // is needed each time, since a provider keeps the list it has made.
    for (int launch = 0; launch < 10; ++launch) {
        const auto game = WordGame(SceneName::Pairs);
        auto& pairs = dynamic_cast<PairsProvider&>(*game->AssetRequestProvider());
        // Called for its effect: it fills characterKeys and soundBundle. The returned list is not
        // needed.
        pairs.Requests();
        EXPECT_GE(pairs.characterKeys.size(), 2u);
        EXPECT_LE(pairs.characterKeys.size(), 4u);
        // A set drops duplicates, so equal sizes mean that no letter was drawn twice.
        std::set<std::string> distinct(pairs.characterKeys.begin(), pairs.characterKeys.end());
        EXPECT_EQ(distinct.size(), pairs.characterKeys.size());
        EXPECT_EQ(pairs.soundBundle, BundleName::SoundLetterNames);
    }
}

TEST_F(ProvidersTest, ThePairsGameOnALettersIslandAlwaysHidesThatLetter) {
    struct Island {
        TolvaneAppUILang language;
        std::string letter;
    };
    // Letters such as Ñ and Б lie outside ASCII and take two bytes in UTF-8, so a letter is held
    // as a string and not as a char.
    for (const Island& island :
         {Island{TolvaneAppUILang::en, "D"}, Island{TolvaneAppUILang::es, "D"}, Island{TolvaneAppUILang::es, "Ñ"},
          Island{TolvaneAppUILang::ru, "А"}, Island{TolvaneAppUILang::ru, "Б"}}) {
        // Must come before the parameters are created, because the other letters are drawn for the
        // language in use.
        ToolKit::AppState::instance()->SetCurrentLang(island.language);
        // A letter that got in by chance would be missing from some of the twenty launches.
        for (int launch = 0; launch < 20; ++launch) {
            GameFlowMinigameSceneParameters game(SceneName::Pairs, "Pairs:a=BOX", island.letter, "a=BOX",
                                                 QuorvaneSceneLaunchSource::LineMenu, 0, 0, false);
            auto& pairs = dynamic_cast<PairsProvider&>(*game.AssetRequestProvider());
            const auto& requests = pairs.Requests();
            EXPECT_THAT(pairs.characterKeys, Contains(island.letter)) << island.letter;
            EXPECT_GE(pairs.characterKeys.size(), 2u);
            EXPECT_LE(pairs.characterKeys.size(), 4u);
            const std::set<std::string> distinct(pairs.characterKeys.begin(), pairs.characterKeys.end());
            EXPECT_EQ(distinct.size(), pairs.characterKeys.size());
            // Comparing the vectors also fixes the order: the names are asked for in the order of
            // the characters.
            EXPECT_EQ(KeysOf(requests, BundleName::SoundLetterNames), pairs.characterKeys);
        }
    }
}

TEST_F(ProvidersTest, ThePairsGameOfNumbersAsksForTheNumbersAndTheirNames) {
    // The "5" stands where the letter games pass their letter, and it has to turn up among the
    // keys drawn.
    NumbersMinigameSceneParameters game(SceneName::Pairs, "Pairs", "5", "", QuorvaneSceneLaunchSource::LineMenu);
    auto& pairs = dynamic_cast<PairsProvider&>(*game.AssetRequestProvider());
    const auto& requests = pairs.Requests();
    EXPECT_EQ(pairs.soundBundle, BundleName::SoundNumberName);
    EXPECT_EQ(pairs.characterBundle, BundleName::PrefabNumberCharacters);
    EXPECT_EQ(KeysOf(requests, BundleName::SoundNumberName), pairs.characterKeys);
    EXPECT_EQ(KeysOf(requests, BundleName::PrefabNumberCharacters), pairs.characterKeys)
        << "numbers, unlike letters, are not cached before the game";
    EXPECT_THAT(pairs.characterKeys, Contains("5"));
}

TEST_F(ProvidersTest, TheRunningGameAsksForItsNumberAndItsNameAndForAWordAsThePhonicsGamesDo) {
    /// The running game on the number 5.
    struct Five final : MinigameSceneParameters {
        // Both halves of the test use the scene Dashvale. The designer and the number set here are
        // what makes this one a game of numbers, and the provider then asks for two bundles with
        // the single key 5.
        Five() : MinigameSceneParameters(SceneName::Dashvale, "Dashvale", QuorvaneSceneLaunchSource::LineMenu) {
            Designer = std::make_shared<NumbersMinigameDesigner>();
            Number = "5";
        }
    };
    const Five numbers;
    const auto provider = MakeMinigameProvider(numbers);
    const auto& requests = provider->Requests();
    EXPECT_THAT(KeysOf(requests, BundleName::PrefabNumberCharacters), ElementsAre("5"));
    EXPECT_THAT(KeysOf(requests, BundleName::SoundNumberName), ElementsAre("5"));
    EXPECT_EQ(requests.size(), 2u);
    const auto word = WordGame(SceneName::Dashvale);
    EXPECT_THAT(KeysOf(word->AssetRequestProvider()->Requests(), BundleName::SoundCuteWords), ElementsAre("CAT"));
}

TEST_F(ProvidersTest, TheBoxesGameAsksForPhonicsOnlyInThePhonicsMode) {
    QrvSettings::Initialize();
    // Returns the list by value, because the game and its provider end with the lambda. Building a
    // new game on each call also lets the provider see the reading mode of that moment.
    const auto boxes = [] {
        GameFlowMinigameSceneParameters game(SceneName::Boxes, "Boxes", "CAT", "", QuorvaneSceneLaunchSource::LineMenu,
                                             0, 0, false);
        return game.AssetRequestProvider()->Requests();
    };
    QrvSettings::ChangeReadingMode(WordsReadingMode::Phonics);
    const auto phonics = boxes();
    EXPECT_EQ(phonics.size(), 5u);
    EXPECT_THAT(KeysOf(phonics, BundleName::SoundLetterNames), ElementsAre("C", "A", "T"));
    // Spelling needs one request fewer than phonics, four instead of five.
    QrvSettings::ChangeReadingMode(WordsReadingMode::Spelling);
    EXPECT_EQ(boxes().size(), 4u);
}

TEST_F(ProvidersTest, TheWordFilmsNameTheirSoundsAsWords) {
    GameFlowMinigameSceneParameters film(SceneName::Mirrowin, "Mirrowin", "ELEPHANT", "",
                                         QuorvaneSceneLaunchSource::LineMenu, 0, 0, false);
    // The two bundles write their keys differently: the film is found under ELEPHANT, its sound
    // under Elephant. A key in the wrong case would not match.
    const auto& requests = film.AssetRequestProvider()->Requests();
    EXPECT_THAT(KeysOf(requests, MirrowinBundles::WordTimelines), ElementsAre("ELEPHANT"));
    EXPECT_THAT(KeysOf(requests, MirrowinBundles::WordSounds), ElementsAre("Elephant"));
}

TEST_F(ProvidersTest, ScenesWithoutAssetsOfTheirOwnAskForNothing) {
    // A scene with nothing to load still has a provider, with an empty list, so callers can use it
    // without a test for null.
    EXPECT_TRUE(MapSceneParameters(SceneName::Logo).AssetRequestProvider()->Requests().empty());
    EXPECT_TRUE(WordGame(SceneName::AbcSong)->AssetRequestProvider()->Requests().empty());
    const AlphabetThemeSceneParameters theme(SceneName::SelectionScene);
    // The theme's scene asks for the whole alphabet of the current language, which the fixture has
    // set to English.
    EXPECT_EQ(KeysOf(theme.AssetRequestProvider()->Requests(), BundleName::SoundLetterNames),
              App::StringData().LettersLanguage.Current());
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
