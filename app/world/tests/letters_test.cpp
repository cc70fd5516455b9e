/*
 * Runs the movement, animator, animation, scaling, turning, touch and audio systems frame by frame
 * and checks what they do to entities and engine objects. A typical test adds a feature to the
 * shared systems, puts requests on an entity as components, steps, then looks at both the object
 * and the components, since a served request is taken off its entity. Traits structs passed as
 * template arguments switch parts of a feature off or change its rules. Many waits are chosen
 * around a frame of 1/60 s, so changing the frame length shifts the expected results. The last
 * test calls the offset parent helper directly and needs no systems.
 */
#include "app/world/components/splash.h"
#include "app/world/letters/audio_feature.h"
#include "app/world/letters/live_letters_features.h"
#include "app/world/letters/offset_parent.h"
#include "app/world/tests/world_test.h"
#include "engine/audio/audio_source.h"
#include "engine/input/feed.h"
#include "engine/physics/collider.h"

namespace Zelk::Quorvane::Vantorin {
namespace {

using M = LiveLettersMatcher;

class LettersTest : public WorldTest {
protected:
    // The settings entity exists before a test adds its feature. The first movement value, 5, is
    // the distance at which a mover counts as arrived under the default traits, and several
    // positions below are chosen around it.
    LettersTest() {
        LiveLettersEntity* settings = letters.CreateEntity();
        settings->isSettings(true);
        settings->AddMovementSettings(5.f, 0.f, 0.f);
        settings->AddRotationSettings(5.f, 0.f);
    }

    // The point gets no id here. The move feature hands one out during a step, so a test has to
    // step, or add an id itself, before a mover can be sent to the point by number.
    LiveLettersEntity* AddWayPoint(Vector3 at, int path = 0) {
        LiveLettersEntity* point = letters.CreateEntity();
        point->AddPosition(at);
        point->AddWayPoint(path);
        return point;
    }

    // The entity shares the transform of a real shape, so a test can compare the object's place
    // with the entity's record. No position component is added here.
    LiveLettersEntity* AddMover(Vector3 at = {}) {
        LiveLettersEntity* mover = letters.CreateEntity();
        mover->AddTransform(AddShape({10, 10}, at)->transform);
        return mover;
    }

    LiveLettersContext& letters = Contexts::sharedInstance().liveLetters;
};

TEST_F(LettersTest, AMoverWalksItsPathOneWayPointAfterAnotherAndEndsItsMove) {
    systems.Add<MoveFeature>(letters);
    systems.Add<MarkInitialAvailableWayPointsSystem<LiveLettersContext>>(letters);
    LiveLettersEntity* a = AddWayPoint({100, 0, 0});
    LiveLettersEntity* b = AddWayPoint({100, 100, 0});
    // This step numbers the two points in the order they were created, 0 and then 1, before the
    // third one exists.
    Step();
    LiveLettersEntity* c = AddWayPoint({0, 100, 0});
    // An id given by hand is kept. The next free id is then 8, one above the highest in use, and
    // not 2, the first gap.
    c->AddWayPointId(7);
    Step();
    EXPECT_EQ(a->wayPointId().value, 0);
    EXPECT_EQ(b->wayPointId().value, 1);
    EXPECT_EQ(c->wayPointId().value, 7);
    EXPECT_EQ(Utils::GetNextFreeWayPointId(letters), 8);
    EXPECT_TRUE(a->isAvailable() && c->isAvailable());
    // Links name their target by id, so they can only be set once the numbers are known. The route
    // becomes 0 to 1 to 7.
    a->AddWayPointLink(1);
    b->AddWayPointLink(7);

    LiveLettersEntity* mover = AddMover();
    const Ref<Transform> object = mover->transform().value;
    // The collector has to exist before the mover sets off, because it gathers only changes made
    // after its creation. It counts entities and not events, so two hops by one mover still give
    // 1.
    const Collector<LiveLettersEntity> hops(letters, M::WayPointChanged.Added());
    mover->AddCurrentWayPoint(0);
    mover->AddFinalDestination(7);
    mover->AddMoveSpeed(600.f);
    mover->AddMoveDelay(0.09f);
    // The 0.09 s delay runs out within these six frames, yet the object has not moved. The first
    // stretch of the path is covered in the step after.
    StepSeconds(0.1f);
    EXPECT_EQ(object->Position(), Vector3());
    // At 600 units a second one frame of 1/60 s covers 10 units, which takes the mover from the
    // origin to x = 10.
    Step();
    EXPECT_TRUE(mover->isMoving());
    EXPECT_THAT(object->Position(), IsNear(Vector3(10, 0, 0)));
    EXPECT_EQ(mover->moveDirection().value, Vector2(1, 0));
    EXPECT_EQ(mover->position().value, object->Position());

    // The whole route is three legs of 100 units, about 0.5 s at this speed, so the 2 s limit
    // leaves ample room. The current way point disappears only at the final destination, not at
    // the points between.
    ASSERT_TRUE(StepUntil([&] { return !mover->hasCurrentWayPoint(); }, 2));
    EXPECT_THAT(object->Position(), IsNear(Vector3(0, 100, 0)));
    EXPECT_FALSE(mover->isMoving() || mover->hasFinalDestination() || mover->hasMoveSpeed() ||
                 mover->hasMoveDirection());
    EXPECT_TRUE(mover->isWayPointChanged());
    EXPECT_EQ(hops.Count(), 1);
}

TEST_F(LettersTest, ArrivalIsInclusiveAndAMissingWayPointHoldsTheMover) {
    systems.Add<MoveFeature>(letters);
    AddWayPoint({5, 0, 0});
    LiveLettersEntity* still = AddMover();
    // The point gets its id 0 here, so the mover can name it below.
    Step();
    // The mover stands at the origin, exactly 5 units from the point, and has no speed. It can
    // only finish if a distance equal to the limit already counts as arrival.
    still->AddCurrentWayPoint(0);
    still->AddFinalDestination(0);
    still->AddMoveSpeed(0.f);
    // No way point has the id 9. With the default traits the mover keeps its request and its
    // place, and no error is announced for this test.
    LiveLettersEntity* lost = AddMover({50, 0, 0});
    lost->AddCurrentWayPoint(9);
    lost->AddFinalDestination(9);
    lost->AddMoveSpeed(100.f);
    Step();
    EXPECT_FALSE(still->hasCurrentWayPoint());
    // One whose way point leads nowhere waits on it.
    LiveLettersEntity* stuck = AddMover({5, 0, 0});
    // It already stands on point 0, but its destination is 3 and the point has no link. It stays
    // in the moving state with its request intact, even over several frames.
    stuck->AddCurrentWayPoint(0);
    stuck->AddFinalDestination(3);
    stuck->AddMoveSpeed(100.f);
    Step(3);
    EXPECT_TRUE(lost->hasCurrentWayPoint());
    EXPECT_EQ(lost->transform().value->Position(), Vector3(50, 0, 0));
    EXPECT_EQ(stuck->currentWayPoint().id, 0);
    EXPECT_TRUE(stuck->isMoving() && stuck->hasFinalDestination());
}

// Turns a missing way point from something to wait for into an error, and measures arrival from
// the position component, so an entity without a transform can arrive too.
struct FaultingTraits : LetterSystemsTraits {
    static constexpr bool kMissingWayPointFails = true;
    static constexpr bool kArrivesByPosition = true;
};

TEST_F(LettersTest, ACopyCanTakeAMissingWayPointForAFaultAndArriveByItsPosition) {
    systems.Add<BasicMoveFeature<LiveLettersContext, FaultingTraits>>(letters);
    AddWayPoint({100, 0, 0});
    Step();
    // A mover without an object of its own arrives by its record alone.
    LiveLettersEntity* mover = letters.CreateEntity();
    // 98 is 2 units short of the point and inside the 5 of the settings. At speed 1 a frame adds
    // only 1/60 of a unit, so arrival comes from the distance and not from the movement.
    mover->AddPosition(Vector3(98, 0, 0));
    mover->AddCurrentWayPoint(0);
    mover->AddFinalDestination(0);
    mover->AddMoveSpeed(1.f);
    mover->isMoving(true);
    Step();
    EXPECT_FALSE(mover->hasCurrentWayPoint());

    // The expected error is announced before the step that raises it. The way point 4 does not
    // exist, which these traits report instead of holding the mover.
    ExpectBoundaryErrors(1);
    LiveLettersEntity* lost = AddMover();
    lost->AddCurrentWayPoint(4);
    lost->AddFinalDestination(4);
    lost->AddMoveSpeed(1.f);
    Step();
    EXPECT_TRUE(Logged("Move feature bug"));
}

/// A game that numbers its own way points, and whose movers arrive within a fixed reach.
struct OwnPointsTraits : LetterSystemsTraits {
    static constexpr bool kNumbersWayPoints = false;
    static constexpr float kArrivalDistance = 20;
};

TEST_F(LettersTest, ACopyCanLeaveTheNumberingToTheGameAndArriveWithinAFixedReach) {
    systems.Add<BasicMoveFeature<LiveLettersContext, OwnPointsTraits>>(letters);
    LiveLettersEntity* unnumbered = AddWayPoint({0, 0, 0});
    LiveLettersEntity* point = AddWayPoint({100, 0, 0});
    point->AddWayPointId(4);
    Step();
    // With numbering switched off, a point without an id stays without one even after a step, and
    // only ids set by the game can be used as targets.
    EXPECT_FALSE(unnumbered->hasWayPointId());
    // The settings' 5 units do not count: 19 short of the point is there.
    LiveLettersEntity* near = AddMover({81, 0, 0});
    near->AddCurrentWayPoint(4);
    near->AddFinalDestination(4);
    near->AddMoveSpeed(0.f);
    // This one is 21 units short, one beyond the reach of 20. Its speed of 0 keeps it from closing
    // the gap during the step.
    LiveLettersEntity* far = AddMover({79, 0, 0});
    far->AddCurrentWayPoint(4);
    far->AddFinalDestination(4);
    far->AddMoveSpeed(0.f);
    Step();
    EXPECT_FALSE(near->hasCurrentWayPoint());
    EXPECT_TRUE(far->hasCurrentWayPoint());
}

TEST_F(LettersTest, AParameterPulsesForOneFrameAndStatesWaitForTheirEnd) {
    systems.Add<AnimatorFeature>(letters);
    const Ref<Animator> animator = SpawnCharacter();
    LiveLettersEntity* letter = letters.CreateEntity();
    letter->AddAnimator(animator);

    // With the auto reset flag the request lives for two frames. The first sets the parameter and
    // turns the request into a reset entry; the second sets the parameter back and removes that
    // entry.
    letter->AddAnimatorParameter("JOY", true);
    letter->isisAutoResetParameter(true);
    Step();
    EXPECT_TRUE(animator->GetBool("JOY"));
    EXPECT_FALSE(letter->hasAnimatorParameter());
    EXPECT_TRUE(letter->hasAutoResetAnimatorParameter());
    Step();
    EXPECT_FALSE(animator->GetBool("JOY"));
    EXPECT_FALSE(letter->hasAutoResetAnimatorParameter());

    // The same pulse works for an integer, which returns to 0 after two frames. The reset request
    // for GAZE simply writes its own value, so 0.5 stays.
    letter->AddAnimatorParameter("MOVING", 3);
    letter->isisAutoResetParameter(true);
    letter->AddResetAnimatorParameter("GAZE", 0.5f);
    Step(2);
    EXPECT_EQ(animator->GetInteger("MOVING"), 0);
    EXPECT_EQ(animator->GetFloat("GAZE"), 0.5f);

    // The entity claims that a state is still playing, so the wait flag holds RUN back for as long
    // as that claim stands. Once it is withdrawn the state starts, and both the request and the
    // wait flag go.
    letter->isAnimatorPlayingState(true);
    letter->AddAnimatorPlayState("RUN");
    letter->isWaitForEndState(true);
    Step(3);
    EXPECT_TRUE(letter->hasAnimatorPlayState());
    letter->isAnimatorPlayingState(false);
    Step(2);
    EXPECT_FALSE(letter->hasAnimatorPlayState() || letter->isWaitForEndState());
    EXPECT_EQ(animator->CurrentState().name, "RUN");

    // An entity without an animator is passed over, and its requests stay on it instead of being
    // dropped.
    LiveLettersEntity* plain = letters.CreateEntity();
    plain->AddResetAnimatorParameter("JOY", true);
    plain->AddAutoResetAnimatorParameter("JOY", true);
    plain->AddAnimatorPlayState("RUN");
    plain->AddAnimatorParameter("JOY", true);
    Step();
    EXPECT_TRUE(plain->hasResetAnimatorParameter() && plain->hasAutoResetAnimatorParameter() &&
                plain->hasAnimatorPlayState());
}

TEST_F(LettersTest, ALayerWeightWaitsForItsDelayAndAnUnknownLayerIsDropped) {
    systems.Add<AnimatorFeature>(letters);
    // The first layer has no name and takes index 0, so Face is layer 1 and starts with weight 0.
    const Ref<Animator> animator = Spawn(R"({"components": [{"type": "Animator", "controller": {
        "clips": {"IDLE_0": {"wrap": "Loop"}},
        "layers": [{"states": {"IDLE_0": {}}}, {"name": "Face", "weight": 0, "states": {"IDLE_0": {}}}]}}]})")
                                       ->GetComponent<Animator>();
    LiveLettersEntity* letter = letters.CreateEntity();
    letter->AddAnimator(animator);
    letter->AddAnimatorLayerName("Face");
    letter->AddAnimatorLayerWeight(0.75f);
    letter->AddAnimatorDelay(0.5f);
    // 0.45 s is still inside the delay of 0.5 s. The next 0.1 s passes it, and the weight is set
    // in one go to 0.75.
    StepSeconds(0.45f);
    EXPECT_EQ(animator->LayerWeight(1), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(animator->LayerWeight(1), 0.75f);
    EXPECT_FALSE(letter->hasAnimatorLayerName() || letter->hasAnimatorDelay());

    // A name that matches no layer cannot be served later either, so name and weight are both
    // removed at once.
    letter->AddAnimatorLayerName("Nose");
    letter->AddAnimatorLayerWeight(1.f);
    Step();
    EXPECT_FALSE(letter->hasAnimatorLayerName() || letter->hasAnimatorLayerWeight());
}

struct NoLayerWeights : AnimatorTraits {
    static constexpr bool kLayerWeights = false;
};

TEST_F(LettersTest, ACopyWithoutLayerWeightsLeavesThoseRequestsAlone) {
    systems.Add<BasicAnimatorFeature<LiveLettersContext, NoLayerWeights>>(letters);
    const Ref<Animator> animator = Spawn(R"({"components": [{"type": "Animator", "controller": {
        "clips": {"IDLE_0": {"wrap": "Loop"}},
        "layers": [{"states": {"IDLE_0": {}}}, {"name": "Face", "weight": 0, "states": {"IDLE_0": {}}}]}}]})")
                                       ->GetComponent<Animator>();
    LiveLettersEntity* letter = letters.CreateEntity();
    letter->AddAnimator(animator);
    letter->AddAnimatorLayerName("Face");
    letter->AddAnimatorLayerWeight(0.75f);
    letter->AddAnimatorDelay(0.1f);
    letter->AddAnimatorParameter("JOY", true);
    // Half a second is well past the delay of 0.1 s. The delay component is still there, so the
    // layer request is not even counted down.
    StepSeconds(0.5f);
    EXPECT_EQ(animator->LayerWeight(1), 0);
    EXPECT_TRUE(letter->hasAnimatorDelay() && letter->hasAnimatorLayerName());
    EXPECT_FALSE(letter->hasAnimatorParameter()) << "the rest of the feature works as ever";
}

TEST_F(LettersTest, AClipPlaysWaitsForTheOneBeforeOrIsRewound) {
    // The sound carries the same name as the clip Hop. Playing that clip is expected to bring an
    // audio source into the scene.
    ProvideSound("Sounds/Hop");
    systems.Add<AnimationFeature>(letters);
    // Automatic play is off, so whatever plays was started by the entity. Hop raises y evenly from
    // 0 to 60 in one second, which lets the height show how far it has run.
    const auto frog = Spawn(R"({"name": "Frog", "components": [{"type": "ClipPlayer", "playAutomatically": false,
        "clips": [{"name": "Hop", "tracks": {".": {"position.y": [[0, 0], [1, 60, "Linear"]]}}},
                  {"name": "Blink", "length": 0.2}]}]})");
    const Ref<ClipPlayer> player = frog->GetComponent<ClipPlayer>();
    LiveLettersEntity* letter = letters.CreateEntity();
    letter->AddAnimation("Hop");
    letter->AddAnimationTargetSceneObject(frog);
    Step();
    EXPECT_TRUE(letter->isAnimationIsPlaying());
    EXPECT_TRUE(player->IsPlaying("Hop"));
    EXPECT_TRUE(FindObjectOfType<AudioSource>());

    StepSeconds(0.5f);
    // Hop is half through when Blink is asked for. With the wait flag set it plays out its
    // remaining half second first, and the flag is dropped when Blink starts.
    letter->isWaitForEndAnimation(true);
    letter->ReplaceAnimation("Blink");
    Step();
    EXPECT_TRUE(player->IsPlaying("Hop"));
    ASSERT_TRUE(StepUntil([&] { return player->IsPlaying("Blink"); }, 1));
    EXPECT_FALSE(letter->isWaitForEndAnimation());

    // Without the flag the new clip cuts in at once. After 0.3 s y is near 18; had Hop waited for
    // the 0.2 s of Blink, it would be near 6 and fail the check.
    letter->ReplaceAnimation("Hop");
    Step();
    StepSeconds(0.3f);
    EXPECT_GT(frog->transform->Position().y, 10);
    // A reset puts the object back to the clip's first frame, stops the player and clears the
    // target along with the request.
    letter->isResetAnimation(true);
    Step();
    EXPECT_EQ(frog->transform->Position().y, 0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(letter->hasAnimation() || letter->isResetAnimation() || letter->hasAnimationTargetSceneObject());
}

TEST_F(LettersTest, ScaleAndTurnReachTheirTargetsAndDropTheirRequests) {
    systems.Add<ScaleFeature>(letters);
    systems.Add<RotateFeature>(letters);
    LiveLettersEntity* letter = AddMover();
    const Ref<Transform> object = letter->transform().value;
    letter->AddNeedScaling(Vector3(2, 2, 1));
    letter->AddScalingDuration(1.75f);
    letter->AddScaleDelay(0.2f);
    letter->AddNeedRotation(Vector3(0, 0, 90));
    letter->AddRotationSpeed(180.f);
    // Only the scaling has a delay, and it lasts just as long as this wait, so the scale is
    // untouched. The turn is already under way and needs 0.5 s for 90 degrees at 180 a second.
    StepSeconds(0.2f);
    EXPECT_EQ(object->LocalScale(), Vector3::One());
    ASSERT_TRUE(StepUntil([&] { return !letter->hasNeedScaling() && !letter->hasNeedRotation(); }, 2));
    // The scale ends exactly on its target, while the turn may stop up to 5 degrees short of it.
    EXPECT_EQ(object->LocalScale(), Vector3(2, 2, 1));
    EXPECT_NEAR(object->EulerAngles().z, 90, 5);
    EXPECT_FALSE(letter->isScaling() || letter->isRotating());

    // Outside 0..360 the angles never read as the target.
    letter->AddNeedRotation(Vector3(0, 0, -10));
    letter->AddRotationSpeed(360.f);
    StepSeconds(1);
    EXPECT_TRUE(letter->isRotating());
    EXPECT_THAT(object->EulerAngles(), IsNear(Vector3(0, 0, 350)));
}

TEST_F(LettersTest, ATouchLivesFromPressToReleaseWithItsMarker) {
    AddMainCamera(100)->SetAspect(1);
    systems.Add<TouchFeature>(letters);
    InputFeed::MouseDown(0, {0, 0});
    Step();
    LiveLettersEntity* touch = letters.mouseTouchEntity();
    ASSERT_TRUE(touch);
    EXPECT_TRUE(touch->isRendered());
    // The marker is kept as a reference of its own, because the touch entity is gone after the
    // release and must not be read again. The reference turns false once the object is destroyed.
    const Ref<Transform> marker = touch->transform().value;
    EXPECT_EQ(marker->Position().z, 0);
    EXPECT_FALSE(marker->GetComponent<SphereCollider>());
    EXPECT_EQ(touch->position().value, marker->Position());

    InputFeed::MouseUp(0, {0, 0});
    Step();
    EXPECT_FALSE(letters.mouseTouchEntity());
    // The entity goes in the frame of the release, the marker object one step later.
    Step();
    EXPECT_FALSE(marker);

    LiveLettersEntity* gone = AddMover();
    const Ref<Transform> object = gone->transform().value;
    gone->isDestroyed(true);
    Step(2);
    EXPECT_FALSE(object);
    EXPECT_EQ(letters.GetGroup(M::Destroyed).GetEntities().size(), 0u);
}

TEST_F(LettersTest, AClipIsPlayedOnTheSharedSourceUnlessTheLetterHasAVoice) {
    SplashGameContext& splash = Contexts::sharedInstance().splashGame;
    systems.Add<PlayAudioSystem<SplashGameContext>>(splash);
    ProvideSound("Sounds/Hop");
    const auto clip = Resources::Load<AudioClip>("Sounds/Hop");
    const Ref<AudioSource> source = SceneObject::Create("Voice")->AddComponent<AudioSource>();
    splash.CreateEntity()->AddAudioSource(source);
    SplashGameEntity* plain = splash.CreateEntity();
    plain->AddAudio(clip);
    // A voice type takes the entity out of this system's hands, so its request stays for another
    // system. The entity without a clip keeps its request as well.
    SplashGameEntity* voiced = splash.CreateEntity();
    voiced->AddAudio(clip);
    voiced->AddVoiceType(VoiceType::Letter);
    SplashGameEntity* mute = splash.CreateEntity();

    plain->isNeedPlayAudio(true);
    voiced->isNeedPlayAudio(true);
    mute->isNeedPlayAudio(true);
    Step();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(plain->isNeedPlayAudio());
    EXPECT_TRUE(voiced->isNeedPlayAudio() && mute->isNeedPlayAudio());
}

/// The splash game's countdown and voicing take these places in the dub.
struct Countdown final : IExecuteSystem {
    explicit Countdown(SplashGameContext&) {}
    void Execute() override { order += "wait "; }
    // The feature builds both systems itself and the test holds neither of them, so the record is
    // static. It only grows, so a second step would append to it and break the exact comparison.
    static inline std::string order;
};
struct Voicing final : IExecuteSystem {
    Voicing(SplashGameContext&, const std::string& parameters) : parameters(parameters) {}
    void Execute() override { Countdown::order += "voice:" + parameters; }
    std::string parameters;
};

TEST_F(LettersTest, TheDubCountsDownPlaysAndVoicesInThatOrder) {
    SplashGameContext& splash = Contexts::sharedInstance().splashGame;
    const std::string parameters = "word";
    systems.Add<BasicDubFeature<SplashGameContext, Countdown, Voicing>>(splash, parameters);
    ProvideSound("Sounds/Hop");
    const Ref<AudioSource> source = SceneObject::Create("Voice")->AddComponent<AudioSource>();
    splash.CreateEntity()->AddAudioSource(source);
    SplashGameEntity* letter = splash.CreateEntity();
    letter->AddAudio(Resources::Load<AudioClip>("Sounds/Hop"));
    letter->isNeedPlayAudio(true);
    Step();
    EXPECT_EQ(Countdown::order, "wait voice:word");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(letter->isNeedPlayAudio());
}

}  // namespace
}  // namespace Zelk::Quorvane::Vantorin

namespace Zelk::Quorvane::Vantorin {
namespace {

TEST_F(LettersTest, AnOffsetParentCarriesTheBodyAsideWhereverThePairStandsAndTheColliderWithIt) {
    // The root stands far from the origin, so a mix-up of local and world places would show. The
    // body's world x becomes -2600 - 120 = -2720: its own x of 40 is dropped, while y and z are
    // kept. The collider centre moves by the same offset, 5 - 120 = -115.
    const Ref<SceneObject> root = AddShape({10, 10}, {-2600, -100, 0});
    root->AddComponent<BoxCollider>()->center = {5, 0, 0};
    const Ref<SceneObject> body = SceneObject::Create("BODY", root->transform);
    body->transform->SetLocalPosition({40, 30, 2});
    CreateOffsetParent(root->transform, -120);
    const Ref<Transform> offset = root->transform->Find("OffsetParent");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->LocalPosition(), Vector3(-120, 0, 0));
    EXPECT_EQ(body->transform->Parent(), offset);
    EXPECT_EQ(body->transform->LocalPosition(), Vector3(0, 30, 2)) << "at the offset parent's place, not the world's";
    EXPECT_NEAR(body->transform->Position().x, -2720, 0.01f);
    EXPECT_EQ(root->GetComponent<BoxCollider>()->center.x, -115);
}

}  // namespace
}  // namespace Zelk::Quorvane::Vantorin
