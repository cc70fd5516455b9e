/*
 * Checks that the voices and effects the games ask for exist and can be heard, in English, Spanish
 * and Russian. The keys are gathered from the language's string and character data, cached bundle
 * by bundle in a new set of assets, and each resulting clip is then measured for length and
 * loudness. The language has to be set before the keys are gathered, because the data is read for
 * the current language. A second test loads single voices by their catalogue path instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "app/core/tests/support/voices_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/text/strings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

using Testing::VoicesTest;
using Texts = std::vector<std::string>;

/// What a language's games ask each sound bundle for.
struct Wanted {
    BundleId bundle;
    Texts keys;
};

// Builds the key list of each sound bundle from the current string data and the characters of the
// given language, so the caller must already have made that language current.
std::vector<Wanted> WantedOf(TolvaneAppUILang language) {
    const Texts& letters = App::StringData().LettersLanguage.Current();
    const Texts& numbers = App::StringData().Numbers.Current();
    Texts phonics = letters;
    Texts words;
    Texts names;
    Texts syllables;
    for (const WordLettersPair& row : App::StringData().Phonics.Current()) {
        words.push_back(row.Word);
        for (const std::string& key : Text::Split(row.Letters, "_")) {
            // Phonics start out as the plain letters, so only longer or unlisted pieces are added.
            // A row "C_AT" splits into "C" and "AT", and with C among the letters only "AT" joins
            // the list.
            if (std::ranges::find(letters, key) != letters.end()) continue;
            if (key != " " && key != "-") phonics.push_back(key);
        }
    }
    const auto collection = CharacterDataStorage::Load(language, WordsReadingMode::Phonics);
    EXPECT_TRUE(collection.has_value());
    // If the characters fail to load, the expectation above records it and the loop runs over an
    // empty collection, leaving names and syllables empty.
    for (const auto& [name, character] : collection.value_or(CharacterDataCollection())) {
        names.push_back(name);
        for (const PhonicsPair& pair : character.Phonics) syllables.push_back(pair.SoundKey);
    }
    Texts effects;
    for (const PuzzlesSfx effect : EnumValues<PuzzlesSfx>()) effects.push_back(EnumName(effect));
    // Numbers go into a copy, because the introduce and destiny bundles below take the letters
    // alone.
    Texts voicedLetters = letters;
    voicedLetters.insert(voicedLetters.end(), numbers.begin(), numbers.end());
    return {{BundleName::SoundLetterNames, voicedLetters},
            {BundleName::SoundLetterIntroduce, letters},
            {BundleName::SoundLetterDestiny, letters},
            {BundleName::SoundNumberName, numbers},
            {BundleName::SoundCutePhonics, phonics},
            {BundleName::SoundCuteWords, words},
            {BundleName::SoundQuilletPhonics, syllables},
            {BundleName::SoundCharacterNames, names},
            {BundleName::SoundEffects, effects}};
}

bool Heard(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->Length() < 0.1f) return false;
    const std::vector<float> samples = clip->GetData();
    return std::ranges::any_of(samples, [](float sample) { return std::abs(sample) > 0.05f; });
}

TEST_F(VoicesTest, EveryLetterNumberWordCharacterAndPuzzleEffectOfEachLanguageIsHeard) {
    for (const TolvaneAppUILang language : {TolvaneAppUILang::en, TolvaneAppUILang::es, TolvaneAppUILang::ru}) {
        ToolKit::AppState::instance()->SetCurrentLang(language);
        App::SetAssets(std::make_shared<Assets>());
        App::Assets().BuildLocalizedCaches<BundleName>();
        const std::vector<Wanted> wanted = WantedOf(language);
        std::vector<AssetRequest> requests;
        for (const Wanted& each : wanted) requests.emplace_back(each.bundle, each.keys);
        Tasks::Start(Owner::RunLong(), App::Assets().Cache(requests));
        ASSERT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 30));

        // Silent keys are collected so that one failure names them all for the language.
        Texts silent;
        for (const Wanted& each : wanted) {
            // An empty key list would pass the loop below without checking anything.
            EXPECT_FALSE(each.keys.empty()) << each.bundle.Name();
            for (const std::string& key : each.keys) {
                if (!Heard(App::Assets().Get<AudioClip>(each.bundle, key)))
                    silent.push_back(each.bundle.Name() + " " + key);
            }
        }
        EXPECT_EQ(silent, Texts()) << EnumName(language);
    }
}

TEST_F(VoicesTest, AGamesVoicesAreFoundInTheCatalogue) {
    // What the shared sounds load ahead of a game of the word CAT.
    for (const std::string key : {"SoundCutePhonics/en_zh/CAT", "SoundCutePhonics/en_zh/AT", "SoundLetterNames/en_zh/C",
                                  "SoundLetterNames/en_zh/A", "SoundLetterNames/en_zh/T"}) {
        bool done = false;
        std::shared_ptr<AudioClip> clip;
        const LoadHandle handle = Sounds::AudioClip(key);
        handle->completed.Add(Owner::RunLong(), [&] {
            done = true;
            // The result is taken only on completion, and the wait below keeps the test from
            // looking at the clip before that.
            clip = handle->Result<AudioClip>();
        });
        ASSERT_TRUE(StepUntil([&] { return done; }, 5)) << key;
        EXPECT_TRUE(Heard(clip)) << key;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane
