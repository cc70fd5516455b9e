/*
 * Checks how SyllablesFactory builds syllable lists, splits and indexes letters, and draws wrong
 * letters. The family tests read a small data file that their fixture writes, and pass the
 * launch's family and syllable in scene parameters. The wrong-letter test uses a plain fixture and
 * default string data, and depends on the order of its calls, since a random letter can be asked
 * for only once the wrong ones are drawn.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core/app.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_name.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/tests/support/core_test.h"
#include "app/core/tests/support/flow_fixture.h"
#include "games/shared/syllables_factory.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

constexpr std::string_view kSyllables = R"({"SyllableFamilies": [
    {"SyllableFamilyValue": "AT", "Syllables": ["cat", "hat", "mat", "pat"]},
    {"SyllableFamilyValue": "NONE", "Syllables": []}]})";

class SyllablesFactoryTest : public Testing::FlowTest {
protected:
    SyllablesFactoryTest() { WriteDataFile("Syllables/en_Syllables.json", std::string(kSyllables)); }

    static std::shared_ptr<MinigameSceneParameters> Launch(std::string family, std::string syllable) {
        auto parameters = std::make_shared<MinigameSceneParameters>(SceneName::Splash, "Splash", "AT", "",
                                                                    QuorvaneSceneLaunchSource::LineMenu);
        parameters->SyllableFamily = std::move(family);
        parameters->Syllable = std::move(syllable);
        return parameters;
    }
    using List = std::vector<std::string>;
};

TEST_F(SyllablesFactoryTest, TheScenesSyllableComesFirstAndItsFamilyFollowsRoundTheEnd) {
    // MAT is third of four, so three syllables are MAT, PAT and, round the end, CAT; the launch's
    // case does not matter.
    EXPECT_EQ(SyllablesFactory::GetSyllableList(3, Launch("AT", "mat")), (List{"MAT", "PAT", "CAT"}));
    EXPECT_EQ(SyllablesFactory::GetSyllableList(2, Launch("AT", "PAT")), (List{"PAT", "CAT"}));
    // Six from a family of four go round it and begin again, so HAT and MAT come twice.
    EXPECT_EQ(SyllablesFactory::GetSyllableList(6, Launch("AT", "HAT")),
              (List{"HAT", "MAT", "PAT", "CAT", "HAT", "MAT"}));
    EXPECT_EQ(SyllablesFactory::GetSyllableList(0, Launch("AT", "HAT")), List{});
    EXPECT_EQ(SyllablesFactory::Syllables(), (List{"CAT", "HAT", "MAT", "PAT"})) << "upper-cased, in order";
}

TEST_F(SyllablesFactoryTest, ASyllableOutsideItsFamilyOrAnEmptyFamilyStillEnds) {
    // A syllable the family lacks still leads, and the family follows from its own start.
    EXPECT_EQ(SyllablesFactory::GetSyllableList(3, Launch("AT", "dog")), (List{"DOG", "CAT", "HAT"}));
    // With no family to go round, the syllable itself fills the count.
    EXPECT_EQ(SyllablesFactory::GetSyllableList(2, Launch("NONE", "dog")), (List{"DOG", "DOG"}));
    EXPECT_THROW(SyllablesFactory::GetSyllableList(1, Launch("XX", "dog")), KeyNotFoundError);
}

TEST_F(SyllablesFactoryTest, LettersIndicesAndFamiliesBySubstring) {
    EXPECT_EQ(SyllablesFactory::GetLettersBySyllable("CAT"), (List{"C", "A", "T"}));
    EXPECT_EQ(SyllablesFactory::GetLettersBySyllable(""), List{});
    for (const auto& [name, index] :
         std::vector<std::pair<std::string, int>>{{"A", 0}, {"Z", 25}, {"a", -1}, {"AB", -1}, {"", -1}}) {
        EXPECT_EQ(SyllablesFactory::GetLetterIndex(name), index) << name;
    }
    SyllablesFactory::GetSyllableList(1, Launch("AT", "CAT"));
    // Nine are asked of four, so the count is a ceiling; the set comparison leaves the order free.
    const List some = SyllablesFactory::GetSyllableListByFamily("AT", 9);
    EXPECT_EQ(std::set<std::string>(some.begin(), some.end()), (std::set<std::string>{"CAT", "HAT", "MAT", "PAT"}));
    EXPECT_EQ(some.size(), 4u) << "each once";
    // HA is no family's name: the text is looked for in the syllables, and only HAT has it.
    EXPECT_EQ(SyllablesFactory::GetSyllableListByFamily("HA", 3), List{"HAT"});
}

using WrongLettersTest = Testing::CoreTest;

TEST_F(WrongLettersTest, AreFourOfTheAlphabetThatTheSyllableLacks) {
    App::SetStringData(std::make_shared<StringData>());
    EXPECT_THROW(SyllablesFactory::GetRandLetter(), InvalidOperationError);
    const std::vector<std::string> wrong = SyllablesFactory::GetFakeLetters({"C", "A", "T"}, 30);
    const std::set<std::string> distinct(wrong.begin(), wrong.end());
    EXPECT_EQ(wrong.size(), 30u);
    EXPECT_LE(distinct.size(), 4u);
    for (const std::string& letter : distinct) EXPECT_EQ(std::string("CAT").find(letter), std::string::npos) << letter;
    // The letter's first character is passed back as the one to avoid; fifty draws give a repeat
    // ample chance to show.
    const char avoided = SyllablesFactory::GetRandLetter().front();
    for (int i = 0; i < 50; ++i) EXPECT_NE(SyllablesFactory::GetRandLetter(avoided).front(), avoided);
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
