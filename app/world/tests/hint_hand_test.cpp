/*
 * Runs the hint hand's systems frame by frame and checks its cycle: sleeping, showing itself at a
 * member, carrying a picture to the paired target, staying, hiding and sleeping again. Touches, a
 * pause and lost objects cut into that cycle at chosen moments. The first fixture works on the
 * game context with a carried picture; the letter fixture works on the live letters context, with
 * traits that change how letters are found and whether the hand flies. Between them, scene tests
 * measure members, targets and copies without running the hand's systems. Members and targets
 * carry an active mark and a shared pair index.
 */
#include "app/world/components/letters.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "app/world/tests/world_test.h"
#include "contexts/live_letters.h"
#include "engine/animation/clip_player.h"
#include "engine/input/feed.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"

namespace Zelk::Quorvane {
namespace {

/// A hand over a game with one member and its target, made by the hide-and-seek services: the hand from its template
/// and a baked picture of the member.
class HintHandTest : public WorldTest {
protected:
    HintHandTest() {
        // Half the view's height is 500 and half its width 500 * 1.6 = 800, which decides what
        // counts as on screen below.
        AddMainCamera(500)->SetAspect(1.6f);
        systems.Add<TimeoutFeature>(game);
        systems.Add<ScreenSizeFeature>(game);
        systems.Add<HandHelperFeature>(game, params, init);
    }

    /// A character whose visual object lies two levels down, as the hide-and-seek game has them.
    GameEntity* AddMember(Vector3 position, int pair) {
        const Ref<SceneObject> root = SceneObject::Create("Member");
        root->transform->SetPosition(position);
        const Ref<SceneObject> holder = SceneObject::Create("Holder", root->transform);
        AddShape({100, 160}, {}, holder->transform)->name = "Visual";
        GameEntity* member = game.CreateEntity();
        member->AddHandHelperMember(root->AddComponent<HandHelperMemberHideAndSeek>());
        member->AddHandHelperPairIndex(pair);
        member->isHandHelperElementActive(true);
        member->AddPosition(position);
        return member;
    }

    GameEntity* AddTarget(Vector3 position, int pair) {
        const Ref<SceneObject> place = AddShape({100, 160}, position);
        GameEntity* target = game.CreateEntity();
        target->AddHandHelperTarget(place->AddComponent<HandHelperTargetHideAndSeek>());
        target->AddHandHelperPairIndex(pair);
        target->isHandHelperElementActive(true);
        return target;
    }

    // Null until the systems are initialized, so Showing may be called just after that. HandObject
    // further needs the hand's behaviour, which is there after the first step.
    GameEntity* Hand() const {
        const auto hands = game.GetGroup(GameMatcher::HandHalper).GetEntities();
        return hands.empty() ? nullptr : hands.front();
    }
    Ref<Transform> HandObject() const { return Hand()->handHelperBehaviour().value->GetTransform(); }
    // A hidden hand is parked at x = 10000 rather than switched off, and the pairs it visits stand
    // within a few hundred units of the origin, so x below 5000 means it is out.
    bool Showing() const { return Hand()->hasHandHelperBehaviour() && HandObject()->Position().x < 5000; }

    /// Seconds until the hand shows, at most `limit`.
    float UntilShown(float limit = 30) {
        float waited = 0;
        // The bound keeps a hand that never shows from looping for good; the result is then about
        // `limit`, and the caller's comparison fails.
        while (!Showing() && waited < limit) {
            Step();
            waited += 1 / 60.f;
        }
        return waited;
    }

    // The standard timings are used even with the hide-and-seek copies, so the sleeps are 10
    // seconds at first and 7 later, not that game's own 4.
    HelperParamsService params;
    HelperInitServiceHideAndSeek init;
};

TEST_F(HintHandTest, AfterTenIdleSecondsTheHandCarriesAPictureOfTheMemberToItsTarget) {
    const Ref<SceneObject> memberObject =
        AddMember({-200, 0, 0}, 1)->handHelperMember().value->GetTransform()->sceneObject;
    AddTarget({300, 100, 0}, 1);
    systems.Initialize();
    Step();
    ASSERT_TRUE(Hand()->hasHandHelperBehaviour());
    // The hand's object exists before its first showing, parked far outside the view at its
    // working depth.
    EXPECT_EQ(HandObject()->Position(), Vector3(10000, 10000, -4000));
    EXPECT_TRUE(HandObject()->GetComponent<HandHelperSyncScale>());

    EXPECT_NEAR(UntilShown(), 10, 0.05f);
    EXPECT_THAT(HandObject()->Position(), IsNear(Vector3(-200, 0, -4000)));
    EXPECT_TRUE(HandObject()->GetComponent<ClipPlayer>()->IsPlaying());
    // Until the picture is made, the clone field holds the member's own object. Clean-up therefore
    // has to tell the two apart, or it would destroy the character along with the hint.
    EXPECT_EQ(Hand()->cloneObject().value, memberObject);

    StepSeconds(0.7f);
    ASSERT_TRUE(Hand()->isCloneCreated());
    const Ref<SceneObject> picture = Hand()->cloneObject().value;
    EXPECT_NE(picture, memberObject);
    // As a child of the hand, the picture travels with it and needs no movement of its own.
    EXPECT_EQ(picture->transform->Parent(), HandObject());
    EXPECT_FALSE(picture->GetComponent<BoxCollider>());
    EXPECT_EQ(picture->GetComponent<MeshRenderer>()->mesh->GetBounds().Size(), Vector3(100, 160, 0));
    const std::shared_ptr<Material> material = Hand()->handObjectCloneMaterial().value;
    Step(12);
    EXPECT_FLOAT_EQ(material->GetColor().a, 1);

    // Starts at 12 frames because the fade-in check above has already stepped through that much of
    // the time.
    float moving = 12 / 60.f;
    while (!Hand()->isHHFinishSync() && moving < 3) {
        Step();
        moving += 1 / 60.f;
    }
    EXPECT_NEAR(moving, 1.11f, 0.05f);
    EXPECT_THAT(HandObject()->Position(), IsNear(Vector3(300, 100, -4000)));

    StepSeconds(0.7f);
    EXPECT_TRUE(Hand()->isMoveFinished());
    StepSeconds(0.72f);
    // The handle turns false once its object is destroyed, while the member's own object must
    // outlive the hint.
    EXPECT_FALSE(picture);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(memberObject);

    EXPECT_NEAR(UntilShown(), 7, 0.05f);
}

TEST_F(HintHandTest, APictureCarriedFromTheCornerOfTheViewIsNotTurnedOverWithTheHand) {
    // The member stands low at the right, where a bare hand would hang out of the view and is turned over.
    AddMember({400, -300, 0}, 1);
    AddTarget({0, 0, 0}, 1);
    systems.Initialize();
    Step();
    ASSERT_LT(UntilShown(), 30);
    StepSeconds(0.7f);
    ASSERT_TRUE(Hand()->isCloneCreated());
    const Ref<SceneObject> picture = Hand()->cloneObject().value;
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        // World scale is read because the picture hangs under the hand: a turned-over hand would
        // reach it as a negative factor on an axis.
        const Vector3 scale = picture->transform->WorldScale();
        ASSERT_GT(scale.x, 0) << "the letter is mirrored at " << HandObject()->Position().x;
        ASSERT_GT(scale.y, 0) << "the letter is upside down at " << HandObject()->Position().y;
    }
}

TEST_F(HintHandTest, ThePictureTurnsTheShorterWayAndEndsUpright) {
    GameEntity* member = AddMember({0, 0, 0}, 1);
    member->handHelperMember().value->GetTransform()->SetEulerAngles({0, 0, 170});
    GameEntity* target = AddTarget({300, 0, 0}, 1);
    target->handHelperTarget().value->GetTransform()->SetEulerAngles({0, 0, -170});
    systems.Initialize();
    UntilShown();
    StepSeconds(0.7f);
    ASSERT_TRUE(Hand()->isCloneCreated());
    const Ref<Transform> picture = Hand()->cloneObject().value->transform;
    // Waiting for half way proves the direction: the short way from 170 to -170 is 20 degrees up,
    // so at 0.5 the picture is near 180, where the long way would have it near 0.
    ASSERT_TRUE(StepUntil([&] { return Hand()->positionValueInterpolation().value >= 0.5f; }, 2));
    const float v = Hand()->positionValueInterpolation().value;
    // DeltaAngle compares modulo a full turn; at v = 0.6 the expected 182 equals -178.
    EXPECT_NEAR(Math::DeltaAngle(picture->EulerAngles().z, 170 + 20 * v), 0, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return !Hand()->isHHNeedRotate(); }, 2));
    EXPECT_NEAR(Math::DeltaAngle(picture->EulerAngles().z, 0), 0, 0.01f);
}

TEST_F(HintHandTest, APressCancelsTheHintAndRestartsTheSleep) {
    AddMember({0, 0, 0}, 1);
    AddTarget({300, 0, 0}, 1);
    systems.Initialize();
    UntilShown();
    StepSeconds(1);
    ASSERT_TRUE(Hand()->hasPositionValueInterpolation());
    // Taken before the touch, so that the hand can be shown to stop in mid-flight and not go on to
    // the target.
    const Vector3 touched = HandObject()->Position();

    InputFeed::TouchDown(1, {10, 10});
    Step(2);
    EXPECT_TRUE(Hand()->isUseQuickAnimationOfHH());
    EXPECT_EQ(HandObject()->Position(), touched);
    StepSeconds(1);
    EXPECT_FALSE(Hand()->hasCloneObject());
    // No sleep timer runs while the finger is down, so the 20 seconds of holding below bring no
    // hand, and the full 7 begin at the lift.
    EXPECT_FALSE(Hand()->hasTimeout());

    StepSeconds(20);
    EXPECT_FALSE(Showing());
    InputFeed::TouchUp(1, {10, 10});
    EXPECT_NEAR(UntilShown(), 7, 0.05f);
}

TEST_F(HintHandTest, ATouchInTheFirstSleepHoldsItAndALiftStartsAFullSleep) {
    AddMember({0, 0, 0}, 1);
    AddTarget({300, 0, 0}, 1);
    systems.Initialize();
    StepSeconds(3);
    InputFeed::TouchDown(1, {10, 10});
    // 3 + 12 = 15 seconds pass the first sleep of 10, so the hand would be out by now if the touch
    // did not hold the timer.
    StepSeconds(12);
    EXPECT_FALSE(Showing());
    InputFeed::TouchUp(1, {10, 10});
    EXPECT_NEAR(UntilShown(), 7, 0.05f);
}

TEST_F(HintHandTest, ATouchWhileTheHandStaysHidesItTheNormalWay) {
    AddMember({0, 0, 0}, 1);
    AddTarget({300, 0, 0}, 1);
    systems.Initialize();
    UntilShown();
    ASSERT_TRUE(StepUntil([&] { return Hand()->isHHFinishSync(); }, 3));
    Step();
    const Ref<ClipPlayer> player = HandObject()->GetComponent<ClipPlayer>();
    const std::string name = player->clip->name;
    InputFeed::TouchDown(1, {10, 10});
    Step();
    EXPECT_FALSE(Hand()->isUseQuickAnimationOfHH());
    // The quick clip goes by the normal clip's name with "Quick" added. After the landing the
    // plain one is used, played at negative speed.
    EXPECT_TRUE(player->IsPlaying(name) && !player->IsPlaying(name + "Quick"));
    EXPECT_LT(player->State(name)->speed, 0);
    // The finger still down cuts the last wait short.
    Step();
    EXPECT_FALSE(Hand()->hasCloneObject());
    EXPECT_FALSE(Showing());
    InputFeed::TouchUp(1, {10, 10});
    EXPECT_NEAR(UntilShown(), 7, 0.05f);
}

TEST_F(HintHandTest, WithoutAPairOnScreenNothingShows) {
    // There are two ways to lack a pair here: the first member stands far beyond the view's 800,
    // and the second is in view but has no target with index 2.
    AddMember({5000, 0, 0}, 1);
    AddTarget({0, 0, 0}, 1);
    AddMember({0, 0, 0}, 2);
    systems.Initialize();
    StepSeconds(10.1f);
    // The hand may be waiting for its next search or about to start that wait, so either mark is
    // accepted.
    EXPECT_TRUE(Hand()->isHHReadyToSleep() || Hand()->hasTimeout());
    StepSeconds(30);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(Hand()->hasCurrentTarget());
}

TEST_F(HintHandTest, ALostTargetParksTheHandAndALostMemberIsLeftAlone) {
    GameEntity* member = AddMember({0, 0, 0}, 1);
    GameEntity* target = AddTarget({300, 0, 0}, 1);
    systems.Initialize();
    UntilShown();
    // One second is past the making of the picture at about 0.7, so the clone field now holds the
    // picture and not the member's object.
    StepSeconds(1);
    const Ref<SceneObject> picture = Hand()->cloneObject().value;
    Destroy(target->handHelperTarget().value.As<Component>()->sceneObject);
    Step(2);
    EXPECT_FALSE(picture);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(Hand()->isHHReadyToSleep() || Hand()->hasTimeout());

    // The member goes while the hand shows it: no picture is made, and its own object is not touched.
    AddTarget({300, 0, 0}, 1);
    EXPECT_NEAR(UntilShown(), 7, 0.1f);
    // Fetched first, since the member cannot be asked for its transform once its component is
    // destroyed.
    const Ref<Transform> visual = member->handHelperMember().value->GetTransform();
    // Destroys the component alone and leaves its object in the scene; that lets the test see
    // whether the hand's clean-up touches it.
    Destroy(member->handHelperMember().value.As<Component>());
    StepSeconds(1);
    EXPECT_FALSE(Hand()->hasCloneObject());
    EXPECT_FALSE(Hand()->hasCurrentTarget());
    EXPECT_TRUE(visual);
    EXPECT_FALSE(Showing());
}

TEST_F(HintHandTest, APauseLetsTheHintEndAndHoldsTheNextSleep) {
    AddMember({0, 0, 0}, 1);
    AddTarget({300, 0, 0}, 1);
    systems.Initialize();
    UntilShown();
    Hand()->isHandHelperPause(true);
    // Four seconds cover what is left of the hint: about 1.8 to the landing, 0.7 of stay and 0.7
    // of hiding.
    StepSeconds(4);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(Hand()->isHHReadyToSleep());
    // While paused the hand waits ready to sleep but gets no timeout, so the pause does not use up
    // the 7 seconds.
    StepSeconds(20);
    EXPECT_FALSE(Hand()->hasTimeout());
    Hand()->isHandHelperPause(false);
    EXPECT_NEAR(UntilShown(), 7, 0.05f);
}

TEST_F(HintHandTest, TheHandKeepsItsSizeOnTheScreenAsTheCameraZooms) {
    systems.Initialize();
    Step(2);
    Camera::Main()->orthographicSize = 1000;
    Step();
    const Ref<HandHelperSyncScale> sync = HandObject()->GetComponent<HandHelperSyncScale>();
    EXPECT_FLOAT_EQ(HandObject()->LocalScale().x, 0.8f);
    sync->baseCameraSize = 768;
    sync->baseHandScale = 0.4f;
    Step();
    // The scale is the camera's size over the base size, times the base scale: 1000 / 768 * 0.4 is
    // about 0.52.
    EXPECT_FLOAT_EQ(HandObject()->LocalScale().y, 1000 / 768.f * 0.4f);
}

/// A letter as the phonics games build it: the member on the root, the visual object below, the body deeper down.
Ref<SceneObject> AddPhonicsLetter(Vector3 position, Vector2 bodyOffset) {
    const Ref<SceneObject> root = SceneObject::Create("Letter");
    root->transform->SetPosition(position);
    const Ref<SceneObject> visual = SceneObject::Create("Visual", root->transform);
    const Ref<SceneObject> pers = SceneObject::Create("LETTER_PERS", visual->transform);
    const Ref<SceneObject> meshes = SceneObject::Create("MESHES_FINAL", pers->transform);
    const Ref<SceneObject> body = SceneObject::Create("BODY", meshes->transform);
    const Ref<SceneObject> shape = SceneObject::Create("Shape", body->transform);
    shape->transform->SetLocalPosition(Vector3(bodyOffset.x, bodyOffset.y, 0));
    // The box is centred on the shape's own origin, so the body's centre is the letter's position
    // plus bodyOffset.
    shape->AddComponent<MeshRenderer>()->OwnMesh()->SetBounds({{}, {80, 120, 0}});
    for (const char* name : {"ARM_RIGHT_IK", "ARM_LEFT_IK", "VERTUSHKA1_CONTROL"})
        SceneObject::Create(name, pers->transform);
    return root;
}

using HandHelperSceneTest = WorldTest;

TEST_F(HandHelperSceneTest, AMemberMeasuresItsCentreOnceAndFollowsItsBody) {
    const Ref<SceneObject> letter = AddPhonicsLetter({100, 0, 0}, {10, 30});
    const Ref<HandHelperMemberPhonics> member = letter->AddComponent<HandHelperMemberPhonics>();
    // The sum is 100 + 10 and 0 + 30. Raising the body by 50 then brings the centre to 80, so it
    // is kept relative to the body and not to the letter's root.
    EXPECT_THAT(member->GetCenterPosition(), IsNear(Vector3(110, 30, 0)));
    const Ref<Transform> body = letter->transform->Find("Visual/LETTER_PERS/MESHES_FINAL/BODY");
    body->SetLocalPosition({0, 50, 0});
    EXPECT_THAT(member->GetCenterPosition(), IsNear(Vector3(110, 80, 0)));
    EXPECT_EQ(member->GetTransform(), letter->transform->GetChild(0));
    EXPECT_THROW(member->GetShiftToCenter(), NotSupportedError);
    EXPECT_TRUE(member->Exists());
    const Ref<IHandHelperMember> held = member;
    Destroy(letter);
    Step();
    EXPECT_FALSE(held);
    // Exists has to be callable through a handle whose object is gone, and answer false.
    EXPECT_FALSE(held->Exists());
}

TEST_F(HandHelperSceneTest, TheRocketMemberMakesOnePivotAndATargetGoesByItsPivotsOffset) {
    const Ref<SceneObject> rocket = AddPhonicsLetter({0, 0, 0}, {20, 40});
    const Ref<HandHelperMemberPhonicsSpace> member = rocket->AddComponent<HandHelperMemberPhonicsSpace>();
    EXPECT_THAT(member->GetCenterPosition(), IsNear(Vector3(20, 40, 0)));
    // The second call must find the pivot the first one made; a fresh one per call would leave two
    // under the holder.
    EXPECT_THAT(member->GetCenterPosition(), IsNear(Vector3(20, 40, 0)));
    const Ref<Transform> holder = rocket->transform->GetChild(0)->GetChild(0);
    int pivots = 0;
    for (int i = 0; i < holder->ChildCount(); ++i) pivots += holder->GetChild(i)->sceneObject->name == "pivot";
    EXPECT_EQ(pivots, 1);

    // The silhouette's body box is centred 30 to the right of its own position.
    const Ref<SceneObject> place = SceneObject::Create("Silhouette");
    place->transform->SetPosition({200, 0, 0});
    AddShape({50, 50}, {30, 0, 0}, place->transform);
    const Ref<HandHelperTargetPhonics> target = place->AddComponent<HandHelperTargetPhonics>();
    EXPECT_THAT(target->GetCenterPosition(), IsNear(Vector3(200, 0, 0)));
    // The shift runs from the box's centre back to the position: 200 - 230 = -30.
    EXPECT_THAT(target->GetShiftToCenter(), IsNear(Vector3(-30, 0, 0)));
    place->transform->GetChild(0)->SetLocalEulerAngles({0, 0, 45});
    EXPECT_THAT(target->GetEulerAngles(), IsNear(Vector3(0, 0, 45)));
}

TEST_F(HandHelperSceneTest, ThePlainTargetTakesItsFirstChildAsBodyOrElseItself) {
    // The hand goes to the body itself, a child 40 above the place whose box lies 25 below its pivot; the shift to the
    // box's middle is measured anew each time, so it follows the body's turns.
    const Ref<SceneObject> place = SceneObject::Create("Box");
    place->transform->SetPosition({-100, 20, 0});
    const Ref<SceneObject> body = SceneObject::Create("Letter", place->transform);
    body->transform->SetLocalPosition({0, 40, 0});
    body->AddComponent<MeshRenderer>()->OwnMesh()->SetBounds({{0, -25, 0}, {60, 60, 0}});
    const Ref<HandHelperTarget> target = place->AddComponent<HandHelperTarget>();
    EXPECT_THAT(target->GetCenterPosition(), IsNear(Vector3(-100, 60, 0)));
    EXPECT_THAT(target->GetShiftToCenter(), IsNear(Vector3(0, 25, 0)));
    body->transform->SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the box's offset (0, -25) becomes (25, 0), and the shift is its
    // opposite.
    EXPECT_THAT(target->GetShiftToCenter(), IsNear(Vector3(-25, 0, 0)));
    EXPECT_THAT(target->GetEulerAngles(), IsNear(Vector3(0, 0, 90)));
    body->transform->SetLocalPosition({10, 40, 0});
    EXPECT_THAT(target->GetCenterPosition(), IsNear(Vector3(-90, 60, 0)));

    // An empty object is its own body: the hand goes to where it stands, and follows it.
    const Ref<SceneObject> empty = SceneObject::Create("Side");
    empty->transform->SetPosition({300, -50, 0});
    const Ref<HandHelperTarget> side = empty->AddComponent<HandHelperTarget>();
    EXPECT_THAT(side->GetCenterPosition(), IsNear(Vector3(300, -50, 0)));
    empty->transform->SetPosition({320, -50, 0});
    EXPECT_THAT(side->GetCenterPosition(), IsNear(Vector3(320, -50, 0)));
    const Ref<IHandHelperTarget> held = side;
    EXPECT_TRUE(held->Exists());
    Destroy(empty);
    Step();
    EXPECT_FALSE(held);
}

TEST_F(HandHelperSceneTest, ThePhonicsPictureIsAQuietUprightCopyThatLeavesTheLetterAlone) {
    AddMainCamera(500);
    const Ref<SceneObject> letter = AddPhonicsLetter({100, 0, 0}, {0, 0});
    letter->transform->SetEulerAngles({0, 0, 20});
    letter->transform->SetLocalScale({2, 2, 1});
    const Ref<HandHelperMemberPhonics> member = letter->AddComponent<HandHelperMemberPhonics>();
    HelperInitService init;
    const auto [picture, material] = init.ReturnPreparedCopyOfMember(member);
    Step();
    EXPECT_THAT(picture->transform->EulerAngles(), IsNear(Vector3(0, 0, 20)));
    EXPECT_THAT(picture->transform->LocalScale(), IsNear(Vector3(2, 2, 1)));
    EXPECT_EQ(material->GetShader().Name(), "UI/Default");
    // Alpha 0 lets the picture start unseen and fade in.
    EXPECT_EQ(material->GetColor().a, 0);
    EXPECT_EQ(picture->GetComponent<MeshRenderer>()->SharedMaterial(), material);
    EXPECT_FALSE(picture->GetComponent<BoxCollider>());
    // The body's box centre is the position: the picture is only moved 56 units down.
    EXPECT_THAT(picture->GetComponent<MeshRenderer>()->mesh->GetBounds().center, IsNear(Vector3(0, -56, 0)));
    EXPECT_TRUE(letter->transform->FindDeep("VERTUSHKA1_CONTROL"));
    // The original alone still has the component; the copy must not act as a member.
    EXPECT_EQ(FindObjectsOfType<HandHelperMemberPhonics>().size(), 1u);
}

TEST_F(HandHelperSceneTest, TheHandHidesByPlayingItsAppearingBackwards) {
    HelperInitService init;
    const Ref<IHandHelperBehaviour> hand = init.InstantiateHandHelper();
    Step();
    const Ref<ClipPlayer> player = hand->GetTransform()->GetComponent<ClipPlayer>();
    const std::string name = player->clip->name;
    hand->ShowHand();
    Step();
    EXPECT_TRUE(player->IsPlaying(name));
    // True picks the quick clip, false the normal one; both run backwards, hence the negative
    // speeds.
    hand->HideHand(true);
    Step();
    EXPECT_TRUE(player->IsPlaying(name + "Quick"));
    EXPECT_LT(player->State(name + "Quick")->speed, 0);
    hand->HideHand(false);
    Step();
    EXPECT_LT(player->State(name)->speed, 0);
}

/// A letter of the letter games is its own member and target; its centre lies above its origin.
struct LetterSide final : Behaviour, IHandHelperMember, IHandHelperTarget {
    bool Exists() override { return true; }
    Vector3 GetCenterPosition() override { return transform->Position() + Vector3(20, 165, 0); }
    // With no shift and the same object on both sides, a hint starts and ends at one point.
    Vector3 GetShiftToCenter() override { return {}; }
    Vector3 GetScale() override { return transform->WorldScale(); }
    Vector3 GetEulerAngles() override { return transform->EulerAngles(); }
    Ref<Transform> GetTransform() override { return transform; }
};

/// The letter games carry no picture: the copy is an empty object.
struct EmptyCopies final : HelperInitService {
    std::pair<Ref<SceneObject>, std::shared_ptr<Material>> ReturnPreparedCopyOfMember(Ref<IHandHelperMember>) override {
        // The systems still receive an object and a material, so the clone field is filled and
        // cleared in these tests as well.
        return {SceneObject::Create("Copy"), Material::Create("Sprites/Default")};
    }
};

class LetterHintHandTest : public WorldTest {
protected:
    LetterHintHandTest() { AddMainCamera(500)->SetAspect(1.6f); }

    // Kept apart from the constructor because the traits are chosen per test, and because the
    // tests put their letters in before the systems are initialized.
    template <class Traits = LetterHandHelperTraits<LiveLettersContext>>
    void Build() {
        systems.Add<BasicTimeoutFeature<LiveLettersContext>>(letters);
        systems.Add<BasicScreenSizeFeature<LiveLettersContext>>(letters);
        systems.Add<BasicHandHelperFeature<LiveLettersContext, Traits>>(letters, params, init);
        systems.Initialize();
    }

    LiveLettersEntity* AddLetter(Vector3 at) {
        const Ref<LetterSide> side = AddShape({100, 100}, at)->AddComponent<LetterSide>();
        LiveLettersEntity* letter = letters.CreateEntity();
        letter->AddTransform(side->transform);
        // One component plays both sides, and the pair index belongs to the entity that holds
        // them, so the letter is its own target.
        letter->AddHandHelperMember(side);
        letter->AddHandHelperTarget(side);
        letter->AddHandHelperPairIndex(0);
        letter->isHandHelperElementActive(true);
        return letter;
    }

    LiveLettersEntity* Hand() const { return letters.GetGroup(LiveLettersMatcher::HandHalper).GetEntities().front(); }
    Ref<Transform> HandObject() const { return Hand()->handHelperBehaviour().value->GetTransform(); }
    bool Showing() const { return Hand()->hasHandHelperBehaviour() && HandObject()->Position().x < 5000; }
    float UntilShown(float limit = 30) {
        float waited = 0;
        for (; !Showing() && waited < limit; waited += 1 / 60.f) Step();
        return waited;
    }

    LiveLettersContext& letters = Contexts::sharedInstance().liveLetters;
    // Both sleeps are 5 seconds, so the first and later showings are expected after the same wait.
    HelperParamsService params{
        {.screenShift = {}, .sleep = 5, .sleepAwait = 1, .firstSleep = 5, .speed = 0, .z = -500}};
    EmptyCopies init;
};

TEST_F(LetterHintHandTest, TheHandRestsOnALetterAndHidesThere) {
    AddLetter({100, 0, 0});
    Build();
    EXPECT_NEAR(UntilShown(), 5, 0.05f);
    Step();
    // The centre lies (20, 165) from the letter's origin, hence 100 + 20 = 120.
    EXPECT_THAT(HandObject()->Position(), IsNear(Vector3(120, 165, -500)));
    StepSeconds(0.5f);
    EXPECT_TRUE(Hand()->isHHFinishSync() && Hand()->isHHNeedToHide());
    // With the 0.5 before it, the hand rests about 2.5 seconds in total; then comes the 0.7 of
    // hiding.
    StepSeconds(2.05f);
    EXPECT_TRUE(Hand()->isMoveFinished());
    EXPECT_THAT(HandObject()->Position(), IsNear(Vector3(120, 165, -500)));
    StepSeconds(0.75f);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(Hand()->hasCloneObject());
    EXPECT_NEAR(UntilShown(), 5, 0.1f);
}

TEST_F(LetterHintHandTest, ATouchInTheFirstHalfSecondTakesTheHandAwayAtOnce) {
    AddLetter({0, 0, 0});
    Build();
    UntilShown();
    StepSeconds(0.2f);
    InputFeed::TouchDown(1, {10, 10});
    Step(2);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(Hand()->hasCloneObject() || Hand()->hasPositionValueInterpolation());
    InputFeed::TouchUp(1, {10, 10});
    // The pending half-second step still comes, and its two seconds stand in for the sleep.
    EXPECT_NEAR(UntilShown(), 2.3f, 0.1f);
}

TEST_F(LetterHintHandTest, ALetterOnTheViewsEdgeIsNotOnScreen) {
    // 500 * 1.6 = 800 puts the letter's origin exactly on the right border, which counts as
    // outside.
    AddLetter({800, 0, 0});
    Build();
    StepSeconds(12);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(letters.GetGroup(LiveLettersMatcher::HHElementOnScreen).GetEntities().size());
}

/// A copy whose on-screen test looks at letter characters by their records, as the washing game's does.
struct CharacterTraits : LetterHandHelperTraits<LiveLettersContext> {
    // The feature reads these through its Traits parameter, so declaring them here hides the
    // base's functions of the same name without virtual calls.
    static Engine::Matcher<LiveLettersEntity> OnScreenMembers() {
        return AllOf(LiveLettersMatcher::HandHelperMember, LiveLettersMatcher::LiveLetterCharacter,
                     LiveLettersMatcher::HandHelperPairIndex, LiveLettersMatcher::HandHelperElementActive);
    }
    static Vector3 MemberPoint(LiveLettersEntity* member) { return member->position().value; }
};

TEST_F(LetterHintHandTest, TheSearchAsksOnlyForTheMarkWhateverTheOnScreenTestAsks) {
    LiveLettersEntity* letter = AddLetter({0, 0, 0});
    letter->AddLiveLetterCharacter("a", "a");
    // MemberPoint reads this record, so it must be there before the on-screen test runs.
    letter->AddPosition({0, 0, 0});
    Build<CharacterTraits>();
    Step(2);
    ASSERT_TRUE(letter->isHHElementOnScreen());
    // No longer tested, it keeps its mark, and the search still finds it.
    letter->RemoveLiveLetterCharacter();
    EXPECT_NEAR(UntilShown(), 5, 0.05f);
}

/// A hand that works where it showed: it has no flight, and its own system keeps it busy on the member, marking it
/// done after a second; the hide clears that mark.
struct WorkingHandTraits : PointingHandHelperTraits<LiveLettersContext> {
    static constexpr bool kHasFlight = false;
    struct FollowMemberSystem final : HandHelperSystems::HandSystem<LiveLettersContext> {
        // Runs on the hand just while it has both a current target and a position.
        explicit FollowMemberSystem(LiveLettersContext& game)
            : HandSystem(game, AllOf(LiveLettersMatcher::CurrentTarget, LiveLettersMatcher::Position)) {}
        void Process(LiveLettersEntity* hand) override {
            // The 61st processed frame and those after it set the mark, about a second at 60 steps
            // a second.
            if (++frames > 60) hand->isWaitForEndState(true);
            const Vector3 at = hand->position().value;
            // One unit per frame: 0.4 seconds make 24 frames, which is why the test can ask for
            // more than 20.
            hand->ReplacePosition({at.x + 1, at.y, at.z});
        }
        int frames = 0;
    };
};

TEST_F(LetterHintHandTest, AHandWithoutAFlightRunsItsOwnWorkOnTheMemberAndTheHideEndsIt) {
    LiveLettersEntity* letter = AddLetter({100, 0, 0});
    letter->AddPosition({100, 0, 0});
    Build<WorkingHandTraits>();
    EXPECT_NEAR(UntilShown(), 5, 0.05f);
    const float x = HandObject()->Position().x;
    StepSeconds(0.4f);
    EXPECT_GT(HandObject()->Position().x, x + 20) << "its own system moves it";
    StepSeconds(1.2f);
    EXPECT_TRUE(Hand()->isWaitForEndState());
    // At the end of the stay the hand hides where it is, the mark goes, and no flight ever begins.
    StepSeconds(1.2f);
    EXPECT_TRUE(Hand()->isDestroyProcess());
    EXPECT_FALSE(Hand()->isWaitForEndState());
    // The interpolation may sit at 0, but a ready mark together with a positive value would mean
    // that a flight had begun.
    EXPECT_FALSE(Hand()->isReadyToMove() && Hand()->hasPositionValueInterpolation() &&
                 Hand()->positionValueInterpolation().value > 0);
    StepSeconds(0.8f);
    EXPECT_FALSE(Showing());
}

TEST_F(LetterHintHandTest, ThePointingHandFindsLettersByTheirPositionNotTheirObjects) {
    // The object stands in view, but the letter's record has it walking in from outside; the other has no record yet.
    LiveLettersEntity* walking = AddLetter({0, 0, 0});
    walking->AddPosition({-1200, 0, 0});
    AddLetter({100, 0, 0});
    Build<PointingHandHelperTraits<LiveLettersContext>>();
    // Long enough for the sleep of 5 and for further searches after it, with neither letter found.
    StepSeconds(12);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(letters.GetGroup(LiveLettersMatcher::HHElementOnScreen).GetEntities().empty());
    walking->ReplacePosition({300, 0, 0});
    // The search that found nothing comes again within a second.
    EXPECT_LT(UntilShown(), 1.05f);
    Step();
    // It shows itself at the letter's own object, and rests there.
    EXPECT_THAT(HandObject()->Position(), IsNear(Vector3(20, 165, -500)));
    StepSeconds(0.5f);
    EXPECT_TRUE(Hand()->isHHNeedToHide());
}

TEST(HandHelperExtencionsTest, TheShuffleMovesEveryElementAndAnglesFoldIntoAHalfTurn) {
    int a = 0, b = 1, c = 2;
    for (int run = 0; run < 20; ++run) {
        std::vector<int*> list{&a, &b, &c};
        HandHelperExtencions::ShuffleEntities(list);
        // No element may keep its place; with two that leaves just the swap, so the result below
        // is certain. For three the order varies, and the repeated runs make a kept place likely
        // to show.
        EXPECT_TRUE(list[0] != &a && list[1] != &b && list[2] != &c);
        std::vector<int*> two{&a, &b};
        EXPECT_EQ(HandHelperExtencions::ShuffleEntities(two), (std::vector<int*>{&b, &a}));
    }
    // The range runs from -180 exclusive to 180 inclusive: 190 - 360 = -170, -190 + 360 = 170, and
    // 540 and 180 both give 180.
    const std::pair<float, float> angles[] = {{190, -170}, {-190, 170}, {540, 180}, {180, 180}, {-30, -30}};
    for (const auto& [in, out] : angles) EXPECT_FLOAT_EQ(HandHelperExtencions::AngleClamp180(in), out) << in;
}

TEST(HelperParamsServiceTest, TheSetsDifferWhereTheirGamesNeed) {
    const HelperParamsService standard;
    const HelperParamsServiceElevators elevators;
    const HelperParamsServiceHideAndSeek hideAndSeek;
    EXPECT_EQ(standard.ScreenShiftForActiveHand(), Vector2(250, 50));
    EXPECT_EQ(elevators.ScreenShiftForActiveHand(), Vector2(0, 200));
    EXPECT_EQ(hideAndSeek.ScreenShiftForActiveHand(), Vector2(-500, -500));
    EXPECT_EQ(standard.sleepScreenTime(), 7);
    EXPECT_EQ(hideAndSeek.sleepScreenTime(), 4);
    EXPECT_EQ(hideAndSeek.sleepScreenTimeAwait(), 1.5f);
    EXPECT_EQ(elevators.firstSleepScreenTime(), 10);
    EXPECT_EQ(standard.handHelperZPosition(), -4000);
    // The argument becomes the first sleep; the other values are the set's own.
    const HelperParamsService pointing(HelperParamsService::Pointing(6));
    EXPECT_EQ(pointing.ScreenShiftForActiveHand(), Vector2(0, 0));
    EXPECT_EQ(pointing.firstSleepScreenTime(), 6);
    EXPECT_EQ(pointing.sleepScreenTime(), 5);
    EXPECT_EQ(pointing.sleepScreenTimeAwait(), 1);
    EXPECT_EQ(pointing.interpolationSpeed(), 0);
    EXPECT_EQ(pointing.timeStayHandBeforeHide(), 0.7f);
    EXPECT_EQ(pointing.handHelperZPosition(), -500);
}

}  // namespace
}  // namespace Zelk::Quorvane
