/*
 * Checks the placement, timing and mode rules of the platforms minigame by calling its services
 * and systems directly and comparing the results with worked numbers. Placement that involves
 * chance is run fifty times and held to bands, while fixed placement is compared exactly. Most
 * cases build a fresh service and share nothing. Two depend on state that outlives the object
 * under test: the finale index goes through Preferences, and the settings system writes to the
 * shared game context, which is reset between rows.
 */
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "app/core/tests/support/core_test.h"
#include "engine/assets/preferences.h"
#include "engine/base/error.h"
#include "engine/testing/engine_test.h"
#include "games/platforms/behaviours.h"
#include "games/platforms/services.h"
#include "games/platforms/systems/camera.h"
#include "games/platforms/systems/level.h"
#include "games/platforms/systems/platforms.h"
#include "games/platforms/timeline_tracks.h"
#include "games/shared/bubbles_hand.h"

namespace Zelk::Quorvane::Games::Platforms {
namespace {

using Services::PlatformPositionService;
using Services::PlatformsCarriageService;
using TimelineExtensions::SpawnStreamerPlayable;

struct PlatformsServicesTest : EngineTest {};

TEST_F(PlatformsServicesTest, TheCubesRiseInAStaircaseOfTheStartAndThreeLevelsOfTwo) {
    // Three levels give 1 + 3 * 2 = 7 cubes. With a size of 430, each cube moves 430 right and a
    // quarter of that, 107.5, up, starting from y = -350. These values have exact float forms, so
    // plain equality holds.
    const auto places = PlatformPositionService().GetPlatformCubesPositions({430, 430, 0}, 3);
    const std::vector<Vector3> expected{{0, -350, 0},  {430, -242.5f, 0}, {860, -135, 0}, {1290, -27.5f, 0},
                                        {1720, 80, 0}, {2150, 187.5f, 0}, {2580, 295, 0}};
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].Position(), expected[i]) << i;
        // Integer division pairs the cubes after the start: indices 0 to 6 give levels 0, 1, 1, 2,
        // 2, 3, 3.
        EXPECT_EQ(places[i].Level(), static_cast<int>((i + 1) / 2)) << i;
    }
}

TEST_F(PlatformsServicesTest, BalloonsStandLeftAndRightOnEachLevelWithinTheirBands) {
    for (int run = 0; run < 50; ++run) {
        const auto places = PlatformPositionService().GetBalloonsPosition(3, {2732, 1536});
        ASSERT_EQ(places.size(), 7u);
        EXPECT_EQ(places[0].Position(), (Vector3{0, 200, 0}));
        // Index 0 is the fixed start, so pairs begin at 1 with the left balloon on the odd index.
        // The step of two keeps i + 1 within the seven places checked above.
        for (std::size_t i = 1; i < places.size(); i += 2) {
            const Vector3 left = places[i].Position();
            const Vector3 right = places[i + 1].Position();
            // For the first pair this is the start; for later pairs it is the right balloon of the
            // level before. A left balloon's height is therefore measured from its predecessor in
            // the list, not from the left balloon below it.
            const Vector3 below = places[i - 1].Position();
            EXPECT_GE(left.x, -906);
            EXPECT_LE(left.x, -420);
            EXPECT_GE(right.x, 420);
            EXPECT_LE(right.x, 906);
            EXPECT_GE(left.y - below.y, 900);
            EXPECT_LE(left.y - below.y, 999);
            EXPECT_GE(right.y - left.y, -100);
            EXPECT_LE(right.y - left.y, 99);
        }
    }
}

TEST_F(PlatformsServicesTest, AFlyingPlatformFarAboveHeadsDownAndLeftOfTheView) {
    const PlatformPositionService positions;
    for (int run = 0; run < 50; ++run) {
        // The great height makes the path nearly vertical, so the aim has to be recovered by
        // extending the direction rather than read from its x alone.
        const Vector3 from{0, 100000, 0};
        const Vector3 direction = positions.GetFlyingPlatformDirectionByPosition({2732, 1536}, from, {});
        EXPECT_NEAR(direction.Magnitude(), 1, 1e-4f);
        // The aim lies H below the centre and W/2 to W left of it.
        const float t = (from.y + 1536) / -direction.y;
        // Follows the unit direction down to y = -1536, the height of the aim. The bounds below
        // allow one unit of slack, because rounding in the direction is multiplied by a distance
        // of over 100000.
        const float x = from.x + direction.x * t;
        EXPECT_GE(x, -2732 - 1);
        EXPECT_LE(x, -1366 + 1);
        const Vector2 start = positions.GetFlyingPlatformRandomPosition({2732, 1536}, {});
        // A start lies exactly on the top edge, between W/4 and W/2, or exactly on the right edge,
        // between H/4 and H/2.
        EXPECT_TRUE((start.y == 1536 && start.x >= 683 && start.x <= 1366) ||
                    (start.x == 2732 && start.y >= 384 && start.y <= 768))
            << start.x << " " << start.y;
    }
}

TEST_F(PlatformsServicesTest, TheCarriageWaitsByTheEnvironmentAndTheLettersHand) {
    // The names are matched by case, so "jelly" gets 0 just as an empty name does. The heights
    // carry an f suffix because every pair in the braced list must have the same type.
    for (const auto& [environment, height] :
         {std::pair{"JELLY", 1000.f}, std::pair{"BALLOON", 1050.f}, std::pair{"PLATFORM", 920.f},
          std::pair{"jelly", 0.f}, std::pair{"", 0.f}}) {
        EXPECT_EQ(PlatformsCarriageService::OffsetForEnvironment(environment), height) << environment;
    }
    // Without a context the service still answers: the carriage falls back to the helicopter and
    // the offsets work without an environment.
    const PlatformsCarriageService carriages(nullptr);
    EXPECT_EQ(carriages.GetCurrentCarriage(), CarriageType::Helicopter);
    EXPECT_EQ(carriages.GetCarriageOffset(CarriageType::Helicopter, LetterHandPosition::Down), (Vector3{300, 20, 0}))
        << "in no environment";
    EXPECT_EQ(carriages.GetCarriageOffset(CarriageType::Umbrella, LetterHandPosition::Down), (Vector3{-200, 100, 0}));
    // An unlisted hand position yields a zero offset, whereas an unlisted carriage type, checked
    // next, throws.
    EXPECT_EQ(PlatformsCarriageService::GetOffsetByLetterHandPosition(static_cast<LetterHandPosition>(4)),
              Vector3::Zero());
    EXPECT_THROW(carriages.GetCarriageOffset(static_cast<CarriageType>(7), LetterHandPosition::Top), ArgumentError);
}

TEST_F(PlatformsServicesTest, TheLettersHandHeightSortsItIntoItsClass) {
    using Behaviours::PlatformCharacterBehaviour;
    // Each limit belongs to the class above it: 150, 200 and 400 are the first heights of Middle,
    // TopMiddle and Top.
    EXPECT_EQ(PlatformCharacterBehaviour::HandPositionFor(149), LetterHandPosition::Down);
    EXPECT_EQ(PlatformCharacterBehaviour::HandPositionFor(150), LetterHandPosition::Middle);
    EXPECT_EQ(PlatformCharacterBehaviour::HandPositionFor(199), LetterHandPosition::Middle);
    EXPECT_EQ(PlatformCharacterBehaviour::HandPositionFor(200), LetterHandPosition::TopMiddle);
    EXPECT_EQ(PlatformCharacterBehaviour::HandPositionFor(399), LetterHandPosition::TopMiddle);
    EXPECT_EQ(PlatformCharacterBehaviour::HandPositionFor(400), LetterHandPosition::Top);
}

TEST_F(PlatformsServicesTest, DrawOrderNumbersGoUpFromZeroAndTheHandsFirstHintComesAfterFourSecondsOrTwo) {
    Services::LayerIdGenerator ids;
    EXPECT_EQ(ids.GetId(), 0);
    EXPECT_EQ(ids.GetId(), 1);
    EXPECT_EQ(ids.GetId(), 2);
    const PlatformsHelperParamsService platforms;
    const Bubbles::HelperParamsService bubbles;
    EXPECT_EQ(platforms.firstSleepScreenTime(), 4);
    EXPECT_EQ(bubbles.firstSleepScreenTime(), 2);
    // Only the first wait differs between the two helpers; the remaining values must stay equal to
    // those of the bubbles game.
    EXPECT_EQ(platforms.sleepScreenTime(), bubbles.sleepScreenTime());
    EXPECT_EQ(platforms.handHelperZPosition(), bubbles.handHelperZPosition());
    EXPECT_EQ(platforms.ScreenShiftForActiveHand(), bubbles.ScreenShiftForActiveHand());
}

TEST_F(PlatformsServicesTest, EachFinaleTakesTheNextKindOfSweetAndAStoredIndexOutsideTheTableStartsAgain) {
    // Builds a new stream on each call, so the index can advance only through what the previous
    // call stored in Preferences.
    const auto next = [] {
        SpawnStreamerPlayable stream;
        stream.fireworksData = {{"Lollipops/Lollipop", 7}, {"Candys/Candy", 7}, {"Clouds/Cloud", 2}};
        stream.SetCurrentFireworkIndex();
        return stream.currentFireworkIndex;
    };
    // These three calls rely on order and on no index being stored beforehand: 1, then 2, then
    // past the end of the three-entry table back to 0.
    EXPECT_EQ(next(), 1) << "nothing stored: candies";
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(next(), 0);
    // Covers the last valid index, one beyond the table, and negatives. For -2 the next index
    // would be -1, which is still outside, so it also starts again at 0.
    for (const int stored : {2, 5, -1, -2, -100}) {
        Preferences::SetInt(SpawnStreamerPlayable::FireworksIndexPpKey, stored);
        EXPECT_EQ(next(), 0) << stored;
        // The corrected index is written back, so a bad stored value does not survive the call.
        EXPECT_EQ(Preferences::GetInt(SpawnStreamerPlayable::FireworksIndexPpKey), 0);
    }
}

TEST_F(PlatformsServicesTest, TheSwayWrapsAtAWholePeriodAndTheCameraWindowHoldsTheLetter) {
    // 3.9 + 0.2 = 4.1 wraps to 0.1: the remainder is kept, so the sway does not jump as it would
    // if reset to zero.
    EXPECT_NEAR(SinusoidalIdleSystem::Advance(3.9f, 0.2f, 2), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(SinusoidalIdleSystem::Advance(1, 0.5f, 2), 1.5f);
    // Cubes with W = 2732: the window's right edge lies at P.x - W/3, its left edge W/7 inside the view.
    const float w = 2732;
    const float up = w / 2 + w / 3;
    const float down = w / -7;
    // With the camera at 0, the right edge is w/2 - up = -w/3, about -910.7. A letter one unit
    // beyond it gives a difference of 1.
    EXPECT_NEAR(CameraFollowSystem::GetXDifference(-w / 3 + 1, 0, w / 2, up, down), 1, 1e-3f);
    // The left edge is -w/2 - down, about -975.7. One unit outside gives -1, and one unit inside,
    // checked next, gives 0, so the camera need not move.
    EXPECT_NEAR(CameraFollowSystem::GetXDifference(-w / 2 + w / 7 - 1, 0, w / 2, up, down), -1, 1e-3f);
    EXPECT_FLOAT_EQ(CameraFollowSystem::GetXDifference(-w / 2 + w / 7 + 1, 0, w / 2, up, down), 0);
}

/// With the app core, whose parameters a scene is opened with.
struct PlatformsSettingsTest : Testing::CoreTest {};

TEST_F(PlatformsSettingsTest, TheOlderTreesSettingsRecordTheVariantThatTheEnvironmentAsksFor) {
    GameContext& game = Contexts::sharedInstance().game;
    struct Case {
        const char* environment;
        bool cubes, balloons, flying;
    };
    // The last two rows show that an environment in another case, or an empty one, still creates
    // the settings entity but sets none of its modes.
    for (const Case& each :
         {Case{"JELLY", true, false, false}, Case{"BALLOON", false, true, false}, Case{"PLATFORM", false, false, true},
          Case{"Platform", false, false, false}, Case{"", false, false, false}}) {
        auto parameters = std::make_shared<MinigameSceneParameters>(SceneName::Platforms, "Platforms", "A", "",
                                                                    QuorvaneSceneLaunchSource::LineMenu);
        parameters->Environment = each.environment;
        InitGameSettingsSystem(game, parameters).Initialize();
        const GameEntity* settings = game.platformGameSettingEntity();
        ASSERT_TRUE(settings) << each.environment;
        EXPECT_EQ(settings->isPlatformCubeMode(), each.cubes) << each.environment;
        EXPECT_EQ(settings->isPlatformBalloonMode(), each.balloons) << each.environment;
        EXPECT_EQ(settings->isPlatformFlyingMode(), each.flying) << each.environment;
        // The rights-only flag accompanies the flying mode and is absent from the others.
        EXPECT_EQ(settings->isOnlyRightsPlatforms(), each.flying) << each.environment;
        // The context is shared, so it is cleared for the next row to read the settings made by
        // its own Initialize. The settings pointer must not be used after this.
        game.Reset();
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Platforms
