/*
 * Checks which rectangles a Changes object reports as different between one shown picture and the
 * next, where each picture is told as a list of keyed steps with the area each one reaches. Every
 * Show is measured against the picture before it on the same object, so the tests often show a
 * picture only to have something to compare with. They go through small differences between two
 * lists of steps, pictures that have to come back whole, and many changes joined into at most
 * kMostParts rectangles.
 */
#include "engine/render/gpu/changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Engine::Gpu {
namespace {

constexpr RectInt kWhole{0, 0, 400, 200};
constexpr std::uint64_t kClear = 1;

struct Step {
    std::uint64_t key;
    RectInt area;
};

/// Shows a picture drawn by those steps after a whole clear, and gives what changed.
std::vector<RectInt> Show(Changes& changes, const std::vector<Step>& steps) {
    // The order matters: Restart begins the picture, the steps follow as drawn, and Show ends it.
    // The clear has the same key and area each time, so two pictures differ only by their steps.
    changes.Restart(kClear, kWhole, true);
    for (const Step& step : steps) changes.Add(step.key, step.area);
    return changes.Show(kWhole);
}

// Looks at each pixel by itself, so an area may be held by several parts together. XMax and YMax
// are past the last pixel, and an empty area counts as covered.
bool Covers(const std::vector<RectInt>& parts, RectInt area) {
    for (int x = area.x; x < area.XMax(); ++x) {
        for (int y = area.y; y < area.YMax(); ++y) {
            if (std::ranges::none_of(parts, [&](RectInt part) { return part.Contains({x, y}); })) return false;
        }
    }
    return true;
}

const Step kSky{10, {0, 100, 400, 100}};
// The hill overlaps the sky from y 100 to 120 but ends at x 200, well short of the bird at x 300.
const Step kHill{11, {0, 0, 200, 120}};
const Step kBird{12, {300, 150, 20, 10}};
const Step kSun{13, {20, 160, 30, 30}};

TEST(Changes, APictureDrawnByOtherStepsChangesWhereTheyReach) {
    struct Case {
        std::string what;
        std::vector<Step> now;
        /// Any of them will do.
        std::vector<std::vector<RectInt>> changed;
    };
    const std::vector<Step> before{kSky, kHill, kBird, kSun};
    // Each entry of changed is one whole acceptable answer. The first case has a single empty
    // answer, not an empty list of answers, which nothing could match. The moved bird covers x 300
    // to 320 and then 310 to 330, so one rectangle 30 wide is expected. Of two swapped steps,
    // either may be the one told as changed.
    const std::vector<Case> cases{
        {"the same steps", before, {{}}},
        {"one step moved", {kSky, kHill, {112, {310, 150, 20, 10}}, kSun}, {{{300, 150, 30, 10}}}},
        {"one step drawn otherwise in place", {kSky, kHill, {99, kBird.area}, kSun}, {{kBird.area}}},
        {"a step added", {kSky, kHill, kBird, {14, {5, 5, 10, 10}}, kSun}, {{{5, 5, 10, 10}}}},
        {"a step gone", {kSky, kHill, kSun}, {{kBird.area}}},
        {"two steps swapped", {kSky, kBird, kHill, kSun}, {{kBird.area}, {kHill.area}}},
        {"a step at each end", {{15, {0, 0, 5, 5}}, kSky, kHill, kBird}, {{{0, 0, 5, 5}, kSun.area}}},
    };
    for (const Case& each : cases) {
        Changes changes;
        EXPECT_EQ(Show(changes, before), std::vector{kWhole}) << each.what << ": nothing was shown before";
        std::vector<RectInt> changed = Show(changes, each.now);
        // The parts may come in any order, so both lists are sorted by x, then y, before they are
        // compared.
        const auto order = [](RectInt a, RectInt b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); };
        std::ranges::sort(changed, order);
        EXPECT_TRUE(std::ranges::any_of(each.changed, [&](std::vector<RectInt> expected) {
            std::ranges::sort(expected, order);
            return changed == expected;
        })) << each.what;
        // Shown again unchanged, nothing changes.
        EXPECT_EQ(Show(changes, each.now), std::vector<RectInt>{}) << each.what;
    }
}

TEST(Changes, APictureWhoseStepsDoNotTellAllIsShownWhole) {
    const std::vector<Step> steps{kSky, kHill};
    struct Case {
        std::string what;
        void (*between)(Changes&);
        void (*draw)(Changes&);
    };
    // A case with a draw function makes its own odd picture; a null one draws the usual steps
    // after between has run.
    const std::vector<Case> cases{
        {"drawn without a whole clear", [](Changes&) {},
         [](Changes& changes) {
             changes.Add(kSky.key, kSky.area);
             changes.Add(kHill.key, kHill.area);
         }},
        {"forgotten", [](Changes& changes) { changes.Forget(); }, nullptr},
        {"testing a stencil marked before its clear", [](Changes&) {},
         [](Changes& changes) {
             changes.Restart(kClear, kWhole, false);
             changes.Add(kSky.key, kSky.area);
             changes.TestsStencil();
             changes.Add(kHill.key, kHill.area);
         }},
    };
    for (const Case& each : cases) {
        Changes changes;
        Show(changes, steps);
        // The second showing has a picture to compare with, so each case starts from a settled
        // state and a whole answer comes from the case itself.
        Show(changes, steps);
        each.between(changes);
        if (each.draw) {
            each.draw(changes);
            EXPECT_EQ(changes.Show(kWhole), std::vector{kWhole}) << each.what;
        } else {
            EXPECT_EQ(Show(changes, steps), std::vector{kWhole}) << each.what;
        }
        // A picture whose steps do not tell all is no base for the next one either, so the next is
        // whole too. After Forget the whole picture was drawn by plain steps, and the next finds
        // no change.
        EXPECT_EQ(Show(changes, steps), each.draw ? std::vector{kWhole} : std::vector<RectInt>{})
            << each.what << ", then drawn as before";
    }

    // A stencil cleared within the picture is told by its steps.
    Changes changes;
    const auto cleared = [&] {
        changes.Restart(kClear, kWhole, false);
        changes.Add(kSky.key, kSky.area);
        changes.StencilCleared(kWhole);
        changes.TestsStencil();
        changes.Add(kHill.key, kHill.area);
        return changes.Show(kWhole);
    };
    // The first call only leaves a picture to compare with; its answer is not looked at.
    cleared();
    EXPECT_EQ(cleared(), std::vector<RectInt>{});
}

TEST(Changes, ManyChangesAreJoinedIntoAFewPartsThatHoldThemAll) {
    std::vector<Step> before;
    std::vector<Step> now;
    std::vector<RectInt> moved;
    // Every third rectangle moves by 2 and 1 and takes a new key, ten in all. For i = 3 the area
    // goes from (111, 159) to (113, 160), and its key from 103 to 203. All areas stay within the
    // 400 by 200 picture.
    for (int i = 0; i < 30; ++i) {
        const RectInt area{(i * 37) % 380, (i * 53) % 190, 8, 6};
        before.push_back({static_cast<std::uint64_t>(100 + i), area});
        const bool moves = i % 3 == 0;
        const RectInt next = moves ? RectInt{area.x + 2, area.y + 1, 8, 6} : area;
        now.push_back({static_cast<std::uint64_t>(moves ? 200 + i : 100 + i), next});
        if (moves) moved.insert(moved.end(), {area, next});
    }
    Changes changes;
    Show(changes, before);
    const std::vector<RectInt> parts = Show(changes, now);
    ASSERT_LE(parts.size(), Changes::kMostParts);
    ASSERT_NE(parts, std::vector{kWhole}) << "a few small things moved";
    for (const RectInt area : moved) EXPECT_TRUE(Covers(parts, area)) << area.x << ", " << area.y;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t k = i + 1; k < parts.size(); ++k) {
            const RectInt a = parts[i];
            const RectInt b = parts[k];
            // Parts that only touch along an edge do not count as overlapping.
            EXPECT_FALSE(a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax()) << i << " and " << k;
        }
    }

    // As many small changes as may be told apart are given each by itself, with nothing around them: things that
    // move far apart cost no more than they cover.
    std::vector<Step> apart;
    std::vector<Step> movedApart;
    // Each thing changes two places, the one it leaves and the one it enters, so half of
    // kMostParts things give exactly kMostParts rectangles. For i = 1 they are at (48, 150) and
    // (68, 180), with no overlap.
    for (std::size_t i = 0; i < Changes::kMostParts / 2; ++i) {
        const RectInt area{static_cast<int>(i) * 48, static_cast<int>(i % 2) * 150, 10, 10};
        apart.push_back({300 + i, area});
        movedApart.push_back({400 + i, {area.x + 20, area.y + 30, 10, 10}});
    }
    Show(changes, apart);
    const std::vector<RectInt> small = Show(changes, movedApart);
    EXPECT_EQ(small.size(), Changes::kMostParts);
    for (const RectInt part : small) EXPECT_EQ(part.width * part.height, 100) << part.x << ", " << part.y;

    // Most of the picture changed: it is shown whole.
    Show(changes, {kSky, kHill});
    // New keys in the old places change both areas: 40000 and 24000 pixels less the 4000 they
    // share, so 60000 of 80000.
    EXPECT_EQ(Show(changes, {{20, kSky.area}, {21, kHill.area}}), std::vector{kWhole});
}

}  // namespace
}  // namespace Engine::Gpu
