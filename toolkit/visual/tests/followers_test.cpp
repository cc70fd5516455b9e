/*
 * Moves a lead and checks where its follower ends up, for a follower with one lead, one that picks
 * a lead by index, and a constraint that blends weighted targets. Apart from a check of matrix
 * maths, the tests place the objects, save their poses, move the leads, step a frame and compare.
 * The movement is counted from the saved poses, so saving after the move would leave nothing to
 * follow.
 */
#include "toolkit/visual/animators/followers.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/animators/follower_constraint.h"
#include "toolkit/visual/module.h"

namespace Zelk::ToolKit::AnimatorsTools {
namespace {

// Compares by distance, so the tolerance holds for the whole vector and not for each axis. On
// failure it prints both points, which a plain true or false would not.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    if ((actual - expected).Magnitude() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class FollowersTest : public EngineTest {
protected:
    FollowersTest() { Visual::RegisterTypes(); }

    Ref<SceneObject> lead_ = SceneObject::Create("Lead");
    Ref<SceneObject> follower_ = SceneObject::Create("Follower");
};

TEST_F(FollowersTest, CopiesTheLeadsMovementByItsWeights) {
    lead_->transform->SetLocalPosition({10, 0, 0});
    follower_->transform->SetLocalPosition({0, 5, 0});
    const Ref<Editor::Follower> follower = follower_->AddComponent<Editor::Follower>();
    follower->leadTransform = lead_->transform;
    follower->SavePositions();
    follower->connectionType = Editor::ConnectionType::CopyMovement;
    lead_->transform->SetLocalPosition({14, 2, 0});
    lead_->transform->SetLocalScale({2, 2, 1});
    lead_->transform->SetLocalEulerAngles({0, 0, 30});
    Step();
    EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {0, 5, 0}));
    EXPECT_TRUE(Near(follower_->transform->LocalScale(), {2, 2, 1})) << "by default only the scale follows";

    // The lead has moved by (4, 2, 0) since the save. Half of that on the follower's saved (0, 5,
    // 0) gives (2, 6, 0). Both steps start from the saved pose, so movement doesn't pile up from
    // frame to frame.
    follower->positionFollowWeight = 0.5f;
    follower->rotationFollowWeight = 1;
    Step();
    EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {2, 6, 0}));
    EXPECT_NEAR(follower_->transform->LocalEulerAngles().z, 30, 1e-3f);
}

TEST_F(FollowersTest, HangsOnTheLeadAsAChildWould) {
    lead_->transform->SetPosition({10, 0, 0});
    follower_->transform->SetPosition({20, 0, 0});
    follower_->transform->SetEulerAngles({0, 0, 10});
    const Ref<Editor::Follower> follower = follower_->AddComponent<Editor::Follower>();
    follower->leadTransform = lead_->transform;
    follower->SavePositions();
    follower->connectionType = Editor::ConnectionType::ConnectAsChild;
    follower->positionFollowWeight = follower->rotationFollowWeight = 1;
    lead_->transform->SetPosition({0, 5, 0});
    lead_->transform->SetEulerAngles({0, 0, 90});
    // At the save the follower was 10 units along the lead's x axis. The quarter turn points that
    // axis up, so the follower lands 10 above the lead's new place (0, 5, 0), and its own 10
    // degrees are added to the 90.
    Step();
    EXPECT_TRUE(Near(follower_->transform->Position(), {0, 15, 0}));
    EXPECT_NEAR(follower_->transform->EulerAngles().z, 100, 1e-3f);
}

TEST_F(FollowersTest, SwitchesBetweenCapturedLeadsAndIgnoresABadIndex) {
    const Ref<SceneObject> other = SceneObject::Create("Other");
    const Ref<Editor::MultipleFollower> follower = follower_->AddComponent<Editor::MultipleFollower>();
    follower->followData = {{.leadTransform = lead_->transform}, {.leadTransform = other->transform}};
    follower->SavePositions(0);
    follower->SavePositions(1);
    follower->connectionType = Editor::ConnectionType::CopyMovement;
    follower->positionFollowWeight = 1;
    lead_->transform->SetLocalPosition({1, 0, 0});
    other->transform->SetLocalPosition({0, 3, 0});
    Step();
    EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {1, 0, 0}));
    // The switch goes back to the follower's saved pose: the result is (0, 3, 0), without the (1,
    // 0, 0) gained from the first lead.
    follower->followIndex = 1;
    EXPECT_EQ(follower->leadTransform(), other->transform);
    Step();
    EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {0, 3, 0}));
    for (const int index : {2, -1}) {
        follower->followIndex = index;
        // With two entries, 2 is just past the end and -1 is before the start. The follower is put
        // somewhere no lead would send it, so any write in the step would show.
        follower_->transform->SetLocalPosition({7, 7, 0});
        Step();
        EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {7, 7, 0}));
    }
}

TEST_F(FollowersTest, KeepsEulerDifferencesUnwrapped) {
    EXPECT_FLOAT_EQ(Editor::FollowerBase::FloatAbs180(190), -170);
    EXPECT_FLOAT_EQ(Editor::FollowerBase::FloatAbs180(-540), -180);
    lead_->transform->SetLocalEulerAngles({0, 0, 350});
    const Ref<Editor::Follower> follower = follower_->AddComponent<Editor::Follower>();
    follower->leadTransform = lead_->transform;
    follower->SavePositions();
    follower->connectionType = Editor::ConnectionType::CopyMovement;
    follower->rotationFollowWeight = 0.5f;
    lead_->transform->SetLocalEulerAngles({0, 0, 10});
    // The raw difference is 10 - 350 = -340, and half of it is -170, which reads as 190. Wrapping
    // the difference first would give +20 and leave the follower at 10.
    Step();
    EXPECT_NEAR(follower_->transform->LocalEulerAngles().z, 190, 1e-2f) << "half of -340, not half of +20";
}

class FollowerConstraintTest : public FollowersTest {
protected:
    // Adds a constraint to the follower and saves all poses at once, so callers place the objects
    // before this call and move them after it. The target list is optional and has to be created
    // before anything is added. The indexed saves come last because they refer to entries of that
    // list. Smoothing is off unless a test turns it on.
    Ref<Follower::FollowerConstraint> Constrain(Follower::RelationType relation,
                                                std::vector<Ref<SceneObject>> targets) {
        const auto constraint = follower_->AddComponent<Follower::FollowerConstraint>();
        constraint->relationType = relation;
        constraint->SmoothRotation = false;
        constraint->TargetInfos.emplace();
        for (const auto& target : targets) constraint->TargetInfos->push_back({.Target = target->transform});
        constraint->SavePose();
        for (int i = 0; i < static_cast<int>(targets.size()); ++i) constraint->SavePose(i);
        return constraint;
    }
};

TEST_F(FollowerConstraintTest, BlendsTheMovesOfItsTargets) {
    follower_->transform->SetLocalPosition({5, 5, 0});
    const Ref<SceneObject> other = SceneObject::Create("Other");
    const auto constraint = Constrain(Follower::RelationType::Imitator, {lead_, other});
    (*constraint->TargetInfos)[0].TotalWeight = (*constraint->TargetInfos)[1].TotalWeight = 0.5f;
    lead_->transform->SetLocalPosition({2, 0, 0});
    other->transform->SetLocalPosition({0, 2, 0});
    // Each target adds half of its own move to the saved (5, 5, 0): (1, 0, 0) from the lead and
    // (0, 1, 0) from the other.
    Step();
    EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {6, 6, 0}));

    constraint->SnapPose(1);
    EXPECT_EQ((*constraint->TargetInfos)[0].TotalWeight, 0);
    EXPECT_EQ((*constraint->TargetInfos)[1].TotalWeight, 1);
    EXPECT_TRUE(Near(other->transform->LocalPosition(), {0, 0, 0}))
        << "an imitator's target goes back to its saved pose";
}

TEST_F(FollowerConstraintTest, WeighsEachChannel) {
    const auto constraint = Constrain(Follower::RelationType::Imitator, {lead_});
    constraint->PositionWeight = 2;
    constraint->ScaleWeight = 2;
    lead_->transform->SetLocalPosition({1, 0, 0});
    lead_->transform->SetLocalScale({3, 3, 1});
    // Without the clamp, a scale weight of 2 would carry the follower past the lead's scale of 3.
    Step();
    EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {2, 0, 0})) << "a position weight above 1 doubles the move";
    EXPECT_TRUE(Near(follower_->transform->LocalScale(), {3, 3, 1})) << "a scale weight is clamped to 1";

    constraint->TotalWeight = 0;
    Step();
    EXPECT_TRUE(Near(follower_->transform->LocalPosition(), {0, 0, 0})) << "no weight holds the initial pose";
}

TEST_F(FollowerConstraintTest, CarriesAChildWithItsTarget) {
    lead_->transform->SetPosition({10, 0, 0});
    follower_->transform->SetPosition({12, 0, 0});
    Constrain(Follower::RelationType::Child, {lead_});
    lead_->transform->SetEulerAngles({0, 0, 90});
    lead_->transform->SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(Near(follower_->transform->Position(), {0, 2, 0}));
    EXPECT_NEAR(follower_->transform->EulerAngles().z, 90, 1e-3f);
}

TEST_F(FollowerConstraintTest, PutsTheMirrorOfAChildPoseIntoZ) {
    // A mirror cannot be written as a rotation alone, so one scale axis has to be negative. Here a
    // half turn about y flips x and z, and the scale of -1 in z flips z back, which leaves only x
    // mirrored.
    const Follower::TargetInfo mirrored{.FollowerMatrix = Matrix4x4::Scale({-1, 1, 1})};
    const Follower::Pose pose = mirrored.GetChildPose({});
    EXPECT_TRUE(Near(pose.scale, {1, 1, -1}));
    EXPECT_TRUE(Near(pose.rotation * Vector3(1, 0, 0), {-1, 0, 0})) << "the turn carries the mirror of x";
}

TEST_F(FollowerConstraintTest, FollowsASpinPastAHalfTurnWithoutAJump) {
    const auto constraint = Constrain(Follower::RelationType::Imitator, {lead_});
    constraint->SmoothRotation = true;
    constraint->RotationWeight = 0.5f;
    float previous = 0;
    for (int degrees = 10; degrees <= 500; degrees += 10) {
        lead_->transform->SetLocalEulerAngles({0, 0, static_cast<float>(degrees)});
        Step();
        const float turned = follower_->transform->LocalEulerAngles().z;
        // Adding 360 before the remainder keeps a wrapped reading positive: from 178 to -177 is
        // -355, which becomes 5. Without smoothing across frames, a lead at 190 degrees could be
        // taken as -170, sending the follower to -85 and not to 95. The lead moves in small steps
        // so that each frame's direction is clear.
        const float step = std::fmod(turned - previous + 360.f, 360.f);
        EXPECT_NEAR(step, 5, 0.05f) << "at " << degrees << " degrees the follower turns half as far";
        previous = turned;
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::AnimatorsTools
