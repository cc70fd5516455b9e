/*
 * Checks how language data gets from files to the code that asks for it. Serializer puts the path
 * together, DataForLanguage reads a language on first use and keeps the result, and the tables,
 * character data and letter sounds answer lookups on top. Some tests write small files of their
 * own to control what is found and when; others read the shipped tables. The last ones switch the
 * app's language, which the current table and the clip lookup follow.
 */
#include <gtest/gtest.h>

#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/letter_sound_localization_database.h"
#include "app/core/tests/support/core_test.h"
#include "app/core/tests/support/flow_fixture.h"
#include "engine/base/files.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

using Testing::FlowTest;

TEST(Serializer, BuildsThePathOfItsLoad) {
    Serializer serializer("tag");
    // Each Localize adds a suffix in the order of the calls, and the extension comes last. The
    // path can be asked for after the load, even though no such file exists.
    serializer.SetSubPath("Numbers/Numbers").Localize("en").Localize("ru").Load<std::vector<std::string>>();
    EXPECT_EQ(serializer.FullPath(), Serializer::StreamingPath() + "Numbers/Numbers_en_ru.json");
    EXPECT_EQ(serializer.AppTagPartOfPath(), "tag/");
    EXPECT_FALSE(serializer.Exists());

    // Nothing is appended here, because the path already contains .json, though in a folder's
    // name. The languages of the load before are gone as well.
    serializer.SetSubPath("A.json/b").Save(1);
    EXPECT_EQ(serializer.FullPath(), Serializer::StreamingPath() + "A.json/b");
}

TEST_F(FlowTest, ALanguageIsReadOnceAndAMissingOneStaysMissing) {
    WriteDataFile("Numbers/Numbers_en.json", R"(["1", "2"])");
    // The entry for xx is handed in ready-made, so it needs no file.
    DataForLanguage<std::vector<std::string>> numbers("Numbers", "Numbers", nullptr,
                                                      {{"xx", std::vector<std::string>{"given"}}});
    EXPECT_EQ(numbers.GetDataFor("en")->back(), "2");
    EXPECT_EQ(numbers["xx"]->front(), "given");
    EXPECT_EQ(numbers["ru"], nullptr);

    // The files change after both languages were asked for. Neither change may show: en keeps its
    // list and ru keeps its null.
    WriteDataFile("Numbers/Numbers_en.json", R"(["3"])");
    WriteDataFile("Numbers/Numbers_ru.json", R"(["4"])");
    EXPECT_EQ(numbers["en"]->back(), "2") << "each language is read once";
    EXPECT_EQ(numbers["ru"], nullptr) << "and so is a missing one";

    // Unlike a missing file, a failed parse leaves no entry behind, so the corrected file is read
    // on the next request.
    WriteDataFile("Numbers/Numbers_es.json", "[1, ");
    EXPECT_THROW(numbers["es"], FormatError);
    WriteDataFile("Numbers/Numbers_es.json", R"(["5"])");
    EXPECT_EQ(numbers["es"]->front(), "5") << "a malformed file is tried again";
}

/// These read what the baker made of content/Languages.
TEST(LanguageData, TheShippedTablesLoad) {
    StringData data;
    const auto* letters = data.LettersLanguage.GetDataFor("en");
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->size(), 26U);
    // Ё is the seventh letter of the Russian alphabet, hence index 6. A list without it would have
    // Ж here.
    EXPECT_EQ(data.LettersLanguage.GetDataFor("ru")->at(6), "Ё");
    const auto* sets = data.CharacterSet.GetDataFor("es");
    ASSERT_TRUE(sets);
    EXPECT_GE(sets->at(MinigameName::Drellic).size(), 4U);
    EXPECT_GE(data.Numbers.GetDataFor("ru")->size(), 6U);
    const auto* phonics = data.Phonics.GetDataFor("en");
    ASSERT_TRUE(phonics);
    EXPECT_EQ(phonics->front().Word, "CAT");
    EXPECT_EQ(phonics->front().Letters, "C_A_T");
}

TEST(LanguageData, CharactersAreFoundInAnyCase) {
    CharacterDataStorage storage;
    storage.SetCache(CharacterDataStorage::Load(TolvaneAppUILang::en, WordsReadingMode::Phonics));
    // The lookup ignores case. The spelling joins the parts of the name with underscores, and the
    // hyphen and the space count as parts: X, -, RAY, space, FISH.
    EXPECT_EQ(storage["x-ray fish"].LegacySpelling, "X_-_RAY_ _FISH");
    EXPECT_TRUE(storage["Cat"].PronounceWholeWord());
    EXPECT_FALSE(storage["ELEPHANT"].PronounceWholeWord());
    EXPECT_THROW(storage["UNICORN"], KeyNotFoundError);

    storage.SetCache(CharacterDataStorage::Load(TolvaneAppUILang::ru, WordsReadingMode::Spelling));
    // The keys stay English in each language and only the name is translated, so CAT finds the
    // Russian word.
    EXPECT_EQ(storage["CAT"].Name, "КОШКА");
    // An empty optional clears the storage.
    storage.SetCache(std::nullopt);
    EXPECT_TRUE(storage.Cache().empty());
}

}  // namespace
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane {
namespace {

class LanguageTest : public Testing::CoreTest {};

TEST_F(LanguageTest, TheTablesFollowTheAppsLanguage) {
    StringData data;
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
    // The address is kept and compared after two changes of language, which shows that the table
    // was neither read again nor moved meanwhile.
    const std::vector<std::string>* english = &data.LettersLanguage.Current();
    EXPECT_EQ(english->size(), 26U);
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
    EXPECT_EQ(data.LettersLanguage.Current().size(), 33U);
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
    EXPECT_EQ(&data.LettersLanguage.Current(), english) << "a language is read once";
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ja);
    // A language without a table gives an empty list here, where GetDataFor gives null.
    EXPECT_TRUE(data.LettersLanguage.Current().empty());
}

TEST_F(LanguageTest, ALanguageMayBorrowTheClipsOfAnotherButOnlyOnce) {
    using Database = LetterSoundLocalizationDatabase;
    const auto clip = AudioClip::Silence("A", 0.1f);
    Database database;
    // Each entry names a language, the language it borrows from and its own clips. Russian finds
    // the clip in English. Spanish borrows from Russian, which has none itself, and the search
    // does not go on to English. French borrows from German, which has no entry.
    database.LetterSoundsLocalizations = {{"Letters",
                                           {{TolvaneAppUILang::en, TolvaneAppUILang::none, {{"A", clip}}},
                                            {TolvaneAppUILang::ru, TolvaneAppUILang::en, {}},
                                            {TolvaneAppUILang::es, TolvaneAppUILang::ru, {}},
                                            {TolvaneAppUILang::fr, TolvaneAppUILang::de, {}}}}};
    // Italian has no entry at all and must give null, not an error.
    for (const auto& [language, heard] : {std::pair{TolvaneAppUILang::en, true},
                                          {TolvaneAppUILang::ru, true},
                                          {TolvaneAppUILang::es, false},
                                          {TolvaneAppUILang::fr, false},
                                          {TolvaneAppUILang::it, false}}) {
        ToolKit::AppState::instance()->SetCurrentLang(language);
        EXPECT_EQ(database.GetAudioClip("Letters", "A") != nullptr, heard) << EnumName(language);
    }
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
    EXPECT_EQ(database.GetLocalizedAudioClipsGroup("Letters")->size(), 1U);
    // An unknown group and an unknown letter both give null as well.
    EXPECT_FALSE(database.GetAudioClip("Words", "A"));
    EXPECT_FALSE(database.GetAudioClip("Letters", "B"));
}

}  // namespace
}  // namespace Zelk::Quorvane
