/*
 * Tests which spot of an island is picked for a new promotion icon. A helper builds bare spots,
 * another turns the manager's answer into a single index, and a table of cases runs through both,
 * with no map scene involved.
 */
#include <gtest/gtest.h>

#include "app/maps/island/cross_promo.h"
#include "app/maps/tests/support/maps_test.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

using Testing::MapsTest;

/// Spots as the island builds them: a decoration and a promotion place, the latter holding a place once taken.
std::vector<Ref<SceneObject>> Spots(int count, std::vector<int> taken = {}) {
    std::vector<Ref<SceneObject>> spots;
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject> spot = SceneObject::Create("InteractiveHolder");
        SceneObject::Create("Interactive", spot->transform);
        const Ref<SceneObject> place = SceneObject::Create("CrossPromoPlace", spot->transform);
        // A child under the place is what marks the spot as taken.
        if (std::ranges::find(taken, i) != taken.end()) SceneObject::Create("PROMO", place->transform);
        spots.push_back(spot);
    }
    return spots;
}

// Folds the success flag and the out parameter into one number, so that a refusal reads as -1 in
// the table.
int Chosen(const std::vector<Ref<SceneObject>>& spots, FirstLevelPosition first, int count, IslandType type, int max) {
    int index = -1;
    return MapCrossPromoManager::GetEmptyParent(spots, first, count, type, max, &index) ? index : -1;
}

using IslandCrossPromoTest = MapsTest;

TEST_F(IslandCrossPromoTest, ChoosesASpotForEachNewIcon) {
    using enum FirstLevelPosition;
    struct Case {
        const char* what;
        int spots;
        std::vector<int> taken;
        FirstLevelPosition first;
        int count;
        IslandType type;
        int max;
        int chosen;
    };
    // With five spots the second icon starts from 5 - 2 = 3, which keeps it away from the first
    // one at 0. In the last row spots 0 and 2 are taken and spot 1 is reserved, so all three are
    // ruled out.
    const Case cases[] = {
        {"the first icon, first level at the top: spot 1 is reserved", 5, {}, Top, 0, IslandType::Sand, 2, 0},
        {"the first icon, first level at the bottom: spot 0 is reserved", 5, {}, Down, 0, IslandType::Sand, 2, 1},
        {"on a mountain the reserved spot is like any other", 5, {}, Down, 0, IslandType::Mountain, 2, 0},
        {"the second of two starts at the last spot but one", 5, {0}, Top, 1, IslandType::Sand, 2, 3},
        {"none with a maximum of 0", 5, {}, Top, 1, IslandType::Sand, 0, -1},
        {"none when the spots are taken", 3, {0, 2}, Top, 0, IslandType::Sand, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Chosen(Spots(c.spots, c.taken), c.first, c.count, c.type, c.max), c.chosen);
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
