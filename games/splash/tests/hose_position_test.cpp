/*
 * Checks where the hose is sent while a finger is down and after it lifts. The feature doesn't
 * move the hose in these tests: it picks a way point for the pivot, and Target reads that point
 * back. The finger steers the tip, so the fixed offset between tip and pivot has to be added
 * before comparing. A touch entity made by the test stands in for the finger, and each change is
 * followed by Execute.
 */
#include <gmock/gmock.h>

#include <memory>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/testing/engine_test.h"
#include "games/splash/features/hose.h"
#include "games/splash/tests/support/entities.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

/// The hose at rest, its tip off its pivot, and no finger yet.
class HosePositionTest : public EngineTest {
protected:
    // Both scene objects have to exist before Initialize. The test makes no hose entity itself, so
    // hoseEntity is read only afterwards.
    HosePositionTest() {
        CreateSettingsEntity(game);
        const Ref<SceneObject> object = SceneObject::Create("HOSE");
        object->transform->SetPosition({120, -500, -50});
        const Ref<SceneObject> tip = SceneObject::Create("HOSE_TIP", object->transform);
        // A world position, so the tip lies (30, 120) from the pivot, the offset added back in the
        // checks.
        tip->transform->SetPosition({150, -380, -50});
        feature = std::make_unique<SplashHoseFeature>(game);
        feature->Initialize();
        hose = game.hoseEntity();
    }

    ~HosePositionTest() override { Contexts::sharedInstance().Reset(); }

    /// Where the hose is heading.
    Vector3 Target() { return game.GetEntityWithWayPointId(hose->currentWayPoint().id)->position().value; }

    SplashGameContext& game = Contexts::sharedInstance().splashGame;
    std::unique_ptr<SplashHoseFeature> feature;
    // Stays null until the constructor has run Initialize.
    SplashGameEntity* hose = nullptr;
};

// The reach is 400 in the normal mode and 500 while washing, so a finger far below stops the tip
// at -700 - 400 = -1100 or -700 - 500 = -1200. The third finger is about 128 from the centre,
// inside the circle, and the tip goes right to it.
TEST_F(HosePositionTest, TheTipFollowsTheFingerWithinTheCircleThatWidensWhileALetterIsWashed) {
    ASSERT_TRUE(hose);
    EXPECT_EQ(hose->mode().value, Vantorin::HoseMode::Normal);
    EXPECT_EQ(Target(), Vector3(120, -500, -50)) << "at rest";
    EXPECT_FLOAT_EQ(hose->moveSpeed().value, 2000);
    struct Case {
        Vantorin::HoseMode mode;
        Vector3 finger;
        Vector3 tip;
    };
    // The tip lies 30 right of and 120 above the pivot; the circle's centre is (120, -700).
    for (const Case c : {Case{Vantorin::HoseMode::Normal, {120, -5000, -50}, {120, -1100, -50}},
                         Case{Vantorin::HoseMode::Cleaning, {120, -5000, -50}, {120, -1200, -50}},
                         Case{Vantorin::HoseMode::Normal, {200, -600, -50}, {200, -600, -50}}}) {
        hose->ReplaceMode(c.mode);
        SplashGameEntity* touch = CreateTouch(game, c.finger);
        feature->Execute();
        const Vector3 tip = Target() + Vector3(30, 120, 0);
        EXPECT_NEAR(tip.x, c.tip.x, 1e-3f) << c.finger.x << " " << c.finger.y;
        EXPECT_NEAR(tip.y, c.tip.y, 1e-3f) << c.finger.x << " " << c.finger.y;
        EXPECT_FLOAT_EQ(Target().z, -50);
        EXPECT_EQ(game.GetEntities(AllOf(SplashGameMatcher::HoseWayPoint)).size(), 1u) << "one target at a time";
        // The touch is removed and the feature run once more, so the next case starts without a
        // finger.
        touch->Destroy();
        feature->Execute();
    }
}

TEST_F(HosePositionTest, LettingGoSendsTheHoseBackOrOnceTheGameEndsBelowTheCircle) {
    SplashGameEntity* camera = game.CreateEntity();
    camera->isMainCamera(true);
    // The order matters: the delay stays on the camera once it is added, so the ordinary release
    // has to be checked first.
    for (const bool ending : {false, true}) {
        if (ending) camera->AddNeedFinalActionsDelay(2);
        SplashGameEntity* touch = CreateTouch(game, {400, -300, -50});
        feature->Execute();
        // Only the touch component goes; that is the release. The entity lives on until Destroy
        // below.
        touch->RemoveTouch();
        feature->Execute();
        EXPECT_EQ(hose->needRotation().target, Vector3(0, 0, 342));
        EXPECT_FLOAT_EQ(hose->rotationSpeed().value, 3000);
        if (!ending) {
            EXPECT_EQ(Target(), Vector3(120, -500, -50)) << "the rest point is left as it is";
        } else {
            // 1000 below the rest point is out of the circle: the tip stops 400 below its centre.
            EXPECT_NEAR(Target().x + 30, 120, 1e-3f);
            // Target is the pivot, so the tip's (120, -1100) means a pivot at (90, -1220).
            EXPECT_NEAR(Target().y + 120, -1100, 1e-3f);
        }
        touch->Destroy();
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
