/*
 * Drives the helper hand's systems frame by frame, outside any game scene, and checks when a hint
 * comes, which kind it is, how the hand moves and what is left afterwards. The fixture gives the
 * systems a scripted pointer and a hand that counts its calls. A test sets flags and target
 * entities in the shared context, lets time pass and then reads the hand's entity and the
 * counters. The context outlives a test, so the fixture's destructor has to empty it.
 */
#include <gmock/gmock.h>

#include "app/world/components/helper_hand.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "games/running/helper_hand/services.h"
#include "games/running/helper_hand/systems.h"
#include "games/running/services.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using M = HelperHandContextMatcher;
using Vantorin::SystemsThatCanControlsHelperHand;

/// A pointer that the test presses.
class TestInput final : public IInputService {
public:
    LLSwipeDirection GetSwipe() override { return LLSwipeDirection::None; }
    std::optional<Vector3> GetTouchDown() const override { return down; }
    std::optional<Vector3> GetTouch() const override { return std::nullopt; }
    std::optional<Vector3> GetTouchUp() const override { return std::nullopt; }

    // Stays set until the test resets it, so a press lasts for as many frames as are run in
    // between.
    std::optional<Vector3> down;
};

/// Counts what it is asked to play; its clips last half a second, the quick ones a fifth.
class TestHand final : public Behaviour, public IHelperHandBehaviour {
public:
    static void Describe(Type<TestHand>&) {}

    void PlayShowAnimation() override { ++shows; }
    void PlayQuickShowAnimation() override { ++quickShows; }
    void PlayHideAnimation() override { ++hides; }
    void PlayQuickHideAnimation() override { ++quickHides; }
    void PlayShowAnimationInMove() override {}
    float GetShowAnimationTime() const override { return 0.5f; }
    float GetQuickShowAnimationTime() const override { return 0.2f; }
    float GetHideAnimationTime() const override { return 0.5f; }
    float GetQuickHideAnimationTime() const override { return 0.2f; }
    // Twice the fixture camera's size of 384, so the hand is expected at 384 / 768 = 0.5 of its
    // base scale of 1.
    float baseCameraOrthographicSize() const override { return 768; }
    float baseHandScale() const override { return 1; }

    int shows = 0, quickShows = 0, hides = 0, quickHides = 0;
};

class TestInstantiate final : public IHelperHandInstantiate {
public:
    // Two levels: the returned container is the parent, and the behaviour sits on its child. The
    // child's component is kept so that a test can read its counters.
    Ref<SceneObject> InstantiateHelperHand() override {
        const Ref<SceneObject> container = SceneObject::Create("Container");
        const Ref<SceneObject> visual = SceneObject::Create("HelperHand", container->transform);
        hand = visual->AddComponent<TestHand>();
        return container;
    }
    // Expects the object that carries the component itself, which is the child and not the
    // container. A null object gives a null behaviour.
    Ref<IHelperHandBehaviour> GetIHelperHandBehaviour(Ref<SceneObject> object) override {
        return object ? Ref<IHelperHandBehaviour>(object->GetComponent<TestHand>().Get()) : nullptr;
    }

    Ref<TestHand> hand;
};

// Fills the reference that the drag settings need. No test here enables dragging, so an empty
// transform is enough.
class NoClone final : public ICloneBody {
public:
    Ref<Transform> CloneBody(Ref<Transform>) override { return {}; }
};

struct HelperHandTest : EngineTest {
    // The members, the systems among them, are already constructed when this body runs. The
    // component type and the camera still come before Initialize, because that call creates the
    // hand: the first test finds its entity before any frame has run.
    HelperHandTest() {
        Types::Register<TestHand>();
        camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        camera->sceneObject->tag = "MainCamera";
        camera->orthographicSize = 384;
        systems.Initialize();
    }
    ~HelperHandTest() override {
        // The systems were built on this context, so they are torn down and their reactive parts
        // stopped before its entities go. Without the reset, this test's hand and targets would
        // still be there for the next test in the same process.
        systems.TearDown();
        systems.DeactivateReactiveSystems();
        Context().Reset();
    }

    static HelperHandContext& Context() { return Contexts::sharedInstance().helperHandContext; }
    static HelperHandContextEntity* Hand() { return Context().helperHandEntity(); }
    static bool Active() { return Hand()->isHelperHandNowActive(); }

    // Looks before each frame, so a condition that already holds costs no time, and once more
    // after the last frame. It goes through Frame, since the hand's systems run only when the
    // fixture executes them.
    [[nodiscard]] bool StepUntilFrame(const std::function<bool()>& condition, float seconds) {
        for (float t = 0; t < seconds; t += Time::kStep) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += Time::kStep) Frame();
    }
    // The systems run before the engine steps, so whatever a test has just changed is seen by them
    // in this same frame.
    void Frame() {
        systems.Execute();
        systems.Cleanup();
        Step();
    }
    // The press is there for one frame only. Left set, it would go on restarting the wait and no
    // hint could come.
    void Touch() {
        input.down = Vector3(10, 10, 0);
        Frame();
        input.down.reset();
    }
    static HelperHandContextEntity* TouchTarget(Ref<Transform> object) {
        HelperHandContextEntity* target = Context().CreateEntity();
        target->isTouchHelperHandTarget(true);
        target->AddGlobal_Transform(object);
        return target;
    }
    // The path is vertical: x stays at 750 while y goes from -800 to 400, so a test has to watch
    // only y.
    static HelperHandContextEntity* SwipeTarget() {
        HelperHandContextEntity* target = Context().CreateEntity();
        target->isSwipeHelperHandTarget(true);
        target->AddStartPosition({750, -800, 0});
        target->AddFinishPosition({750, 400, 0});
        return target;
    }
    // Empty while no kind controls the hand, so dereference it only once the hand is known to be
    // active.
    static std::optional<SystemsThatCanControlsHelperHand> Kind() {
        if (!Hand()->hasSystemThatControlsHelperHand()) return std::nullopt;
        return Hand()->systemThatControlsHelperHand().value;
    }

    Ref<Camera> camera;
    TestInput input;
    TestInstantiate instantiate;
    EcoSystemParamsDefault eco;
    TouchHelperHandParamsDefault touch;
    SwipeHelperHandParamsDefault swipe;
    NoClone clone;
    DragAndDropHelperHandParamsDefault drag{clone};
    // Declared last, because members are built in order of declaration and this one is given the
    // input, the instantiator and the settings above. It is also destroyed before them.
    HelperHandSystems systems{Context(), input, instantiate, eco, touch, swipe, drag};
};

TEST_F(HelperHandTest, TheHandWaitsFiveSecondsWithoutATouchThenTapsATargetFollowingItAndHides) {
    ASSERT_TRUE(Hand());
    Context().isTouchHelperHandSystemActivated(true);
    Frame();
    EXPECT_TRUE(Hand()->hasTimerHelperHandActivate()) << "an enabled kind starts the wait";
    Frames(5.1f);
    EXPECT_FALSE(Active()) << "with no targets nothing shows";
    EXPECT_FALSE(Hand()->hasTimerHelperHandActivate()) << "and the wait stops";

    const Ref<SceneObject> stone = SceneObject::Create("Stone");
    stone->transform->SetPosition({100, 200, 0});
    TouchTarget(stone->transform)->AddHelperHandOffset({450, 0, 0});
    // The wait had stopped for lack of targets, so the new one starts it from zero: nothing at 4.9
    // s, the hand at 5.1 s.
    Frames(4.9f);
    EXPECT_FALSE(Active());
    Frames(0.2f);
    ASSERT_TRUE(Active());
    EXPECT_EQ(Kind(), SystemsThatCanControlsHelperHand::TouchHelperHandSystem);
    EXPECT_EQ(instantiate.hand->shows, 1);
    // The stone's x of 100 plus the offset of 450 gives 550. Once the stone is at x 0, the same
    // sum gives 450.
    EXPECT_EQ(Hand()->helperHandContainerTransform().value->Position(), Vector3(550, 200, -100));
    stone->transform->SetPosition({0, 300, 0});
    Frame();
    EXPECT_EQ(Hand()->helperHandContainerTransform().value->Position(), Vector3(450, 300, -100)) << "it follows";
    Frames(3);
    EXPECT_EQ(instantiate.hand->hides, 1);
    // The hide clip lasts 0.5 s, and the hand counts as active until it is over.
    Frames(0.6f);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Context().isActivatedTarget());
    EXPECT_FALSE(Hand()->isNeedSyncHelperHandWithTargetTransform());
    EXPECT_TRUE(Hand()->hasTimerHelperHandActivate()) << "the next wait begins";
    EXPECT_FLOAT_EQ(Hand()->global_Transform().value->LocalScale().x, 0.5f) << "scaled to the camera";
}

TEST_F(HelperHandTest, ATouchRestartsTheWaitAndEndsAShownHintQuickly) {
    Context().isTouchHelperHandSystemActivated(true);
    const Ref<SceneObject> stone = SceneObject::Create("Stone");
    TouchTarget(stone->transform);
    Frames(4);
    Touch();
    // Eight seconds have passed in all, but only four since the touch. Another 1.2 s make 5.2 and
    // the hint comes.
    Frames(4);
    EXPECT_FALSE(Active()) << "the wait started again";
    Frames(1.2f);
    ASSERT_TRUE(Active());
    Touch();
    EXPECT_EQ(instantiate.hand->quickHides, 1);
    EXPECT_TRUE(Hand()->isHidingProcess());
    // Enough for the quick clip of 0.2 s but not for the normal one of 0.5 s, so the hand must
    // have waited for the quick one.
    Frames(0.3f);
    EXPECT_FALSE(Active());
    // No timer of the ended hint is left to end the next one.
    EXPECT_FALSE(Hand()->hasTimerHelperHandDeactivate());
}

TEST_F(HelperHandTest, ATouchInTheFrameOfActivationLeavesNoRequestForALaterHint) {
    Context().isSwipeHelperHandSystemActivated(true);
    SwipeTarget();
    // Only brings the wait near its end. A touch before the activation would merely restart the
    // wait and miss the case.
    Frames(5.0f);
    // Step to the frame in which the chosen target is activated, and touch in it.
    for (int frame = 0; frame < 30 && !Context().isActivatedTarget(); ++frame) Frame();
    ASSERT_TRUE(Context().isActivatedTarget());
    Touch();
    EXPECT_FALSE(Hand()->hasTimerHelperHandDeactivate());
    Frames(2);
    EXPECT_FALSE(Context().isNeedDeactivateHelperHand());
    EXPECT_FALSE(Active());
    // Two seconds of the new wait are already gone, so four more take it past five.
    ASSERT_TRUE(StepUntilFrame([] { return Active(); }, 4)) << "the next hint comes";
    // The touched hint had already counted one quick show, so this one makes two.
    EXPECT_EQ(instantiate.hand->quickShows, 2) << "a swipe shows quickly, on the move";
}

TEST_F(HelperHandTest, WithTapsAndSwipesTheHintsAlternateAndASwipeMovesTheHandFromStartToFinish) {
    Context().isTouchHelperHandSystemActivated(true);
    Context().isSwipeHelperHandSystemActivated(true);
    const Ref<SceneObject> stone = SceneObject::Create("Stone");
    TouchTarget(stone->transform);
    SwipeTarget();
    std::vector<SystemsThatCanControlsHelperHand> kinds;
    for (int hint = 0; hint < 6; ++hint) {
        ASSERT_TRUE(StepUntilFrame([&] { return Active(); }, 8)) << hint;
        kinds.push_back(*Kind());
        if (kinds.back() == SystemsThatCanControlsHelperHand::SwipeHelperHandSystem) {
            // The swipe is sampled twice: after 0.75 s the hand must be strictly between the two
            // ends, and after 1.51 s within 1 of the finish.
            Frames(0.75f);
            const float y = Hand()->helperHandContainerTransform().value->Position().y;
            EXPECT_GT(y, -800);
            EXPECT_LT(y, 400);
            Frames(0.76f);
            EXPECT_NEAR(Hand()->helperHandContainerTransform().value->Position().y, 400, 1) << "at the finish";
        }
        ASSERT_TRUE(StepUntilFrame([&] { return !Active(); }, 5)) << hint;
    }
    // Only neighbours are compared, so either kind may come first.
    for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_NE(kinds[i], kinds[i - 1]) << i;
}

TEST_F(HelperHandTest, DeletingAllTargetsEmptiesTheGroupOnceAndAgainForLaterOnes) {
    Context().isNeedDeleteAllTargets(true);
    Frame();
    EXPECT_FALSE(Context().isNeedDeleteAllTargets()) << "with no targets the request only goes";
    EXPECT_TRUE(Logged("DeleteAll  "));
    SwipeTarget();
    SwipeTarget();
    Frame();
    EXPECT_EQ(Context().GetGroup(M::HelperHandTarget).Count(), 2);
    Context().isNeedDeleteAllTargets(true);
    Frame();
    EXPECT_EQ(Context().GetGroup(M::HelperHandTarget).Count(), 0);
    EXPECT_EQ(Context().GetGroup(M::SwipeHelperHandTarget).Count(), 0);
    // A target made after the first clearing shows that the request works again and not just once.
    SwipeTarget();
    Frame();
    Context().isNeedDeleteAllTargets(true);
    Frame();
    EXPECT_EQ(Context().GetGroup(M::SwipeHelperHandTarget).Count(), 0);
    EXPECT_TRUE(Hand()) << "the hand stays";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Dashvale
