/*
 * Builds a row of platforms in the shared eggs context, runs BringPlatformsTogetherSystem on it
 * once and checks where the platforms' edges end up. Row must come first: it creates the entities,
 * triggers the system and steps time, after which Edges reads the world bounds. The context
 * outlives a test, so the fixture's destructor resets it.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "contexts/eggs_game.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "games/eggs/systems.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

/// The row of platforms at the end of the game, with platforms of given widths at their places.
class ClosingUpTest : public EngineTest {
protected:
    ~ClosingUpTest() override { Contexts::sharedInstance().Reset(); }

    void Row(const std::vector<float>& widths) {
        const std::vector<Vector3> places = PlatformPlaces(static_cast<int>(widths.size()), 420);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const Ref<SceneObject> object = SceneObject::Create("Platform");
            object->transform->SetPosition(places[i]);
            object->AddComponent<MeshRenderer>()->OwnMesh()->SetBounds({{}, {widths[i], 120, 0}});
            EggsGameEntity* platform = game.CreateEntity();
            platform->AddTransform(object->transform);
            platform->AddPosition(places[i]);
            platform->isPlatform(true);
        }
        systems = std::make_unique<Feature>();
        systems->Add(Make::BringPlatformsTogetherSystem(game));
        // The system already exists when the delay is added and taken away again, so both changes
        // happen under its eyes and the hand enters Execute without a delay.
        EggsGameEntity* hand = game.CreateEntity();
        hand->AddPlatformDelay(0.f);
        hand->RemovePlatformDelay();
        systems->Execute();
        // The edges are read after this wait, when the platforms have had time to move.
        StepSeconds(0.3f);
    }

    /// Left and right edges, from the left.
    std::vector<std::pair<float, float>> Edges() {
        std::vector<std::pair<float, float>> edges;
        for (EggsGameEntity* platform : game.GetEntities(AllOf(EggsGameMatcher::Platform))) {
            const Bounds bounds = platform->transform().value->sceneObject->GetComponent<MeshRenderer>()->WorldBounds();
            edges.emplace_back(bounds.center.x - bounds.extents.x, bounds.center.x + bounds.extents.x);
        }
        // PlatformPlaces does not go from left to right (three places are 3000, 2510, 3490), so
        // neighbours are found by sorting on the left edge.
        std::ranges::sort(edges);
        return edges;
    }

    EggsGameContext& game = Contexts::sharedInstance().eggsGame;
    std::unique_ptr<Feature> systems;
};

// Needs at least one platform, since it reads front and back. Three platforms of 380 should span
// 2430 to 3570, whose middle is 3000.
void ExpectClosedAroundTheCentre(const std::vector<std::pair<float, float>>& edges) {
    for (std::size_t i = 1; i < edges.size(); ++i) {
        EXPECT_NEAR(edges[i].first, edges[i - 1].second, 0.5f) << "platform " << i << " meets the one before";
    }
    EXPECT_NEAR((edges.front().first + edges.back().second) / 2, 3000, 0.5f);
}

TEST_F(ClosingUpTest, TwoPlatformsMeetAtTheRowsCentreWhateverTheirWidths) {
    Row({380, 665});
    const auto edges = Edges();
    // With two platforms it is the seam that lies at 3000, not the middle of the pair: the 665 one
    // stands left and spans 2335 to 3000, the 380 one 3000 to 3380.
    EXPECT_NEAR(edges[0].second, 3000, 0.5f);
    EXPECT_NEAR(edges[1].first, 3000, 0.5f);
}

TEST_F(ClosingUpTest, UpToFourTheRowClosesByItsRuleAndALongerOneByItsWidthsWithoutOverlap) {
    for (const std::vector<float>& widths : {std::vector<float>{380, 380, 380},
                                             {380, 380, 380, 380},
                                             {380, 665, 380, 380, 380},
                                             {380, 380, 380, 380, 380, 380, 380}}) {
        SCOPED_TRACE(widths.size());
        // Row adds to what the context holds, so without this reset the platforms of the previous
        // widths would be among the edges.
        Contexts::sharedInstance().Reset();
        Row(widths);
        ExpectClosedAroundTheCentre(Edges());
    }
}

TEST_F(ClosingUpTest, ASinglePlatformStaysWhereItIs) {
    Row({380});
    EXPECT_EQ(game.GetEntities(AllOf(EggsGameMatcher::Platform)).front()->transform().value->Position().x, 3000);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eggs
