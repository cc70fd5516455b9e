/*
 * Runs animations on characters, partly through components on entities and partly through the
 * shared controller, and checks the states, parameters and flags that result. The fixture adds the
 * timeout, queue, animation and destroy systems to the world test's list, so a request placed on
 * an entity takes effect as steps run them. Tests that call the controller directly need no
 * entity, though one checks that entities holding the animator are told of its state. The last
 * test puts a recording object in the animator's place to see which calls arrive and in what
 * order.
 */
#include "app/world/animators/animation_behaviour.h"
#include "app/world/animators/animator_behaviour.h"
#include "app/world/animators/animator_controller.h"
#include "app/world/components/letters.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/tests/world_test.h"
#include "contexts/eggs_game.h"
#include "contexts/live_letters.h"
#include "engine/audio/audio_source.h"

namespace Zelk::Quorvane {
namespace {

using testing::ElementsAre;

struct AnimationTest : WorldTest {
    AnimationTest() {
        systems.Add<TimeoutFeature>(game);
        systems.Add<AnimationQueuePlayerSystem>(game);
        systems.Add<AnimationFeature>(game);
        systems.Add<DestroyFeature>(game);
    }

    /// The states that the animator goes through in so many seconds, or until it is destroyed.
    std::vector<std::string> StatesDuring(float seconds) const {
        // The state is read before each step, so the list starts with the state at the call, and
        // runs of the same state collapse into one entry. A step may destroy the animator, hence
        // the test of the handle on each pass before it is used.
        std::vector<std::string> states;
        for (float time = 0; time < seconds && animator; time += Time::kStep) {
            const std::string name = animator->CurrentState().name;
            if (states.empty() || states.back() != name) states.push_back(name);
            Step();
        }
        return states;
    }

    Ref<Animator> animator = SpawnCharacter();
    Ref<AnimatorController> controller = AnimatorController::Instance();
};

TEST_F(AnimationTest, AQueuePlaysEachItemOnceAndTheEntityGoesWithItsObjectAfterwards) {
    const Ref<GameEntity> entity = game.CreateEntity();
    entity->AddAnimatorTrigger(animator->AddComponent<AnimatorBehaviour>());
    entity->AddDestroyer(animator->AddComponent<DestroyerBehaviour>());
    entity->AddAnimationQueue({});
    entity->animationQueue().value.push({.name = "JOY", .delay = 1});
    entity->animationQueue().value.push({.name = "MOVING", .value = 3});
    // The leading IDLE_0 is read before the first step. The one between JOY and RUN shows that the
    // first item ended before the second began; MOVING with value 3 appears as the state RUN.
    EXPECT_THAT(StatesDuring(3), ElementsAre("IDLE_0", "JOY", "IDLE_0", "RUN", "IDLE_0"));
    EXPECT_FALSE(entity->isAnimationPlaying());

    entity->AddAnimationTimeout(0.2f);
    entity->AddAnimationStart("JOY", 1, WrapMode::Once);
    StepSeconds(0.15f);
    // After 0.15 of the 0.2 seconds the request must still be waiting on the entity, not yet
    // consumed.
    EXPECT_TRUE(entity->hasAnimationStart());
    ASSERT_TRUE(StepUntil([&] { return entity->isAnimationPlaying(); }, 0.2f));
    // Set while JOY is still playing, so the destruction waits for the clip to end. StatesDuring
    // then stops early because the animator's handle has become empty.
    entity->isDestroyAfterAnimationFinished(true);
    EXPECT_THAT(StatesDuring(3), ElementsAre("JOY", "IDLE_0"));
    EXPECT_FALSE(entity || animator);
}

TEST_F(AnimationTest, ALoopStaysUntilStoppedAndAnIntGoesBackToItsEarlierValue) {
    const Ref<Animator> other = SpawnCharacter();
    // Gives MOVING a value other than zero, so that restoring 7 can be told from a plain reset to
    // 0.
    animator->SetInteger("MOVING", 7);
    controller->Play(other, "", true);
    controller->Play(animator, "JOY", true);
    controller->Play(animator, "MOVING", 3, true);
    StepSeconds(1);
    EXPECT_FALSE(controller->CheckIsAnimationPlay(other));

    // Stopping by name ends that item alone: JOY must go on. The call without a name further down
    // ends what is left.
    controller->Stop(animator, "MOVING");
    EXPECT_EQ(animator->GetInteger("MOVING"), 7);
    EXPECT_TRUE(animator->GetBool("JOY") && controller->CheckIsAnimationPlay(animator, "JOY"));
    controller->Stop(animator);
    EXPECT_FALSE(animator->GetBool("JOY") || controller->CheckIsAnimationPlay(animator));
}

TEST_F(AnimationTest, TheControllerDropsTheItemsOfDestroyedAnimators) {
    controller->Play(animator, "JOY", true);
    // The new scene takes the character away while its JOY loop is still running, so no Stop call
    // ever ends that item.
    LoadScene("Next");
    Step();
    EXPECT_FALSE(controller->CheckIsAnimationPlay(animator));
}

TEST_F(AnimationTest, StatesAreMirroredIntoEveryContextThatHasTheAnimator) {
    LiveLettersEntity* letter = Contexts::sharedInstance().liveLetters.CreateEntity();
    EggsGameEntity* egg = Contexts::sharedInstance().eggsGame.CreateEntity();
    letter->AddAnimator(animator);
    egg->AddAnimator(animator);

    controller->Play(animator, "JOY", false);
    Step(3);
    EXPECT_TRUE(letter->isAnimatorPlayingState());
    EXPECT_EQ(egg->animatorCurrentState().value, NameOrHash("JOY").hash);
    StepSeconds(1);
    EXPECT_FALSE(letter->isAnimatorPlayingState() || egg->isAnimatorPlayingState());
}

TEST_F(AnimationTest, AnotherClipUndoesThePoseAndTheSoundOfTheLast) {
    ProvideSound("Sounds/Hop");
    // Hop lifts Body evenly from 0 to 60 in one second, so half a second gives about 30. Blink has
    // a length but no tracks and so cannot move Body by itself.
    const auto frog = Spawn(R"({"name": "Frog", "children": [{"name": "Body", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "Hop", "tracks": {".": {"position.y": [[0, 0], [1, 60, "Linear"]]}}},
                  {"name": "Blink", "length": 0.2}]}]}]})");
    const Ref<Transform> body = frog->transform->GetChild(0);
    GameEntity* entity = game.CreateEntity();
    entity->AddAnimatorTrigger(frog->AddComponent<AnimationBehaviour>());

    entity->AddAnimationStart("Hop", 1, WrapMode::Loop);
    Step();
    EXPECT_TRUE(entity->isAnimationPlaying());
    StepSeconds(0.5f);
    EXPECT_NEAR(body->LocalPosition().y, 30, 2);
    const auto source = FindObjectOfType<AudioSource>();
    ASSERT_TRUE(source && source->IsPlaying());

    entity->AddAnimationStart("Blink", 1, WrapMode::Once);
    Step();
    // Since Blink does not touch the height, 0 here means that Hop's pose was undone; the sound's
    // source must be gone as well.
    EXPECT_EQ(body->LocalPosition().y, 0);
    EXPECT_FALSE(source);
    StepSeconds(0.3f);
    EXPECT_FALSE(entity->isAnimationPlaying());
}

// Writes each call as text with a space after it, and reports that it is playing as soon as one
// call has arrived.
struct RecordingAnimator final : Tracked, IBubbleAnimator {
    bool IsAnimationPlay() const override { return !calls.empty(); }
    void SetTrigger(const std::string& name) override { calls += name + " "; }
    void SetBool(const std::string& name, bool value, bool uncheck) override {
        calls += fmt::format("{}={},{} ", name, value, uncheck);
    }
    void SetInt(const std::string& name, int value) override { calls += fmt::format("{}={} ", name, value); }

    std::string calls;
};

TEST_F(AnimationTest, ParameterRequestsWaitForTheTimeoutAndArriveOnceInOrder) {
    systems.Add<BubbleAnimationFeature>(game);
    RecordingAnimator recorder;
    GameEntity* bucket = game.CreateEntity();
    bucket->AddIBubbleAnimator(recorder);
    bucket->AddSetAnimatorBool("START", true);
    bucket->AddSetAnimatorInt("LEVELS", 2);
    bucket->AddSetAnimatorTrigger("RAIN");
    bucket->AddAnimationTimeout(0.04f);
    Step(2);
    EXPECT_EQ(recorder.calls, "");
    Step(3);
    // The requests were added as bool, int, trigger but arrive as trigger, int, bool, so the order
    // does not follow that of adding. Three more steps after the timeout must not repeat them.
    EXPECT_EQ(recorder.calls, "RAIN LEVELS=2 START=true,true ");
    EXPECT_TRUE(bucket->isAnimationPlaying());
}

}  // namespace
}  // namespace Zelk::Quorvane
