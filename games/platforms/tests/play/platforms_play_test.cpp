/*
 * Plays the platforms game from start to finish by simulated touch and checks what the player
 * would see and hear. The shared fixture opens an entry through the driver, waits for the letter's
 * entity and then for the letter to be ready, and taps platforms chosen by PlatformsPlayer; the
 * tests read the results from the shared game context and the sound history. Time moves only when
 * a test steps it, so each wait is a condition with a limit. Further fixtures change the scene's
 * resolver as it loads, measure the contrast of the letters, and repeat the game across languages
 * and screen shapes.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "app/ui/win/you_win_menu.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/animation/clip_player.h"
#include "engine/animation/timeline_player.h"
#include "engine/audio/audio_output.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/platforms/behaviours.h"
#include "games/platforms/bootstrap.h"
#include "games/platforms/components.h"
#include "games/platforms/tests/support/platforms_player.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Platforms {
namespace {

using M = GameMatcher;

/// The platforms game, opened through the navigator as the learning path or the alphabet theme opens it.
class PlatformsPlayTest : public PlayTest {
protected:
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    static int Count(const Matcher<GameEntity>& matcher) {
        return static_cast<int>(Game().GetEntities(matcher).size());
    }
    // The options go in at Start, so they apply before the entry is opened. A failed ASSERT leaves
    // only this function, and the calling test carries on.
    static void Open(const std::string& entry, Drive::Options options = {}) {
        Drive::Start(options);
        Drive::OpenEntry(entry);
        // The letter's entity shows that the game was built, not that the letter can be sent
        // anywhere. Tests that tap wait with AwaitReady afterwards.
        ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::PlatformLetterCharacter).empty(); }, 20))
            << "the game did not open";
    }
    // front() needs a non-empty list, so call this only after Open has succeeded.
    static GameEntity* Letter() { return Game().GetEntities(M::PlatformLetterCharacter).front(); }
    /// Where the player touches the platform, or else the middle of its tap area.
    static Vector2 PointOf(const GameEntity* platform) {
        // The fallback takes the centre of the collider's world bounds and turns it into a screen
        // point, so a tap has a place to go even when PointOn finds none.
        if (const std::optional<Vector2> point = PlatformsPlayer::PointOn(platform)) return *point;
        const Ref<Transform> root = platform->transformReplacer().value->GetTransform();
        return Fingers::ScreenPoint(root->sceneObject->GetComponent<BoxCollider>()->WorldBounds().center);
    }
    static void AwaitReady() { ASSERT_TRUE(StepUntil(&PlatformsPlayer::CanPlay, 20)) << "the letter is not ready"; }
    /// Taps a platform that the player would tap, and waits for the letter to land again.
    static Ref<GameEntity> TapAndLand(bool right) {
        // EXPECT is used throughout because ASSERT cannot be used in a function that returns a
        // value. If no platform turns up, the result is an empty Ref.
        EXPECT_TRUE(StepUntil([right] { return PlatformsPlayer::Tappable(right) != nullptr; }, 30));
        const Ref<GameEntity> platform = PlatformsPlayer::Tappable(right);
        if (!platform) return {};
        Fingers::Tap(PointOf(platform.Get()));
        // CanPlay must first turn false. Without this step the next wait could end at once on the
        // state from before the tap.
        EXPECT_TRUE(StepUntil([] { return !PlatformsPlayer::CanPlay(); }, 1)) << "the tap sent the letter nowhere";
        // Boarding ends the wait as well, because on the carriage's platform the letter goes on
        // into the ride. The platform is returned as a Ref, which turns empty once its entity is
        // destroyed; a test can wait for exactly that.
        EXPECT_TRUE(StepUntil([] { return PlatformsPlayer::CanPlay() || PlatformsPlayer::Boarded(); }, 10));
        return platform;
    }
};

class PlatformsVariantTest : public PlatformsPlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(PlatformsVariantTest, IsWonByTouchAfterAWrongMoveAndTheHint) {
    Open(GetParam());
    // Cleared after opening, so only sounds made during play are counted.
    SoundHistory::Clear();
    PlatformsPlayer().PlayToTheEnd();
    EXPECT_TRUE(PlatformsPlayer::Boarded());
    Drive::AwaitWinMenu();
    // For cubes, levels 0 to 3 hold one right platform each, which makes 4 right landings. The
    // check is a lower bound, so a landing repeated after the wrong move does not fail it.
    EXPECT_GE(SoundHistory::Count("CorrectLetter"), 4) << "every right landing";
    EXPECT_EQ(SoundHistory::Count("Win"), 1) << "as the letter boards";
}

// The ride is the letter's reward: from the jump into the cockpit to the win, the child sees the letter, whichever way
// the platforms went and wherever the last one stood when the letter landed on it.
TEST_P(PlatformsVariantTest, TheLetterStaysInViewAsItBoardsAndRidesAway) {
    Open(GetParam());
    PlatformsPlayer().GoToTheCarriage();
    const auto carriages = FindObjectsOfType<Behaviours::CarriageBehaviour>();
    ASSERT_EQ(carriages.size(), 1u);
    const Ref<SceneObject> helicopter = carriages.front()->sceneObject;
    Ref<SceneObject> letter;
    // The letter is assigned inside the condition, so once the wait succeeds it holds the object
    // found under the helicopter.
    ASSERT_TRUE(StepUntil(
        [&] { return (letter = ToolKit::SceneObjectExtensions::FindChild(helicopter, "LETTER_CONTROL")) != nullptr; },
        2));
    // Until the ride's track declares the win.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        // The loop covers 300 frames, five seconds at 60 frames a second, and checks the letter on
        // each of them.
        Step();
        ASSERT_TRUE(letter);
        // Starts empty so that the first renderer's bounds seed the box. A default box at the
        // origin would pull the centre towards it.
        std::optional<Bounds> drawn;
        for (const Ref<Renderer>& part : letter->GetComponentsInChildren<Renderer>()) {
            if (!drawn) {
                drawn = part->WorldBounds();
            } else {
                drawn->Encapsulate(part->WorldBounds());
            }
        }
        ASSERT_TRUE(drawn);
        const Vector2 middle = Fingers::ScreenPoint(drawn->center);
        // Only the middle of the letter has to be inside, with the screen's edges counted as
        // inside; its outline may reach past them.
        ASSERT_TRUE(middle.x >= 0 && middle.x <= Screen::Width() && middle.y >= 0 && middle.y <= Screen::Height())
            << "the letter's middle is off the screen at (" << middle.x << ", " << middle.y << "), " << frame / 60.f
            << " s into the ride";
    }
}

// The entry's last part chooses the variant: JELLY gives cubes, BALLOON balloons and PLATFORM
// saucers.
INSTANTIATE_TEST_SUITE_P(Variants, PlatformsVariantTest,
                         testing::Values("Platforms:a=JELLY", "Platforms:a=BALLOON", "Platforms:a=PLATFORM"));

TEST_F(PlatformsPlayTest, TheLetterJumpsInNamesItselfAndATapVoicesThePlatformAndTheCameraFollowsFromThen) {
    // Cleared before opening, unlike in most tests, because the letter may say its name while the
    // game is still starting.
    SoundHistory::Clear();
    Open("Platforms:a=JELLY");
    GameEntity* letter = Letter();
    const std::string name = letter->platformLetterName().value;
    EXPECT_TRUE(letter->isLetterStartMoving());
    // World x is compared with minus half the screen's width: at a width of 2000, the letter has
    // to start to the left of -1000.
    EXPECT_LT(letter->position().value.x, -Game().screenEntity()->screenSize().value.x / 2)
        << "it starts off the screen";
    AwaitReady();
    EXPECT_GE(SoundHistory::Count(name), 1) << "it names itself on landing";
    const GameEntity* camera = Game().GetEntities(M::CameraEntity).front();
    EXPECT_FALSE(camera->hasFollowTargetPosition()) << "no following before the first tap";
    const Vector3 before = camera->position().value;
    StepSeconds(2);
    EXPECT_EQ(camera->position().value, before);

    // Cleared again so that the count below starts at the tap and leaves out the letter's
    // greeting.
    SoundHistory::Clear();
    ASSERT_TRUE(StepUntil([] { return PlatformsPlayer::Tappable(true) != nullptr; }, 10));
    GameEntity* first = PlatformsPlayer::Tappable(true);
    Fingers::Tap(PointOf(first));
    // Either state proves that the tap was taken: the platform is still the jump's target, or the
    // letter already stands on it.
    EXPECT_TRUE(first->isPlatformTarget() || first->isCurrentPlatform());
    EXPECT_GE(SoundHistory::Count(first->platformBehaviour().value->GetPlatformLetter()), 1) << "it voices the letter";
    EXPECT_TRUE(camera->hasFollowTargetPosition()) << "the camera follows from the first tap";
    // The jump is an arc: it rises well above the straight line before it comes down on the cube.
    float highest = letter->position().value.y;
    // The condition also records the peak, as it is evaluated while the game steps. By the end the
    // letter stands on the cube, so the peak is compared with the landing height: after landing at
    // y = -100, it must have passed 100.
    ASSERT_TRUE(StepUntil(
        [&] {
            highest = std::max(highest, letter->position().value.y);
            return PlatformsPlayer::CanPlay();
        },
        5));
    EXPECT_GT(highest, letter->position().value.y + 200);
    EXPECT_TRUE(first->isCurrentPlatform());
}

TEST_F(PlatformsPlayTest, CubesAndBalloonsHaveAStartAndThreeLevelsOfTwoAndEachRightLandingRevealsTheNext) {
    for (const char* entry : {"Platforms:a=JELLY", "Platforms:a=BALLOON"}) {
        SCOPED_TRACE(entry);
        Open(entry);
        const auto platforms = Game().GetEntities(AllOf(M::PlatformLevel, M::PlatformBehaviour));
        // One start platform and three levels of two: 1 + 3 * 2 = 7.
        ASSERT_EQ(platforms.size(), 7u);
        for (int level = 0; level <= 3; ++level) {
            const auto on = Game().GetEntitiesWithPlatformLevel(level).GetEntities();
            EXPECT_EQ(on.size(), level == 0 ? 1u : 2u);
            // Each level has exactly one right platform, so there is always one way forward.
            EXPECT_EQ(std::ranges::count_if(on, [](const GameEntity* e) { return e->isRightPlatform(); }), 1);
        }
        const auto carriage = Game().GetEntities(M::PlatformWithCarriage);
        ASSERT_EQ(carriage.size(), 1u);
        EXPECT_EQ(carriage.front()->platformLevel().value, 3);
        EXPECT_TRUE(carriage.front()->isRightPlatform());
        AwaitReady();

        // A platform of a level not yet in play cannot be tapped: it is not even there to see.
        GameEntity* hidden = Game().GetEntitiesWithPlatformLevel(2).First();
        EXPECT_FALSE(hidden->isActivated());
        // A platform out of play is scaled to zero, and landing on the level before it brings it
        // in.
        EXPECT_EQ(hidden->scale().value, Vector3::Zero());
        // Landing on level n must activate level n + 1. At level 3 there is no level 4, so the
        // inner loop has nothing to check.
        for (int level = 0; level <= 3; ++level) {
            TapAndLand(true);
            for (GameEntity* next : Game().GetEntitiesWithPlatformLevel(level + 1).GetEntities()) {
                EXPECT_TRUE(next->isActivated()) << "level " << level + 1 << " after landing on " << level;
            }
            // Two levels ahead exists only from levels 0 and 1; from level 2 it would be level 4,
            // where First has no entity to return.
            if (level < 2) {
                EXPECT_FALSE(Game().GetEntitiesWithPlatformLevel(level + 2).First()->isActivated());
            }
            if (PlatformsPlayer::Boarded()) break;
        }
        // Boarding may come a little after the landing on which TapAndLand returned, so it gets a
        // wait of its own.
        ASSERT_TRUE(StepUntil(&PlatformsPlayer::Boarded, 10));
        Drive::AwaitWinMenu();
    }
}

TEST_F(PlatformsPlayTest, AWrongCubeSinksAndTheCubesBehindFallAndNoneOfThemTakesATap) {
    Open("Platforms:a=JELLY");
    AwaitReady();
    const Ref<GameEntity> start = TapAndLand(true);
    ASSERT_TRUE(StepUntil([] { return PlatformsPlayer::Tappable(false) != nullptr; }, 10));
    const Ref<GameEntity> wrong = PlatformsPlayer::Tappable(false);
    const float height = wrong->position().value.y;
    // Tapped directly, because TapAndLand would return only after the letter was back and would
    // miss the moment when the cube begins to sink.
    Fingers::Tap(PointOf(wrong.Get()));
    // On the wrong cube the letter turns back at once, and the cube sinks with it, never to be tapped again.
    GameEntity* letter = Letter();
    ASSERT_TRUE(StepUntil([&] { return letter->isJumpToBalloon() && letter->isGoToRightPlatform(); }, 5));
    // The entity could have been destroyed while the game stepped, so the Ref is checked before it
    // is read.
    ASSERT_TRUE(wrong);
    EXPECT_TRUE(wrong->isDestroyAfterOutOfScreen());
    EXPECT_FALSE(wrong->hasInputTapHandler());
    EXPECT_TRUE(start->isPlatformTarget()) << "the letter is sent back where it came from";
    // Within 0.4 seconds the cube must have dropped more than 100 units from the height noted
    // before the tap.
    StepSeconds(0.4f);
    EXPECT_LT(wrong->position().value.y, height - 100) << "it sinks";
    ASSERT_TRUE(StepUntil(&PlatformsPlayer::CanPlay, 5));
    EXPECT_TRUE(start->isCurrentPlatform());
}

// On the widest screen a cube that falls away behind the letter is in view for a moment: held down until the letter
// could jump again, it takes no letter.
TEST_F(PlatformsPlayTest, ACubeThatFallsAwayTakesNoLetter) {
    // The wide screen is what keeps a falling cube in view long enough to be touched.
    Open("Platforms:a=JELLY", {.size = {2340, 1080}});
    AwaitReady();
    // Looks for a cube already marked to be destroyed off screen that still has its tap handler
    // and can be reached by a finger. That is the one case in which a falling cube could still
    // take a tap.
    const auto falling = [] {
        for (GameEntity* cube :
             Game().GetEntities(AllOf(M::PlatformCube, M::DestroyAfterOutOfScreen, M::InputTapHandler))) {
            if (Fingers::CanReach(cube->transformReplacer().value->GetTransform()->sceneObject)) return cube;
        }
        return static_cast<GameEntity*>(nullptr);
    };
    // Where the cubes behind fall in view depends on how the levels lie: the letter goes on until one does.
    GameEntity* cube = nullptr;
    for (int landing = 0; landing < 4 && !cube && !PlatformsPlayer::Boarded(); ++landing) {
        ASSERT_TRUE(StepUntil([] { return PlatformsPlayer::Tappable(true) != nullptr; }, 10));
        Fingers::Tap(PointOf(PlatformsPlayer::Tappable(true)));
        // The wait ends on whichever comes first: a falling cube in reach, a landing, or boarding.
        // After a landing without such a cube, the loop moves on to the next right platform.
        ASSERT_TRUE(StepUntil(
            [&] { return falling() != nullptr || PlatformsPlayer::CanPlay() || PlatformsPlayer::Boarded(); }, 10));
        cube = falling();
    }
    ASSERT_TRUE(cube) << "a cube behind falls in view";
    // The finger goes down and stays down until Up below, so the tap is still held when the letter
    // becomes ready again.
    Fingers::Down(Fingers::ScreenPoint(cube->transformReplacer().value->GetTransform()->sceneObject));
    EXPECT_TRUE(cube->isTapped()) << "the finger is on it";
    // Thirty frames are half a second. The target is checked on each of them, because a jump that
    // began and ended in between would otherwise go unseen.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        ASSERT_EQ(Count(M::PlatformTarget), 0) << "the letter stays, " << frame << " frames on";
    }
    Fingers::Up();
    // The letter is ready at the end, so it stayed put although it could have jumped, and not
    // merely because it was still in the air.
    EXPECT_TRUE(PlatformsPlayer::CanPlay());
}

// A balloon that the child leaves alone blows up and turns on its ribbon at its full size: it does not shrink back to
// its knot when its idle turn follows the inflation.
TEST_F(PlatformsPlayTest, BalloonsLeftAloneAfterTheyInflateStayFullSize) {
    Open("Platforms:a=BALLOON");
    AwaitReady();
    TapAndLand(true);
    // Long enough for level 1 to inflate and pass into its idle clip, which is checked before the
    // sizes are measured.
    StepSeconds(3);
    const auto level = Game().GetEntitiesWithPlatformLevel(1).GetEntities();
    ASSERT_EQ(level.size(), 2u);
    for (const GameEntity* balloon : level) {
        const Ref<Transform> root = balloon->transformReplacer().value->GetTransform();
        ASSERT_TRUE(root->sceneObject->GetComponent<ClipPlayer>()->IsPlaying("BALLOON_IDLE")) << "it has blown up";
        // The size is read from the body's own local scale, since the root's scale would not show
        // a body shrunk by the clip.
        const Ref<Transform> body = root->Find("BODY_BALLOON");
        ASSERT_TRUE(body);
        EXPECT_NEAR(body->LocalScale().x, 1, 0.01f) << root->sceneObject->name;
        EXPECT_NEAR(body->LocalScale().y, 1, 0.01f) << root->sceneObject->name;
    }
}

TEST_F(PlatformsPlayTest, AWrongBalloonPopsAndIsGoneAndTheLetterJumpsBack) {
    SoundHistory::Clear();
    Open("Platforms:a=BALLOON");
    AwaitReady();
    const Ref<GameEntity> start = TapAndLand(true);
    // For a wrong balloon, TapAndLand returns once the letter has jumped back and is ready again,
    // so start must be the current platform by then.
    const Ref<GameEntity> wrong = TapAndLand(false);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->isCurrentPlatform()) << "the letter jumped back";
    EXPECT_TRUE(StepUntil([&] { return !wrong; }, 5)) << "the popped balloon's entity is destroyed";
    EXPECT_EQ(SoundHistory::Count("BALLOON_WRONG"), 1) << "it pops";
    // The start balloon and the two of level 1 make 3. The history was cleared before opening, so
    // the first inflation is included.
    EXPECT_GE(SoundHistory::Count("BALLOON_INFLATION"), 3) << "each level's balloons blow up";
}

TEST_F(PlatformsPlayTest, SaucersCrossRightRightWrongWrongTheSkyScrollsAndTheCarriageSaucerParksNearTheCentre) {
    Open("Platforms:a=PLATFORM");
    ASSERT_EQ(Count(M::FlyingPlatform), 6);
    EXPECT_EQ(Count(AllOf(M::FlyingPlatform, M::RightPlatform)), 3);
    AwaitReady();
    // The component holds the mover under another type, and As gives an empty Ref if the cast
    // fails; the next line checks that before it is used.
    const Ref<Behaviours::MaterialMoverBehaviour> sky =
        Game().GetEntities(M::MaterialMover).front()->materialMover().value.As<Behaviours::MaterialMoverBehaviour>();
    ASSERT_TRUE(sky);
    EXPECT_FALSE(sky->Moving()) << "the sky is still before the first tap";
    TapAndLand(true);
    EXPECT_TRUE(sky->Moving());

    // Launches from now on, watched over a minute without a tap: a launch puts a saucer at its way in at once.
    std::vector<bool> launched;
    // The position of each saucer in the frame before. A saucer seen for the first time is only
    // recorded and never counted as a launch.
    std::map<GameEntity*, Vector3> was;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        for (GameEntity* saucer : Game().GetEntities(AllOf(M::FlyingPlatform, M::Position))) {
            const Vector3 now = saucer->position().value;
            // A step of more than 500 units in one frame is a jump to the way in, not flight.
            // Depth is left out, so a change in z alone does not count.
            if (was.contains(saucer) && Vector2::Distance({now.x, now.y}, {was[saucer].x, was[saucer].y}) > 500) {
                launched.push_back(saucer->isRightPlatform());
            }
            was[saucer] = now;
        }
    }
    // Eight launches are two full rounds of two right and two wrong.
    ASSERT_GE(launched.size(), 8u);
    // The first launch after the tap may finish a pair that the first platform began.
    const auto at = std::ranges::adjacent_find(launched, [](bool a, bool b) { return a && b; });
    ASSERT_NE(at, launched.end());
    // Checks whole groups of four and leaves an unfinished group at the end. With right, wrong,
    // wrong, right, right, wrong, wrong, the first two rights in a row start at index 3, and the
    // group from 3 to 6 is checked.
    for (auto i = at; i + 4 <= launched.end(); i += 4) {
        EXPECT_THAT(std::vector<bool>(i, i + 4), testing::ElementsAre(true, true, false, false));
    }

    // After three right saucers the carriage's saucer comes in and parks 200 below the view's centre.
    for (int jump = 0; jump < 3 && Count(M::PlatformWithCarriage) == 0; ++jump) TapAndLand(true);
    ASSERT_TRUE(StepUntil([] { return Count(M::PlatformWithCarriage) == 1; }, 10));
    GameEntity* last = Game().GetEntities(M::PlatformWithCarriage).front();
    const GameEntity* camera = Game().GetEntities(M::CameraEntity).front();
    // The camera is read on each step rather than once, because it may still be moving while the
    // saucer comes in. Within 60 units counts as parked.
    ASSERT_TRUE(StepUntil(
        [&] {
            const Vector3 c = camera->position().value;
            return Vector2::Distance({last->position().value.x, last->position().value.y}, {c.x, c.y - 200}) < 60;
        },
        15));
    EXPECT_EQ(Count(M::Carriage), 1);
}

TEST_F(PlatformsPlayTest, TheHandPointsAtARightPlatformFirstAfterFourSecondsOrTwoForSaucers) {
    for (const auto& [entry, first] : {std::pair{"Platforms:a=JELLY", 4.f}, std::pair{"Platforms:a=PLATFORM", 2.f}}) {
        SCOPED_TRACE(entry);
        Open(entry);
        AwaitReady();
        // The landing starts the clock, since the time counted below begins when the letter is
        // ready again.
        TapAndLand(true);
        float waited = 0;
        ASSERT_TRUE(StepUntil(
            [&] {
                waited += 1.f / 60;
                return PlatformsPlayer::HandShows();
            },
            20));
        // Each check adds one sixtieth of a second. The slack of 0.1 allows for about six frames
        // between the landing and the first count.
        EXPECT_GE(waited, first - 0.1f);
        for (const GameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::CurrentMemberTarget))) {
            const Ref<Transform> pointed = hand->currentMemberTarget().value->GetTransform();
            const auto right = Game().GetEntities(AllOf(M::RightPlatform, M::HandHelperTarget));
            // Compared by transform, because the hand stores the object it points at and not the
            // platform's entity.
            EXPECT_TRUE(std::ranges::any_of(right, [&](const GameEntity* platform) {
                return platform->handHelperTarget().value->GetTransform() == pointed;
            })) << "it shows a right platform";
        }
    }
}

TEST_F(PlatformsPlayTest, OnTheLastPlatformTheLetterBoardsAndHoldsTheStickAndSweetsFallThatPopWhenTouched) {
    Open("Platforms:a=JELLY");
    PlatformsPlayer player;
    AwaitReady();
    // Cleared once the letter is ready, so the single Win counted below belongs to this ride.
    SoundHistory::Clear();
    player.GoToTheCarriage();
    const auto carriages = FindObjectsOfType<Behaviours::CarriageBehaviour>();
    ASSERT_EQ(carriages.size(), 1u);
    const Ref<SceneObject> helicopter = carriages.front()->sceneObject;
    ASSERT_TRUE(StepUntil(
        [&] { return ToolKit::SceneObjectExtensions::FindChild(helicopter, "LETTER_CONTROL") != nullptr; }, 2));
    EXPECT_TRUE(helicopter->GetComponent<TimelinePlayer>()->IsPlaying());
    EXPECT_EQ(SoundHistory::Count("Win"), 1);
    StepSeconds(2);
    const auto sweets = FindObjectsOfType<Behaviours::PlatformsFireworkBehaviour>();
    ASSERT_FALSE(sweets.empty()) << "sweets come down";
    // Held as a Ref because the sweet may be destroyed while it falls; it is checked again after
    // the ten frames before its position is read.
    const Ref<Behaviours::PlatformsFireworkBehaviour> sweet = sweets.front();
    const float y = sweet->transform->Position().y;
    Step(10);
    ASSERT_TRUE(sweet);
    EXPECT_LT(sweet->transform->Position().y, y) << "it falls through the view";
    sweet->Explosion();
    EXPECT_EQ(SoundHistory::Count("FireworkExplosion"), 1);
    Drive::AwaitWinMenu();
}

TEST_F(PlatformsPlayTest, AReloadInTheMiddleStartsAfreshAndASecondGameInTheSameRunIsWonToo) {
    // From the game room, whose games the overlay offers to reload.
    Drive::Start();
    Drive::Open(std::make_shared<GameRoomMinigameSceneParameters>(SceneName::Platforms, SceneName::GameRoom,
                                                                  "Platforms", "", 0));
    ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::PlatformLetterCharacter).empty(); }, 20));
    AwaitReady();
    TapAndLand(true);
    // The reloaded scene has the same name, so only the id tells the new one from the old.
    const int scene = Scenes::Active().id;
    const Ref<SceneObject> reload = SceneObject::Find("ReloadButton");
    ASSERT_TRUE(reload);
    ASSERT_TRUE(StepUntil([&] { return Fingers::CanReach(reload); }, 5)) << "no reload button to tap";
    Fingers::Tap(reload);
    ASSERT_TRUE(StepUntil(
        [scene] { return Scenes::Active().id != scene && Scenes::Active().name == "Telloran#Platforms"; }, 10));
    ASSERT_TRUE(StepUntil([] { return !Game().GetEntities(M::PlatformLetterCharacter).empty(); }, 10));
    // In a new game the letter has not landed yet, so no platform is current. One left over from
    // before the reload would show here.
    EXPECT_EQ(Count(M::CurrentPlatform), 0) << "a fresh game";
    PlatformsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();

    Drive::OpenEntry("Platforms:a=BALLOON");
    // Waits for balloons rather than for the letter, because a letter could still be the one from
    // the cube game.
    ASSERT_TRUE(StepUntil([] { return Count(M::PlatformBalloon) == 7; }, 20)) << "the second game opened afresh";
    PlatformsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    // Finish reports on the whole run, so it covers both games and the reload between them.
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

TEST_F(PlatformsPlayTest, LeftInTheMiddleOfTheRideTheGameReportsNoWin) {
    Open("Platforms:a=JELLY");
    AwaitReady();
    PlatformsPlayer().GoToTheCarriage();
    StepSeconds(1);
    Drive::OpenEntry("Pairs:a=BOX");
    // The ride declares its win about five seconds in, so ten seconds after leaving would be
    // enough for a late win to appear.
    StepSeconds(10);
    const Ref<YouWinMenuManager> menu = FindObjectOfType<YouWinMenuManager>();
    // No menu at all passes as well as a menu that was never activated.
    EXPECT_FALSE(menu && menu->isActivated) << "a win came from a game that was left";
    // The counts cannot be negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(Count(M::PlatformLetterCharacter) + Count(M::CameraEntity) + Count(M::PlatformBehaviour), 0);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// The scene's entry as it loads, before the scene hands it its parameters.
class PlatformsResolverTest : public PlatformsPlayTest {
protected:
    // The subscription is owned by the whole run, so it outlives the scene changes it listens to.
    // Its callback holds this fixture, which is why the destructor has to remove it.
    PlatformsResolverTest() {
        loaded_ = Scenes::Loaded().Add(Owner::RunLong(), [this](const Scene& scene, LoadMode) {
            // Other scenes load during a run too, and calling an empty std::function throws, so
            // both are ruled out first.
            if (scene.name != "Telloran#Platforms" || !onLoad) return;
            // The argument asks for inactive objects as well, so a resolver that is not yet active
            // is still found.
            if (const Ref<CurrentGameResolver> resolver = FindObjectOfType<CurrentGameResolver>(true))
                onLoad(*resolver);
        });
    }
    ~PlatformsResolverTest() override { Scenes::Loaded().Remove(loaded_); }

    // Set this before opening the game; it runs when the scene loads and does nothing while empty.
    std::function<void(CurrentGameResolver&)> onLoad;

private:
    SubscriptionId loaded_ = 0;
};

TEST_F(PlatformsResolverTest, ItsDebugSwitchPlaysTheVariantThatItNamesWhateverTheEnvironment) {
    onLoad = [](CurrentGameResolver& resolver) {
        resolver.Debug = true;
        resolver.DebugableGame = CurrentGameResolver::DebugGame::BALLOON;
    };
    // The entry asks for cubes while the switch names balloons, so the result shows which of the
    // two decides.
    Open("Platforms:a=JELLY");
    EXPECT_TRUE(FindObjectOfType<PlatformBalloonBootstrap>());
    EXPECT_FALSE(FindObjectOfType<PlatformCubeBootstrap>());
    EXPECT_EQ(Count(M::PlatformBalloon), 7);
    EXPECT_EQ(Count(M::PlatformCube), 0);
    PlatformsPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

TEST_F(PlatformsResolverTest, AnEnvironmentInAnotherCaseBuildsNoGameAndTheOlderEntryBuildsAllThreeVariantsAtOnce) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    const auto parameters = std::make_shared<CustomMinigameSceneParameters>(
        SceneName::Platforms, "Platforms", SceneName::SelectionScene, QuorvaneSceneLaunchSource::HeadMenu);
    auto designer = std::make_shared<LettersMinigameDesigner>();
    designer->LearningType = SceneLearningType::Letters;
    parameters->Designer = designer;
    // The captured pointer shares the object that is opened below, so this change at load time is
    // what the resolver reads. The spelling differs from JELLY only in case, which is enough to
    // match no variant.
    onLoad = [parameters](CurrentGameResolver&) { parameters->Environment = "Jelly"; };
    Drive::Open(parameters);
    StepSeconds(3);
    EXPECT_FALSE(FindObjectOfType<PlatformCubeBootstrap>());
    EXPECT_FALSE(FindObjectOfType<PlatformBalloonBootstrap>());
    EXPECT_FALSE(FindObjectOfType<PlatformFlyingBootstrap>());
    EXPECT_EQ(Game().Count(), 0) << "no game was built";

    // The older entry takes the parameters of the scene's bootstrap as its object is made.
    const Ref<SceneObject> older = SceneObject::Create("Platforms");
    // The systems must exist as soon as the component is added, before any frame is stepped.
    ASSERT_TRUE(older->AddComponent<PlatformBootstrap>()->systems());
    Step(3);
    const GameEntity* settings = Game().platformGameSettingEntity();
    ASSERT_TRUE(settings);
    // No mode is switched on, yet the counts below show the platforms of all three kinds: the
    // combined tree builds them whatever its settings say.
    EXPECT_FALSE(settings->isPlatformCubeMode() || settings->isPlatformBalloonMode() ||
                 settings->isPlatformFlyingMode() || settings->isOnlyRightsPlatforms())
        << "\"Jelly\" asks for no variant";
    EXPECT_EQ(Count(M::PlatformCube), 7);
    EXPECT_EQ(Count(M::PlatformBalloon), 7);
    EXPECT_EQ(Count(M::FlyingPlatform), 6);
    EXPECT_EQ(Count(M::PlatformLetterCharacter), 1);
    // Destroying the object must also empty the context, which is checked one frame later.
    Destroy(older);
    Step();
    EXPECT_EQ(Game().Count(), 0) << "the tree went with its object";
}

/// How far the letter on each platform in view stands out from what lies under it: the screen is drawn with the letter
/// and without it, and the pixels that the letter changes are compared in their luminance. The letter's edge, its
/// strongest part, is the tenth of those pixels with the highest ratio.
class PlatformsLetterContrastTest : public PlatformsPlayTest,
                                    public testing::WithParamInterface<std::tuple<const char*, const char*>> {
protected:
    // Relative luminance of an sRGB colour: each channel is made linear, then weighted by how
    // bright it looks. The weights add up to 1, so white gives 1 and black 0, while a grey of 0.5
    // gives only about 0.21.
    static float Luminance(Color colour) {
        const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
    }
    /// The ratio reached by the letter's edge on the platform, or nullopt if the letter shows no pixel there.
    static std::optional<float> EdgeContrast(const GameEntity* platform) {
        const Ref<Transform> root = platform->transformReplacer().value->GetTransform();
        std::vector<Ref<Renderer>> letter;
        for (const Ref<Transform>& part : root->GetComponentsInChildren<Transform>(true)) {
            // Letters are found as instantiated children, which carry the suffix "(Clone)". The
            // root is left out because it may carry the suffix itself, and then the whole platform
            // would count as the letter.
            if (part == root || !part->sceneObject->name.ends_with("(Clone)")) continue;
            for (const Ref<Renderer>& renderer : part->GetComponentsInChildren<Renderer>(true))
                letter.push_back(renderer);
        }
        if (letter.empty()) return std::nullopt;
        const Ref<Camera> camera = Camera::Main();
        const Bounds box = root->sceneObject->GetComponent<BoxCollider>()->WorldBounds();
        const Vector3 low = camera->WorldToScreenPoint(box.Min());
        const Vector3 high = camera->WorldToScreenPoint(box.Max());
        // Drawing is on only for the two captures. The game is not stepped between them, so the
        // pixels that differ are those the letter covers.
        Rendering::SetDrawing(true);
        camera->Render();
        const std::shared_ptr<Texture> with = Rendering::CaptureScreen();
        for (const Ref<Renderer>& renderer : letter) renderer->SetEnabled(false);
        camera->Render();
        const std::shared_ptr<Texture> without = Rendering::CaptureScreen();
        for (const Ref<Renderer>& renderer : letter) renderer->SetEnabled(true);
        Rendering::SetDrawing(false);
        std::vector<float> ratios;
        // The projected corners are sorted and then clamped to the image, so a mirrored or partly
        // hidden platform never leads to a read outside it.
        const int left = std::max(0, Math::RoundToInt(std::min(low.x, high.x)));
        const int right = std::min(with->Width() - 1, Math::RoundToInt(std::max(low.x, high.x)));
        const int bottom = std::max(0, Math::RoundToInt(std::min(low.y, high.y)));
        const int top = std::min(with->Height() - 1, Math::RoundToInt(std::max(low.y, high.y)));
        for (int y = bottom; y <= top; ++y) {
            for (int x = left; x <= right; ++x) {
                const Color a = with->GetPixel(x, y);
                const Color b = without->GetPixel(x, y);
                // The three channel differences together must reach 0.02, about 5 steps of 255, so
                // rounding between the two renders does not count as the letter.
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.02f) continue;
                // Adding 0.05 to both sides is the usual contrast formula: white on black gives
                // 1.05 / 0.05 = 21, and equal colours give 1.
                const float la = Luminance(a) + 0.05f;
                const float lb = Luminance(b) + 0.05f;
                ratios.push_back(std::max(la, lb) / std::min(la, lb));
            }
        }
        if (ratios.size() < 50) return std::nullopt;
        std::ranges::sort(ratios);
        // The lowest ratio within the top tenth: with 200 sorted ratios this is index 180, which
        // leaves out faint pixels at the letter's blurred rim.
        return ratios[ratios.size() * 9 / 10];
    }
    /// Every platform that has come into play and stands whole in view.
    static std::vector<GameEntity*> InView() {
        std::vector<GameEntity*> shown;
        for (GameEntity* platform :
             Game().GetEntities(AllOf(M::PlatformBehaviour, M::TransformReplacer, M::Activated))) {
            if (platform->hasScale() && platform->scale().value.x < 0.5f) continue;  // not come into play yet
            const Bounds box = platform->transformReplacer()
                                   .value->GetTransform()
                                   ->sceneObject->GetComponent<BoxCollider>()
                                   ->WorldBounds();
            // Viewport coordinates run from 0 to 1, so both corners of the collider must lie in
            // that range.
            const Vector3 low = Camera::Main()->WorldToViewportPoint(box.Min());
            const Vector3 high = Camera::Main()->WorldToViewportPoint(box.Max());
            if (low.x >= 0 && low.y >= 0 && high.x <= 1 && high.y <= 1) shown.push_back(platform);
        }
        return shown;
    }
};

TEST_P(PlatformsLetterContrastTest, EveryLetterStandsOutFromItsPlatform) {
    const auto [entry, language] = GetParam();
    Open(entry, {.language = language});
    AwaitReady();
    TapAndLand(true);
    AwaitReady();
    // Whatever their colours, the letters of the platforms that come next all stand out by as much; saucers are
    // measured as each crosses the view whole.
    std::set<const GameEntity*> measured;
    // At most 40 looks, 15 frames apart, which is ten seconds in all. It ends early once three
    // platforms have been measured.
    for (int look = 0; look < 40 && measured.size() < 3; ++look) {
        Step(15);
        for (const GameEntity* platform : InView()) {
            // A cube or balloon is measured only at rest, but a saucer is always on the move, so
            // it is exempt.
            if (platform->hasMoveToPosition() && !platform->isFlyingPlatform()) continue;  // still rising
            if (measured.contains(platform)) continue;
            const std::optional<float> contrast = EdgeContrast(platform);
            // A platform whose letter does not show yet is not marked as measured, so a later look
            // tries it again.
            if (!contrast) continue;
            measured.insert(platform);
            EXPECT_GE(*contrast, 2.5f) << "the letter " << platform->platformBehaviour().value->GetPlatformLetter()
                                       << " hardly shows on its platform";
        }
    }
    // Guards against passing with nothing measured: the two platforms of one level are enough.
    EXPECT_GE(measured.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlatformsLetterContrastTest,
                         testing::Combine(testing::Values("Platforms:a=JELLY", "Platforms:a=BALLOON",
                                                          "Platforms:a=PLATFORM"),
                                          testing::Values("en", "es", "ru")));

class PlatformsLanguageTest : public PlatformsPlayTest,
                              public testing::WithParamInterface<std::tuple<const char*, Vector2Int, int>> {};

TEST_P(PlatformsLanguageTest, IsWonInEachLanguageAtEachShapeOfScreen) {
    const auto [language, size, seed] = GetParam();
    // The driver starts once and all three games are played in that run, so the report at the end
    // covers them together.
    Drive::Start({.language = language, .seed = seed, .size = size});
    for (const char* entry : {"Platforms:a=JELLY", "Platforms:a=BALLOON", "Platforms:a=PLATFORM"}) {
        SCOPED_TRACE(entry);
        Drive::PlayEntry(entry);
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Each language is paired with one screen shape and seed instead of every combination: 4:3, a very
// wide 19.5:9, and 16:9. That makes three runs of three games.
INSTANTIATE_TEST_SUITE_P(Languages, PlatformsLanguageTest,
                         testing::Values(std::tuple{"en", Vector2Int{1024, 768}, 2},
                                         std::tuple{"es", Vector2Int{2340, 1080}, 3},
                                         std::tuple{"ru", Vector2Int{1280, 720}, 4}));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Platforms
