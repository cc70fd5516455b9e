/*
 * Drives the road systems of the running game on their own and checks how blocks are laid, moved,
 * parked and replaced. The fixture fills the shared game context with settings and a second word
 * part, and one frame then lays the first two blocks. The tests step systems and engine together
 * until a condition holds, then read the result from the context's block entities and pool.
 * Expected positions follow from cells 1000 long, five to a block, and lanes 350 apart.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/world/contexts/contexts.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "games/running/bootstrap.h"
#include "games/running/services.h"
#include "games/running/systems.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using testing::StartsWith;

/// A word whose units the test makes itself.
class NoWord final : public IWordService {
public:
    std::string GetWord() const override { return "cat"; }
    // Empty, because the one unit these tests need is the object named at that the fixture hangs
    // under the second part.
    std::vector<Ref<SceneObject>> CreateWord() override { return {}; }
    const std::vector<LiveLetter>& GetLiveLetterList() const override { return letters; }
    float GetLetterEdge(Ref<Transform>, LetterEdge) const override { return 0; }
    bool IsNumber() const override { return false; }

    std::vector<LiveLetter> letters;
};

// Member order matters here: the template objects come before the road service built from them,
// and the services come before the systems that receive them. The constructor body runs once all
// of these exist.
struct RoadTest : EngineTest {
    RoadTest() {
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform->SetPosition({0, -120, -250});
        camera = eye->AddComponent<Camera>();
        // This is half the height of the view, which therefore spans y -970 to 730 around -120.
        // With the 16:9 aspect, half the width is about 1511, so the left edge lies near x -1511.
        camera->orthographicSize = 850;
        camera->SetAspect(16.f / 9);
        DashvaleBootstrap::AddGameSettings(Game());
        stone->transform->SetPosition({0, 9000, 0});
        const Ref<SceneObject> collider = SceneObject::Create("OBSTACLE", stone->transform);
        collider->AddComponent<BoxCollider>()->size = {260, 240, 10};
        // The second part: one unit, waiting out of sight.
        const Ref<SceneObject> unit = SceneObject::Create("at", part->transform);
        unit->transform->SetLocalPosition({0, 0, 0});
        part->transform->SetPosition({1100, 1100, 0});
        DashvaleGameEntity* entity = Game().CreateEntity();
        entity->isWordSecondPart(true);
        entity->AddOnlyTransform(part->transform);
        systems.Initialize();
        Game().isNeedInitializeRoad(true);
        Frame();
        // The road is released after the first frame has laid its blocks; while this flag is set
        // the blocks stand still.
        Game().isNeedStopRoad(false);
    }
    ~RoadTest() override {
        tweens.KillAll();
        // The context is a shared instance, so entities left in it would reach the next test.
        Game().Reset();
    }

    static DashvaleGameContext& Game() { return Contexts::sharedInstance().dashvaleGame; }
    static Ref<Transform> Last() { return Game().lastRoadBlockEntity()->onlyTransform().value; }

    void Frame() {
        systems.Execute();
        systems.Cleanup();
        Step();
    }
    /// Runs the road until the condition holds, noting every block that has been the last.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = 60) {
        for (float t = 0; t < seconds; t += Time::kStep) {
            // Noted before the condition is tested, so the block that fulfils it is in the set
            // too. An id that returns is counted once.
            lasts.insert(Last()->InstanceId());
            if (condition()) return true;
            Frame();
        }
        return false;
    }

    Ref<Camera> camera;
    Ref<SceneObject> stone = SceneObject::Create("STONE");
    Ref<SceneObject> puddle = SceneObject::Create("Puddle");
    Ref<SceneObject> flower = SceneObject::Create("Flower");
    Ref<SceneObject> part = SceneObject::Create("WordPart");
    Dashvale_RoadService road{{}, {stone}, {puddle}, {flower}, 1000, 300, 50};
    Dashvale_ScreenService screen;
    NoWord words;
    Dashvale_Tweens tweens;
    Feature systems = [this] {
        Feature tree;
        tree.Add<Dashvale_RoadSpawningLogicSystem>(Game(), tweens);
        tree.Add<Dashvale_RoadBehaviourFeature>(Game(), road, screen, words, tweens);
        return tree;
    }();
    std::set<int> lasts;
};

TEST_F(RoadTest, TheRoadStartsAtTheLeftEdgeAndBlocksFollowOneAnotherWithoutAGap) {
    const float left = screen.GetLeftBottomAndRightTopCornersInGameCoordinates()[0].x;
    const auto& pool = Game().roadBlocksPool().value;
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_THAT(pool[0]->onlyTransform().value->sceneObject->name, StartsWith("FirstRoadBlock"));
    // A block's position is the centre of its first cell, half a cell or 500 from the left edge;
    // five cells later the next block stands at 5500.
    EXPECT_NEAR(pool[0]->onlyTransform().value->Position().x, left + 500, 12);
    EXPECT_NEAR(pool[1]->onlyTransform().value->Position().x, left + 5500, 12);
    const Ref<Transform> second = Last();
    ASSERT_TRUE(RunUntil([&] { return Last() != second; }));
    EXPECT_NEAR(Last()->Position().x - second->Position().x, 5000, 12);
    EXPECT_THAT(Last()->sceneObject->name, StartsWith("RoadBlock "));
    EXPECT_EQ(Game().firstRoadBlockEntity()->onlyTransform().value, second)
        << "the first block went behind the left edge before the third came";
    EXPECT_EQ(Game().roadBlocksPool().value.size(), 2u);
}

TEST_F(RoadTest, TheSecondPartWaitsOnTheFifthBlockAndWhenItsBlockGoesComesBackOnANewLastOne) {
    ASSERT_TRUE(RunUntil([&] { return part->transform->Parent() != nullptr; }));
    const Ref<Transform> first = part->transform->Parent();
    EXPECT_THAT(first->sceneObject->name, StartsWith("LastRoadBlock "));
    // The fixture's first frame already made block two the last, so the set holds blocks two to
    // five.
    EXPECT_EQ(lasts.size(), 4u) << "after the first block and three in the middle";
    EXPECT_EQ(first->ChildCount(), 5) << "three lanes, the decorations and the second part";
    // It stands on the long lane, 250 before the end of its road.
    const float y = part->transform->Position().y;
    // Any lane may be the long one: -100 less 350 for each lane down gives -100, -450 and -800.
    EXPECT_TRUE(y == -100 || y == -450 || y == -800) << y;

    ASSERT_TRUE(RunUntil([&] { return !part->transform->Parent(); }));
    EXPECT_EQ(part->transform->Position(), Vector3(0, 2000, 0)) << "parked with its block gone";
    const std::size_t before = lasts.size();
    ASSERT_TRUE(RunUntil([&] { return part->transform->Parent() != nullptr; }));
    EXPECT_THAT(part->transform->Parent()->sceneObject->name, StartsWith("LastRoadBlock "));
    EXPECT_EQ(lasts.size(), before + 1) << "the very next block is a last one";
    // While it stands on a block, middle blocks follow.
    const Ref<Transform> holder = part->transform->Parent();
    ASSERT_TRUE(RunUntil([&] { return Last() != holder; }));
    EXPECT_THAT(Last()->sceneObject->name, StartsWith("RoadBlock "));
}

TEST_F(RoadTest, TheRoadStandsWhileItIsAskedTo) {
    const float x = Last()->Position().x;
    Game().isNeedStopRoad(true);
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_EQ(Last()->Position().x, x);
    Game().isNeedStopRoad(false);
    Game().dashvaleGameSettings().distanceToPlayerFromScreenEdge = 1400;
    for (int frame = 0; frame < 30; ++frame) Frame();
    // 1400 units a second for 30 frames, or 0.5 s, is 700; the tolerance of 25 is just over one
    // frame's 23.3.
    EXPECT_NEAR(x - Last()->Position().x, 700, 25) << "half a second at the speed of a jump";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Dashvale
