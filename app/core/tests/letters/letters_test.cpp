/*
 * Checks the letter characters from the cache to their uses: the loader that puts them into a
 * scene, the gallery that shows silhouettes, and the alphabet whose learned letters are saved. The
 * fixture caches the characters first, since the loader and the gallery build on that cache. The
 * tests watch that copies leave the cached originals alone, where case matters in a lookup and
 * where it does not, and that progress belongs to a language.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/flow/game_flow.h"
#include "app/core/language/alphabet_system.h"
#include "app/core/language/letters_gallery.h"
#include "app/core/language/string_data.h"
#include "app/core/letters/letter_loader.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/qrv_resources.h"
#include "app/core/tests/support/voices_fixture.h"
#include "app/world/module.h"
#include "engine/base/files.h"
#include "engine/scene/resources.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

class LettersTest : public Testing::VoicesTest {
protected:
    LettersTest() {
        World::RegisterTypes();
        // An empty list asks for the whole bundle, the numbers included.
        CacheLetters({});
    }
};

TEST_F(LettersTest, TheLoaderMakesCharactersOfTheCachedLetters) {
    const LetterLoader loader;
    const auto collection = loader.LoadLetterCollection(false);
    // The whole bundle is cached, as after a change of language: it holds the alphabet's letters, not the numbers.
    ASSERT_EQ(collection->Letters.size(), 26U);
    EXPECT_EQ(collection->Letters[25].LetterName, "Z");
    // The same object is returned, not an equal one. The shuffle below must therefore work on a
    // collection of its own.
    EXPECT_EQ(loader.LoadLetterCollection(false), collection) << "the cached alphabet itself";
    const auto shuffle = loader.LoadLetterCollection(true);
    std::vector<std::string> shuffled, ordered;
    for (const Letter& letter : shuffle->Letters) shuffled.push_back(letter.LetterName);
    for (const Letter& letter : collection->Letters) ordered.push_back(letter.LetterName);
    // Two equal orders of 26 letters are too unlikely to disturb the test. Sorting both afterwards
    // shows that no letter was lost or doubled.
    EXPECT_NE(shuffled, ordered);
    std::ranges::sort(shuffled);
    std::ranges::sort(ordered);
    EXPECT_EQ(shuffled, ordered);
    EXPECT_EQ(collection->Letters[0].LetterName, "A") << "a shuffle leaves the cache in order";

    const Ref<SceneObject> parent = SceneObject::Create("Row");
    // The small a finds the capital letter and the empty name is skipped, so three names give two
    // letters, with T at index 1.
    const std::vector<LiveLetter> letters = loader.LoadLetters({"a", "", "T"}, parent, Vector3(0.5f, 0.5f, 1));
    ASSERT_EQ(letters.size(), 2U);
    EXPECT_EQ(letters[1].LetterName, "T");
    // The letter in the row is a copy. Placing and scaling the cached character itself would
    // change it for later users.
    EXPECT_NE(letters[0].LetterSceneObject, QrvResources::GetCachedLetters()->at("A").LetterSceneObject);
    EXPECT_TRUE(letters[0].LetterSceneObject->ActiveInHierarchy());
    EXPECT_EQ(letters[0].LetterSceneObject->transform->Parent(), parent->transform);
    EXPECT_EQ(letters[0].LetterSceneObject->transform->LocalScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_THROW(loader.LoadLetters({"Ж"}), KeyNotFoundError);
}

TEST_F(LettersTest, TheGalleryShowsSilhouettesByExactName) {
    const std::vector<GalleryLetter> letters = LettersGalleryManager::GetGalleryLetters(LettersMinigameDesigner());
    // The alphabet's letters alone, though the numbers' characters are cached too.
    ASSERT_EQ(letters.size(), 26U);
    EXPECT_EQ(letters[25].LetterName, "Z");
    EXPECT_TRUE(letters[0].LetterSceneObject);
    EXPECT_EQ(letters[0].LearningStatus, GalleryLetter::GalleryLetterLearningStatus::Learned);

    SilhouettesDatabase database;
    database.Silhouettes = {{"a", SceneObject::Create("Silhouette a")}};
    // This lookup ignores case, so A finds the entry a. InstantiateSilhouette is stricter and
    // wants the exact name.
    EXPECT_TRUE(database.GetSilhouetteByLetterTransliteration("A"));
    // Without an exact match the call returns nothing and leaves the letter with the character it
    // had.
    GalleryLetter capital = letters[0];
    const Ref<SceneObject> before = capital.LetterSceneObject;
    EXPECT_FALSE(capital.InstantiateSilhouette(database));
    EXPECT_EQ(capital.LetterSceneObject, before);
    GalleryLetter small{"a", "a", {}, GalleryLetter::GalleryLetterLearningStatus::Unlearned};
    // The suffix shows that the letter received a copy and not the object in the database.
    EXPECT_EQ(small.InstantiateSilhouette(database)->name, "Silhouette a(Clone)");
}

TEST_F(LettersTest, TheShippedDatabaseHasASilhouetteForEveryLetterAndNumber) {
    const auto database = Resources::Load<SilhouettesDatabase>("Letters/SilhouettesDatabase");
    ASSERT_TRUE(database);
    StringData data;
    for (const char* language : {"en", "es", "ru"}) {
        const auto* letters = data.LettersLanguage.GetDataFor(language);
        const auto* numbers = data.Numbers.GetDataFor(language);
        ASSERT_TRUE(letters && numbers) << language;
        // An empty alphabet would let the loop below pass without checking a letter.
        ASSERT_FALSE(letters->empty()) << language;
        std::vector<std::string> names = *letters;
        names.insert(names.end(), numbers->begin(), numbers->end());
        for (const std::string& name : names) {
            const Ref<SceneObject> silhouette = database->GetSilhouetteByLetterTransliteration(name);
            ASSERT_TRUE(silhouette) << language << " " << name;
            // The exact name is checked as well, because the lookup above would also accept the
            // other case, with which InstantiateSilhouette finds nothing.
            EXPECT_EQ(silhouette->name, name);
            GalleryLetter letter{name, name, {}, GalleryLetter::GalleryLetterLearningStatus::Unlearned};
            EXPECT_TRUE(letter.InstantiateSilhouette(*database)) << language << " " << name;
        }
    }
}

TEST_F(LettersTest, LearnedLettersAreKeptForEachLanguage) {
    // Only the letters are cached, as at start-up: the alphabet is read from them without a miss.
    App::Assets().Release({AssetRequest(BundleName::PrefabLetterCharacters)});
    CacheLetters(App::StringData().LettersLanguage.Current());
    QrvResources::CleanUp();
    const std::vector<std::string> alphabet = AlphabetSystemManager::GetAlphabet();
    EXPECT_EQ(alphabet, App::StringData().LettersLanguage.Current());
    EXPECT_FALSE(Logged("Cache doesn't contain"));
    ASSERT_EQ(alphabet.size(), 26U);
    EXPECT_EQ(alphabet[19], "T");
    // AT is not a single letter and marks nothing, neither A nor T. The small t marks the capital
    // T.
    AlphabetSystemManager::CheckLetterLearned("AT");
    AlphabetSystemManager::CheckLetterLearned("t");
    const auto learned = AlphabetSystemManager::LoadProgressFile();
    ASSERT_TRUE(learned);
    std::vector<std::string> values;
    for (const auto& unit : learned->LearningLetters) {
        if (unit.LearningValue) values.push_back(unit.LetterName);
    }
    EXPECT_EQ(values, std::vector<std::string>{"T"});
    // The language is part of the file's name, which keeps the progress of different languages
    // apart.
    EXPECT_TRUE(Files::Exists(Files::ProfileFolder() / "en_alphabet_progress.sav"));

    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::zh);
    // T was marked under English only. Finding it learned at the same index 19 shows that Chinese
    // uses that progress.
    EXPECT_EQ(AlphabetSystemManager::LoadProgressFile()->LearningLetters[19].LearningValue, true)
        << "Chinese keeps the English letters";
}

}  // namespace
}  // namespace Zelk::Quorvane
