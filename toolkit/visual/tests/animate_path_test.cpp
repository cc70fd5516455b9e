/*
 * Checks that a component places and turns its object along one of several paths, chosen by index,
 * at a given distance. The fixture puts a rider off both paths, and each test changes the
 * component's fields and calls `Step` to let it react. Since the component acts on changes, the
 * tests vary the distance whenever they expect a move.
 */
#include "toolkit/visual/animators/animate_path.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/module.h"

namespace Zelk::ToolKit::AnimatePath {
namespace {

class AnimatePathTest : public EngineTest {
protected:
    AnimatePathTest() {
        Visual::RegisterTypes();
        // A straight path 100 long along +x, and one going left with a slight rise.
        straight_ = Path("[[0, 0], [33, 0], [66, 0], [100, 0]]");
        leftward_ = Path("[[0, 0], [-30, 1], [-60, 2], [-90, 3]]");
        rider_ = SceneObject::Create("Rider");
        // This place is on neither path, so a rider still standing here has not been moved, or has
        // been put back.
        rider_->transform->SetPosition({-5, -5, 7});
        animate_ = rider_->AddComponent<AnimatePath>();
        animate_->pathSources = {straight_, leftward_};
    }

    static Ref<BezierPath> Path(const std::string& points) {
        return Spawn(R"({"name": "Path", "components": [{"type": "BezierPath", "points": )" + points + "}]}")
            ->GetComponent<BezierPath>();
    }

    Vector3 At() const { return rider_->transform->Position(); }

    Ref<BezierPath> straight_;
    Ref<BezierPath> leftward_;
    Ref<SceneObject> rider_;
    Ref<AnimatePath> animate_;
};

TEST_F(AnimatePathTest, PinsItsObjectToTheChangedDistance) {
    animate_->connectPosition = true;
    Step();
    EXPECT_EQ(At(), Vector3(-5, -5, 7)) << "no change of distance or path yet";
    animate_->normalize = true;
    animate_->targetDistance = 50;
    Step();
    EXPECT_NEAR(At().x, 50, 0.5f);
    EXPECT_EQ(At().z, 7) << "the path moves only x and y";
    animate_->targetDistance = 100;
    Step();
    EXPECT_NEAR(At().x, 100, 0.5f);

    animate_->normalize = false;
    struct Beyond {
        EndOfPath rule;
        float distance;
        float x;
    };
    // On a path 100 long, looping takes 130 to 130 - 100 = 30, reversing takes 131 to 200 - 131 =
    // 69, and stopping holds 132 at 100. The distances differ so that each step sees a change.
    for (const Beyond& beyond :
         {Beyond{EndOfPath::Loop, 130, 30}, {EndOfPath::Reverse, 131, 69}, {EndOfPath::Stop, 132, 100}}) {
        animate_->endOfPathInstruction = beyond.rule;
        animate_->targetDistance = beyond.distance;
        Step();
        EXPECT_NEAR(At().x, beyond.x, 0.5f) << beyond.distance;
    }

    rider_->transform->SetPosition({1, 1, 7});
    Step();
    EXPECT_EQ(At(), Vector3(1, 1, 7)) << "others may move it while nothing changes";
}

TEST_F(AnimatePathTest, TurnsAlongThePathAndGoesBackWhenDisconnected) {
    rider_->transform->SetEulerAngles({0, 0, 12});
    animate_->connectPosition = animate_->connectRotation = true;
    animate_->pathIndex = 1;
    animate_->targetDistance = 40;
    Step();
    const float heading = rider_->transform->EulerAngles().z;
    // The path runs 90 to the left while rising 3, which makes the heading about 178 degrees.
    EXPECT_GT(heading, 175);
    EXPECT_LT(heading, 180) << "a little under half a turn";
    animate_->defaultAngle = 90;
    animate_->targetDistance = 41;
    Step();
    EXPECT_NEAR(rider_->transform->EulerAngles().z, heading + 90, 0.5f);

    // Disconnecting brings back the position and the 12 degrees that the rider had before it was
    // connected.
    animate_->connectPosition = animate_->connectRotation = false;
    Step();
    EXPECT_EQ(At(), Vector3(-5, -5, 7));
    EXPECT_NEAR(rider_->transform->EulerAngles().z, 12, 1e-3f);

    // With two paths, index 2 is one past the end. The distance changes too, so the rider's rest
    // is due to the bad index and not to a lack of change.
    for (const int bad : {2, -1}) {
        animate_->pathIndex = bad;
        animate_->connectPosition = true;
        animate_->targetDistance += 5;
        Step();
        EXPECT_EQ(At(), Vector3(-5, -5, 7)) << bad;
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::AnimatePath
