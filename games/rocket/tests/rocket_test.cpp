/*
 * Checks the rocket game by running its systems frame by frame and comparing entities, scene
 * objects and the camera with worked numbers. The fixture puts the systems a test needs under one
 * runner object, and stepping the engine then executes and cleans them up. Tests that use systems
 * add a camera first, since positions and borders come from the size of its view, then add
 * systems, initialize them and, where reactive ones are involved, activate those. The contexts are
 * one shared instance: tests write components there and read the results after a step, and it is
 * reset when a test ends. Random results are checked by range, or by drawing until the whole set
 * has turned up.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/core/tests/support/core_test.h"
#include "app/world/contexts/contexts.h"
#include "app/world/module.h"
#include "contexts/background.h"
#include "contexts/game.h"
#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/rocket/bootstrap.h"
#include "games/rocket/module.h"
#include "games/rocket/rocket_cabin.h"
#include "games/rocket/space.h"
#include "games/rocket/systems.h"
#include "games/shared/components.h"
#include "games/shared/factories.h"
#include "games/shared/module.h"
#include "games/shared/rotation_helper.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using testing::ElementsAre;
using B = BackgroundMatcher;
using M = GameMatcher;

/// With the types of the game, its content and a main camera of that half height and aspect.
class RocketTest : public Testing::CoreTest {
protected:
    // Hooks the systems into the engine's frame: a step calls Update, which executes them and then
    // cleans up, so components meant to last one frame are still there for the systems that run
    // later in it.
    struct Runner final : Behaviour {
        void Update() override {
            systems.Execute();
            systems.Cleanup();
        }
        Feature systems;
    };

    RocketTest() {
        World::RegisterTypes();
        OmbrastResources::RegisterTypes();
        RegisterTypes();
    }
    // The contexts outlive the fixture, so entities left in them would be counted by the next
    // test, for example in the exact totals of planets or waypoint links.
    ~RocketTest() override { Contexts::sharedInstance().Reset(); }

    // The half height is the camera's orthographic size, so 540 with an aspect of 16/9 shows 1080
    // by 1920 units. The tag is what makes it the main camera, and the depth of -8000 puts it well
    // in front of the places and background items, whose checked depths run from -2500 to 500.
    static Ref<Camera> AddMainCamera(float halfHeight, float aspect) {
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->sceneObject->tag = "MainCamera";
        camera->transform->SetPosition({0, 0, -8000});
        camera->orthographicSize = halfHeight;
        camera->SetAspect(aspect);
        return camera;
    }
    // The runner object is made on the first call and kept, so later calls add to the same feature
    // and tests without systems have no runner in their scene.
    Feature& Systems() {
        if (!runner_) runner_ = SceneObject::Create("Runner")->AddComponent<Runner>();
        return runner_->systems;
    }

    // Bound once to the shared contexts. Tests go on using these after a reset, so a reset has to
    // empty the contexts in place and not replace them.
    GameContext& game = Contexts::sharedInstance().game;
    LevelsContext& levels = Contexts::sharedInstance().levels;
    BackgroundContext& background = Contexts::sharedInstance().background;

private:
    Ref<Runner> runner_;
};

// With a half height of 600 and an aspect of 1.5 the view is 1800 wide. The places stand 396
// apart, 0.22 of that width, and each lies 100 units nearer than the one before. An outside place
// is 2.05 half heights, or 1230 units, above its target.
TEST_F(RocketTest, FivePlacesSpanTheScreenEachNearerAndAreTakenAtRandomUntilNoneIsLeft) {
    AddMainCamera(600, 1.5f);
    GetRandPosService service;
    EXPECT_EQ(service.GetCountOfEmptyPositions(), 0);
    service.InitializePositionList(1, 3);
    ASSERT_EQ(service.GetCountOfEmptyPositions(), 5);
    std::vector<float> xs;
    std::vector<float> zs;
    for (const LetterPositions& place : service.positions()) {
        xs.push_back(std::round(place.targetPosition.x));
        zs.push_back(place.targetPosition.z);
        EXPECT_GE(place.targetPosition.y, -360);
        EXPECT_LE(place.targetPosition.y, -200);
        EXPECT_FLOAT_EQ(place.outsidePosition.y, place.targetPosition.y + 2.05f * 600) << "above the view";
        EXPECT_FLOAT_EQ(place.awayPosition.y, -place.outsidePosition.y) << "mirrored below";
    }
    EXPECT_THAT(xs, ElementsAre(-792, -396, 0, 396, 792));
    EXPECT_THAT(zs, ElementsAre(-1600, -1700, -1800, -1900, -2000));
    const std::vector<LetterPositions> first = service.positions();
    // Asking again while five places are still free must neither add nor replace any, whatever the
    // arguments.
    service.InitializePositionList(2, 5);
    EXPECT_EQ(service.positions().size(), 5u) << "free places are kept";
    std::set<float> taken;
    // No two places share a depth, so the depth serves as the identity of a place: five different
    // depths mean that none was handed out twice.
    for (int i = 0; i < 5; ++i) taken.insert(service.GetNextRandPosition().targetPosition.z);
    EXPECT_EQ(taken.size(), 5u) << "each once";
    EXPECT_THROW(service.GetNextRandPosition(), InvalidOperationError);
    // Only an empty list is filled again, and the depth carries on from -2000, so these five run
    // from -2100 to -2500. After that the running depth is back at -1500, one step short of the
    // first list's -1600.
    service.InitializePositionList(1, 3);
    EXPECT_FLOAT_EQ(service.positions().back().targetPosition.z, -2500);
    service.GetNextRandPosition();
    EXPECT_FLOAT_EQ(service.zPosition, -1500) << "a list that went that deep starts over near";
}

// The name drawn last is kept across rounds, so the check for repeats also covers the seam between
// the end of one round and the start of the next.
TEST_F(RocketTest, TheBackgroundNapsGiveTheSixthLastInEachRoundAndNeverOneTwiceInARow) {
    BackgroundAnimationBag bag;
    std::string last;
    for (int round = 0; round < 20; ++round) {
        std::set<std::string> seen;
        for (int i = 0; i < 6; ++i) {
            const std::string name = bag.Next();
            EXPECT_NE(name, last);
            EXPECT_TRUE(name.starts_with("Letter_fon_space")) << name;
            seen.insert(name);
            last = name;
        }
        // Only the first round is held to a fixed last name. For the later ones it is enough that
        // six draws give six different names.
        if (round == 0) EXPECT_EQ(last, "Letter_fon_space6");
        EXPECT_EQ(seen.size(), 6u);
    }
}

// A path walks down a quadtree of the texture, each number choosing a quarter and halving the
// cell. From the whole, with pivot 0.5 and half 0.5, the step 1 goes left and up to (0.25, 0.75)
// with half 0.25, and a following 4 goes right and down by 0.125 to (0.375, 0.625). An empty path
// keeps the whole texture, and the numbers 0 and 5 land in the upper right quarter.
TEST_F(RocketTest, TheCloudsQuadsTurnAboutTheOriginAndShowTheCellsOfTheirPaths) {
    const MeshUVSettings uvs;
    const struct {
        std::vector<int> path;
        Vector2 pivot;
        float half;
    } cells[] = {{{1}, {0.25f, 0.75f}, 0.25f}, {{1, 4}, {0.375f, 0.625f}, 0.125f}, {{}, {0.5f, 0.5f}, 0.5f},
                 {{0}, {0.75f, 0.75f}, 0.25f}, {{5}, {0.75f, 0.75f}, 0.25f},       {{3}, {0.25f, 0.25f}, 0.25f}};
    for (const auto& cell : cells) {
        Vector2 pivot;
        float half = 0;
        uvs.CalculateOfUvParameters({cell.path}, pivot, half);
        EXPECT_EQ(pivot, cell.pivot) << cell.path.size();
        EXPECT_FLOAT_EQ(half, cell.half);
    }

    const Ref<SpaceCloudGenerator> cloud = SceneObject::Create("Cloud")->AddComponent<SpaceCloudGenerator>();
    cloud->quadsUVs = {{{1}}};
    cloud->BuildQuad(20, 20, {100, 0, 0});
    // The second quad shows that indices are offset by the vertices already there: its two
    // triangles start at 4 and share the edge from 4 to 5.
    cloud->BuildQuad(20, 20, {100, 0, 0});
    EXPECT_THAT(std::vector<int>(cloud->triangles().begin() + 6, cloud->triangles().end()),
                ElementsAre(4, 5, 6, 4, 5, 7));
    Vector3 centre;
    // The mean of the four corners is the quad's centre. Turning about the origin changes its
    // direction but not its distance, so it stays 100 away, whatever the random angle.
    for (int i = 0; i < 4; ++i) centre += cloud->vertices()[static_cast<std::size_t>(i)] / 4;
    EXPECT_NEAR(centre.Magnitude(), 100, 0.01f) << "the centre turns about the origin";

    cloud->countOfQuads = 10;
    cloud->randomizerOfCount = 1.25f;
    cloud->randomizerOfSize = 2;
    std::set<std::size_t> counts;
    // Ten quads are either divided or multiplied by 1.25, giving 8, or 12.5 taken up to 13. Thirty
    // clouds are enough for both counts to turn up, as the final comparison needs.
    for (int run = 0; run < 30; ++run) {
        const Ref<SpaceCloudGenerator> again = SceneObject::Create("Cloud")->AddComponent<SpaceCloudGenerator>();
        again->countOfQuads = 10;
        again->randomizerOfCount = 1.25f;
        again->quadsUVs = {{{2}}, {{3}}};
        again->CreateObjectSample();
        again->GenerateCloud();
        counts.insert(again->vertices().size() / 4);
        const auto& uv = again->mesh()->Uvs();
        ASSERT_EQ(uv.size(), again->vertices().size());
        // The first corner is the lower left of its cell: path 2 covers the upper right quarter
        // and starts at (0.5, 0.5), path 3 the lower left and starts at (0, 0).
        EXPECT_TRUE(uv[0] == Vector2(0.5f, 0.5f) || uv[0] == Vector2(0, 0)) << "a cell of its paths";
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{8, 13}));
}

// The view is 1080 high and 1920 wide, and the borders are multiples of that height, so the stars'
// border of -1.4 heights is -1512. Items fall towards negative y and are put back above the view
// once they are far enough below.
TEST_F(RocketTest, TheBackgroundsLayersStartOnTheirGridsFallAndComeBackFromTheTop) {
    AddMainCamera(540, 16.f / 9);
    Systems().Add<SpaceSystems>(game, levels, background);
    Systems().Initialize();
    const float H = 1080;
    const float W = H * 16 / 9;
    EXPECT_EQ(background.GetEntities(B::Planet).size(), 365u);
    // Reads the border from one entity of the layer, which stands for the rest of it.
    const auto border = [&](int layer) {
        return background.GetEntitiesWithSpaceItemLayer(layer).GetEntities().front()->planetYBorder().value;
    };
    EXPECT_NEAR(border(1), -1.4f * H, 0.01f) << "stars";
    EXPECT_NEAR(border(-1), -3 * H, 0.01f) << "planets, both records as one layer";
    EXPECT_NEAR(border(0), -6 * H, 0.01f) << "fog";
    EXPECT_NEAR(border(5), -8 * H / 3, 0.5f) << "the far galaxy";
    // Here the result is -1280, one view height and 200 units more, so that items leave the screen
    // before they are moved.
    EXPECT_NEAR(border(-2), -H - 200, 0.01f) << "a border that is not below a screen";
    for (BackgroundEntity* fog : background.GetEntitiesWithSpaceItemLayer(0).GetEntities()) {
        EXPECT_GE(fog->position().value.x, -200);
        EXPECT_LT(fog->position().value.x, 200);
        // A speed that is not a number marks an item that does not turn. It is unequal even to
        // itself, so it has to be found with isnan and not by comparing.
        EXPECT_TRUE(std::isnan(fog->generalRotationSpeed().value)) << "fog never turns";
        EXPECT_FLOAT_EQ(fog->position().value.z, 500);
    }
    for (BackgroundEntity* planet : background.GetEntitiesWithSpaceItemLayer(-1).GetEntities()) {
        EXPECT_GE(planet->position().value.x, -2.1f * W);
        EXPECT_LE(planet->position().value.x, 1.9f * W);
        EXPECT_LT(planet->speed().value, 0);
        EXPECT_GE(planet->speed().value, -0.33f);
    }

    BackgroundEntity* star = background.GetEntitiesWithSpaceItemLayer(4).GetEntities().front();
    const Vector3 at = star->position().value;
    const float speed = star->speed().value;
    Step();
    // Background speeds are units per frame, not per second, so no frame time enters the sum.
    EXPECT_NEAR(star->position().value.y, at.y + speed, 0.001f) << "a frame's fall";
    EXPECT_FALSE(star->hasAnimationStart()) << "its clips started on the first frame";
    // The border is negative, so one and a half times it lies further down. One unit beyond that
    // is just past the point where an item is sent back to the top.
    star->ReplacePosition({at.x, 1.5f * star->planetYBorder().value - 1, at.z});
    Step();
    EXPECT_FLOAT_EQ(star->position().value.x, at.x) << "it comes back where it was across";
    // The lower bound is 1215 units less two frames of falling, as the item may already have moved
    // on within the step that brought it back.
    EXPECT_GE(star->position().value.y, 1.125f * H + speed * 2);
    EXPECT_LE(star->position().value.y, 3 * H);
    EXPECT_FALSE(star->isOutOfScreen());
}

// Two kinds of change are told apart by their components: one with a base speed follows the
// recorded progress, one with just a new speed climbs by frame time.
TEST_F(RocketTest, SpeedChangesEaseByTheirProgressAndTheBackgroundsTakeASecond) {
    Systems().Add<SmoothlyReplaceSpeedSystem>(game);
    Systems().Add<SmoothlyIncreaseSpeedSystem>(game);
    Systems().Add<SpaceBackgroundFeature>(game, levels, background);
    Systems().Initialize();
    Systems().ActivateReactiveSystems();
    GameEntity* rocket = game.CreateEntity();
    rocket->AddSpeed(100);
    rocket->AddBaseSpeed(500);
    rocket->AddNewSpeed(25);
    rocket->AddBasePosition({});
    rocket->AddSaveInterpolationState(0.5f);
    Step();
    // Half way between the new speed of 25 and the base speed of 500. The current speed of 100
    // plays no part in it.
    EXPECT_FLOAT_EQ(rocket->speed().value, 262.5f);
    rocket->ReplaceSaveInterpolationState(1);
    Step();
    // Full progress leaves the base speed in place and removes the four components of the change,
    // so that it isn't applied again on later frames.
    EXPECT_FLOAT_EQ(rocket->speed().value, 500);
    EXPECT_FALSE(rocket->hasNewSpeed() || rocket->hasBaseSpeed() || rocket->hasBasePosition() ||
                 rocket->hasSaveInterpolationState());
    GameEntity* rising = game.CreateEntity();
    rising->AddSpeed(490);
    rising->AddNewSpeed(500);
    Step();
    // The new speed is both the target and the gain per second, so a frame adds 500 times its
    // length, without clamping.
    EXPECT_FLOAT_EQ(rising->speed().value, 490 + 500 * Time::Delta()) << "it may pass the target by a step";
    StepSeconds(0.5f);
    EXPECT_GT(rising->speed().value, 500);
    // Once past the target it stops climbing, so the excess stays under one frame's gain. The
    // extra hundredth allows for rounding.
    EXPECT_LT(rising->speed().value, 500 + 500 * Time::Delta() * 1.01f);

    BackgroundEntity* item = background.CreateEntity();
    item->isPlanet(true);
    item->AddSpeed(-0.3f);
    item->AddPlanetBehaviour({});
    LevelsEntity* level = levels.CreateEntity();
    level->isLevel(true);
    level->isReadyToStart(true);
    // The change takes one second, and the extra tenth makes sure that its last frame has run.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(item->speed().value, -3) << "a level starts: ten times as fast";
    EXPECT_FALSE(item->hasNewSpeed());
    GameEntity* deploying = game.CreateEntity();
    deploying->isRocket(true);
    deploying->isReadyToDeploy(true);
    StepSeconds(1.1f);
    // The factor applies to the speed at that moment: -0.3 became -3 at the start of the level,
    // and a tenth of it is -0.3 again.
    EXPECT_NEAR(item->speed().value, -0.3f, 1e-5f) << "the capsule deploys: a tenth";
}

// The first two values of a request are the orthographic size and the height to move to. Reactive
// systems see a request on the next step, so one that is removed before it has no effect.
TEST_F(RocketTest, TheCameraEasesInAndOutAndALaterRequestKeepsTheStartOfTheMove) {
    AddMainCamera(900, 1.6f)->sceneObject->AddComponent<ElevatorCameraBehaviour>();
    Systems().Add<RocketCameraFeature>(game);
    Systems().Initialize();
    Systems().ActivateReactiveSystems();
    GameEntity* camera = game.elevatorCameraEntity();
    ASSERT_TRUE(camera);
    camera->ReplaceMovingOut(1100, 0, 0.01f);
    camera->RemoveMovingOut();
    Step();
    EXPECT_FALSE(camera->hasElevatorCameraMoveSettings()) << "a request gone before its turn starts nothing";
    camera->ReplaceMovingIn(500, 550, 0.01f);
    StepSeconds(0.5f);
    const float halfway = Camera::Main()->orthographicSize;
    EXPECT_LT(halfway, 900);
    // Half a second of the one-second delay passes, and the size must be exactly what it was, not
    // merely close.
    camera->ReplaceDelay(1);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, halfway) << "a delay holds it";
    camera->RemoveDelay();
    camera->ReplaceMovingIn(700, 0, 0.01f);
    // Read before any step: replacing the request mid-move must not record the halfway size as a
    // new start. It stays at 900, where the first move began.
    EXPECT_FLOAT_EQ(camera->elevatorCameraMoveResources().cameraSize, 900);
    StepSeconds(2);
    EXPECT_NEAR(Camera::Main()->orthographicSize, 700, 2) << "from where the first began, to the new aim";
    EXPECT_NEAR(Camera::Main()->transform->Position().y, 0, 2);
    EXPECT_FALSE(camera->hasMovingIn() || camera->hasElevatorCameraMoveSettings()) << "the end takes the request";
}

// No camera is added here, and the values come out at full size, the same as for a view at least
// 2.3 times as wide as high.
TEST_F(RocketTest, TheDefaultValuesAreMadeOnceWithTheRowsOfEachLevel) {
    RocketBootstrap::Setup(Contexts::sharedInstance());
    GameEntity* defaults = game.defaultValuesEntity();
    ASSERT_TRUE(defaults);
    EXPECT_FLOAT_EQ(defaults->silhouetteInteractionDistance().value, 400);
    EXPECT_FLOAT_EQ(defaults->silhouetteDefaultAlpha().value, 0.67f);
    EXPECT_FLOAT_EQ(defaults->silhouetteScaleInRocketCabin().value, 0.4f);
    EXPECT_FLOAT_EQ(defaults->silhouetteShowingDelay().value, 0.15f);
    EXPECT_FLOAT_EQ(defaults->letterScaleInTheSpace().value, 0.55f);
    EXPECT_FLOAT_EQ(defaults->letterSinusoidalContainerForEachLevel().thirdLevelParams.xMinOffset, 225);
    EXPECT_FLOAT_EQ(defaults->letterSinusoidalContainerForEachLevel().secondLevelParams.yMaxOffset, 185);
    // The container holds the helpers by their interface, so they are cast to reach the drawn
    // values. A helper of another type would give null, which the assertion below catches before
    // it is used.
    const auto first = std::dynamic_pointer_cast<RotationHelper>(
        defaults->letterRotationHelperContainerForEachLevel().firstLevelParams);
    const auto second = std::dynamic_pointer_cast<RotationHelper>(
        defaults->letterRotationHelperContainerForEachLevel().secondLevelParams);
    ASSERT_TRUE(first && second);
    // The direction may have either sign, so its size is what is checked, and it can't be so near
    // zero that the letter would hardly turn.
    EXPECT_GE(std::abs(first->direction()), 0.02f);
    EXPECT_LE(std::abs(first->direction()), 0.1f);
    EXPECT_FLOAT_EQ(first->rotationSpeed(), 500);
    EXPECT_FLOAT_EQ(second->rotationSpeed(), 4000);
}

// The share is the aspect divided by 2.3, at most 1. At 16/9 it is about 0.773, so the letter
// scale of 0.55 becomes about 0.425. Offsets shrink with it, while the step of the drift keeps its
// value of 8.
TEST_F(RocketTest, TheLettersAndTheirDriftShrinkWithTheWidthOfAViewNarrowerThanTheWidest) {
    struct Row {
        float aspect, share;
    };
    for (const Row row : {Row{2.4f, 1}, Row{2.3f, 1}, Row{16 / 9.f, 16 / 9.f / 2.3f}, Row{1.25f, 1.25f / 2.3f}}) {
        SCOPED_TRACE(row.aspect);
        const Ref<Camera> camera = AddMainCamera(750, row.aspect);
        RocketBootstrap::Setup(Contexts::sharedInstance());
        GameEntity* defaults = game.defaultValuesEntity();
        EXPECT_FLOAT_EQ(defaults->letterScaleInTheSpace().value, 0.55f * row.share);
        const auto& drift = defaults->letterSinusoidalContainerForEachLevel();
        EXPECT_FLOAT_EQ(drift.firstLevelParams.xMaxOffset, 125 * row.share);
        EXPECT_FLOAT_EQ(drift.firstLevelParams.yMinOffset, 55 * row.share);
        EXPECT_FLOAT_EQ(drift.firstLevelParams.deltaMaxX, 8) << "at the same pace";
        EXPECT_FLOAT_EQ(drift.thirdLevelParams.xMinOffset, 225 * row.share);
        // The camera goes at once, so that the next row's camera is the one tagged as main, and
        // the reset lets the setup make fresh default values for it.
        DestroyImmediate(camera->sceneObject);
        Contexts::sharedInstance().Reset();
    }
}

// The border is drawn during setup, so each draw needs a new setup and a reset. With twenty
// possible values, 600 even draws miss one of them with a chance of about one in a trillion.
TEST_F(RocketTest, EachLevelsRockingBorderIsAWholeNumberOfItsRangeBothEndsIncluded) {
    using Levels = Components::LetterRotationHelperContainerForEachLevel;
    // A pointer to the container's member lets one loop check the three levels, with the smallest
    // and largest border expected for each.
    struct Row {
        std::shared_ptr<IRotationHelper> Levels::* level;
        float first, last;
    };
    const Row rows[] = {
        {&Levels::firstLevelParams, 2, 4}, {&Levels::secondLevelParams, 20, 39}, {&Levels::thirdLevelParams, 20, 39}};
    for (const Row& row : rows) {
        std::set<float> seen;
        for (int draw = 0; draw < 600; ++draw) {
            RocketBootstrap::Setup(Contexts::sharedInstance());
            const auto helper = std::dynamic_pointer_cast<RotationHelper>(
                game.defaultValuesEntity()->letterRotationHelperContainerForEachLevel().*row.level);
            ASSERT_TRUE(helper);
            seen.insert(helper->rotationBorder());
            Contexts::sharedInstance().Reset();
        }
        EXPECT_EQ(*seen.begin(), row.first);
        EXPECT_EQ(*seen.rbegin(), row.last);
        // The set is sorted, so its ends are the smallest and largest draw. For 20 to 39 there
        // must be 39 - 20 + 1 = 20 different values.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(row.last - row.first + 1)) << "whole numbers, none left out";
    }
}

// The entities are made by hand, so the reset has to come from the destruction of the object and
// can't rely on anything that the setup has prepared.
TEST_F(RocketTest, ABootstrapThatNeverStartedStillResetsTheWorldWithItsScene) {
    const Ref<SceneObject> object = SceneObject::Create("Bootstrap of the rocket");
    object->AddComponent<RocketBootstrap>();
    game.CreateEntity()->isRocket(true);
    levels.CreateEntity()->isLevel(true);
    Step();
    Destroy(object);
    // The destruction gets a frame to take effect before the contexts are counted.
    Step();
    EXPECT_EQ(game.Count(), 0);
    EXPECT_EQ(levels.Count(), 0);
}

// A final flight is known by its index among the root's children, starting at 1. The index is -1
// until one is chosen, and from then on the waiting time and the scenario must refer to the same
// flight.
TEST_F(RocketTest, EachRocketHasThreeCapsulesWithAPlaceForTheSilhouettesAndThreeFinalFlights) {
    AddMainCamera(900, 1.5f);
    for (const char* name : {"2_ROCKET", "3_ROCKET", "4_ROCKET", "5_ROCKET"}) {
        const Ref<IRocketCabin> cabin =
            ObjectFactory::Instance().InstantiateObject<IRocketCabin, RocketCabinBehaviour>("Spaceship/", name);
        const Ref<SceneObject> root = cabin->GetSceneObject();
        EXPECT_EQ(root->name, name);
        const auto& behaviour = *root->GetComponent<RocketCabinBehaviour>();
        EXPECT_EQ(behaviour.cabinsList().size(), 3u) << name;
        EXPECT_GE(root->transform->ChildCount(), 4) << "and at least three final flights";
        // Two and a half half heights of 900 below the centre, while the view ends at -900.
        EXPECT_FLOAT_EQ(root->transform->Position().y, -2250) << "below the view";
        for (const CabinsContainer& capsule : behaviour.cabinsList())
            EXPECT_TRUE(capsule.cabin->transform->Find("CharactersContainer")) << name;
        EXPECT_EQ(cabin->numOfCutscene(), -1);
        // Asking for the time is what chooses the flight, so the number has to be read after this
        // call and not before.
        const float wait = cabin->TimeToAwaitForEndOfCutscene();
        const int chosen = cabin->numOfCutscene();
        EXPECT_GE(chosen, 1);
        EXPECT_LT(chosen, root->transform->ChildCount());
        EXPECT_FLOAT_EQ(wait, chosen == 1 ? 13.5f : chosen == 2 ? 11 : 13);
        cabin->EnableEndGameScenario();
        EXPECT_EQ(cabin->numOfCutscene(), chosen) << "the scenario, once chosen, stays";
        EXPECT_TRUE(root->transform->GetChild(chosen)->sceneObject->ActiveSelf());
        cabin->SetActiveCabinByIndex(1, true);
        EXPECT_TRUE(behaviour.cabinsList()[1].cabin->ActiveSelf());
        // Three capsules have the indices 0 to 2, so 3 is the first that must be refused.
        EXPECT_THROW(cabin->SetActiveCabinByIndex(3, true), ArgumentError);
        Contexts::sharedInstance().Reset();
    }
}

// Two slow-downs overlap here: the one near the centre has recorded its base position and is still
// running when the deploy begins. The second has to overwrite that record, or the rocket would
// ease from the wrong place.
TEST_F(RocketTest, ASlowDownThatStartsWhileAnotherIsRecordedTakesItsPlaceAndTheRocketStopsAtItsDeployPoint) {
    AddMainCamera(750, 1.5f);
    ObjectFactory::Instance().InstantiateObject<IRocketCabin, RocketCabinBehaviour>("Spaceship/", "3_ROCKET");
    GetRandPosService positions;
    EntityIdGenerator ids;
    Systems().Add<RocketLevelTransitionFeature>(game, levels, positions, ids);
    Systems().Initialize();
    Systems().ActivateReactiveSystems();
    GameEntity* rocket = game.rocketEntity();
    ASSERT_TRUE(rocket && rocket->hasNextTargetWaypointId());
    // The rocket starts 150 units below its centre position, near enough for the first slow-down
    // to begin within a single step.
    rocket->ReplacePosition({0, -450, 0});
    rocket->ReplaceCenterPosition(0, -300, 0);
    rocket->isMoveToCenter(true);
    rocket->isMovable(true);
    Step();
    ASSERT_TRUE(rocket->hasBasePosition()) << "near the centre it slows down";
    EXPECT_FLOAT_EQ(rocket->newSpeed().value, 25);
    // The first letter comes near before the rise is over: the rocket deploys from where it is.
    rocket->isReadyToDeploy(true);
    rocket->isDisabled(true);
    rocket->isMoveToCenter(false);
    ASSERT_TRUE(StepUntil([rocket] { return !rocket->isReadyToDeploy(); }, 5));
    EXPECT_NEAR(rocket->position().value.y, 175, 0.01f);
    // The rocket stood at -450 just before the first slow-down was recorded, so a base position
    // above -300 can only have come from the second.
    EXPECT_GT(rocket->basePosition().value.y, -300) << "the newest slow-down is the one it carries";
    EXPECT_FLOAT_EQ(rocket->saveInterpolationState().value, 1);
    EXPECT_TRUE(rocket->isAnimationStop());
    const GameEntity* next = game.GetEntityWithTargetWaypointId(rocket->nextTargetWaypointId().value);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(next->position().value.y, 750) << "it points at the second waypoint, and the first stays";
    EXPECT_EQ(game.GetEntities(M::WaypointLink).size(), 3u);
}

// Objects out of sight are held: their entities go on moving while their transforms and clip
// players are left alone. Once one may be seen again it must catch up exactly, so it is compared
// with twins that are turned on every frame.
TEST_F(RocketTest, ASpaceItemsObjectStandsAtItsPlaceWhereACameraCouldSeeItAndTurnsAsFarAsTurningByItsSpeedEachFrame) {
    const Ref<Camera> camera = AddMainCamera(540, 16.f / 9);
    Systems().Add<SpaceSystems>(game, levels, background);
    Systems().Initialize();
    const auto behaviour = [](BackgroundEntity* item) {
        return item->planetBehaviour().value.As<SpaceItemBehaviour>();
    };
    std::vector<BackgroundEntity*> meteorites;
    std::vector<Ref<Transform>> alike;
    for (BackgroundEntity* item : background.GetEntitiesWithSpaceItemLayer(-2).GetEntities()) {
        meteorites.push_back(item);
        alike.push_back(SceneObject::Create("Alike")->transform);
        alike.back()->SetLocalRotation(behaviour(item)->transform->LocalRotation());
    }
    // The twins turn after the engine's step by the speed the entity has then, so a changed speed
    // reaches the twin and the object in the same frame.
    const auto step = [&] {
        Step();
        for (std::size_t i = 0; i < meteorites.size(); ++i)
            alike[i]->Rotate(Vector3(0, 0, 1), meteorites[i]->generalRotationSpeed().value);
    };
    BackgroundEntity* star = background.GetEntitiesWithSpaceItemLayer(1).GetEntities().front();
    const float falling = star->position().value.y;
    for (int frame = 0; frame < 30; ++frame) step();
    EXPECT_NEAR(star->position().value.y, falling + 30 * star->speed().value, 0.01f);

    // Those in sight follow their entities; most of the others are held where they last stood.
    int held = 0;
    for (BackgroundEntity* item : background.GetEntities(AllOf(B::Planet))) {
        const Ref<SpaceItemBehaviour> space = behaviour(item);
        if (space->IsHeld()) {
            ++held;
            // A held object keeps an old position while its entity falls on, so the two have to
            // differ after thirty frames.
            EXPECT_NE(space->transform->Position(), item->position().value);
            continue;
        }
        EXPECT_EQ(space->transform->Position(), item->position().value) << "an item in sight follows its entity";
        EXPECT_EQ(space->transform->LocalScale(), item->scale().value);
    }
    EXPECT_GT(held, 365 / 2) << "most of the background lies beyond the view";
    EXPECT_LT(held, 365);

    // The camera glides to where a held meteorite is now: its object stands there, turned and sized as if it had
    // been given every frame's pose.
    std::size_t index = 0;
    while (index < meteorites.size() && !behaviour(meteorites[index])->IsHeld()) ++index;
    ASSERT_LT(index, meteorites.size()) << "a meteorite beyond the view";
    BackgroundEntity* meteorite = meteorites[index];
    // Its clip player is passed by meanwhile, and plays on from where each step would have taken its clock.
    const auto players = behaviour(meteorite)->GetComponentsInChildren<ClipPlayer>();
    ASSERT_EQ(players.size(), 1u);
    const Ref<ClipPlayer> player = players.front();
    EXPECT_TRUE(player->IsHeld());
    const Ref<ClipState> clock = player->States().front();
    ASSERT_TRUE(clock->enabled);
    // Adds up the frames one by one, as an unheld player would. Floating-point sums depend on
    // their steps, and the clock is later compared for equality, so a single product over twenty
    // frames might not match.
    float time = clock->time;
    const Vector3 target = meteorite->position().value;
    for (int frame = 1; frame <= 20; ++frame) {
        // The camera glides over twenty frames instead of jumping, so the meteorite comes into
        // sight along the way and has to follow its entity from then on.
        camera->transform->SetPosition(Vector3::Lerp({0, 0, -8000}, {target.x, target.y, -8000}, frame / 20.f));
        step();
        time += Time::Delta() * clock->speed;
    }
    const Ref<Transform> object = behaviour(meteorite)->transform;
    EXPECT_FALSE(behaviour(meteorite)->IsHeld());
    EXPECT_FALSE(player->IsHeld());
    EXPECT_EQ(clock->time, time);
    EXPECT_EQ(object->Position(), meteorite->position().value);
    EXPECT_EQ(object->LocalRotation(), alike[index]->LocalRotation()) << "the same to the bit as turning each frame";
    EXPECT_EQ(object->LocalScale(), meteorite->scale().value);

    // A new speed turns it by that from then on.
    meteorite->ReplaceGeneralRotationSpeed(-0.5f);
    step();
    EXPECT_EQ(object->LocalRotation(), alike[index]->LocalRotation());

    // Taken far off, it is held there; taken elsewhere, its object stays behind, till a camera looks at where the
    // object stood: it is gone from there.
    const float z = meteorite->position().value.z;
    meteorite->ReplacePosition({1e6f, 1e6f, z});
    // The object was in sight where it stood, so it is moved along with its entity this once. It
    // is held only from the following step.
    step();
    EXPECT_EQ(object->Position(), meteorite->position().value) << "moved out of the sight where it stood";
    step();
    EXPECT_TRUE(behaviour(meteorite)->IsHeld());
    const Vector3 stood = object->Position();
    meteorite->ReplacePosition({-1e6f, 1e6f, z});
    // Both the old and the new place are out of sight, so nothing has to move and the object stays
    // where it last stood.
    step();
    ASSERT_TRUE(behaviour(meteorite)->IsHeld());
    EXPECT_EQ(object->Position(), stood);
    camera->transform->SetPosition({stood.x, stood.y, -8000});
    // The camera now looks at the abandoned spot, not at the entity. The object must leave it all
    // the same, so the place where it stands counts for visibility as well as the entity's.
    step();
    EXPECT_EQ(object->Position(), meteorite->position().value) << "never left standing where a camera sees it";
}

// The layer starts at -1, the number that the planets' layer also has, so reading -1 doesn't tell
// whether one was set. A second assignment throws and can't move the item to another layer.
TEST_F(RocketTest, ASpaceItemTakesOneLayerOnly) {
    const Ref<SpaceItemBehaviour> item = SceneObject::Create("Item")->AddComponent<SpaceItemBehaviour>();
    EXPECT_EQ(item->Layer(), -1);
    item->Layer(3);
    EXPECT_EQ(item->Layer(), 3);
    EXPECT_THROW(item->Layer(4), InvalidOperationError);
}

TEST_F(RocketTest, TheBackgroundSceneRacesByAtTwentyTimesItsSpeed) {
    LoadScene("RocketBackground", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -8000],
         "components": [{"type": "Camera", "orthographicSize": 900}]},
        {"name": "Space", "components": [{"type": "SpaceBehaviour"}]},
        {"name": "Animator", "components": [{"type": "RocketBootstrap_Animator"}]}]})");
    Step();
    BackgroundEntity* star = background.GetEntitiesWithSpaceItemLayer(4).GetEntities().front();
    // The first step may already have begun the change. The current speed is then on its way up
    // and the original is in the base speed, so that one is taken if present.
    const float base = star->hasBaseSpeed() ? star->baseSpeed().value : star->speed().value;
    EXPECT_TRUE(game.defaultValuesEntity());
    StepSeconds(1.1f);
    EXPECT_NEAR(star->speed().value, base * 20, 1e-4f);
    // Another second would show a factor applied again: twice twenty-fold would be 400 times the
    // base.
    StepSeconds(1);
    EXPECT_NEAR(star->speed().value, base * 20, 1e-4f) << "given once, and kept";
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
