/*
 * Checks how the arms of live letters reach for a target, stretch and return to rest. The tests
 * drive the arms through static calls on LiveLetterIKManager and read the result from the solver
 * it returns for a hand. Where a return to rest is at stake, the pose is recorded before
 * stretching starts and compared once the arm is released. Scene time has to be stepped for a hand
 * to travel, while releasing shows in the pose without a step.
 */
#include <gtest/gtest.h>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik.h"
#include "app/core/tests/support/core_test.h"
#include "app/world/module.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane {
namespace {

class LetterArms : public Testing::CoreTest {
protected:
    LetterArms() { World::RegisterTypes(); }

    // The symbol completes the template path, so "A" loads Letters/Live/Live_A.
    static Ref<SceneObject> Letter(const std::string& symbol, Vector3 at) {
        const Ref<SceneObject> letter = Instantiate(Resources::LoadTemplate("Letters/Live/Live_" + symbol));
        letter->transform->SetPosition(at);
        return letter;
    }

    /// Each bone's local length and position, from the palm up.
    static std::vector<std::pair<float, Vector3>> Pose(const Ref<SceneObject>& letter, LiveLetterHand hand) {
        // The pairs hold copies, so a recorded pose does not follow the bones as they move later.
        // Comparing two poses is exact, with no tolerance for a bone that comes back almost to its
        // place. The letter must have a solver for the hand, since the result of CurrentIk is
        // dereferenced unchecked.
        std::vector<std::pair<float, Vector3>> pose;
        for (const Ref<Bone2D>& bone : LiveLetterIKStretcher::Joints(*LiveLetterIKManager::CurrentIk(letter, hand))) {
            pose.emplace_back(bone->localLength, bone->transform->LocalPosition());
        }
        return pose;
    }

    static Ref<Transform> Find(const Ref<SceneObject>& letter, std::string_view name) {
        return TransformDeepChildExtension::FindDeepChild(letter->transform, name);
    }
};

TEST_F(LetterArms, BoundLettersHoldHandsAndLetGoInTheirRestPose) {
    const Ref<SceneObject> left = Letter("A", {-500, 0, 0});
    const Ref<SceneObject> right = Letter("B", {500, 0, 0});
    Step();
    const auto leftRest = Pose(left, LiveLetterHand::Left);
    const auto rightRest = Pose(right, LiveLetterHand::Right);

    LiveLetterIKManager::BindLetters(left, right, Vector3(0, -70, 0));
    // The shared target is found by its name in the scene. The assertion ends the test here if it
    // is absent, because its transform is read below.
    const Ref<SceneObject> point = SceneObject::Find("IK Point");
    ASSERT_TRUE(point);
    // Holding the solver itself keeps the later checks on the same object while its parent
    // changes.
    const Ref<CcdSolver2D> leftSolver = LiveLetterIKManager::CurrentIk(left, LiveLetterHand::Left);
    EXPECT_EQ(leftSolver->weight, 1);
    EXPECT_FALSE(leftSolver->transform->Parent()) << "a held hand moves in world space";
    StepSeconds(2);
    EXPECT_LT(Vector3::Distance(leftSolver->transform->Position(), point->transform->Position()), 1);
    EXPECT_NE(Pose(left, LiveLetterHand::Left), leftRest) << "the arm stretches to reach";

    LiveLetterIKManager::UnbindLetters(left, right);
    EXPECT_EQ(leftSolver->weight, 0);
    EXPECT_EQ(leftSolver->transform->Parent(), Find(left, "ARM_LEFT_H"));
    EXPECT_FALSE(leftSolver->GetComponent<LiveLetterIKStretcher>());
    EXPECT_EQ(Pose(left, LiveLetterHand::Left), leftRest);
    EXPECT_EQ(Pose(right, LiveLetterHand::Right), rightRest);

    // The arm is already released here, so running both calls again must leave the pose alone.
    LiveLetterIKManager::DisableStretching(left, LiveLetterHand::Left);
    LiveLetterIKManager::UnlinkHand(left, LiveLetterHand::Left);
    EXPECT_EQ(Pose(left, LiveLetterHand::Left), leftRest) << "an arm that is free stays as it is";
    // The value 2 must give no solver, rather than fall back to one of the arms.
    EXPECT_FALSE(LiveLetterIKManager::CurrentIk(left, static_cast<LiveLetterHand>(2)));
}

TEST_F(LetterArms, EachArmOfOneLetterKeepsItsOwnRestPose) {
    const Ref<SceneObject> letter = Letter("K", {0, 0, 0});
    Step();
    // The two arms' rest poses differ, as an animation may leave them.
    LiveLetterIKManager::CurrentIk(letter, LiveLetterHand::Right)->endBone->localLength = 40;
    const auto leftRest = Pose(letter, LiveLetterHand::Left);
    const auto rightRest = Pose(letter, LiveLetterHand::Right);
    // With equal poses, an arm restored from the other arm's record would go unnoticed.
    ASSERT_NE(leftRest, rightRest);

    const Ref<SceneObject> far = SceneObject::Create("Far");
    // The target stands 1500 above the letter, beyond the arm's reach, which raises the iterations
    // checked below.
    far->transform->SetPosition({0, 1500, 0});
    for (const LiveLetterHand hand : {LiveLetterHand::Left, LiveLetterHand::Right}) {
        LiveLetterIKManager::EnableStretching(letter, hand, true, true, true, false);
        LiveLetterIKManager::SetIKWeight(letter, hand, 1);
        LiveLetterIKManager::LinkHandToSceneObject(letter, hand, far);
    }
    StepSeconds(1);
    const Ref<CcdSolver2D> solver = LiveLetterIKManager::CurrentIk(letter, LiveLetterHand::Right);
    EXPECT_GT(solver->iterations, 90) << "a target beyond reach gets more iterations";
    // One call without a hand must release both arms.
    LiveLetterIKManager::Unbind(letter);
    EXPECT_EQ(Pose(letter, LiveLetterHand::Left), leftRest);
    EXPECT_EQ(Pose(letter, LiveLetterHand::Right), rightRest);
}

TEST_F(LetterArms, TheReachGrowsWithTheLetter) {
    const Ref<SceneObject> letter = Letter("A", {0, 0, 0});
    // The scale is doubled before stretching is enabled, so the radius of 460 belongs to a letter
    // of twice the size.
    letter->transform->SetLocalScale({2, 2, 2});
    LiveLetterIKManager::EnableStretching(letter, LiveLetterHand::Left, true, true, true, false);
    const Ref<LiveLetterIKStretcher> stretcher =
        LiveLetterIKManager::CurrentIk(letter, LiveLetterHand::Left)->GetComponent<LiveLetterIKStretcher>();
    EXPECT_EQ(stretcher->radius, 460);
    EXPECT_EQ(stretcher->SmoothIterations(), 50) << "the hand at rest is within reach";
}

}  // namespace
}  // namespace Zelk::Quorvane
