/*
 * Follows a letter that stands in the hose's way as it steps aside and returns, and tries the
 * checks that watch over frozen letters. A test marks the letters by flags, posts a box cast
 * request and runs the feature by hand, so each state change can be read between two executions.
 * The entities live in the shared context, which the fixture fills in its constructor and resets
 * in its destructor.
 */
#include <gmock/gmock.h>

#include <limits>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/physics/collider.h"
#include "engine/testing/engine_test.h"
#include "games/splash/features/diagnostics.h"
#include "games/splash/features/run_away.h"
#include "games/splash/settings.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

/// Two letters in the yard, one of which is about to take the hose, and a way point each is heading for.
class RunAwayTest : public EngineTest {
protected:
    RunAwayTest() {
        CreateSettingsEntity(game);
        path = game.CreateEntity();
        path->AddWayPoint(2);
        path->AddWayPointId(0);
        path->AddPosition({-500, -300, -16});
        owner = Letter("C", {0, -300, -16}, 1);
        neighbour = Letter("D", {150, -300, -16}, 2);
    }

    ~RunAwayTest() override { Contexts::sharedInstance().Reset(); }

    // Builds a letter as both halves of the game see it: a scene object with a collider on the
    // live letter layer for the cast to hit, and an entity tied to it by the transform. The same
    // position goes to both, since nothing here keeps them in step.
    SplashGameEntity* Letter(const std::string& name, Vector3 at, int identity) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->layer = Layers::kLiveLetter;
        object->transform->SetPosition(at);
        object->AddComponent<BoxCollider>()->size = {200, 300, 4};
        SplashGameEntity* letter = game.CreateEntity();
        letter->AddLiveLetterCharacter(name, name);
        letter->AddIdentity(identity);
        letter->AddTransform(object->transform);
        letter->AddPosition(at);
        letter->AddCurrentWayPoint(0);
        return letter;
    }

    // Casts a box from the owner's place against live letters. The neighbour's collider spans x
    // from 50 to 250, so it overlaps the box around the owner at 0.
    void AskToRunAway() {
        SplashGameEntity* request = game.CreateEntity();
        request->isBoxRaycaster(true);
        request->AddRaycastOptions(owner->position().value, Vector3(300, 200, 10), Vector3(0, 0, 1),
                                   Quaternion::Identity(), 1000, Layers::Bit(Layers::kLiveLetter));
    }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    SplashGameEntity* path;
    SplashGameEntity* owner;
    SplashGameEntity* neighbour;
};

TEST_F(RunAwayTest, ALetterInTheCastStepsAsideAndComesBackToThePointItLeft) {
    owner->isHoseOwner(true);
    SplashRunAwayFeature feature(game);
    AskToRunAway();
    feature.Execute();
    EXPECT_TRUE(game.GetEntities(AllOf(M::BoxRaycaster)).empty()) << "the request is answered once";
    EXPECT_FALSE(owner->isNeedRunAway()) << "the hose owner stays";
    ASSERT_TRUE(neighbour->isNeedRunAway());
    EXPECT_NEAR(neighbour->runAwayDelay().value, 0.5f, 0.02f) << "less this frame's wait";

    // The delay of half a second has to run out first; 40 frames leave room for that and keep a
    // failure from looping for ever.
    for (int frame = 0; frame < 40 && !neighbour->isRunningAway(); ++frame) {
        Step();
        feature.Execute();
    }
    ASSERT_TRUE(neighbour->isRunningAway());
    // The escape point is looked up by the identity of the letter it was made for, here the
    // neighbour's 2.
    SplashGameEntity* point = game.GetEntityWithRunAwayPointFor(2);
    ASSERT_TRUE(point);
    EXPECT_EQ(neighbour->currentWayPoint().id, point->wayPointId().value);
    EXPECT_EQ(point->wayPointLink().id, 0) << "it remembers the path";
    EXPECT_GT(point->position().value.x, 150) << "away from the owner";

    // Stands in for the arrival at the escape point, as no movement system runs here. The feature
    // then sends the letter back along the link and drops the point.
    neighbour->isWayPointChanged(true);
    feature.Execute();
    EXPECT_FALSE(neighbour->isRunningAway());
    EXPECT_EQ(neighbour->currentWayPoint().id, 0);
    EXPECT_EQ(game.GetEntityWithRunAwayPointFor(2), nullptr);
    EXPECT_EQ(neighbour->moveDelay().value, std::numeric_limits<float>::infinity()) << "the hose is still held";
}

TEST_F(RunAwayTest, TheCoupleAndALetterInAPuddleDoNotRun) {
    neighbour->isInPuddle(true);
    // The owner does not hold the hose in this test, so its place in a couple is what exempts it.
    owner->AddCoupleFor(9);
    SplashRunAwayFeature feature(game);
    AskToRunAway();
    feature.Execute();
    EXPECT_FALSE(neighbour->isNeedRunAway());
    EXPECT_FALSE(owner->isNeedRunAway());
}

TEST_F(RunAwayTest, TheChecksRaiseWhenTheHoseOwnerIsNotFrozenOrAnotherLetterWalks) {
    owner->isHoseOwner(true);
    SplashTestSystems checks(game);
    // Each raise ends the check's turn and is counted where systems are run.
    ExpectBoundaryErrors(1);
    // Neither letter has a move delay yet, but one error is expected, not two.
    checks.Execute();
    owner->AddMoveDelay(std::numeric_limits<float>::infinity());
    neighbour->AddMoveDelay(1);
    ExpectBoundaryErrors(1);
    checks.Execute();
    neighbour->ReplaceMoveDelay(std::numeric_limits<float>::infinity());
    // With both letters frozen for ever no error is announced, so a raise here would be
    // unexpected.
    checks.Execute();
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
