/*
 * Runs the elevator systems on a small hand-built world and checks heights, speeds, flags and
 * camera values step by step. The fixture makes the settings, three floors with the lowest one
 * current and the objects pool; a test then registers the systems it needs, adds a shaft or a
 * camera, sets components and calls Step. Fakes record what the systems tell the shaft and the
 * camera, so the results can be read back as plain numbers. The entities refer to members of the
 * fixture, so they may be used only while it lives.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "app/world/components/shared.h"
#include "app/world/tests/world_test.h"
#include "contexts/levels.h"
#include "engine/scene/scene_object.h"
#include "games/elevator/bootstrap.h"
#include "games/elevator/cabins.h"
#include "games/elevator/floors.h"
#include "games/elevator/gameplay.h"
#include "games/shared/animation.h"
#include "games/shared/components.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;

/// A shaft that only counts its collider's switches.
struct FakeShaft final : Tracked, IElevatorBehaviour {
    float ReturnDistanceToCenter() const override { return 0; }
    void TurnCollider(bool state) override { collider = state; }
    bool LookAtLeftElevator() const override { return true; }
    void PlaySoundLoop(float) override {}
    // Starts true, so that a test can tell a switch-off by a system from a shaft that was left
    // alone.
    bool collider = true;
};

/// A camera that keeps its size and height in numbers.
struct FakeCamera final : Tracked, IElevatorCameraBehaviour {
    void ReplacePosition(float, float y, float) override { height = y; }
    void ReplaceCameraSize(float value) override { size = value; }
    float ReturnCameraSize() const override { return size; }
    float ReturnCameraHeight() const override { return height; }
    Vector2 ReturnYBordersOfCamera() const override { return {height - size, height + size}; }
    Vector2 ReturnXBordersOfCamera() const override { return {-size * 2, size * 2}; }
    float size = 500;
    float height = 0;
};

class ElevatorSystemsTest : public WorldTest {
protected:
    ElevatorSystemsTest() {
        // The first syllable has two letters and the second three, which gives the pool test a
        // short floor and a longer one.
        settings.syllables = {"AM", "CAT", "HAT"};
        settings.FloorPositionsComponents = {{.stopPosition = 0}, {.stopPosition = 850}, {.stopPosition = 1700}};
        settings.FloorComponents = {
            {.letterSize = 0.55f, .shadowSize = 0.55f, .letterPositions = {{0, 200, 0}, {300, 200, 0}}},
            {.letterSize = 0.5f, .shadowSize = 0.5f, .letterPositions = {}}};
        settings.countLettersInFloor = 2;
        GameEntity* holder = game.CreateEntity();
        holder->isSettings(true);
        holder->AddElevatorSettings(Ref<ElevatorSettings>(&settings));
        for (int floor = 0; floor < 3; ++floor) {
            LevelsEntity* level = levels.CreateEntity();
            level->isLevel(true);
            level->AddLevelId(floor);
            level->AddLevelSyllable({});
            if (floor == 0) level->isCurrentLevel(true);
        }
        game.CreateEntity()->AddObjectsPool(SceneObject::Create("ObjectsPool"));
    }

    GameEntity* AddShaft(float y = 0, float height = 2000) {
        GameEntity* shaft = game.CreateEntity();
        shaft->isElevator(true);
        shaft->AddElevatorId(++ids);
        shaft->AddElevatorSpeed(0);
        // The moving system takes y as the middle of the shaft: with y 0 and height 2000 its ends
        // lie at -1000 and 1000, as the wrap test's numbers show.
        shaft->AddRectValue(Rect(0, y, 400, height));
        shaft->AddElevatorBehaviour(Ref<IElevatorBehaviour>(&shaftBehaviour));
        shaft->AddElevatorDeltaDistance(0);
        return shaft;
    }
    /// Cabins at those heights, linked into a ring from the lowest up.
    std::vector<GameEntity*> AddCabins(const GameEntity* shaft, const std::vector<float>& heights) {
        std::vector<GameEntity*> cabins;
        for (float y : heights) {
            GameEntity* cabin = game.CreateEntity();
            cabin->isElevatorUnit(true);
            cabin->AddPosition({0, y, 300});
            cabin->AddElevatorLink(shaft->elevatorId().value);
            cabin->AddCabinId(++ids);
            cabin->AddSceneObject(SceneObject::Create("Cabin"));
            cabins.push_back(cabin);
        }
        for (std::size_t i = 0; i < cabins.size(); ++i) {
            // The indices wrap both ways: of five cabins the first has the second above it and the
            // fifth below, and the fifth has the first above. Adding the size before taking 1
            // keeps the unsigned index from going under zero.
            const std::size_t up = (i + 1) % cabins.size(), down = (i + cabins.size() - 1) % cabins.size();
            cabins[i]->AddNeighborCabinLinks(cabins[up]->cabinId().value, cabins[down]->cabinId().value);
        }
        return cabins;
    }
    static std::vector<float> Heights(const std::vector<GameEntity*>& cabins) {
        std::vector<float> heights;
        for (const GameEntity* cabin : cabins) heights.push_back(cabin->position().value.y);
        return heights;
    }

    LevelsContext& levels = Contexts::sharedInstance().levels;
    ElevatorSettings settings;
    FakeShaft shaftBehaviour;
    AnimationService animations;
    // One counter numbers shafts, cabins and letters, so no two share an id within a test; the
    // first gets 101.
    int ids = 100;
};

TEST_F(ElevatorSystemsTest, TheBeltMovesByItsSpeedAndACabinWhollyPastTheShaftReentersAtTheOtherEnd) {
    systems.Add<MoveCabinsByElevatorSystem>(game, levels);
    GameEntity* shaft = AddShaft();
    const auto cabins = AddCabins(shaft, {-1500, -900, -300, 300, 900});
    // Down by 200, the lowest cabin comes to -1700, past -1000 - 600, and is set 600 above the
    // highest, now at 700, which gives 1300.
    shaft->ReplaceElevatorSpeed(-200);
    Step();
    EXPECT_THAT(Heights(cabins), testing::ElementsAre(1300, -1100, -500, 100, 700));
    EXPECT_TRUE(cabins[0]->isCabinNearCamera()) << "a wrapped cabin is looked at";
    shaft->ReplaceElevatorSpeed(1000);
    Step();
    // Up by 1000: 2300, then 1700, lie beyond 1000 + 600 and go below, one at a time.
    EXPECT_THAT(Heights(cabins), testing::ElementsAre(-700, -100, 500, 1100, -1300));
}

TEST_F(ElevatorSystemsTest, ASnapStopsTheNearestCabinAtTheFloorPlusACabinForEachFourHundredOfFlick) {
    // The system that moves cabins is left out, so the ring stays put and every case measures from
    // the same three heights.
    systems.Add<DecelerationMoveCabinsStarterSystem>(game, levels);
    systems.Add<DecelerationMoveCabinsSystem>(game);
    GameEntity* shaft = AddShaft();
    AddCabins(shaft, {-450, 150, 750});
    struct Case {
        float handOver;
        float distance;
        int direction;
    };
    // The floor's stop is at 0. A positive hand-over goes up, so the cabin at -450 has 450 to go;
    // 0 and -300 go down, so the cabin at 150 has 150. Whole four hundreds add 600 each: 1300
    // holds three of them, 450 holds one and 300 none.
    for (const Case& c : {Case{1300, 450 + 3 * 600, 1}, Case{300, 450, 1}, Case{-300, 150, -1}, Case{0, 150, -1},
                          Case{450, 450 + 600, 1}}) {
        shaft->ReplaceElevatorDirectionInfo(c.handOver);
        shaft->isElevatorMoveToFloor(true);
        Step();
        ASSERT_TRUE(shaft->hasElevatorDeltaMoveToFloor());
        // The braking system has already taken its first fifth in this same step, so the speed is
        // added back: of 450, 90 is the speed and 360 is left.
        EXPECT_FLOAT_EQ(shaft->elevatorDeltaMoveToFloor().value + std::abs(shaft->elevatorSpeed().value), c.distance)
            << c.handOver;
        EXPECT_EQ(shaft->elevatorDeltaMoveToFloor().direction, c.direction) << c.handOver;
        // Cleared by hand, so that the next case starts a new snap and not the rest of this one.
        shaft->RemoveElevatorDeltaMoveToFloor();
        shaft->ReplaceElevatorSpeed(0);
    }
    // Each frame a fifth of what is left.
    shaft->ReplaceElevatorDeltaMoveToFloor(100, 1);
    std::vector<float> steps;
    for (int i = 0; i < 3; ++i) {
        Step();
        steps.push_back(shaft->elevatorSpeed().value);
    }
    EXPECT_THAT(steps, testing::Pointwise(testing::FloatNear(0.001f), std::vector<float>{20, 16, 12.8f}));
}

TEST_F(ElevatorSystemsTest, AFloorChangeSpinRunsItsDistanceBrakesAndTheSecondReleasesTheShaft) {
    systems.Add<ElevatorsFeature>(game, levels, animations);
    GameEntity* shaft = AddShaft();
    shaft->ReplaceElevatorSpeed(0);
    shaft->isElevatorOwnMover(true);
    shaft->AddDelayToChangeDirectionElevator(100);
    shaft->isElevatorPauseStart(true);
    shaft->isExchangeLettersOnlyToPool(true);
    Step();
    EXPECT_FALSE(shaftBehaviour.collider) << "no presses while it spins";
    EXPECT_TRUE(shaft->isElevatorFollowToLetter());
    int frames = 1;
    float travelled = std::abs(shaft->elevatorSpeed().value);
    // The cap of 400 turns a spin that never ends into a failed count instead of a hanging test.
    // The step before the loop already counts, so frames starts at 1.
    for (; shaft->hasElevatorPauseDelta() && frames < 400; ++frames) {
        Step();
        travelled += std::abs(shaft->elevatorSpeed().value);
    }
    EXPECT_NEAR(frames, 26 + 67, 3) << "26 frames up to its distance, then some 67 braking";
    EXPECT_GT(travelled, 4000);
    EXPECT_FALSE(shaft->isExchangeLettersOnlyToPool());
    EXPECT_EQ(shaft->elevatorSpeed().value, 0) << "the first spin ends at rest";
    EXPECT_FALSE(shaft->isInteractable());

    // The same spin is started again, now with the mark of the second one beside it. It is this
    // run that gives the shaft back to the player, with its collider on and the marks gone.
    shaft->isElevatorPauseStart(true);
    shaft->isElevatorAfterPauseStart(true);
    Step();
    for (frames = 0; shaft->hasElevatorPauseDelta() && frames < 400; ++frames) Step();
    EXPECT_TRUE(shaft->isInteractable());
    EXPECT_TRUE(shaftBehaviour.collider);
    EXPECT_FALSE(shaft->isElevatorFollowToLetter() || shaft->isElevatorAfterPauseStart());
}

TEST_F(ElevatorSystemsTest, APooledLetterForAWrappedCabinAvoidsItsNeighboursNamesOnShortFloors) {
    auto& mover = systems.Add<MoveCabinsByElevatorSystem>(game, levels);
    GameEntity* shaft = AddShaft();
    const auto cabins = AddCabins(shaft, {0, 600, 1200});
    // With a cabin, letter and cabin are linked both ways; with null, the letter goes to the pool
    // and its cabin link is 0.
    auto letter = [&](const std::string& name, GameEntity* cabin) {
        GameEntity* entity = game.CreateEntity();
        entity->isLetter(true);
        entity->AddName(name);
        entity->AddPosition({});
        entity->AddElevatorLink(shaft->elevatorId().value);
        entity->AddLetterId(++ids);
        if (cabin) {
            entity->AddCabinLink(cabin->cabinId().value);
            cabin->AddLetterLink(entity->letterId().value);
        } else {
            entity->isLetterInPool(true);
            entity->AddCabinLink(0);
        }
        return entity;
    };
    // The middle cabin gets A above it and M below, and the pool offers nothing but those two
    // names.
    letter("A", cabins[2]);
    letter("M", cabins[0]);
    letter("A", nullptr);
    letter("M", nullptr);
    EXPECT_EQ(mover.ReturnLetterFromPool(shaft->elevatorId().value, cabins[1]), nullptr)
        << "on a floor of two letters both neighbours are avoided";
    GameEntity* other = letter("T", nullptr);
    EXPECT_EQ(mover.ReturnLetterFromPool(shaft->elevatorId().value, cabins[1]), other);
    levels.GetEntityWithLevelId(0)->isCurrentLevel(false);
    levels.GetEntityWithLevelId(1)->isCurrentLevel(true);
    // With T out of the pool, A and M are left. A rides above and is refused, M rides below and is
    // allowed; twenty draws in a row make it unlikely that M came out by luck.
    other->isLetterInPool(false);
    for (int i = 0; i < 20; ++i) {
        const GameEntity* chosen = mover.ReturnLetterFromPool(shaft->elevatorId().value, cabins[1]);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name().value, "M") << "on a longer floor only the one above is avoided";
    }
}

TEST_F(ElevatorSystemsTest, TheCameraGlideEasesInAndOutAndHoldsWhileItsDelayLasts) {
    // Below the middle the curve is twice t squared, above it 1 minus twice the square of what is
    // left; both halves meet at 0.5.
    EXPECT_FLOAT_EQ(CameraMoveSystem::Ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CameraMoveSystem::Ease(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(CameraMoveSystem::Ease(0.75f), 1 - 2 * 0.25f * 0.25f);
    systems.Add<CameraMoveSystem>(game);
    FakeCamera fake;
    GameEntity* camera = game.CreateEntity();
    camera->AddElevatorCamera(Ref<IElevatorCameraBehaviour>(&fake));
    camera->AddPosition({0, 0, 0});
    // The goal is size 700 and height 1000 in steps of 0.005, so the glide takes 200 steps from
    // the fake's 500 and 0.
    camera->AddElevatorCameraMoveSettings(700, 1000, 0.005f);
    camera->AddDelay(1);
    Step();
    EXPECT_FALSE(camera->hasElevatorCameraMoveResources()) << "a delay holds it";
    camera->RemoveDelay();
    int frames = 0;
    while (camera->hasElevatorCameraMoveSettings() && frames < 400) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 201, 2) << "200 steps of 0.005, and the frame that ends it";
    // The last point applied is at 0.995, where the curve gives 1 - 2 * 0.005 * 0.005 = 0.99995.
    EXPECT_NEAR(fake.height, 1000 * 0.99995f, 0.5f) << "the last applied point is one step short";
    EXPECT_NEAR(fake.size, 500 + 200 * 0.99995f, 0.1f);
}

TEST_F(ElevatorSystemsTest, ABootstrapThatNeverStartedRunsNothingAndStillResetsTheWorldWithItsScene) {
    const Ref<SceneObject> object = SceneObject::Create("Bootstrap of the elevators");
    const auto bootstrap = object->AddComponent<ElevatorBootstrap>();
    Step();
    // No systems exist, yet the world already holds what the fixture put there, so clearing it
    // must not depend on the game having started.
    EXPECT_EQ(bootstrap->Systems(), nullptr);
    EXPECT_GT(game.Count(), 0);
    Destroy(object);
    Step();
    EXPECT_EQ(game.Count(), 0) << "the settings, floors and pool went with the scene";
    EXPECT_EQ(levels.Count(), 0);
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
