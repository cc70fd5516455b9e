/*
 * Checks how AnimatorBehaviour drives a letter's whole set of animators through the shared
 * AnimatorController. The tests spawn a small letter whose animators have one loop and two short
 * clips, start animations by bool or by integer, and step the engine until the states change. They
 * cover replacing a running loop, stopping, resetting and an object with no animators at all.
 */
#include <gmock/gmock.h>

#include "app/world/animators/animator_controller.h"
#include "app/world/module.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/engine_test.h"
#include "games/shared/boxes_animator.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

/// A letter whose body rests in IDLE_0 and plays JOY (by a bool) or RUN (by MOVING == 3) for half a second.
constexpr const char* kBody = R"({"type": "Animator", "controller": {
    "parameters": {"JOY": "bool", "GIGGLES": "bool", "MOVING": "int"},
    "clips": {"IDLE_0": {"wrap": "Loop"}, "JOY": {"length": 0.5}, "GIGGLES": {"wrap": "Loop"}, "RUN": {"length": 0.5}},
    "fade": 0,
    "layers": [{
        "states": {"IDLE_0": {}, "JOY": {"next": "IDLE_0"}, "GIGGLES": {"next": "IDLE_0"},
                   "RUN": {"next": "IDLE_0", "tag": "MOVING"}},
        "any": [{"to": "JOY", "when": "JOY"}, {"to": "GIGGLES", "when": "GIGGLES"},
                {"to": "RUN", "when": "MOVING == 3"}]}]}})";

class BoxesAnimatorTest : public EngineTest {
protected:
    // The spawned JSON names its components by type, so the types have to be registered before a
    // letter is made.
    BoxesAnimatorTest() { World::RegisterTypes(); }

    /// A letter with animators on itself, on an active child and on an inactive one.
    Ref<SceneObject> SpawnLetter() {
        // The same body is put in three times, so the animators differ only in where they sit: on
        // the root, on the active Arm and on the inactive Hidden.
        const std::string json = std::string(R"({"name": "Letter", "components": [)") + kBody +
                                 R"(], "children": [{"name": "Arm", "components": [)" + kBody +
                                 R"(]}, {"name": "Hidden", "active": false, "components": [)" + kBody + "]}]}";
        return Spawn(json);
    }

    Ref<AnimatorController> controller = AnimatorController::Instance();
};

TEST_F(BoxesAnimatorTest, ItPlaysEveryActiveAnimatorAndANewItemCancelsTheLoopBefore) {
    const Ref<SceneObject> letter = SpawnLetter();
    const Ref<AnimatorBehaviour> behaviour = letter->AddComponent<AnimatorBehaviour>();
    ASSERT_EQ(behaviour->Animators().size(), 2u) << "the inactive child's animator is left out";
    Step();
    EXPECT_FALSE(behaviour->IsAnimationPlay()) << "resting in IDLE_0";

    behaviour->StartAnimation("GIGGLES", WrapMode::Loop);
    // One second is twice the length of the short clips, so a state still playing now is held by
    // the loop.
    StepSeconds(1);
    for (const Ref<Animator>& animator : behaviour->Animators()) {
        EXPECT_TRUE(animator->CurrentState().IsName("GIGGLES"));
        EXPECT_TRUE(controller->CheckIsAnimationPlay(animator, "GIGGLES")) << "a loop stays";
    }
    EXPECT_TRUE(behaviour->IsAnimationPlay());

    // MOVING is an integer parameter, so the value 3 goes with it; the controller's rule for 3
    // leads to the state RUN.
    behaviour->StartAnimation("MOVING", WrapMode::Default, 3);
    for (const Ref<Animator>& animator : behaviour->Animators()) {
        EXPECT_FALSE(animator->GetBool("GIGGLES")) << "the start stopped the loop";
        EXPECT_EQ(animator->GetInteger("MOVING"), 3);
    }
    // RUN must be seen first. Otherwise the wait for the end below could pass on a letter that had
    // not started yet.
    ASSERT_TRUE(StepUntil([&] { return behaviour->Animators()[0]->CurrentState().IsName("RUN"); }, 1));
    EXPECT_TRUE(StepUntil([&] { return !behaviour->IsAnimationPlay(); }, 2)) << "a default item plays once";
    EXPECT_EQ(behaviour->Animators()[0]->GetInteger("MOVING"), 0) << "and its value is taken back";

    behaviour->StartAnimation("JOY", WrapMode::Once);
    // No step lies between the start and the stop, so the bools themselves are checked and not the
    // states they would lead to.
    behaviour->Stop();
    EXPECT_FALSE(behaviour->Animators()[0]->GetBool("JOY") || behaviour->Animators()[1]->GetBool("JOY"));
}

TEST_F(BoxesAnimatorTest, ItPlaysWhileNoAnimatorRestsAndAResetPutsThemBack) {
    const Ref<SceneObject> letter = SpawnLetter();
    const Ref<AnimatorBehaviour> behaviour = letter->AddComponent<AnimatorBehaviour>();
    const Ref<Animator> body = behaviour->Animators()[0];
    const Ref<Animator> arm = behaviour->Animators()[1];
    // The controller is called directly for each animator, which shows that IsAnimationPlay goes
    // by what the animators do and not just by what the behaviour started.
    AnimatorController::Instance()->Play(body, "GIGGLES", true);
    AnimatorController::Instance()->Play(arm, "GIGGLES", true);
    StepSeconds(0.2f);
    EXPECT_TRUE(behaviour->IsAnimationPlay());

    // Stopping the arm alone leaves one animator resting and one looping, the mixed case that
    // counts as not playing.
    AnimatorController::Instance()->Stop(arm);
    ASSERT_TRUE(StepUntil([&] { return arm->CurrentState().IsName("IDLE_0"); }, 1));
    Step();
    EXPECT_TRUE(body->CurrentState().IsName("GIGGLES"));
    EXPECT_FALSE(behaviour->IsAnimationPlay()) << "one animator at rest is enough";

    // The body is still in its loop here, so the reset has something to end.
    behaviour->ResetAnimations();
    Step();
    EXPECT_TRUE(body->CurrentState().IsName("IDLE_0"));
}

// IsAnimationPlay turns false when some animator rests. With none there is nothing to rest, so the
// answer stays true, and code that waits for the end on such an object would not see it come.
TEST_F(BoxesAnimatorTest, WithoutAnimatorsItCountsAsPlayingAndDoesNothing) {
    const Ref<SceneObject> empty = Spawn(R"({"name": "Empty"})");
    const Ref<AnimatorBehaviour> behaviour = empty->AddComponent<AnimatorBehaviour>();
    behaviour->StartAnimation("JOY", WrapMode::Once);
    behaviour->StartAnimation("MOVING", WrapMode::Loop, 2);
    behaviour->ResetAnimations();
    behaviour->Stop();
    Step();
    EXPECT_TRUE(behaviour->IsAnimationPlay());
    EXPECT_TRUE(behaviour->Animators().empty());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
