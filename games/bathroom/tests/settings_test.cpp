/*
 * Checks the barrel layout, the drawing of barrel templates and the numbering of way points
 * without running a game. The first two call plain functions from the settings; the last works on
 * the shared bathroom context, which the fixture empties after each test.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "app/world/contexts/contexts.h"
#include "app/world/letters/way_points.h"
#include "contexts/bathroom_game.h"
#include "engine/base/math/random.h"
#include "engine/testing/engine_test.h"
#include "games/bathroom/settings.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

using M = BathroomGameMatcher;

class BathroomSettingsTest : public EngineTest {
protected:
    // The contexts are shared and outlive a test. Way points left behind would raise the number
    // that another test expects to be 0.
    ~BathroomSettingsTest() override { Contexts::sharedInstance().Reset(); }

    BathroomGameContext& game = Contexts::sharedInstance().bathroomGame;
};

TEST_F(BathroomSettingsTest, TheTubsStandInARowSymmetricAboutTheMiddle) {
    // Positions by index, from the middle outwards: half a step is 345 / 2 = 172.5, one and a half
    // are 517.5.
    const std::map<int, std::vector<float>> rows = {
        {1, {0}},
        {2, {172.5f, -172.5f}},
        {3, {0, -345, 345}},
        {4, {172.5f, -172.5f, 517.5f, -517.5f}},
        {5, {0, -345, 345, -690, 690}},
    };
    for (const auto& [count, xs] : rows) {
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(BarrelPosition(k, count), Vector3(xs[k], 165, -0.1f)) << k << " of " << count;
        }
    }
}

TEST_F(BathroomSettingsTest, ATubDiffersFromTheTwoBeforeItAndFewTemplatesRepeatRatherThanDrawForEver) {
    // A forbidden repeat would come up by chance, so one draw proves little; twenty seeds make it
    // likely to show.
    for (int seed = 0; seed < 20; ++seed) {
        Random::Seed(seed);
        // Seven from six cannot all differ, so a template does come again, but never within two
        // places.
        const std::vector<int> drawn = DrawBarrels(6, 7);
        ASSERT_EQ(drawn.size(), 7u);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(drawn[i] >= 0 && drawn[i] < 6);
            if (i >= 1) EXPECT_NE(drawn[i], drawn[i - 1]);
            if (i >= 2) EXPECT_NE(drawn[i], drawn[i - 2]);
        }
    }
    // With one or two templates a draw unlike the two before cannot be had: they come again.
    EXPECT_EQ(DrawBarrels(1, 4), (std::vector<int>{0, 0, 0, 0}));
    const std::vector<int> two = DrawBarrels(2, 5);
    EXPECT_EQ(two.size(), 5u);
    // At most two, not exactly two: a random run may pick the same one throughout.
    EXPECT_LE(std::set<int>(two.begin(), two.end()).size(), 2u);
    EXPECT_TRUE(DrawBarrels(0, 3).empty());
}

TEST_F(BathroomSettingsTest, AWayPointForOneWalkIsNumberedAfterAllThatExist) {
    const auto next = [this] {
        return WayPoints::Next(
            game, AllOf(M::WayPoint), [](BathroomGameEntity* p) { return p->hasWayPointId(); },
            [](BathroomGameEntity* p) { return p->wayPointId().value; });
    };
    EXPECT_EQ(next(), 0) << "none yet";
    WayPoints::NewWayPoint(game, 3050, 3050);
    WayPoints::NewWayPoint(game, 0, 6);
    // One more than the highest number, 3050, although the point added last has a lower one.
    EXPECT_EQ(next(), 3051);
    const BathroomGameEntity* point = WayPoints::NewTempWayPoint(game, next(), {1, 2, 3});
    EXPECT_EQ(point->wayPoint().pathId, -1);
    EXPECT_EQ(point->wayPointId().value, 3051);
    EXPECT_EQ(point->position().value, Vector3(1, 2, 3));
    // The temporary point counts as well, so the number moves on past it.
    EXPECT_EQ(next(), 3052);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bathroom
