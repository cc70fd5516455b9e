/*
 * Drives a three-bone chain toward a goal with CcdSolver2D and checks where its tip lands. The
 * solver sits on the goal object itself, so a test moves or detaches that object, steps the engine
 * and reads the palm's end.
 */
#include "engine/animation/bones.h"

#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

class SolverTest : public EngineTest {
protected:
    // Three bones along x that reach 230.
    Ref<SceneObject> shoulder = Spawn(R"({"name": "Shoulder", "position": [50, 60], "rotation": 90, "children": [
        {"name": "Upper", "components": [{"type": "Bone2D", "length": 100}], "children": [
            {"name": "Lower", "position": [100, 0], "components": [{"type": "Bone2D", "length": 97}], "children": [
                {"name": "Palm", "position": [97, 0], "components": [{"type": "Bone2D", "length": 33}]}]}]},
        {"name": "Goal", "components": [{"type": "CcdSolver2D", "endBone": "Palm"}]}]})");
    Ref<CcdSolver2D> solver = shoulder->GetComponentInChildren<CcdSolver2D>();
    Ref<Bone2D> palm = solver->endBone;

    // Measured in the shoulder's space, where the attached goals are set too, so that scale and
    // mirroring drop out of the comparison.
    Vector3 Tip() const { return shoulder->transform->InverseTransformPoint(palm->EndPosition()); }
};

TEST_F(SolverTest, ReachesItsObjectHoweverTheCharacterIsScaled) {
    for (const Vector3 scale : {Vector3(1, 1, 1), Vector3(-2, 2, 1), Vector3(0.5f, 1.5f, 0)}) {
        for (const Vector3 goal : {Vector3(120, 90), Vector3(-60, -150), Vector3(150, 0)}) {
            shoulder->transform->SetLocalScale(scale);
            solver->transform->SetLocalPosition(goal);
            Step();
            EXPECT_LT(Vector3::Distance(Tip(), goal), 3) << ToString(scale) << ToString(goal);
        }
    }
    EXPECT_EQ(shoulder->transform->LocalEulerAngles().z, 90);
}

TEST_F(SolverTest, PointsAtADetachedGoalBeyondItsReach) {
    shoulder->transform->SetLocalScale({2, 2, 1});
    EXPECT_NEAR(palm->Length(), 66, 1e-3f);
    solver->transform->SetParent(nullptr);
    solver->transform->SetPosition({2050, 60});
    solver->damping = 0.4f;
    Step();
    // The reach doubles with the scale to 460, so from the shoulder at x 50 the straight chain
    // ends at 510.
    EXPECT_LT(Vector3::Distance(palm->EndPosition(), {510, 60}), 3);
}

TEST_F(SolverTest, WeightBlendsWithoutPilingUpAndZeroGivesTheChainBack) {
    solver->transform->SetLocalPosition({0, 500});
    solver->weight = 0.5f;
    Step();
    const Vector3 halfWay = Tip();
    // The goal lies at 90 degrees and the resting chain at 0, so half the weight gives 45.
    EXPECT_NEAR(Vector2::Angle(Vector2::Right(), halfWay.XY()), 45, 3);
    Step(10);
    // Blending from the previous result instead of the rest pose would creep toward 90 over these
    // steps.
    EXPECT_EQ(Tip(), halfWay);
    solver->weight = 0;
    Step();
    EXPECT_LT(Vector3::Distance(Tip(), {230, 0}), 1e-2f);
}

}  // namespace
}  // namespace Engine
