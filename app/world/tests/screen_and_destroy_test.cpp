/*
 * Checks the screen size, out of screen, timeout and destroy features, partly in the splash
 * context to show that the templates are not tied to one game. Tests set components on an entity,
 * step whole frames of 1/60 s and watch when flags, components or objects change.
 */
#include "app/world/features/destroy_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/tests/world_test.h"
#include "contexts/splash_game.h"

namespace Zelk::Quorvane {
namespace {

using ScreenAndDestroyTest = WorldTest;

TEST_F(ScreenAndDestroyTest, TheScreenSizeAndTheTimeoutsServeOtherContextsToo) {
    AddMainCamera(5)->SetAspect(1.6f);
    SplashGameContext& splash = Contexts::sharedInstance().splashGame;
    systems.Add<BasicScreenSizeFeature<SplashGameContext>>(splash);
    systems.Add<BasicTimeoutFeature<SplashGameContext>>(splash);
    systems.Initialize();
    SplashGameEntity* screen = splash.screenEntity();
    // The camera size is half the height, so 5 gives 10 units of height and 10 * 1.6 = 16 of
    // width.
    EXPECT_EQ(screen->screenSize().value, Vector2(16, 10));

    screen->AddTimeout(0);
    screen->AddSoundTimeout(0.02f);
    screen->AddAnimationTimeout(0.02f);
    screen->AddSlowDownTimeout(0.02f);
    // A zero timeout ends in the first frame, while 0.02 s outlasts one frame of about 0.0167 s
    // and ends in the second. Counting down must not show up as a removal, so the collector stays
    // empty until then.
    const Collector<SplashGameEntity> touched(splash, SplashGameMatcher::SoundTimeout.Removed());
    Step();
    EXPECT_FALSE(screen->hasTimeout());
    EXPECT_EQ(touched.Count(), 0);
    Step();
    EXPECT_FALSE(screen->hasSoundTimeout() || screen->hasAnimationTimeout() || screen->hasSlowDownTimeout());
}

TEST_F(ScreenAndDestroyTest, AnObjectIsOutOfScreenOnceAllOfItIs) {
    AddMainCamera(5)->SetAspect(1.6f);
    systems.Add<OutOfScreenFeature>(game);
    GameEntity* thing = AddThing();
    thing->AddCheckInScreen(ObjectOf(thing)->AddComponent<CheckInScreenBehaviour>());

    // Half the screen is 8 by 5, so the object has to be a little over 2 units past an edge to
    // count as outside. The third case follows an outside one, which also proves that the flag is
    // taken back.
    const std::pair<Vector2, bool> cases[] = {
        {{10, 0}, false}, {{10.5f, 0}, true}, {{0, -6.9f}, false}, {{0, 7.1f}, true}};
    for (const auto& [position, outside] : cases) {
        ObjectOf(thing)->SetPosition(position);
        Step(2);
        EXPECT_EQ(thing->isOutOfScreen(), outside) << ToString(position);
    }
}

TEST_F(ScreenAndDestroyTest, TheScreenCheckNeedsAMainCamera) {
    ExpectBoundaryErrors(1);
    SceneObject::Create()->AddComponent<CheckInScreenBehaviour>();
    Step(2);
    EXPECT_TRUE(Logged("Dont have main camera on scene"));
}

TEST_F(ScreenAndDestroyTest, ATimeoutHoldsBackEntityAndObjectAlike) {
    systems.Add<TimeoutFeature>(game);
    systems.Add<DestroyFeature>(game);
    const Ref<GameEntity> thing = AddThing();
    const Ref<Transform> object = ObjectOf(thing.Get());
    thing->AddDestroyer(object->AddComponent<DestroyerBehaviour>());
    thing->isDestroyAfterOutOfScreen(true);
    thing->isOutOfScreen(true);
    // 0.04 s lasts into the third frame. The out of screen flag is cleared after the first, yet
    // entity and object still go, so a destruction once begun does not need the flag to stay.
    thing->AddTimeout(0.04f);

    Step();
    thing->isOutOfScreen(false);
    Step();
    EXPECT_TRUE(thing && object);
    Step();
    EXPECT_FALSE(thing || object);
}

}  // namespace
}  // namespace Zelk::Quorvane
