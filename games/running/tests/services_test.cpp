/*
 * Checks the game's services one by one: the road builder, the splitting of words into units, and
 * the rules that allow a jump or a change of lane. Road tests build lanes from arrays of cells and
 * compare the resulting children, positions and line ends; jump tests place an entity and
 * colliders and ask for a verdict. Entities live in the shared context, which the fixture empties
 * after each test.
 */
#include <gmock/gmock.h>

#include "app/core/navigation/scene_parameters.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/error.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/testing/engine_test.h"
#include "games/running/services.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

struct RunningServicesTest : EngineTest {
    ~RunningServicesTest() override { Contexts::sharedInstance().dashvaleGame.Reset(); }

    static Ref<SceneObject> Template(const std::string& name) {
        const Ref<SceneObject> root = SceneObject::Create(name);
        // The name sits on the object with the collider, which is what a physics hit reports; the
        // hop test places PUDDLE and OBSTACLE in the same way.
        const Ref<SceneObject> collider =
            SceneObject::Create(name == "Puddle" ? "PUDDLE" : "OBSTACLE", root->transform);
        collider->AddComponent<BoxCollider>()->size = {200, 200, 10};
        root->transform->SetPosition({0, 9000, 0});
        return root;
    }

    // Cells are 1000 long, lanes 300 wide and 50 apart; the expected numbers below come from these
    // three.
    Dashvale_RoadService Road() const { return Dashvale_RoadService({}, {stone}, {puddle}, {flower}, 1000, 300, 50); }

    Ref<SceneObject> stone = Template("STONE");
    Ref<SceneObject> puddle = Template("Puddle");
    Ref<SceneObject> flower = SceneObject::Create("Flower");
};

std::vector<std::string> NamesOf(const Ref<SceneObject>& path) {
    std::vector<std::string> names;
    for (const Ref<Transform>& child : path->transform->Children()) names.push_back(child->sceneObject->name);
    return names;
}

std::pair<float, float> Ends(const Ref<Transform>& road) {
    const Ref<LineRenderer> line = road->sceneObject->GetComponent<LineRenderer>();
    return {line->GetPosition(0).x, line->GetPosition(line->PositionCount() - 1).x};
}

TEST_F(RunningServicesTest, ALaneIsRoadRunsAndGapsWithItsObstaclesAndPuddlesOnTheirCells) {
    Dashvale_RoadService road = Road();
    // Cell i is centred at i * 1000 and 0 is a gap. Cells 0 to 2 make a road from -500 to 2500,
    // the gap sits at 3000, and cell 4 makes a road from 3500 to 4500.
    const Ref<SceneObject> gap = road.CreatePath({1, 1, 1, 0, 1}, 0);
    ASSERT_THAT(NamesOf(gap), ElementsAre("Road", "Abyss", "Road"));
    EXPECT_EQ(Ends(gap->transform->GetChild(0)), std::pair(-500.f, 2500.f));
    const Ref<Transform> abyss = gap->transform->GetChild(1);
    EXPECT_EQ(abyss->LocalPosition(), Vector3(3000, 0, -1));
    const Ref<BoxCollider> box = abyss->sceneObject->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vector3(500, 225, 1));
    // The box is moved back from the gap's centre: 3000 - 83.33, give or take 250, covers about
    // 2667 to 3167.
    EXPECT_NEAR(box->center.x, -83.33f, 0.01f);
    EXPECT_EQ(Ends(gap->transform->GetChild(2)), std::pair(3500.f, 4500.f));
    const Ref<LineRenderer> line = gap->transform->GetChild(0)->sceneObject->GetComponent<LineRenderer>();
    // Six points make five steps of 600 over the length of 3000, so point 1 is at -500 + 600 =
    // 100.
    EXPECT_EQ(line->PositionCount(), 6);
    EXPECT_EQ(line->GetPosition(1).x, 100);
    EXPECT_EQ(line->startColor, Dashvale_RoadService::roadColors[0]);
    EXPECT_EQ(line->capVertices, 90);
    EXPECT_EQ(line->widthMultiplier, 300);

    // Obstacles and puddles lie on road, before the run that holds them; gaps make runs of their own.
    const Ref<SceneObject> mixed = road.CreatePath({1, 2, 1, 1, 3}, 1);
    // 2 is an obstacle and 3 a puddle. Both count as road, so the run is unbroken from -500 to
    // 4500 and they stand at the centres of cells 1 and 4.
    ASSERT_THAT(NamesOf(mixed), ElementsAre("STONE(Clone)", "Puddle(Clone)", "Road"));
    EXPECT_EQ(mixed->transform->GetChild(0)->LocalPosition(), Vector3(1000, 0, -0.4f));
    EXPECT_EQ(mixed->transform->GetChild(1)->LocalPosition(), Vector3(4000, 0, -0.4f));
    EXPECT_EQ(Ends(mixed->transform->GetChild(2)), std::pair(-500.f, 4500.f));
    // Two zeros side by side give one Abyss, not two.
    EXPECT_THAT(NamesOf(road.CreatePath({1, 0, 0, 1, 2}, 2)), ElementsAre("Road", "Abyss", "STONE(Clone)", "Road"));
}

TEST_F(RunningServicesTest, BlocksAreNamedByKindAndLanesStepDownAndMiddleBlocksAreParkedForTheirPattern) {
    Dashvale_RoadService road = Road();
    const Ref<SceneObject> first = road.CreateFirstBlock();
    EXPECT_EQ(first->name, "FirstRoadBlock 0");
    ASSERT_EQ(first->transform->ChildCount(), 4) << "three lanes and the decorations";
    for (int lane = 0; lane < 3; ++lane) {
        // The step down is 300 of width plus 50 of space; the -10 in z keeps the lanes apart in
        // depth as well.
        EXPECT_EQ(first->transform->GetChild(lane)->LocalPosition(), Vector3(0, -350.f * lane, -10.f * lane));
    }
    EXPECT_THAT(road.CreateLastBlock()->name, testing::StartsWith("LastRoadBlock "));

    const Ref<SceneObject> middle = road.CreateRandomBlock();
    ASSERT_THAT(middle->name, testing::StartsWith("RoadBlock "));
    road.DeleteBlock(middle);
    Step();
    EXPECT_EQ(middle->transform->Position(), Vector3(0, 4000, 0));
    EXPECT_EQ(middle->transform->ChildCount(), 3) << "the decorations go";
    ASSERT_THAT(road.BlockObjects(), ElementsAre(middle));
    Ref<SceneObject> again;
    // The pattern is drawn at random and the parked block returns when its own pattern comes up,
    // hence up to 200 draws. Drawn blocks are not deleted, so middle is the sole parked one.
    for (int draw = 0; draw < 200 && !again; ++draw) {
        const Ref<SceneObject> block = road.CreateRandomBlock();
        if (block == middle) again = block;
    }
    ASSERT_EQ(again, middle) << "a block of the same pattern comes back";
    EXPECT_EQ(middle->transform->ChildCount(), 4) << "with new decorations";
    EXPECT_TRUE(road.BlockObjects().empty());

    road.DeleteBlock(first);
    Step();
    // The Ref was not reassigned: it tests false because the object behind it is destroyed.
    EXPECT_FALSE(first) << "a first block is not kept";
    EXPECT_THROW(road.GetBlocks(), NotSupportedError);
}

TEST_F(RunningServicesTest, EveryLastPatternHasOneLaneLongEnoughForTheSecondPart) {
    for (const RoadPattern& pattern : Dashvale_RoadService::lastBlockPatterns) {
        int long_lanes = 0;
        for (const auto& lane : pattern) {
            int run = 0, best = 0;
            for (int cell : lane) {
                // The longest unbroken run counts, with obstacles and puddles as road: 1, 2, 1, 1,
                // 0 gives 4 and passes, while 1, 1, 0, 1, 1 gives 2. Exactly one such lane leaves
                // no doubt where the part can stand.
                run = cell >= 1 ? run + 1 : 0;
                best = std::max(best, run);
            }
            if (best >= 4) ++long_lanes;
        }
        EXPECT_EQ(long_lanes, 1);
    }
}

TEST_F(RunningServicesTest, ASyllableSplitsIntoLettersWithTheFamilyJoinedAndNeverIntoOneUnit) {
    const struct {
        std::string word, family;
        std::vector<std::string> units;
    } cases[] = {
        {"cat", "at", {"c", "at"}},
        {"ship", "ip", {"s", "h", "ip"}},
        {"bl", "l", {"b", "l"}},
        {"dog", "xy", {"d", "o", "g"}},
        // A word that is its family would run alone: it is split by letter.
        {"at", "at", {"a", "t"}},
        {"a", "a", {"a", "a"}},
        {"дом", "ом", {"д", "ом"}},
    };
    // Letters before the family become units of their own and the family stays whole at the end,
    // as in s, h, ip. A family the word lacks, as xy in dog, leaves single letters, and a lone a
    // is doubled to keep two units. The split goes by character, not byte: a Cyrillic letter takes
    // two bytes in UTF-8.
    for (const auto& [word, family, units] : cases) {
        EXPECT_THAT(Dashvale_WordService::SplitSyllable(word, family), ElementsAreArray(units)) << word;
    }
}

/// A launch of the game on one element of a kind.
class Launch final : public MinigameSceneParameters {
public:
    explicit Launch(std::shared_ptr<MinigameDesigner> designer)
        : MinigameSceneParameters(SceneName::Dashvale, "Dashvale", QuorvaneSceneLaunchSource::None) {
        Designer = std::move(designer);
    }
};

TEST_F(RunningServicesTest, ANumberIsTwoUnitsOfItselfAndOtherKindsAreRefused) {
    auto numbers = std::make_shared<Launch>(std::make_shared<NumbersMinigameDesigner>());
    numbers->Number = "7";
    const Dashvale_WordService number(numbers, nullptr);
    EXPECT_TRUE(number.IsNumber());
    EXPECT_EQ(number.GetWord(), "7");
    EXPECT_THAT(number.WordItems(), ElementsAre("7", "7"));
    EXPECT_THAT(number.LetterNames(), ElementsAre("7", "7"));

    auto colours = std::make_shared<Launch>(std::make_shared<ColorsMinigameDesigner>());
    EXPECT_THROW(Dashvale_WordService(colours, nullptr), RangeError);
}

TEST_F(RunningServicesTest, AJumpNeedsATapInTheLaneBandWellAheadAndAGapNarrowerThan1500) {
    DashvaleGameContext& context = Contexts::sharedInstance().dashvaleGame;
    DashvaleGameEntity* player = context.CreateEntity();
    const Ref<SceneObject> unit = SceneObject::Create("C");
    unit->transform->SetPosition({-1000, -450, 0});
    player->AddOnlyTransform(unit->transform);
    const struct {
        Vector3 tap;
        bool jumps;
    } cases[] = {{{-799, -450, 0}, true},  {{-800, -450, 0}, false}, {{-500, -301, 0}, true},
                 {{-500, -300, 0}, false}, {{-500, -599, 0}, true},  {{-500, -600, 0}, false}};
    // The player is at x -1000 and a tap must be more than 200 ahead, so -799 passes and -800 does
    // not. It must also be less than 150, half a road's width, from the lane's -450: -301 and -599
    // pass, -300 and -600 do not.
    for (const auto& [tap, jumps] : cases) {
        EXPECT_EQ(JumpService::IsCanJumpOverObstacle(tap, -450, player), jumps) << tap.x << ", " << tap.y;
    }
    BoxCollider gap;
    gap.size = {1499, 225, 1};
    EXPECT_TRUE(JumpService::IsCanJumpOverAbyss(gap));
    gap.size.x = 1500;
    EXPECT_FALSE(JumpService::IsCanJumpOverAbyss(gap));
}

TEST_F(RunningServicesTest, AHopIsRefusedOffTheRoadOrWhereAStoneOrAGapWaitsButNotAPuddle) {
    DashvaleGameContext& context = Contexts::sharedInstance().dashvaleGame;
    // These settings put the lanes at y -100, -450 and -800; the player starts in the middle one.
    context.CreateEntity()->AddDashvaleGameSettings(
        {.roadBlockPositionY = -100, .roadLength = 1000, .roadWidth = 300, .distanceBetweenRoads = 50});
    DashvaleGameEntity* player = context.CreateEntity();
    player->isPlayer(true);
    const Ref<SceneObject> unit = SceneObject::Create("C");
    const Ref<SceneObject> letter = SceneObject::Create("Live_C_LETTER_CONTROL", unit->transform);
    letter->AddComponent<BoxCollider>()->size = {300, 500, 4};
    unit->transform->SetPosition({0, -450, -11.5f});
    player->AddOnlyTransform(unit->transform);
    player->AddCurrentPath(1);
    JumpService jump(context);
    EXPECT_TRUE(jump.IsCanJumpUpOrDown(LLSwipeDirection::Up));
    EXPECT_TRUE(jump.IsCanJumpUpOrDown(LLSwipeDirection::Down));

    const auto place = [](const std::string& name, Vector3 at, float depth = 10) {
        const Ref<SceneObject> thing = SceneObject::Create(name);
        thing->transform->SetPosition(at);
        thing->AddComponent<BoxCollider>()->size = {200, 200, depth};
        return thing;
    };
    // An item's z is -10 for each lane down, less 0.4: -0.4 in the top lane and -20.4 in the
    // bottom one.
    place("PUDDLE", {250, -100, -0.4f});
    EXPECT_TRUE(jump.IsCanJumpUpOrDown(LLSwipeDirection::Up)) << "a puddle ahead";
    const Ref<SceneObject> stone = place("OBSTACLE", {250, -800, -20.4f});
    EXPECT_FALSE(jump.IsCanJumpUpOrDown(LLSwipeDirection::Down)) << "a stone ahead";
    // The stone has to go, and a frame pass, before the next check; otherwise it could cause the
    // refusal that is meant for the gap.
    Destroy(stone);
    place("Abyss", {0, -800, -21}, 1);
    Step();
    EXPECT_FALSE(jump.IsCanJumpUpOrDown(LLSwipeDirection::Down)) << "a gap below";

    // The unit itself stays at y -450; just its lane number changes, to put the target outside
    // lanes 0 to 2.
    player->currentPath().value = 0;
    EXPECT_FALSE(jump.IsCanJumpUpOrDown(LLSwipeDirection::Up)) << "off the top";
    player->currentPath().value = 2;
    EXPECT_FALSE(jump.IsCanJumpUpOrDown(LLSwipeDirection::Down)) << "off the bottom";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Dashvale
