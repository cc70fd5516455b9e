/*
 * Checks the splash game's plain calculations without running a frame: barrel places, the couple,
 * washing pace, hose angle and the last zoom. Expected values are literals or short sums, so a
 * change to the shipped tuning shows up here as a failure. The tests share no fixture; those that
 * need the tuning take a copy through Level().
 */
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "games/splash/features/cleaning.h"
#include "games/splash/features/end_game.h"
#include "games/splash/features/hose.h"
#include "games/splash/features/set_up.h"
#include "games/splash/settings.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pair;

/// The shipped tuning.
Vantorin::Components::SplashLevelSettings Level() {
    // Copied out of the entity before the reset below, so the result does not depend on the
    // context that held it.
    const Vantorin::Components::SplashLevelSettings level =
        CreateSettingsEntity(Contexts::sharedInstance().splashGame).splashLevelSettings();
    Contexts::sharedInstance().Reset();
    return level;
}

// Gives x in index order, not from left to right, so a caller that measures gaps has to sort
// first.
std::vector<float> Row(int count) {
    std::vector<float> xs;
    for (int i = 0; i < count; ++i) xs.push_back(BarrelPosition(Level(), i, count).x);
    return xs;
}

TEST(SplashRulesTest, BarrelsStandInARowAboutTheMiddleThatGoesOnAtTheSameSpacing) {
    // The row is centred on 30 with 345 between neighbours, and the indices alternate outwards. An
    // odd row puts index 0 in the middle; an even one starts half a gap off, at 30 + 172.5 = 202.5
    // and 30 - 172.5 = -142.5.
    EXPECT_THAT(Row(1), ElementsAre(30));
    EXPECT_THAT(Row(2), ElementsAre(202.5f, -142.5f));
    EXPECT_THAT(Row(3), ElementsAre(30, -315, 375));
    EXPECT_THAT(Row(4), ElementsAre(202.5f, -142.5f, 547.5f, -487.5f));
    EXPECT_THAT(Row(5), ElementsAre(30, -315, 375, -660, 720));
    // Longer words would put two barrels, and two silhouettes, on one spot.
    for (int count = 6; count <= 8; ++count) {
        const std::vector<float> xs = Row(count);
        EXPECT_EQ(std::set<float>(xs.begin(), xs.end()).size(), xs.size()) << count << " barrels";
        std::vector<float> sorted = xs;
        std::ranges::sort(sorted);
        for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_FLOAT_EQ(sorted[i] - sorted[i - 1], 345) << count;
    }
}

TEST(SplashRulesTest, TheCoupleIsTheFamilysPairOfNeighbours) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"C", "A", "T"}, "AT"}, {{"T", "A", "T"}, "at"}, {{"A", "T", "A", "T"}, "AT"}};
    EXPECT_THAT(Couple::Find(cases[0].first, cases[0].second), Pair(1, 2));
    EXPECT_THAT(Couple::Find(cases[1].first, cases[1].second), Pair(1, 2)) << "case does not matter";
    EXPECT_THAT(Couple::Find(cases[2].first, cases[2].second), Pair(0, 1)) << "the first pair";
    EXPECT_THAT(Couple::Find({"T", "A"}, "AT"), Pair(-1, -1)) << "in the wrong order";
    EXPECT_THAT(Couple::Find({"C", "A"}, "AT"), Pair(-1, -1)) << "the last letter has no neighbour";
    EXPECT_THAT(Couple::Find({"A", "T"}, "A"), Pair(-1, -1)) << "a family of one letter";
}

TEST(SplashRulesTest, AWholeLetterWashesInAboutOneToThreeSeconds) {
    EXPECT_FLOAT_EQ(CleaningDelayPerPart(1), 0.7f);
    EXPECT_FLOAT_EQ(CleaningDelayPerPart(2), 0.35f);
    // About 0.112 a part, so a whole letter of 18 takes 0.112 * 1.4 * 18, some 2.8, just inside
    // the limit of 3 below.
    EXPECT_THAT(CleaningDelayPerPart(18), FloatNear(1.6f * std::log10(18.f) / 18, 1e-6f));
    // Each patch loses half its alpha a part's time, and goes at 0.3: 1.4 parts' times from opaque.
    for (int patches : {3, 10, 18}) {
        const float whole = CleaningDelayPerPart(patches) * 1.4f * static_cast<float>(patches);
        EXPECT_GT(whole, 0.9f) << patches;
        EXPECT_LT(whole, 3) << patches;
    }
    EXPECT_FLOAT_EQ(CleaningDelayPerPart(0), 0.7f) << "a letter that took the hose clean still has a pace";
}

TEST(SplashRulesTest, TheHoseTurnsTowardsThePointAboutTheCircle) {
    const auto level = Level();
    EXPECT_FLOAT_EQ(SprayZones::LimitedRotation(level, {120, 0, 0}).z, 342);
    // Points far out at the centre's height give the two ends, 90 either way of 342. The left end
    // is 432 and not 72: the angle stays unwrapped, which keeps the range from 252 to 432
    // continuous.
    EXPECT_THAT(SprayZones::LimitedRotation(level, {-100000, -700, 0}).z, FloatNear(432, 0.01f));
    EXPECT_THAT(SprayZones::LimitedRotation(level, {100000, -700, 0}).z, FloatNear(252, 0.01f));
    EXPECT_FLOAT_EQ(SprayZones::LimitedRotation(level, {220, -600, 0}).z,
                    SprayZones::LimitedRotation(level, {220, -800, 0}).z)
        << "below the centre as its reflection above";
}

TEST(SplashRulesTest, TheFinalZoomFitsTheWordWithItsTopAtMost921) {
    const auto level = Level();
    // A 4:3 view of size 768 is 2048 wide and 1536 high.
    const FinalZoom three = FinalZoomFor(768, 2048, 1536, 3, level);
    // The size is half the view's height, so it scales with the width wanted: 768 * 1440 / 2048 =
    // 540. The top is y + size, and holding it at 921 gives y = 381; the other bound, 200 + 540,
    // is higher and does not decide.
    EXPECT_FLOAT_EQ(three.size, 768.f * (240 + 1200) / 2048);
    EXPECT_FLOAT_EQ(three.y, std::min(921 - three.size, 200 + three.size));
    const FinalZoom five = FinalZoomFor(768, 2048, 1536, 5, level);
    EXPECT_FLOAT_EQ(five.size, 768.f * (10 + 2000) / 2048);
    EXPECT_FLOAT_EQ(five.y, 921 - five.size) << "its top at 921";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
