/*
 * Pins the lookup tables of the swim game and the rules of its random letter queue. The table
 * tests compare exact names, paths, scales and counts, so a change to a table has to be made here
 * as well. The spawn test needs a live camera because the position depends on the screen's aspect.
 * The queue test draws long runs from fixed seeds and checks the order of right and wrong letters.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "games/swim/info.h"
#include "games/swim/letters_queue.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {
namespace {

// The check goes through the converter, so these names are turned into their old ones before the
// list is searched.
TEST(SwimAndCatchInfoTest, TheVerticalCharactersAreThoseOfTheListByTheirOldNames) {
    const NamesConverter converter;
    for (const char* name : {"BEAR", "WINDSURF", "OWL", "RABBIT", "FROG", "SUN", "UFO", "KOALA", "INDIAN"})
        EXPECT_TRUE(SwimAndCatchInfo::CheckVerticality(converter, name)) << name;
    // DOG is the old SHCHENOK, which is horizontal; a name without an old one is horizontal too.
    for (const char* name : {"DOG", "CAT", "ZEBRA", "X-RAY FISH", "NOBODY"})
        EXPECT_FALSE(SwimAndCatchInfo::CheckVerticality(converter, name)) << name;
}

// Each pair must give the same move, positive and negative clips. The check for a non-empty move
// matters because two unknown names would also compare equal.
TEST(SwimAndCatchInfoTest, NamesThatShareARowShareTheirClipsAndAMissingOneHasNone) {
    const std::vector<std::pair<std::string, std::string>> pairs{{"TRAIN", "LOCOMOTIVE"}, {"RHINO", "RHINOCEROS"},
                                                                 {"BEE", "QUEEN BEE"},    {"BEE", "BUMBLEBEE"},
                                                                 {"DOG", "PUPPY"},        {"YOGI", "MONKEY"}};
    for (const auto& [a, b] : pairs) {
        const CharacterAnimNames first = SwimAndCatchInfo::AnimNamesOfEnglishName(a);
        const CharacterAnimNames second = SwimAndCatchInfo::AnimNamesOfEnglishName(b);
        EXPECT_EQ(first.move, second.move) << a << " and " << b;
        EXPECT_EQ(first.positive, second.positive);
        EXPECT_EQ(first.negative, second.negative);
        EXPECT_FALSE(first.move.empty());
    }
    const CharacterAnimNames cat = SwimAndCatchInfo::AnimNamesOfEnglishName("CAT");
    EXPECT_EQ(cat.move, "Kot_HOD");
    EXPECT_EQ(cat.positive, "Kot_HEAD");
    EXPECT_EQ(cat.negative, "Kot_No");
    EXPECT_EQ(SwimAndCatchInfo::AnimNamesOfEnglishName("KOALA").optionalLoop, "Carpet_1");
    // Lower case does not match CAT, and an unmatched name gives four empty strings rather than an
    // error.
    const CharacterAnimNames none = SwimAndCatchInfo::AnimNamesOfEnglishName("cat");
    EXPECT_TRUE(none.move.empty() && none.positive.empty() && none.negative.empty() && none.optionalLoop.empty())
        << "the match is exact";
}

TEST(SwimAndCatchInfoTest, TheScaleTableGoesByTheObjectsNameWithoutItsCloneMark) {
    // The clone mark and the space after it must both be dropped for this name to be found.
    EXPECT_EQ(SwimAndCatchInfo::ScaleOfName("DINOSAUR(Clone) "), std::make_pair(1.2f, -1));
    EXPECT_EQ(SwimAndCatchInfo::ScaleOfName("WINDSURF"), std::make_pair(1.5f, 1));
    EXPECT_EQ(SwimAndCatchInfo::ScaleOfName("CAT"), std::make_pair(1.15f, 1));
    // A missing name falls back to a scale of 1 and a second value of 1.
    EXPECT_EQ(SwimAndCatchInfo::ScaleOfName("DOG"), std::make_pair(1.f, 1)) << "a name missing from the table";
}

// The exact sizes guard against a path being lost or added. Even the Nothing type has seven paths,
// taken from the Jelly3 folder.
TEST(SwimAndCatchInfoTest, TheWrappersHaveTwoCloudsEightBubblesAndSevenOfEveryOtherKind) {
    EXPECT_EQ(SwimAndCatchInfo::PathsOf(WrapperTypes::Cloud).size(), 2u);
    EXPECT_EQ(SwimAndCatchInfo::PathsOf(WrapperTypes::Bubble).size(), 8u);
    for (WrapperTypes type : {WrapperTypes::Lollipop, WrapperTypes::Lollipop2, WrapperTypes::Jelly,
                              WrapperTypes::Jelly2, WrapperTypes::Nothing})
        EXPECT_EQ(SwimAndCatchInfo::PathsOf(type).size(), 7u);
    EXPECT_EQ(SwimAndCatchInfo::PathsOf(WrapperTypes::Lollipop).front(),
              "LettersWrappers/Lollipop2/LOLLIPOP2_BLUE_CONTROL")
        << "a candy level's lollipops come from the second folder";
    EXPECT_EQ(SwimAndCatchInfo::PathsOf(WrapperTypes::Nothing).front(), "LettersWrappers/Jelly3/JELLY3_BLUE_CONTROL");
}

// Both lists must have 26 entries, and the lookup works in each direction: CAT gives KOSHKA, and
// XRAYFISH gives the new spelling with its hyphen and space.
TEST(SwimAndCatchInfoTest, TheNamingServicePairsTheTwentySixCharactersBothWays) {
    const CharactersNamingService naming;
    EXPECT_EQ(CharactersNamingService::NewNames().size(), 26u);
    EXPECT_EQ(CharactersNamingService::OldNames().size(), 26u);
    EXPECT_EQ(naming.OldName("CAT"), "KOSHKA");
    EXPECT_EQ(naming.NewName("XRAYFISH"), "X-RAY FISH");
    EXPECT_EQ(naming.OldName("WINDSURF"), "WINDSURF") << "a name outside the list comes back as it is";
}

class VerticalSpawnTest : public EngineTest {};

TEST_F(VerticalSpawnTest, WindsurfStartsHigherOnlyOnAScreenWiderThanTwiceItsHeight) {
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // The tag makes this the main camera, so that the spawn code can find it and read its aspect.
    camera->sceneObject->tag = "MainCamera";
    // An aspect of exactly 2 still counts as narrow and keeps y at -500; at 2.17 WINDSURF rises to
    // -300, while OWL stays at -500 on the same wide screen.
    camera->SetAspect(2.0f);
    EXPECT_EQ(VerticalSpawnPosition::GetSpawnPositionForCharacter("WINDSURF"), Vector3(0, -500, -3000));
    camera->SetAspect(2.17f);
    EXPECT_EQ(VerticalSpawnPosition::GetSpawnPositionForCharacter("WINDSURF"), Vector3(0, -300, -3000));
    EXPECT_EQ(VerticalSpawnPosition::GetSpawnPositionForCharacter("OWL"), Vector3(0, -500, -3000));
}

TEST(LettersQueueTest, TheFirstIsRightAWrongOneIsFollowedByARightOneAndNoThreeRightOnesComeInARow) {
    for (int seed : {1, 7, 42, 1000}) {
        // Seeded before the queue is built, so any draws made while it fills are repeatable too.
        Random::Seed(seed);
        LettersQueue queue;
        std::vector<bool> kinds;
        for (int i = 0; i < 2000; ++i) {
            kinds.push_back(queue.isTopCharacterCorrect());
            queue.Pop();
            // An assertion rather than an expectation, so the test stops before it reads from a
            // queue that has run short.
            ASSERT_GT(queue.characterQue.size(), 2u) << "the queue always holds the next kind";
        }
        ASSERT_TRUE(kinds[0]);
        EXPECT_NE(kinds[2], kinds[1]) << "the third is the opposite of the second";
        int wrongInARow = 0;
        int rightInARow = 0;
        std::set<bool> seen;
        for (bool right : kinds) {
            seen.insert(right);
            // Each kind resets the other's run. For right, right, wrong, right the wrong count
            // goes 0, 0, 1, 0 and the right count 1, 2, 0, 1. Two right ones in a row are allowed,
            // two wrong ones are not.
            wrongInARow = right ? 0 : wrongInARow + 1;
            rightInARow = right ? rightInARow + 1 : 0;
            ASSERT_LT(wrongInARow, 2);
            ASSERT_LT(rightInARow, 3);
        }
        EXPECT_EQ(seen.size(), 2u);
    }
    // Asking for the character itself is unsupported even on a fresh queue; only its kind can be
    // read.
    EXPECT_THROW(LettersQueue().topCharacter(), NotSupportedError);
    LettersQueue shortQueue;
    // Two entries are too few to read the top kind, which is why the loop above requires more than
    // two after every Pop.
    shortQueue.characterQue = {true, false};
    EXPECT_THROW(shortQueue.isTopCharacterCorrect(), RangeError);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::SwimAndCatch
