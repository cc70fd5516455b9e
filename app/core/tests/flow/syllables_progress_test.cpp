/*
 * Checks how a learner moves through families of syllables, in two systems that keep their
 * progress apart. SyllableLearningSystem stores a percentage for each family in a file, which
 * Progress reads back from disk so that the tests see what was really saved. SyllableSystem picks
 * words and families for the story and keeps its state in a settings asset. Both work on the three
 * families written by the fixture.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core/flow/progress_file.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/syllable_system.h"
#include "app/core/tests/support/flow_fixture.h"
#include "engine/base/files.h"

namespace Zelk::Quorvane {
namespace {

using Testing::FlowTest;

constexpr std::string_view kSyllables = R"({"SyllableFamilies": [
    {"SyllableFamilyValue": "AT", "Syllables": ["CAT", "HAT", "BAT", "MAT", "RAT"]},
    {"SyllableFamilyValue": "IG", "Syllables": ["BIG", "PIG", "WIG", "DIG"]},
    {"SyllableFamilyValue": "UN", "Syllables": ["BUN", "FUN", "RUN"]}]})";

class SyllablesTest : public FlowTest {
protected:
    // The data is written in the constructor, before a test body can make its first call to either
    // system. The families have 5, 4 and 3 words, so one word is worth 20 percent of AT and 25
    // percent of IG.
    SyllablesTest() { WriteDataFile("Syllables/en_Syllables.json", std::string(kSyllables)); }

    static std::vector<float> Progress() {
        const auto read = ProgressFile::Read<SyllableLearningFlowContainer>(Profile("syllables_progress.sav"), {});
        std::vector<float> progress;
        for (const SyllableFamily& family : read.value().SyllableFamilies)
            progress.push_back(family.SyllableFamilyProgress);
        return progress;
    }
};

TEST_F(SyllablesTest, AFamilyMovesOnWordByWordAndStartsOver) {
    // This first call also creates the progress file, which the next line reads.
    EXPECT_EQ(SyllableLearningSystem::GetCurrentSyllableFromFamily("AT"), "CAT");
    EXPECT_EQ(Progress(), (std::vector<float>{1, 0, 0})) << "a new device starts the first family";

    std::vector<float> seen;
    // Six marks for five words. The first gives 20 and not 21, so the starting 1 only shows that
    // the family was begun, and the sixth leaves the value at 100.
    for (int word = 0; word < 6; ++word) {
        SyllableLearningSystem::MarkCurrentSyllableAsLearned("AT");
        seen.push_back(Progress().front());
    }
    EXPECT_EQ(seen, (std::vector<float>{20, 40, 60, 80, 100, 100}));
    // The fifth mark led from RAT back to CAT, and the sixth on to HAT.
    EXPECT_EQ(SyllableLearningSystem::GetCurrentSyllableFromFamily("AT"), "HAT");

    // Marking an unknown family does nothing, while asking for its current word throws.
    SyllableLearningSystem::MarkCurrentSyllableAsLearned("NO");
    EXPECT_THROW(SyllableLearningSystem::GetCurrentSyllableFromFamily("NO"), KeyNotFoundError);
    EXPECT_EQ(SyllableLearningSystem::GetSyllableRange(SyllableLearningSystem::LoadProgressFile().SyllableFamilies[1]),
              "BIG-DIG");
}

TEST_F(SyllablesTest, TheFamilyToContinueIsTheFirstUnderWay) {
    SyllableLearningFlowContainer container = SyllableLearningSystem::LoadProgressFile();
    container.SyllableFamilies[1].SyllableFamilyProgress = 40;
    SyllableLearningSystem::SaveProgressFile(container);
    // AT stands at 1 and IG at 40. Both are under way, and the order of the families decides, not
    // the higher value.
    EXPECT_EQ(SyllableLearningSystem::GetUnlearnedFamily(), "AT");

    container.SyllableFamilies[0].SyllableFamilyProgress = 100;
    container.SyllableFamilies[1].SyllableFamilyProgress = 100;
    SyllableLearningSystem::SaveProgressFile(container);
    // AT and IG are complete and UN is still at 0, so no family is under way. The call is repeated
    // because a single answer could miss UN by chance.
    for (int draw = 0; draw < 20; ++draw) EXPECT_NE(SyllableLearningSystem::GetUnlearnedFamily(), "UN");
}

TEST_F(SyllablesTest, ADamagedFileIsSetAsideAndStartedAgain) {
    // The length keeps the zero bytes, at which a plain literal would end.
    Files::Save(Profile("syllables_progress.sav"), std::string_view("\0\1\0\0", 4));
    EXPECT_EQ(SyllableLearningSystem::LoadProgressFile().SyllableFamilies.size(), 3U);
    EXPECT_TRUE(Files::Exists(Profile("syllables_progress.sav.damaged")));
    EXPECT_EQ(Progress(), (std::vector<float>{1, 0, 0}));
}

TEST_F(SyllablesTest, WithTheShippedSettingsTheStoryGoesThroughEveryFamily) {
    SyllableSystem::Initialize();
    std::set<std::string> selected;
    // Twelve is the number of words in all three families together: 5 + 4 + 3. The set drops
    // repeats, so it holds which families came up, not how often.
    for (int word = 0; word < 12; ++word) {
        SyllableSystem::MarkCurrentSyllableAsLearned();
        selected.insert(SyllableSystem::GetSelectedFamily());
    }
    EXPECT_EQ(selected, (std::set<std::string>{"AT", "IG", "UN"}));
}

TEST_F(SyllablesTest, TheStoryOpensTheNextFamilyHalfWayThrough) {
    // An asset of its own starts without progress and lets the test look at what the system writes
    // into it.
    auto asset = std::make_shared<LearningSystemSettingsAssetBase>();
    SyllableSystem::Initialize(asset);
    SyllableSystem::SetSelectedFamily("IG");
    SyllableSystem::SetUpNextFamily(asset->learnedSyllablesByLang[0], 0);
    EXPECT_EQ(SyllableSystem::GetCurrentSyllable(), "BIG");

    SyllableSystem::MarkCurrentSyllableAsLearned();
    // This reference is not used after the next mark. The later checks index again, because a
    // vector that grows may move its elements.
    const auto& ig = asset->learnedSyllablesByLang[0].learnedFamilies[1];
    EXPECT_EQ(ig.totalProgress, 25);
    // One word of four is 25 percent of the family but 50 percent of the half that has to be
    // learned before the story moves on.
    EXPECT_EQ(ig.learningProgress, 50);
    EXPECT_EQ(SyllableSystem::GetSelectedFamily(), "IG");

    SyllableSystem::MarkCurrentSyllableAsLearned();
    EXPECT_EQ(asset->learnedSyllablesByLang[0].learnedFamilies[1].totalProgress, 50);
    EXPECT_EQ(asset->learnedSyllablesByLang[0].learnedFamilies.size(), 3U);
    EXPECT_EQ(SyllableSystem::GetSelectedFamily(), "AT") << "the first family that is not half done";
    EXPECT_EQ(SyllableSystem::GetSelectedFamilyRange(), "CAT - RAT");
    // From the last word the search wraps round to the first when the flag is false and ends with
    // nothing when it is true.
    EXPECT_EQ(SyllableSystem::GetNextSyllable("RAT", false), "CAT");
    EXPECT_EQ(SyllableSystem::GetNextSyllable("RAT", true), std::nullopt);
    EXPECT_EQ(SyllableSystem::GetNextSyllable("ZZZ", true), "CAT") << "an unknown word counts as before the first";
}

}  // namespace
}  // namespace Zelk::Quorvane
