/*
 * Runs small sets of the game's systems by hand on entities built here, so that each rule can be
 * checked without a scene. Run adds the systems in the order listed, the helpers make the pointer,
 * the bathyscaphe and the things in the water, and Frame executes the systems before stepping the
 * engine. Systems hand work to each other through flags and request entities such as
 * NeedTentacleFindTarget and NeedBlockInput; where the system that would take a request is not in
 * the set, the request stays and the test can count it. The context is shared by the whole
 * process, so the fixture resets it after each test.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

#include "app/core/navigation/scene_name.h"
#include "app/core/sound/sounds.h"
#include "app/world/contexts/contexts.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/testing/engine_test.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"
#include "games/bathyscaphe/systems/systems.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

using Lookup = BathyscapheGameComponentsLookup;

/// A launch of the game on a syllable, as far as the finish reads it.
struct Launch final : MinigameSceneParameters {
    explicit Launch(std::string syllable)
        : MinigameSceneParameters(SceneName::Bathyscaphe, "Bathyscaphe", QuorvaneSceneLaunchSource::LineMenu) {
        // Syllable belongs to the base class, so it cannot be set in the initializer list.
        Syllable = std::move(syllable);
    }
};

/// Systems run on the game's context by hand, a frame at a time, on entities made as the game makes them.
struct BathyscapheSystemsTest : EngineTest {
    // The reactive systems are switched off while the context they watch is still filled, and then
    // the context is emptied. Without the reset, the entities of one test would be matched by the
    // next.
    ~BathyscapheSystemsTest() override {
        systems.DeactivateReactiveSystems();
        Contexts::sharedInstance().Reset();
    }

    // Takes factories that need nothing but the context, and the list order is the order of
    // execution within a frame. A system with a further argument, such as FinishGame, is added to
    // systems directly.
    void Run(std::initializer_list<std::unique_ptr<ISystem> (*)(BathyscapheGameContext&)> makers) {
        for (auto make : makers) systems.Add(make(game));
    }
    /// One frame: the systems, then the engine's step, which runs the tweens.
    void Frame() {
        systems.Execute();
        Step();
    }
    // Runs at least the time given: the last frame may pass it by less than one step. Limits in
    // the tests therefore keep some distance from the moment they check.
    void Frames(float seconds) {
        for (float time = 0; time < seconds; time += Time::kStep) Frame();
    }

    Entity* Pointer() {
        Entity* pointer = game.CreateEntity();
        pointer->AddMousePosition({0, 0});
        pointer->isInputMouse(true);
        return pointer;
    }
    // Headings hold y negated, so {0, -1} points up the screen. The speed asked for starts at the
    // minimum of 320, which lets a test tell a dash at 900 from the usual pace.
    Entity* Submarine(Vector2 at = {0, 0}) {
        Entity* bathyscaphe = game.CreateEntity();
        bathyscaphe->isBathyscaphe(true);
        bathyscaphe->AddPosition(at);
        bathyscaphe->AddTransformObject(SceneObject::Create("Bathyscaphe")->transform);
        bathyscaphe->AddVectorDirectionNeed({0, -1});
        bathyscaphe->AddNeedSpeed(320);
        bathyscaphe->AddMinimumSpeed(320);
        bathyscaphe->AddMaximumSpeed(900);
        bathyscaphe->AddTimeSecondsIdleAnimationEyes(0);
        bathyscaphe->AddMaxTimeSecondsIdleAnimationEyes(17);
        return bathyscaphe;
    }
    /// Out in the water, with its own scene object.
    Entity* Thing(void (Entity::*kind)(bool), Vector2 at, const char* name = "Thing") {
        // The kind is passed as a pointer to the flag's setter, so one helper serves fish,
        // background and letters alike.
        Entity* entity = game.CreateEntity();
        (entity->*kind)(true);
        entity->AddPosition(at);
        entity->AddTransformObject(SceneObject::Create(name)->transform);
        return entity;
    }
    // Starts as a letter that has not been seen: neither rendered now nor ever on the screen.
    // Tests that need a letter seen earlier set isGetScreen themselves.
    Entity* Letter(void (Entity::*kind)(bool), Vector2 at) {
        Entity* letter = Thing(kind, at, "Letter");
        letter->AddPositionLetter(at + Vector2{0, 230});
        letter->AddPreviusDistance(0);
        letter->AddTimeSecondsPreviusDistance(0);
        letter->AddSecondsLetterOnScene(0);
        letter->AddIsRenderer(false);
        letter->AddIsGetScreen(false);
        return letter;
    }
    std::vector<Entity*> All(const Matcher<Entity>& matcher) { return game.GetEntities(matcher); }

    // Declared before systems, so the systems are destroyed first and never outlive this
    // reference.
    BathyscapheGameContext& game = Contexts::sharedInstance().bathyscapheGame;
    Feature systems;
};

TEST_F(BathyscapheSystemsTest, ATapOnALetterOrAFishSendsAClawAndIgnoresTapsUntilInputIsAcceptedAgain) {
    // The tap's request to block input is carried out by BlockedInputSystem later in the same
    // frame, which is why one Frame is enough for isInputMouse to be off.
    Run({&Systems::ReactionBlockedInput, &Systems::ReactionClickOnInteractiveSystem, &Systems::BlockedInputSystem});
    Entity* pointer = Pointer();
    Entity* bathyscaphe = Submarine();
    Entity* letter = Letter(&Entity::isLetter, {500, 300});
    Entity* fish = Thing(&Entity::isFish, {-400, 100}, "Fish");
    fish->AddSpeed(150);

    letter->isClickSceneObject(true);
    Frame();
    EXPECT_FALSE(letter->isClickSceneObject());
    EXPECT_FALSE(pointer->isInputMouse());
    ASSERT_EQ(All(M::NeedTentacleFindTarget).size(), 1u);
    EXPECT_EQ(All(M::NeedTentacleFindTarget).front()->needTentacleFindTarget().target,
              letter->transformObject().value->sceneObject);
    // 1000 short of it, on the bathyscaphe's side.
    EXPECT_EQ(bathyscaphe->positionTarget().value, Vector2(-500, 300));
    EXPECT_TRUE(bathyscaphe->isBathyscapheMoveToTarget());
    // This second flag marks the chase of a right letter. The fish below sets
    // isBathyscapheMoveToTarget alone.
    EXPECT_TRUE(bathyscaphe->isBathyscapheMoveToLetter());

    // While input is blocked a tap only clears the flag.
    fish->isClickSceneObject(true);
    Frame();
    EXPECT_FALSE(fish->isClickSceneObject());
    // Still the request of the first tap: no tentacle system runs here to take it. The count of 2
    // further down is that one and the fish's.
    EXPECT_EQ(All(M::NeedTentacleFindTarget).size(), 1u);

    // Accepted again, as the drift that comes with it removes the target: the fish slows to a halt in a second.
    game.CreateEntity()->AddNeedBlockInput(true);
    Frame();
    // The system that starts the drift is not in this set, so its clearing of the target and the
    // flags is done by hand.
    bathyscaphe->RemovePositionTarget();
    bathyscaphe->isBathyscapheMoveToTarget(false);
    bathyscaphe->isBathyscapheMoveToLetter(false);
    fish->isClickSceneObject(true);
    Frame();
    EXPECT_EQ(All(M::NeedTentacleFindTarget).size(), 2u);
    // The fish is at x -400 and the bathyscaphe at 0, so the point 1000 short of it on the
    // bathyscaphe's side is x 600.
    EXPECT_EQ(bathyscaphe->positionTarget().value, Vector2(600, 100)) << "approached from the right";
    EXPECT_TRUE(bathyscaphe->isBathyscapheMoveToTarget());
    EXPECT_FALSE(bathyscaphe->isBathyscapheMoveToLetter());
    // The slowing is a tween, which advances in the engine's step: after one frame some speed is
    // left, and after 1.1 s more it is 0.
    EXPECT_GT(fish->speed().value, 0);
    Frames(1.1f);
    EXPECT_EQ(fish->speed().value, 0);
}

TEST_F(BathyscapheSystemsTest, AHoldSteersAndItsEndDriftsWhileAShortTapDashesToThePoint) {
    Run({&Systems::MouseClickSystem, &Systems::BathyscapheReactionToMouseDown, &Systems::BathyscapheReactionToMouseUp,
         &Systems::StartMoveDown});
    Entity* pointer = Pointer();
    Entity* bathyscaphe = Submarine();
    bathyscaphe->isMoveDown(true);
    // Nothing in this set turns a finger's place into the pointer's position, so the test writes
    // both. The systems take the press from the finger and the point from the pointer.
    pointer->ReplaceMousePosition({300, 400});
    Fingers::Down({300, 400});
    // Execute is called without the engine's step, so the press is looked at in the very frame in
    // which it is noticed.
    systems.Execute();
    EXPECT_TRUE(pointer->hasMouseLeftDown());
    EXPECT_TRUE(bathyscaphe->isMoveVector());
    EXPECT_FALSE(bathyscaphe->isMoveDown());
    // Towards the finger, with y negated.
    EXPECT_NEAR(bathyscaphe->vectorDirectionNeed().value.x, 0.6f, 1e-4f);
    // From the origin to (300, 400) is 500 long, which gives (0.6, 0.8) as a unit heading and
    // (0.6, -0.8) once y is negated.
    EXPECT_NEAR(bathyscaphe->vectorDirectionNeed().value.y, -0.8f, 1e-4f);
    EXPECT_EQ(bathyscaphe->lookAtPoint().position, Vector2(300, 400));
    // The line between a hold and a tap lies between the two presses of this test: 0.6 s ends in
    // the drift, and about 0.3 s sets a target.
    for (float held = 0; held < 0.6f; held += Time::kStep) Frame();
    Fingers::Up();
    systems.Execute();
    EXPECT_TRUE(pointer->hasMouseLeftUp());
    EXPECT_FALSE(bathyscaphe->isMoveVector());
    EXPECT_TRUE(bathyscaphe->isMoveDown()) << "a hold ends in the drift";
    EXPECT_FALSE(bathyscaphe->hasPositionTarget());
    Frame();
    EXPECT_FALSE(pointer->hasMouseLeftUp()) << "a release shows for one frame";

    pointer->ReplaceMousePosition({-200, 50});
    Fingers::Down({-200, 50});
    systems.Execute();
    Frames(0.3f);
    Fingers::Up();
    systems.Execute();
    ASSERT_TRUE(bathyscaphe->hasPositionTarget());
    EXPECT_EQ(bathyscaphe->positionTarget().value, Vector2(-200, 50));
    EXPECT_EQ(bathyscaphe->needSpeed().value, 900) << "a dash at top speed";
}

TEST_F(BathyscapheSystemsTest, APressWhileInputIsBlockedIsNotTracked) {
    Run({&Systems::MouseClickSystem});
    Entity* pointer = Pointer();
    pointer->isInputMouse(false);
    Fingers::Down({10, 10});
    systems.Execute();
    EXPECT_FALSE(pointer->hasMouseLeftDown());
    Frame();
    // Input comes back while the finger is still down. The release has no tracked press to belong
    // to, so it must not show up as a tap.
    pointer->isInputMouse(true);
    Fingers::Up();
    systems.Execute();
    EXPECT_FALSE(pointer->hasMouseLeftUp());
}

TEST_F(BathyscapheSystemsTest, ArrivingAtATappedPointDriftsAndAcceptsInputButALetterIsChasedOn) {
    Run({&Systems::BathyscapheMoveTargetSystem, &Systems::StartMoveDown});
    Entity* bathyscaphe = Submarine();
    bathyscaphe->AddSpeedBathyscaphe(0);
    bathyscaphe->AddVectorDirection({0, -1});
    // The point is about 71 units from the bathyscaphe, near enough to count as an arrival. The
    // first frame shows that the letter flag alone holds the arrival back.
    bathyscaphe->AddPositionTarget({50, 50});
    bathyscaphe->isBathyscapheMoveToTarget(true);
    bathyscaphe->isBathyscapheMoveToLetter(true);
    Frame();
    EXPECT_TRUE(bathyscaphe->hasPositionTarget()) << "a right letter's catch is the claw's to finish";
    EXPECT_TRUE(All(M::NeedBlockInput).empty());

    bathyscaphe->isBathyscapheMoveToLetter(false);
    Frame();
    EXPECT_FALSE(bathyscaphe->hasPositionTarget());
    EXPECT_TRUE(bathyscaphe->isMoveDown());
    EXPECT_FALSE(bathyscaphe->isBathyscapheMoveToTarget());
    ASSERT_EQ(All(M::NeedBlockInput).size(), 1u);
    EXPECT_TRUE(All(M::NeedBlockInput).front()->needBlockInput().value);
    // This is 2.5 s below the maximum of 17 that Submarine sets, so after an arrival the idle time
    // of the eyes does not start again from 0.
    EXPECT_FLOAT_EQ(bathyscaphe->timeSecondsIdleAnimationEyes().value, 14.5f);
}

TEST_F(BathyscapheSystemsTest, TheTiltBendsTheDrift) {
    // The pairs fit x = tilt / 0.75, held between -1 and 1, with y = |x| - 1. A tilt of 0.375
    // gives x 0.5 and y -0.5, and a tilt of 2 is held at x 1 and y 0. The halfway headings are
    // shorter than 1, so they are not unit vectors.
    for (const auto& [tilt, heading] : std::vector<std::pair<float, Vector2>>{{0, {0, -1}},
                                                                              {0.375f, {0.5f, -0.5f}},
                                                                              {-0.375f, {-0.5f, -0.5f}},
                                                                              {0.75f, {1, 0}},
                                                                              {2, {1, 0}},
                                                                              {-0.8f, {-1, 0}}}) {
        EXPECT_NEAR(DriftDirection(tilt).x, heading.x, 1e-5f) << tilt;
        EXPECT_NEAR(DriftDirection(tilt).y, heading.y, 1e-5f) << tilt;
    }
}

/// The letter feature's draws, with a camera entity whose view is 2000 wide.
struct LettersTest : BathyscapheSystemsTest {
    LettersTest() {
        camera = game.CreateEntity();
        camera->isCamera(true);
        camera->AddSizeScreenWorld({2000, 1200});
        counter = game.CreateEntity();
        // The two amounts are how many letters of each kind may be out at once. The base case
        // allows one right letter and no wrong one; tests raise the second themselves.
        counter->AddAmountRightLetterOnScene(1);
        counter->AddAmountWrongLetterOnScene(0);
    }
    Entity* camera;
    Entity* counter;
};

// A finger held on the bathyscaphe leaves it no heading; a letter must still find a place, away from those out.
TEST_F(LettersTest, ALetterComesOutAwayFromTheOthersEvenWithoutAHeading) {
    Run({&Systems::GeneratedLetter, &Systems::SetActiveLetter});
    Entity* bathyscaphe = Submarine();
    bathyscaphe->ReplaceVectorDirectionNeed({0, 0});
    // This letter fills the allowance of one right letter, so the wrong one is next in turn. It
    // also gives the new place something to keep clear of, by at least the 2000 of a view's width.
    Entity* out = Letter(&Entity::isLetter, ViewCentre());
    Entity* waiting = Letter(&Entity::isInactiveWrongLetter, {0, 0});
    counter->amountWrongLetterOnScene().value = 1;
    Frame();
    EXPECT_TRUE(waiting->isWrongLetter());
    EXPECT_FALSE(waiting->isInactiveWrongLetter());
    EXPECT_GE(Vector2::Distance(waiting->position().value, out->position().value), 2000);
}

TEST_F(LettersTest, OnlyOneRightLetterIsOutAtATimeAndARightOneComesBeforeAWrongOne) {
    Run({&Systems::GeneratedLetter, &Systems::SetActiveLetter});
    Submarine();
    for (int i = 0; i < 3; ++i) Letter(&Entity::isInactiveLetter, {0, 0});
    Entity* wrong = Letter(&Entity::isInactiveWrongLetter, {0, 0});
    counter->amountWrongLetterOnScene().value = 1;
    // Both kinds are allowed out and have letters waiting, so this frame shows which goes first.
    // The one let out lies more than 900 above the centre, beyond the 600 of half the view's
    // height, so it does not appear in sight.
    Frame();
    EXPECT_EQ(All(M::Letter).size(), 1u);
    EXPECT_TRUE(wrong->isInactiveWrongLetter()) << "one letter a frame";
    // Straight ahead: the bathyscaphe heads up the screen.
    EXPECT_GT(All(M::Letter).front()->position().value.y, ViewCentre().y + 900);
    // Two right letters are still waiting, but the one that is out uses up their allowance. The
    // wrong letter has its own and has come out by now.
    Frames(0.5f);
    EXPECT_EQ(All(M::Letter).size(), 1u);
    EXPECT_TRUE(wrong->isWrongLetter());
}

TEST_F(LettersTest, ALetterSeenAndGoneIsTakenOffUnlessAClawReachesForIt) {
    Run({&Systems::RestartPositionLetterLogic});
    Entity* letter = Letter(&Entity::isLetter, ViewCentre());
    // Seen once, and with isRenderer false from the helper not visible now: together these make a
    // letter that has gone out of sight, although its position is the centre of the view.
    letter->isGetScreen().value = true;
    Entity* tentacle = game.CreateEntity();
    tentacle->isTentacles(true);
    tentacle->AddTentacleTargetTransform(letter->transformObject().value);
    Frames(0.5f);
    EXPECT_FALSE(letter->isDeleteLetter()) << "it would never be put in, and input would stay blocked";
    EXPECT_FALSE(letter->isNeedSetInActiveLetter());

    // With the claw's target gone the same letter is taken off in the next frame. isDeleteLetter
    // lasts a short while and then gives way to isNeedSetInActiveLetter.
    tentacle->RemoveTentacleTargetTransform();
    Frame();
    EXPECT_TRUE(letter->isDeleteLetter());
    Frames(0.2f);
    EXPECT_FALSE(letter->isDeleteLetter());
    EXPECT_TRUE(letter->isNeedSetInActiveLetter()) << "it waits to come back";
}

TEST_F(LettersTest, ALetterThatDriftsPastOneAndAHalfViewsIsTakenOff) {
    Run({&Systems::RestartPositionLetterLogic});
    Entity* near = Letter(&Entity::isWrongLetter, ViewCentre() + Vector2{2900, 0});
    Entity* far = Letter(&Entity::isWrongLetter, ViewCentre() + Vector2{3100, 0});
    // One and a half views are 3000 units, so 2900 stays and 3100 goes. Both get the same earlier
    // distance, larger than their present one, so the distance from the centre is all that sets
    // them apart.
    near->previusDistance().value = 5000;
    far->previusDistance().value = 5000;
    Frame();
    EXPECT_FALSE(near->isDeleteLetter());
    EXPECT_TRUE(far->isDeleteLetter());
}

TEST_F(BathyscapheSystemsTest, ATentacleSentOnWhileReachingForAFishTakesTheLetterAsALetter) {
    Run({&Systems::TentacleSetTarget, &Systems::TentacleReachesToInteractiveDistance});
    Submarine();
    Entity* fish = Thing(&Entity::isFish, {300, 0}, "Fish");
    Entity* letter = Letter(&Entity::isLetter, {600, 200});
    Entity* level = Letter(&Entity::isLetter, {0, 900});
    Entity* sound = game.CreateEntity();
    sound->isSoundsGame(true);
    std::vector<Entity*> tentacles;
    // The left claw stands at x 500 and the right one at -500. A target with x above the
    // bathyscaphe's goes to the left tentacle, and one at the same x goes to the right.
    for (const bool left : {true, false}) {
        Entity* tentacle = game.CreateEntity();
        tentacle->isTentacles(true);
        if (left)
            tentacle->isLeft(true);
        else
            tentacle->isRigth(true);
        tentacle->AddName(left ? "LEFT_CLAW" : "RIGHT_CLAW");
        tentacle->AddPosition({left ? 500.f : -500.f, -300});
        tentacle->AddTentacleCenter(SceneObject::Create("CenterCLAW")->transform);
        tentacle->AddTentacleClawTransform(SceneObject::Create("Claw")->transform);
        tentacle->AddIDTentacle(left ? 0 : 1);
        tentacles.push_back(tentacle);
    }
    Entity* left = tentacles[0];
    const auto send = [&](Entity* target) {
        game.CreateEntity()->AddNeedTentacleFindTarget(target->transformObject().value->sceneObject);
    };

    send(fish);
    Frame();
    EXPECT_TRUE(left->isTargetInteractive()) << "a target to the right takes the left tentacle";
    // The distance is written by hand because the set has no system to measure it. At 5000 the
    // fish is not yet touched, so the tentacle is still reaching when the letter is sent.
    left->ReplaceTargetDistance(5000);
    send(letter);
    Frame();
    EXPECT_TRUE(left->isTargetLetter());
    EXPECT_FALSE(left->isTargetInteractive());
    EXPECT_EQ(left->tentacleTargetTransform().value, letter->transformObject().value);
    // Close enough for a touch: a letter is caught, never touched.
    left->ReplaceTargetDistance(10);
    Frame();
    // Both conditions describe a claw that has not let go. If isTargetInteractive had stayed on
    // from the fish, this distance would count as a touch and the letter would be dropped.
    EXPECT_TRUE(left->hasTentacleTargetTransform());
    EXPECT_FALSE(left->isTentacleMoveToStart());

    send(level);
    Frame();
    EXPECT_EQ(tentacles[1]->tentacleTargetTransform().value, level->transformObject().value)
        << "one level with the bathyscaphe takes the right tentacle";
}

TEST_F(BathyscapheSystemsTest, PutInsAreCountedTheWinIsSeenOnceAndAFinalEndsTheGameWithinNineSeconds) {
    Run({&Systems::ReactionToPutLetterInBathyscaphe, &Systems::AmountPutLetterInBathyscaphe});
    systems.Add(Systems::FinishGame(game, std::make_shared<Launch>("AT")));
    Entity* counter = game.CreateEntity();
    counter->AddAmountRightLetterOnScene(1);
    counter->AddAmountWrongLetterOnScene(0);
    counter->AddAmountPutLetter(0);
    counter->AddAmountNeedPutLetter(2);
    // The right letter left waiting keeps the allowance of right letters at 1 after the first
    // put-in. Destroying it before the second is what brings that allowance to 0.
    Entity* lastRight = Letter(&Entity::isInactiveLetter, {0, 0});
    for (int i = 0; i < 3; ++i) Letter(&Entity::isInactiveWrongLetter, {0, 0});

    // The flag is a request on the context, taken in the same frame, so it has to be raised again
    // for each letter.
    game.isPutLetterInBathyscaphe(true);
    Frame();
    EXPECT_FALSE(game.isPutLetterInBathyscaphe());
    EXPECT_EQ(counter->amountPutLetter().value, 1);
    EXPECT_EQ(counter->amountWrongLetterOnScene().value, 1);
    EXPECT_EQ(counter->amountRightLetterOnScene().value, 1);
    EXPECT_FALSE(counter->isNeedFinishGame());

    lastRight->Destroy();
    game.isPutLetterInBathyscaphe(true);
    Frame();
    // Two put in of two needed: this is the frame that raises both finish flags on the counter.
    EXPECT_EQ(counter->amountPutLetter().value, 2);
    EXPECT_EQ(counter->amountWrongLetterOnScene().value, 2);
    EXPECT_EQ(counter->amountRightLetterOnScene().value, 0);
    EXPECT_TRUE(counter->isNeedFinishGame());
    EXPECT_TRUE(counter->isFinalCatScene());

    // The final waits for the put-in's request to move on, and takes it: the bathyscaphe does not speed up.
    Entity* camera = game.CreateEntity();
    camera->isCamera(true);
    camera->AddRatioSpeed(1);
    Entity* bathyscaphe = Submarine();
    Entity* background = Thing(&Entity::isBackGroundFone, {0, 0});
    background->AddRatioSpeed(0);
    // The final does not begin until such a request exists, and the counter keeps isNeedFinishGame
    // up to then. The final uses the request up itself, so nothing is left to set the bathyscaphe
    // moving, and its needSpeed goes to 0.
    game.CreateEntity()->isNeedMove(true);
    Frame();
    EXPECT_TRUE(All(M::NeedMove).empty());
    EXPECT_FALSE(counter->isNeedFinishGame());
    EXPECT_EQ(background->ratioSpeed().value, 1);
    EXPECT_EQ(bathyscaphe->needSpeed().value, 0);
    EXPECT_TRUE(camera->isMovable());
    // No system of this set takes these requests, so all of them can be read in the order made.
    // The last is false, which leaves input blocked during the final.
    std::vector<bool> requests;
    for (const Entity* request : All(M::NeedBlockInput)) requests.push_back(request->needBlockInput().value);
    EXPECT_THAT(requests, testing::ElementsAre(true, false, false)) << "the last one made decides";

    Frames(4);
    EXPECT_EQ(All(M::IDLetterReactionOnSoundInBathyscaphe).size(), 2u) << "each letter asked to be voiced";
    // A little over 8 s have now passed since the final began and the win is not yet asked for;
    // 0.6 s later it is, exactly once.
    Frames(4);
    EXPECT_TRUE(All(M::NeedShowYouWin).empty());
    Frames(0.6f);
    EXPECT_EQ(All(M::NeedShowYouWin).size(), 1u);
}

TEST_F(BathyscapheSystemsTest, EffectsKeepToTheSoundSettingAndAreFoundByTheirExactNames) {
    // The first two names differ only in the case of the first letter, so a lookup that ignored
    // case could pick the wrong clip. No clip is given for the mechanical hands, and its component
    // then holds nullptr.
    FeatureSounds sounds(
        game, {AudioClip::Silence("Bathyscaphe_catching", 0.1f), AudioClip::Silence("bathyscaphe_catching", 0.1f),
               AudioClip::Silence("bathyscaphe_chase", 0.1f)});
    sounds.Initialize();
    const Entity* effects = game.soundsBathyscapheEntity();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->soundsBathyscapheCatching().value->name, "bathyscaphe_catching");
    EXPECT_EQ(effects->soundsBathyscapheMechHands().value, nullptr);
    const Ref<AudioSource> source = effects->soundsBathyscaphe().value;

    Sounds::TurnOff();
    // The setting is read when an effect is played: this call mutes the source, and the next one,
    // after TurnOn, unmutes it.
    PlayEffect(game, Effect::Chase);
    EXPECT_TRUE(source->mute);
    Sounds::TurnOn();
    PlayEffect(game, Effect::Catching);
    EXPECT_FALSE(source->mute);
    EXPECT_EQ(source->clip, effects->soundsBathyscapheCatching().value);
    // Another, in the same frame or while it plays, plays over it; once it has ended the next takes the source.
    SoundHistory::Clear();
    // The catching clip still holds the source, so the chase sounds over it. The source's clip
    // stays as it was and the history alone shows the two chases.
    PlayEffect(game, Effect::Chase);
    Step();
    PlayEffect(game, Effect::Chase);
    EXPECT_EQ(source->clip, effects->soundsBathyscapheCatching().value) << "the effect is cut off";
    EXPECT_EQ(SoundHistory::Count("bathyscaphe_chase"), 2);
    // Longer than the 0.1 s of the catching clip, so the source is free for the next effect.
    for (float time = 0; time < 0.12f; time += Time::kStep) Step();
    PlayEffect(game, Effect::Chase);
    EXPECT_EQ(source->clip, effects->soundsBathyscapheChase().value);
    // The same one starts afresh.
    Step();
    Step();
    // The steps before this moved the playback off 0, so a time of 0 afterwards shows a restart
    // and not a clip that never advanced.
    PlayEffect(game, Effect::Chase);
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(BathyscapheSystemsTest, TheContextsComponentsAreInTheOrderOfTheirNames) {
    EXPECT_EQ(Lookup::TotalComponents, 149);
    EXPECT_EQ(Lookup::Acceleration, 0);
    EXPECT_EQ(Lookup::AnimatorBathyscaphe, 12);
    // The order follows the record names: AnimatorBathyscaphe comes before AnimatorComponent,
    // although the plain name Animator would sort ahead of both. Code that relies on the indices
    // has to keep to this.
    EXPECT_EQ(Lookup::Animator, 13) << "its record is AnimatorComponent";
    EXPECT_EQ(Lookup::Bathyscaphe, 16);
    EXPECT_EQ(Lookup::Position, 92);
    EXPECT_EQ(Lookup::WrongLetter, 148);
    EXPECT_EQ(M::Acceleration.index, 0);
    EXPECT_EQ(M::WrongLetter.index, 148);
    const auto lower = [](std::string_view name) {
        std::string folded(name);
        // The character is taken as unsigned char because tolower is undefined for negative values
        // other than EOF.
        std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return std::tolower(c); });
        return folded;
    };
    // The comparison is strict, so it also proves that no two record names are equal when case is
    // ignored.
    for (int i = 1; i < Lookup::TotalComponents; ++i)
        EXPECT_LT(lower(Lookup::componentTypes[i - 1]), lower(Lookup::componentTypes[i])) << Lookup::componentNames[i];

    // Only the holder is found by its keys.
    Entity* entity = game.CreateEntity();
    // ID and IDTarget are separate keys on one entity: 4 finds it by the first and 2 by the
    // second. A key that no entity holds gives nullptr.
    entity->AddID(4);
    entity->AddIDTarget(2);
    EXPECT_EQ(game.GetEntityWithID(4), entity);
    EXPECT_EQ(game.GetEntityWithIDTarget(2), entity);
    EXPECT_EQ(game.GetEntityWithIDTarget(3), nullptr);
}

TEST_F(BathyscapheSystemsTest, TheBathyscapheReadsWithItsSpeed) {
    DescribeEntities(game);
    Entity* bathyscaphe = Submarine();
    // The speed is cut to a whole number, not rounded: 899.7 reads as 899.
    bathyscaphe->AddSpeedBathyscaphe(899.7f);
    EXPECT_EQ(bathyscaphe->ToString(), "Bathyscaphe (899)");
    Entity* group = game.CreateEntity();
    group->isGroupSpawnBubbles(true);
    EXPECT_EQ(group->ToString(), "SpawnBubbleGroup");
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Bathyscaphe
