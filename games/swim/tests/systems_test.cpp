/*
 * Runs the swim game's systems one or a few at a time in a small world with a camera and a screen.
 * A test builds the entities a system looks for, adds the systems, advances the world with Step
 * and reads the components that result. Where a system answers to a change, the flag that sets it
 * off is raised after the system is added. The spawning tests also use an object factory and check
 * the scene objects tied to the entities. The times, speeds and distances expected here are the
 * game's tuning, so a change of tuning must be made here as well.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/tests/world_test.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/live_letters.h"
#include "games/shared/cleanup_everything.h"
#include "games/swim/components.h"
#include "games/swim/interfaces.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {
namespace {

using M = GameMatcher;

/// A trigger that a test switches.
struct FakeTrigger final : Behaviour, ITriggerable {
    bool IsInCollision() const override { return inCollision; }
    bool inCollision = false;
};

/// A finger that a test puts down.
struct FakeTouch final : Behaviour, ITouchable {
    bool Touched() const override { return touched; }
    Vector2 TouchPosition() const override { return position; }
    bool touched = false;
    Vector2 position;
};

class SwimSystemsTest : public WorldTest {
protected:
    // The camera's 768 is half the view's height, which agrees with the screen's 1536. Expected
    // edges below follow from these numbers: 2730 / 2 = 1365 to the left and right of the camera,
    // 768 above and below it.
    void SetUp() override {
        AddMainCamera(768);
        // The flag comes first because screenEntity() finds the entity that carries it.
        game.isScreen(true);
        game.screenEntity()->AddScreenSize({2730, 1536});
    }
    void Add(Parts::System system) { systems.Add(std::move(system)); }

    // The three animation names differ, so that a test can tell from animationStart which reaction
    // was chosen.
    GameEntity* AddCharacter(Vector3 position) {
        GameEntity* character = AddThing(position);
        character->isSwimCatchCharacter(true);
        character->AddSwimCatchPositiveAnimationName("YES");
        character->AddSwimCatchNegativeAnimationName("NO");
        character->AddSwimCatchMoveAnimationName("SWIM");
        return character;
    }
    // Lanes lie 600 apart along y, so lane 4 stands at y = 2400. The id is what a letter's owner
    // line index refers to.
    GameEntity* AddLane(int id) {
        GameEntity* lane = AddThing({0, static_cast<float>(id) * 600, 0});
        lane->isSpawnLine(true);
        lane->AddLineIDSwimAndCatch(id);
        return lane;
    }
    /// A letter in its wrapper on the lane, touching the character.
    GameEntity* AddLetterInContact(bool right, int lane) {
        // The wrapper carries the motion and the scale, while the letter carries the contact, the
        // lane and whether it is right. Tests therefore read movement from the wrapper and the
        // timeout from the letter.
        GameEntity* wrapper = AddThing({100, 0, 0});
        wrapper->isSwimCatchLetterWrapper(true);
        wrapper->AddScroll({-6.1f, 0, 0});
        wrapper->AddLerpSpeed(2);
        wrapper->AddScale({0.7f, 0.7f, 0.7f});
        GameEntity* letter = AddThing({0, 0, -50});
        letter->isSwimCatchLetter(true);
        letter->isSwimCatchThisLevelLetter(right);
        letter->AddSwimCatchName("A");
        letter->AddSwimCatchParentHandler(Ref<GameEntity>(wrapper));
        letter->AddOwnerLineIndex(lane);
        // Raised last, when the letter already has its wrapper and its lane, which the collision
        // systems work with.
        letter->isInCollision(true);
        return letter;
    }
};

TEST_F(SwimSystemsTest, AFlyingStarLoopsTwiceFromTheCharacterAndLandsOnItsTarget) {
    // From (120, 5) to (520, 305) is 400 across and 300 up, a flight of 500 units in the direction
    // (0.8, 0.6).
    AddCharacter({120, 5, 0});
    GameEntity* target = AddThing({520, 305, 0});
    target->isScoreStar(true);
    GameEntity* star = game.CreateEntity();
    star->isFlyingStar(true);
    star->isMoveToTargetByCircle(true);
    Add(Parts::InitScoreStarFlyingParamsSystem(game));
    Add(Parts::MoveToTargetByCircle(game));
    // The target is marked only now, with both systems in place, so that the marking happens under
    // their eyes.
    target->isTargetScoreStar(true);
    Step();
    ASSERT_TRUE(star->hasTargetEntity());
    EXPECT_EQ(star->targetEntity().value.Get(), target);
    EXPECT_EQ(star->radius().value, 30);
    // Four half turns are the two loops of the test's name.
    EXPECT_EQ(star->numOfHalfs().value, 4);
    // The centre starts 30 behind the star, away from the target, so that the star starts where it was made.
    const Vector3 u = star->delta().value / star->delta().value.Magnitude();
    // In numbers, the centre starts at (120 - 24, 5 - 18) = (96, -13), and 30 units along the
    // flight from there is the star's own place.
    EXPECT_THAT(star->moveToCircleStartPosition().value + u * 30, IsNear(Vector3(120, 5, 0)));
    EXPECT_LT(Vector3::Distance(star->position().value, {120, 5, 0}), 20.f) << "one frame on from where it was made";
    float farthest = 0;
    // 0.8 s is well inside sixty frames, so the loop ends by the flag when the flight works and by
    // the count when it does not.
    for (int frame = 0; frame < 60 && star->isMoveToTargetByCircle(); ++frame) {
        Step();
        const Vector3 p = star->position().value;
        // The point the star would have reached on a straight flight, taken from its own timer
        // rather than from the number of frames.
        const Vector3 line =
            Vector3(120, 5, 0) + (Vector3(520, 305, 0) - Vector3(120, 5, 0)) * (star->timer().value / 0.8f);
        farthest = std::max(farthest, Vector3::Distance(p, line));
    }
    EXPECT_FALSE(star->isMoveToTargetByCircle()) << "0.8 s of flight";
    EXPECT_LT(Vector3::Distance(star->position().value, {520, 305, 0}), 15.f) << "within a frame of its target";
    // The straight line runs 30 ahead of the moving centre. When the star is 30 behind the centre,
    // half a turn on, the two are 60 apart, which is the greatest distance a circle of that radius
    // allows.
    EXPECT_NEAR(farthest, 60, 1) << "it loops around a centre 30 away";
    // The flight's own components must go with it, or a later flight of the same entity would find
    // old values.
    EXPECT_FALSE(star->hasNumOfHalfs());
    EXPECT_FALSE(star->hasMoveToCircleStartPosition());
}

TEST_F(SwimSystemsTest, TheStarsFillFromTheLeftAndTheFifthMakesOneWinWithSevenSeconds) {
    std::vector<GameEntity*> stars;
    // Made out of order on purpose: the choice has to follow the position from left to right, not
    // the order of creation.
    for (float x : {300.f, -300.f, 0.f, 150.f, -150.f}) {
        stars.push_back(AddThing({x, 650, 0}));
        stars.back()->isScoreStar(true);
    }
    Add(Parts::ControlStarScoreSystem(game));
    Add(Parts::GetScoreStarTargetSystem(game));
    for (int i = 0; i < 5; ++i) {
        game.CreateEntity()->isFlyingStar(true);
        game.CreateEntity()->isFlyingStar(true);  // two in one batch still choose one target
        Step();
        // A target that has received its star keeps its target mark, so the received ones are left
        // out to find the one now chosen.
        const auto chosen = game.GetEntities(AllOf(M::TargetScoreStar).NoneOf(M::ScoreStarReceived));
        ASSERT_EQ(chosen.size(), 1u);
        // The stars stand 150 apart, so the rounds expect -300, -150, 0, 150 and 300.
        EXPECT_EQ(ObjectOf(chosen.front())->Position().x, -300.f + 150 * static_cast<float>(i));
        EXPECT_TRUE(game.GetEntities(M::SwimCatchAllLettersCollected).empty());
        // Stands in for the flying star's arrival. Without it the next round would still find this
        // target open.
        chosen.front()->isScoreStarReceived(true);
    }
    Step();
    const auto wins = game.GetEntities(M::SwimCatchAllLettersCollected);
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_FLOAT_EQ(wins.front()->timeout().value, 7);
    // A further frame with all five stars received must not make a second win.
    Step();
    EXPECT_EQ(game.GetEntities(M::SwimCatchAllLettersCollected).size(), 1u);
}

TEST_F(SwimSystemsTest, TwoRightLettersInOneFrameBothSettleAndOnlyTheLastOnesLaneIsBanned) {
    GameEntity* character = AddCharacter({0, 0, -3000});
    std::vector<GameEntity*> lanes;
    for (int id = 0; id < 7; ++id) lanes.push_back(AddLane(id));
    // A ban from before the collision, on a lane that neither letter uses. It has to be lifted
    // when the new one is set.
    lanes[5]->isLineBanned(true);
    GameEntity* parent = AddThing();
    parent->isSpawnLinesParent(true);
    // Both letters touch before the one Step, so the system gets them in the same batch, lane 2
    // ahead of lane 4.
    GameEntity* first = AddLetterInContact(true, 2);
    GameEntity* second = AddLetterInContact(true, 4);
    Add(Parts::PerformCorrectLetterCollisionSystem(game));
    Step();
    for (GameEntity* letter : {first, second}) {
        EXPECT_TRUE(letter->isSwimCatchDestroyWithParent());
        EXPECT_FLOAT_EQ(letter->timeout().value, 0.5f);
        GameEntity* wrapper = letter->swimCatchParentHandler().value.Get();
        EXPECT_EQ(wrapper->scaleTo().value, Vector3(0, 0, 0));
        EXPECT_TRUE(wrapper->isTowardsMove());
        EXPECT_EQ(wrapper->moveToPosition().value, Vector3(0, 0, -100)) << "into the character, a little nearer";
        EXPECT_THAT(wrapper->position().value, IsNear(Vector3(100, 0, 0))) << "it flies from where it was seen";
    }
    // One flying star for each right letter, even though the character plays a single animation
    // for both.
    EXPECT_EQ(game.GetEntities(M::FlyingStar).size(), 2u);
    EXPECT_EQ(character->animationStart().name, "YES");
    EXPECT_EQ(character->animationStart().mode, WrapMode::Once);
    const auto banned = game.GetEntities(AllOf(M::SpawnLine, M::LineBanned));
    ASSERT_EQ(banned.size(), 1u);
    // Of the bans on lanes 5, 2 and 4 only the last remains, so one lane at a time is closed to
    // new letters.
    EXPECT_EQ(banned.front(), lanes[4]);
}

TEST_F(SwimSystemsTest, AWrongLetterSpinsAndSinksOnceAndSlowsEverythingThatScrolls) {
    GameEntity* character = AddCharacter({0, 0, -3000});
    GameEntity* letter = AddLetterInContact(false, 1);
    GameEntity* wrapper = letter->swimCatchParentHandler().value.Get();
    // The wrapper gets the slowing components too, so that it is a scrolling thing like the tile
    // until the collision takes its scroll away.
    wrapper->AddSlowDown(0.6f);
    wrapper->AddScrollHandler({-6.1f, 0, 0});
    // A piece of scenery that has nothing to do with the letter. It shows that the slowing reaches
    // whatever scrolls, not just the wrapper that was hit.
    GameEntity* tile = game.CreateEntity();
    tile->AddScroll({-4.31f, 0, 0});
    tile->AddScrollHandler({-4.31f, 0, 0});
    tile->AddSlowDown(0.6f);
    tile->AddLerpSpeed(2);
    Add(Parts::PerformFlyingObjectsCollisionSystem(game));
    Add(Parts::SlowDownOnWrongLetterSystem(game));
    Add(Parts::InitScrollSlowDown(game));
    Step();
    // Without its scroll the wrapper no longer drifts with the lane, and the sinking movement
    // alone carries it.
    EXPECT_FALSE(wrapper->hasScroll());
    EXPECT_TRUE(wrapper->hasRotate());
    // Only the bound is checked, for either direction of spin.
    EXPECT_LE(std::abs(wrapper->rotate().angle), 6.f);
    EXPECT_EQ(wrapper->moveToPosition().value, Vector3(0, -3000, 0));
    EXPECT_FLOAT_EQ(wrapper->speed().value, 19);
    EXPECT_FLOAT_EQ(letter->timeout().value, 4);
    EXPECT_EQ(character->animationStart().name, "NO");
    EXPECT_TRUE(tile->hasSlowDownTimeout());
    // A slow-down of 0.6 leaves 1 - 0.6 = 0.4, and -4.31 * 0.4 = -1.724.
    EXPECT_NEAR(tile->endLerpValue().value, -1.724f, 1e-4f) << "0.4 of the speed";
    const Vector3 target = wrapper->moveToPosition().value;
    // The letter's contact flag stays up through these ten frames, as it would while the two
    // shapes still overlap.
    Step(10);
    EXPECT_EQ(wrapper->moveToPosition().value, target) << "a sinking letter that still touches counts once";
}

TEST_F(SwimSystemsTest, TheWorldSlowsTowardsFortyPercentAndComesBackToItsSpeed) {
    GameEntity* tile = game.CreateEntity();
    tile->AddScroll({-4.31f, 0, 0});
    tile->AddScrollHandler({-4.31f, 0, 0});
    tile->AddSlowDown(0.6f);
    tile->AddLerpSpeed(2);
    // The slowing is started directly by its timeout, without a letter, and lasts one second
    // before the speed comes back.
    tile->AddSlowDownTimeout(1);
    Add(Parts::InitScrollSlowDown(game));
    Add(Parts::PerformScrollSlowDownSystem(game));
    Add(Parts::FinishSlowDownSystem(game));
    systems.Add<DecreaseTimeoutSystem<GameContext>>(game);
    Add(Parts::LerpToSystem(game));
    // Speeds here are negative, so the slowest is the largest value. The start of -100 lies below
    // them all and is replaced in the first frame.
    float slowest = -100;
    // Four seconds leave room for the easing down, the one second of slowness and the easing back.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Step();
        slowest = std::max(slowest, tile->scroll().value.x);
    }
    EXPECT_GT(slowest, -2.6f) << "well below its speed";
    // The limit itself is -4.31 * 0.4 = -1.724, and -1.7 lies just beyond it.
    EXPECT_LT(slowest, -1.7f) << "and never below 40 % of it";
    // An easing may stop up to 0.025 short of its end, so this equality needs the speed to be put
    // back to the scroll handler's value.
    EXPECT_EQ(tile->scroll().value, Vector3(-4.31f, 0, 0)) << "back to normal";
    // The finished mark has to be taken away again, so that the next slowing starts without it.
    EXPECT_FALSE(tile->isLerpFinished());
}

TEST_F(SwimSystemsTest, TheEasingsStopCloseToTheirTargets) {
    GameEntity* near = game.CreateEntity();
    near->AddLerpSpeed(2);
    near->AddCurrentLerpValue(1);
    // The gap of 0.02 is already under the threshold of 0.025 before the first step.
    near->AddEndLerpValue(1.02f);
    GameEntity* shrinking = game.CreateEntity();
    shrinking->AddLerpSpeed(2);
    shrinking->AddSpeed(20);
    shrinking->AddScale({0.7f, 0.7f, 0.7f});
    shrinking->AddScaleTo({0, 0, 0});
    Add(Parts::ScaleToSystem(game));
    Add(Parts::LerpToSystem(game));
    Step();
    EXPECT_TRUE(near->isLerpFinished()) << "within 0.025 it ends in its first frame";
    EXPECT_FALSE(near->hasCurrentLerpValue());
    ASSERT_TRUE(StepUntil([shrinking] { return !shrinking->hasScaleTo(); }, 10));
    EXPECT_GT(shrinking->scale().value.Magnitude(), 0.f) << "the scale is not set to the target";
    // The scale starts with a length of about 1.21 and stops once it is shorter than 0.025, small
    // enough not to be seen.
    EXPECT_LT(shrinking->scale().value.Magnitude(), 0.025f);
}

TEST_F(SwimSystemsTest, TheFireworksEmitterSendsThirteenStarsAQuarterOfASecondApart) {
    GameEntity* camera = game.CreateEntity();
    camera->isCameraFollower(true);
    // The stars are placed from this follower entity's position, so it is set off the origin to
    // show in both coordinates.
    camera->AddPosition({100, 50, -10000});
    GameEntity* spawner = game.CreateEntity();
    spawner->isFireWorkSpawner(true);
    // A count of 12 gives 13 stars, which the expected number of times below holds fast.
    spawner->AddFireWorkStarCount(12);
    Add(Parts::InitExplosionStarSystem(game));
    systems.Add<DecreaseTimeoutSystem<GameContext>>(game);
    std::vector<float> times;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        // Counting before and after the step finds the frames in which a star was added. Thirteen
        // stars have twelve gaps of 0.25 s, 3 s in all, well inside the five seconds run here.
        const std::size_t before = game.GetEntities(M::FireWorkStar).size();
        Step();
        if (game.GetEntities(M::FireWorkStar).size() > before) times.push_back(Time::SinceSceneLoad());
    }
    ASSERT_EQ(times.size(), 13u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.25f, 0.02f);
    EXPECT_FALSE(spawner->isFireWorkSpawner());
    for (const GameEntity* star : game.GetEntities(M::FireWorkStar)) {
        EXPECT_EQ(star->swimCatchName().value, "FireworkStar");
        // That is y = -1018: the camera's 50, less half the view's height, less 300 more.
        EXPECT_FLOAT_EQ(star->position().value.y, 50 - 768 - 300) << "from below the view";
        // 0.3 * 2730 = 819, so the goals lie between -719 and 919 around the camera's 100. The
        // added 0.01 allows for rounding.
        EXPECT_LE(std::abs(star->moveToPosition().value.x - 100), 0.3f * 2730 + 0.01f);
    }
}

TEST_F(SwimSystemsTest, ACharacterThatHasNotReachedTheMiddleWhenItsTimeIsOverLeavesAllTheSame) {
    GameEntity* character = AddCharacter({-900, 300, -3000});
    character->AddSpeed(12);
    // The goal is the middle, 900 units away, and the character cannot be there after the two
    // steps that follow.
    character->AddMoveToPosition({0, 0, 0});
    character->isTowardsMove(true);
    character->isSwimCatchCharacterOnCenter(true);
    character->AddTimeout(3.5f);
    GameEntity* win = game.CreateEntity();
    win->isSwimCatchAllLettersCollected(true);
    win->AddTimeout(0.5f);
    Add(Parts::MoveCharacterOutOfScreenSystem(game));
    Add(Parts::LoadNextSceneSystem(game, nullptr));
    systems.Add<DecreaseTimeoutSystem<GameContext>>(game);
    Step();
    EXPECT_FALSE(win->isLoadNextScene()) << "it waits while its time runs";
    // Taking the timeout away stands for its running out, which saves the test 3.5 s of frames.
    character->RemoveTimeout();
    Step();
    EXPECT_TRUE(win->isLoadNextScene());
    EXPECT_TRUE(character->isDirectionMove());
    // It leaves to the right whatever its goal was, and the movement towards the middle has to end
    // or the two would pull against each other.
    EXPECT_EQ(character->directionAxis().Value, Vector3(1, 0, 0));
    EXPECT_FALSE(character->isTowardsMove());
    EXPECT_FALSE(character->isSwimCatchCharacterOnCenter());
    // The win began with 0.5 s, so a value above 4.9 can only be a newly set timeout.
    ASSERT_TRUE(StepUntil([win] { return win->hasTimeout() && win->timeout().value > 4.9f; }, 2))
        << "the game is finished and asked again 5 s later";
}

TEST_F(SwimSystemsTest, AtTheWinOnlyTheLettersStillInPlayShrinkAway) {
    GameEntity* open = AddLetterInContact(true, 0);
    // The helper makes letters that touch, and this one has to be still in play.
    open->isInCollision(false);
    GameEntity* settled = AddLetterInContact(true, 1);
    settled->isSwimCatchDestroyWithParent(true);
    GameEntity* waiting = AddLetterInContact(false, 2);
    // Settled like the one before but with time left, which is the state a letter is in just after
    // its collision.
    waiting->isSwimCatchDestroyWithParent(true);
    waiting->AddTimeout(3);
    Add(Parts::CleanSwimCatchLettersWhenFinishedSystem(game));
    // No system that counts timeouts down is added, so the values below are exactly those set.
    game.CreateEntity()->isSwimCatchAllLettersCollected(true);
    Step();
    EXPECT_FLOAT_EQ(open->timeout().value, 1);
    EXPECT_TRUE(open->isSwimCatchDestroyWithParent());
    EXPECT_FLOAT_EQ(open->swimCatchParentHandler().value->speed().value, 36);
    EXPECT_FALSE(settled->hasTimeout()) << "a letter whose wait ran out is on its way out already";
    EXPECT_FALSE(settled->swimCatchParentHandler().value->hasScaleTo());
    // Had the win reset it to 1, the letter would vanish two seconds early.
    EXPECT_FLOAT_EQ(waiting->timeout().value, 3) << "a settled letter keeps its own time";
}

TEST_F(SwimSystemsTest, TheCharacterSteersOnlyWithAFingerMoreThanAUnitAwayAcrossTheLanes) {
    GameEntity* character = AddCharacter({-1000, 0, -3000});
    character->AddSpeed(11);
    const Ref<FakeTouch> touch = SceneObject::Create("Input")->AddComponent<FakeTouch>();
    game.screenEntity()->AddTouchReplacer(touch);
    Add(Parts::DetectInputSystem(game));
    Add(Parts::SetCharacterDirectionMoveSystem(game));
    Add(Parts::MoveCharacterSystem(game));
    touch->touched = true;
    // The finger is 1500 away along the lanes and 1 across them. Only the second distance counts,
    // and it has to be more than 1.
    touch->position = {500, 1};
    Step();
    EXPECT_FALSE(character->isTowardsMove()) << "exactly one unit away";
    EXPECT_EQ(character->moveToPosition().value, Vector3(-1000, 1, -3000)) << "only across the lanes";
    touch->position = {500, 1.01f};
    Step();
    EXPECT_TRUE(character->isTowardsMove());
    touch->touched = false;
    // The goal is left in place, so the moving flag alone decides whether the character swims.
    Step();
    EXPECT_FALSE(character->isTowardsMove()) << "a lifted finger stops it";
    EXPECT_TRUE(character->hasMoveToPosition()) << "and leaves its target";
}

TEST_F(SwimSystemsTest, TheCameraFollowsOnlyBeyondItsDeadZone) {
    GameEntity* character = AddCharacter({0, 200, -3000});
    GameEntity* camera = AddThing({0, 0, -10000});
    camera->isCameraFollower(true);
    camera->AddSpeed(11);
    Add(Parts::SetCameraDirectionMoveSystem(game));
    Add(Parts::CameraFollowCharacterSystem(game));
    Step();
    EXPECT_FALSE(camera->isDirectionMove()) << "exactly 200 across the lanes";
    // The direction is kept up to date even inside the dead zone, and only the flag says whether
    // the camera moves.
    EXPECT_EQ(camera->directionAxis().Value, Vector3(0, 1, 0));
    // 200.5 below the camera is just outside the zone, on the other side, so the direction has to
    // turn as well.
    character->position().value.y = -200.5f;
    Step();
    EXPECT_TRUE(camera->isDirectionMove());
    EXPECT_EQ(camera->directionAxis().Value, Vector3(0, -1, 0));
}

TEST_F(SwimSystemsTest, ATileWhoseFarEdgeReachesTheViewsNearEdgeJumpsTwoTilesAhead) {
    // One frame of scroll takes the tile to x = -3165. Its far edge, 1800 further right, is then
    // at -1365, exactly the view's left edge.
    GameEntity* tile = AddThing({-2730 / 2.f - 1800 + 4.31f, 0, 8000});
    tile->isSwimCatchBackground(true);
    tile->AddSwimCatchRectSize({3600, 2000});
    tile->AddScroll({-4.31f, 0, 0});
    Add(Parts::BackgroundScrollSystem(game));
    Step();
    // Two widths of 3600 are added to where the tile has got to, not to a fixed place, so the
    // gapless row is kept: -3165 + 7200 = 4035.
    EXPECT_NEAR(tile->position().value.x, -2730 / 2.f - 1800 + 7200, 0.01f);
}

TEST_F(SwimSystemsTest, TheHintTargetsStandTwoFifthsOfTheViewToEitherSideOfItsStartLevelWithTheCharactersGoal) {
    const struct {
        bool vertical;
        Vector3 bottomOrLeft, topOrRight;
    } cases[] = {
        {false, {-800, 50 - 1536 / 2.5f, 0}, {-800, 50 + 1536 / 2.5f, 0}},
        {true, {100 - 2730 / 2.5f, -900, 0}, {100 + 2730 / 2.5f, -900, 0}},
    };
    for (const auto& each : cases) {
        // Set anew for each case, since the end of the one before has moved the camera.
        Camera::Main()->transform->SetPosition({100, 50, -10});
        game.screenEntity()->isSwimCatchVerticalMode(each.vertical);
        SceneObjectFactory factory;
        Feature spawners;
        spawners.Add(Parts::SpawnHandHelperTarget(game, factory));
        // The character stands far from its goal, so the expected values show which of the two was
        // used.
        GameEntity* character = AddCharacter({-3000, -900, 0});
        character->AddScale({0.7f, 0.7f, 1});
        // Only one coordinate of the goal matters: x = -800 when the lanes are stacked, y = -900
        // in vertical mode. The other comes from the view, 50 ± 614.4 or 100 ± 1092.
        character->AddMoveToPosition(each.vertical ? Vector3(300, -900, 0) : Vector3(-800, 20, 0));
        character->AddHandHelperPairIndex(1);
        character->isHandHelperElementActive(true);
        std::vector<GameEntity*> targets;
        for (const bool bottomOrLeft : {true, false}) {
            GameEntity* target = game.CreateEntity();
            target->AddHandHelperPairIndex(1);
            target->isHandHelperElementActive(true);
            target->isBottomOrLeftSilhouette(bottomOrLeft);
            target->isTopOrRightSilhouette(!bottomOrLeft);
            targets.push_back(target);
        }
        spawners.Execute();
        // The camera moves on; the targets keep to where the view began.
        Camera::Main()->transform->SetPosition({900, 700, -10});
        spawners.Execute();
        for (GameEntity* target : targets) ASSERT_TRUE(target->hasTransformReplacer() && target->hasHandHelperTarget());
        EXPECT_THAT(targets[0]->position().value, IsNear(each.bottomOrLeft)) << each.vertical;
        EXPECT_THAT(targets[1]->position().value, IsNear(each.topOrRight)) << each.vertical;
        EXPECT_THAT(targets[0]->scale().value, IsNear(Vector3(0.7f, 0.7f, 1))) << "the character's size";
        EXPECT_FALSE(character->hasHandHelperTarget()) << "the character is the hand's member, not its target";
        // The entities share one pair index with those of the next case and must be gone before it
        // starts.
        for (GameEntity* entity : targets) entity->Destroy();
        character->Destroy();
    }
}

TEST_F(SwimSystemsTest, AFlyingStarIsPutUnderTheCameraAndItsFlightReckonedInTheCamerasSpace) {
    Camera::Main()->transform->SetPosition({100, 0, -10000});
    SceneObjectFactory factory;
    Add(Parts::SpawnFlyingStarSystem(game, factory));
    GameEntity* star = game.CreateEntity();
    star->isFlyingStar(true);
    star->AddPosition({120, 5, 0});
    // The circle's centre has to be converted together with the star, or the star would circle a
    // point in another space.
    star->AddMoveToCircleStartPosition({90, 5, 0});
    Step();
    ASSERT_TRUE(star->hasTransformReplacer() && star->hasDestroyer());
    const Ref<Transform> object = ObjectOf(star);
    EXPECT_TRUE(object->sceneObject->ActiveInHierarchy());
    EXPECT_TRUE(object->Parent() == Camera::Main()->transform);
    EXPECT_THAT(star->position().value, IsNear(Vector3(20, 5, 10000)));
    EXPECT_THAT(star->moveToCircleStartPosition().value, IsNear(Vector3(-10, 5, 10000)));
    Step();
    // A second conversion would give (-80, 5, 20000).
    EXPECT_THAT(star->position().value, IsNear(Vector3(20, 5, 10000))) << "made once";
}

TEST_F(SwimSystemsTest, FireworkStarsGetTheirObjectsOneAFrame) {
    SceneObjectFactory factory;
    Add(Parts::SpawnFireWorkStarSystem(game, factory));
    std::vector<GameEntity*> stars;
    for (int i = 0; i < 2; ++i) {
        stars.push_back(game.CreateEntity());
        stars.back()->isFireWorkStar(true);
        stars.back()->AddSwimCatchName("FireworkStar");
    }
    // An entity counts as made once it has its transform, which comes with its object.
    const auto made = [&] {
        return std::ranges::count_if(stars, [](const GameEntity* star) { return star->hasTransformReplacer(); });
    };
    // Both stars are waiting already, so a single one made here shows that the work is spread over
    // frames.
    Step();
    EXPECT_EQ(made(), 1);
    Step();
    EXPECT_EQ(made(), 2);
    for (const GameEntity* star : stars) {
        EXPECT_TRUE(star->hasDestroyer() && star->hasPlaySound() && star->hasAnimatorTrigger());
        EXPECT_THAT(ObjectOf(star)->sceneObject->name, ::testing::StartsWith("FireworkStar"));
    }
}

TEST_F(SwimSystemsTest, TheTearDownStopsItsFeaturesCollectorsAndEmptiesEveryContext) {
    Feature feature;
    feature.Add(Parts::ControlStarScoreSystem(game));
    GameSources::OmbrastResources::CleanupAndDeactivateEverythingOnEndSystem tearDown(Contexts::sharedInstance(),
                                                                                      feature);
    tearDown.DeactiveSystems();
    // The star is received after the system was switched off, so nothing may be gathered for the
    // Execute below.
    GameEntity* star = game.CreateEntity();
    star->isScoreStar(true);
    star->isScoreStarReceived(true);
    feature.Execute();
    EXPECT_TRUE(game.GetEntities(M::SwimCatchAllLettersCollected).empty()) << "its collector no longer collects";
    // An entity in another context than the game's, so that emptying the game context alone would
    // not pass.
    Contexts::sharedInstance().liveLetters.CreateEntity();
    tearDown.TearDown();
    for (ContextBase* context : Contexts::sharedInstance().allContexts()) EXPECT_EQ(context->Count(), 0);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::SwimAndCatch
