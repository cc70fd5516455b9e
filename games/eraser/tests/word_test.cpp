/*
 * Checks how launch parameters become the word under the snow, which kinds of lesson the game
 * accepts, and how the phonics voices answer for a word they do not list. The first two tests
 * build their parameters with Launch and hand a raw pointer to ReadWord or EraserBootstrap::Plays;
 * both must also cope with null.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "app/core/navigation/scene_parameters.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/tests/support/core_test.h"
#include "games/eraser/bootstrap.h"
#include "games/eraser/letters.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

class EraserWordTest : public Testing::CoreTest {
protected:
    // Fills only the fields that these tests vary and keeps the scene, title and launch source
    // fixed. The number is empty unless a test gives one.
    static std::shared_ptr<MinigameSceneParameters> Launch(SceneLearningType type, std::string syllable,
                                                           std::string family, std::string number = {}) {
        auto parameters = std::make_shared<MinigameSceneParameters>(SceneName::Eraser, "Eraser", "AT", "",
                                                                    QuorvaneSceneLaunchSource::LineMenu);
        parameters->Designer = std::make_shared<MinigameDesigner>();
        parameters->Designer->LearningType = type;
        parameters->Syllable = std::move(syllable);
        parameters->SyllableFamily = std::move(family);
        parameters->Number = std::move(number);
        return parameters;
    }
};

TEST_F(EraserWordTest, TheWordAndItsFamilyComeFromTheLaunch) {
    struct Case {
        SceneLearningType type;
        const char* syllable;
        const char* family;
        const char* number;
        const char* text;
        int index;
        int count;
        bool baseWord;
    };
    // The index is where the family starts in the syllable, counted from 0: "AT" starts at 1 in
    // "CAT" and at 2 in "C-AT", where the dash takes a place. When the family is not found the
    // index is -1, yet the count stays 2. A lone letter or a number has index 0 and count 1 but no
    // base word.
    const Case cases[] = {
        {SceneLearningType::Syllables, "CAT", "AT", "", "cat", 1, 2, true},
        {SceneLearningType::Syllables, "AT", "AT", "", "at", 0, 2, true},
        // The family is counted where it stands in the word, before its dash goes.
        {SceneLearningType::Syllables, "C-AT", "AT", "", "c-at", 2, 2, true},
        // A family that the word does not hold makes no base word, rather than a wrong one.
        {SceneLearningType::Syllables, "CAT", "OG", "", "cat", -1, 2, false},
        {SceneLearningType::Letters, "A", "A", "", "a", 0, 1, false},
        {SceneLearningType::Numbers, "", "", "12", "12", 0, 1, false},
        {SceneLearningType::Words, "CAT", "AT", "", "", 0, 0, false},
    };
    for (const Case& c : cases) {
        // The parameters die at the end of this statement, so the word must not point into them:
        // the checks below read it afterwards.
        const EraserWordOfLaunch word = ReadWord(Launch(c.type, c.syllable, c.family, c.number).get());
        EXPECT_EQ(word.text, c.text) << c.syllable << c.number;
        EXPECT_EQ(word.familyIndex, c.index) << c.syllable;
        EXPECT_EQ(word.familyLetterCount, c.count) << c.syllable;
        EXPECT_EQ(word.HasBaseWord(), c.baseWord) << c.syllable << "/" << c.family;
    }
    EXPECT_EQ(ReadWord(nullptr).text, "");
}

TEST_F(EraserWordTest, OnlyLettersSyllablesAndNumbersGoUnderTheSnow) {
    EXPECT_TRUE(EraserBootstrap::Plays(Launch(SceneLearningType::Syllables, "CAT", "AT").get()));
    EXPECT_TRUE(EraserBootstrap::Plays(Launch(SceneLearningType::Letters, "A", "A").get()));
    EXPECT_TRUE(EraserBootstrap::Plays(Launch(SceneLearningType::Numbers, "", "", "7").get()));
    // The syllable and family are the same ones accepted above, so only the lesson type can cause
    // the refusal.
    for (const SceneLearningType type :
         {SceneLearningType::None, SceneLearningType::Words, SceneLearningType::Colors, SceneLearningType::Shapes}) {
        EXPECT_FALSE(EraserBootstrap::Plays(Launch(type, "CAT", "AT").get())) << static_cast<int>(type);
    }
    EXPECT_FALSE(EraserBootstrap::Plays(nullptr));
}

TEST_F(EraserWordTest, AWordOutsideThePhonicsListIsNotVoicedAsOne) {
    PhonicsVoiceSystemVantorin::Initialize();
    // An unlisted word has to give false for all three questions, including a request to play its
    // first letter, at index 0.
    EXPECT_FALSE(PhonicsVoiceSystemVantorin::CoupleVoicesTogether("QWXZ"));
    EXPECT_FALSE(PhonicsVoiceSystemVantorin::LastLetterMuted("QWXZ"));
    EXPECT_FALSE(PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice("QWXZ", 0));
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eraser
