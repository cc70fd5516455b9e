/*
 * Checks the rules of the eggs game that need no running scene: the claw's way points and swing,
 * the places of platforms, the camera's zoom and how a level is split into elements. Most are
 * plain functions called with values; the way points alone are entities in the shared context,
 * which the fixture resets after each test.
 */
#include <gmock/gmock.h>

#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "engine/testing/engine_test.h"
#include "games/eggs/systems.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class EggsRulesTest : public EngineTest {
protected:
    ~EggsRulesTest() override { Contexts::sharedInstance().Reset(); }

    EggsGameContext& game = Contexts::sharedInstance().eggsGame;
};

TEST_F(EggsRulesTest, WayPointsMadeOneAfterAnotherFormAChainFromTheHighestIdSoFar) {
    EggsGameEntity* start = game.CreateEntity();
    start->AddWayPointId(0);
    // The start already points at id 1, which does not exist yet. A new point takes the highest id
    // plus one and links to the id after its own, so 0, 1, 2 form a chain whose last link, 3,
    // waits for a next point.
    start->AddWayPointLink(1);
    EggsGameEntity* first = EggsExtensions::NextPointAt(game, 10, 20);
    EggsGameEntity* second = EggsExtensions::NextPointAt(game, 30, 40);
    EXPECT_EQ(first->wayPointId().value, 1);
    EXPECT_EQ(first->wayPointLink().id, 2);
    EXPECT_EQ(second->wayPointId().value, 2);
    EXPECT_EQ(second->wayPointLink().id, 3);
    EXPECT_EQ(first->wayPoint().pathId, -1);
    EXPECT_EQ(second->position().value, Vector3(30, 40, 0));
    EXPECT_EQ(game.GetEntityWithWayPointId(2), second);
}

TEST_F(EggsRulesTest, TheClawSwingsOnlyWhenItMovesMoreAcrossThanUpOrDown) {
    // A tie does not swing: 3 across is not more than 3 down. With 4 against 1 the sign of x gives
    // the side.
    EXPECT_EQ(EggsExtensions::Swing({3, -3}), SwingDirection::None);
    EXPECT_EQ(EggsExtensions::Swing({-4, 1}), SwingDirection::Left);
    EXPECT_EQ(EggsExtensions::Swing({4, 1}), SwingDirection::Right);
    EXPECT_EQ(EggsExtensions::Swing({0, -1}), SwingDirection::None);
    EXPECT_EQ(EggsExtensions::Swing({0, 0}), SwingDirection::None);
}

// Keeps the order of the places and checks on the way that they share one height and depth.
std::vector<float> Xs(const std::vector<Vector3>& places) {
    std::vector<float> xs;
    for (const Vector3& place : places) {
        EXPECT_EQ(place.y, -400);
        EXPECT_FLOAT_EQ(place.z, -0.1f);
        xs.push_back(place.x);
    }
    return xs;
}

TEST_F(EggsRulesTest, PlatformsStandAroundTheRowsCentreByTheirCount) {
    EXPECT_THAT(Xs(PlatformPlaces(1)), ElementsAre(3000));
    // The order is the one in which places are handed out, not left to right. Sorted, the gaps are
    // 700 for two platforms, 490 for three, 420 for four and 350 for five.
    EXPECT_THAT(Xs(PlatformPlaces(2)), ElementsAre(3350, 2650));
    EXPECT_THAT(Xs(PlatformPlaces(3)), ElementsAre(3000, 2510, 3490));
    EXPECT_THAT(Xs(PlatformPlaces(4)), ElementsAre(3210, 2790, 3630, 2370));
    EXPECT_THAT(Xs(PlatformPlaces(5)), ElementsAre(3000, 2650, 3350, 2300, 3700));
}

TEST_F(EggsRulesTest, ALongRowNeverPutsTwoPlatformsInOnePlaceNorCloserThanTheyAreWide) {
    for (const int count : {6, 7, 8}) {
        // The second argument is the width to leave room for. At the gap of 350 that five
        // platforms get without it, platforms of 420 would overlap.
        std::vector<float> xs = Xs(PlatformPlaces(count, 420));
        std::ranges::sort(xs);
        for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i] - xs[i - 1], 420 - 0.01f) << count;
        EXPECT_NEAR((xs.front() + xs.back()) / 2, 3000, 0.01f) << "the row stays centred";
    }
    // Up to four, a row that is wide enough keeps its places.
    EXPECT_THAT(Xs(PlatformPlaces(4, 418)), ElementsAre(3210, 2790, 3630, 2370));
}

TEST_F(EggsRulesTest, TheCameraZoomsByTheScreensShapeAndTheNumberOfLetters) {
    struct Case {
        float aspect;
        int letters;
        float size;
    };
    // The size grows with the letters and shrinks as the screen gets wider: five letters need 770
    // at 4:3, 600 at 16:9 and 500 at 2:1.
    for (const Case& c : {Case{4.f / 3, 2, 500}, Case{4.f / 3, 3, 550}, Case{4.f / 3, 4, 650}, Case{4.f / 3, 5, 770},
                          Case{16.f / 10, 4, 500}, Case{16.f / 10, 5, 600}, Case{16.f / 9, 5, 600}, Case{2.f, 5, 500},
                          Case{2340.f / 1080, 2, 500}}) {
        EXPECT_EQ(MagnifiedSize(c.aspect, c.letters), c.size) << c.aspect << " " << c.letters;
    }
}

TEST_F(EggsRulesTest, ASyllableHatchesLetterByLetterAndANumberAsAWhole) {
    const LevelElements syllable = ElementsOf(SceneLearningType::Syllables, "mat", "");
    // Elements are put in capitals while the word keeps its case.
    EXPECT_THAT(syllable.elements, ElementsAre("M", "A", "T"));
    EXPECT_EQ(syllable.word, "mat");
    // In UTF-8 these letters take two bytes each, so the split and the capitals must go by
    // character and not by byte.
    EXPECT_THAT(ElementsOf(SceneLearningType::Letters, "ёж", "").elements, ElementsAre("Ё", "Ж"));
    const LevelElements number = ElementsOf(SceneLearningType::Numbers, "", "12");
    EXPECT_THAT(number.elements, ElementsAre("12"));
    EXPECT_EQ(number.word, "12");
    for (const SceneLearningType other :
         {SceneLearningType::None, SceneLearningType::Words, SceneLearningType::Colors, SceneLearningType::Shapes}) {
        // A learning type without a rule is refused, even when both a word and a number are given.
        EXPECT_THROW(ElementsOf(other, "mat", "1"), RangeError);
    }
}

TEST_F(EggsRulesTest, OnlyAFamilyOfTwoLettersMakesACouple) {
    EXPECT_EQ(CoupleOf("at"), "at");
    EXPECT_EQ(CoupleOf("ОТ"), "ОТ");
    EXPECT_EQ(CoupleOf("a"), "");
    EXPECT_EQ(CoupleOf(""), "");
    // A longer family gives its first two letters, and one of fewer than two gives none.
    EXPECT_EQ(CoupleOf("ing"), "in");
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eggs
