/*
 * Points a pupil at a held pointer or a target object and checks how far it moves inside its
 * ellipse. The fixture hangs the pupil on an eye at the origin, so its local position is its
 * offset from rest. Pointer tests turn world points into screen points, feed them as touches and
 * step long enough for the lag to settle.
 */
#include "toolkit/visual/animators/looker.h"
#include "engine/input/feed.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/module.h"
#include "toolkit/visual/module.h"

namespace Zelk::ToolKit::AnimatorsTools {
namespace {

class LookerTest : public EngineTest {
protected:
    LookerTest() {
        Visual::RegisterTypes();
        Legacy::RegisterTypes();
        InputMT::Instance();
        camera_ = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera_->sceneObject->tag = "MainCamera";
        camera_->transform->SetPosition({0, 0, -10});
        eye_ = SceneObject::Create("Eye");
        pupil_ = SceneObject::Create("PUPIL_L", eye_->transform);
        looker_ = pupil_->AddComponent<Looker>();
        // These values are set before the first frame because the axes are read when the component
        // starts. With both axes 10 long the ellipse is a circle.
        looker_->reactionRange = 40;
        looker_->axisX = {10, 0};
        looker_->axisY = {0, 10};
        Step();
    }

    Vector2 Screen(Vector3 world) const { return camera_->WorldToScreenPoint(world).XY(); }
    Vector3 Pupil() const { return pupil_->transform->LocalPosition(); }

    Ref<Camera> camera_;
    Ref<SceneObject> eye_;
    Ref<SceneObject> pupil_;
    Ref<Looker> looker_;
};

TEST_F(LookerTest, FollowsAHeldPointerWithinItsEllipse) {
    InputFeed::TouchDown(1, Screen({20, 0, 0}));
    StepSeconds(2);
    EXPECT_NEAR(Pupil().x, 5, 0.05f) << "halfway to the range is half the ellipse, by the default curve";
    EXPECT_NEAR(Pupil().y, 0, 0.05f);

    InputFeed::TouchMove(1, Screen({0, 100, 0}));
    StepSeconds(2);
    EXPECT_NEAR(Pupil().x, 0, 0.05f);
    EXPECT_NEAR(Pupil().y, 10, 0.05f) << "beyond the range it reaches the edge";
    InputFeed::TouchUp(1, Screen({0, 100, 0}));

    // The first wait stays within the two-second hold. The second brings the total to 3.5 s,
    // leaving 1.5 s for the way back.
    StepSeconds(1.5f);
    EXPECT_NEAR(Pupil().y, 10, 0.05f) << "it keeps looking for two seconds";
    StepSeconds(2);
    EXPECT_NEAR(Pupil().y, 0, 0.05f) << "then it comes back";
}

TEST_F(LookerTest, KeepsToUnequalAxesAndEasesWithItsLag) {
    const Ref<SceneObject> target = SceneObject::Create("Target");
    target->transform->SetPosition({300, 300, 0});
    // The axes are taken when it starts.
    const Ref<Looker> fresh = pupil_->AddComponent<Looker>();
    // Two lookers on one pupil would both write its position, so the first is removed.
    DestroyImmediate(looker_);
    fresh->reactionRange = 40;
    fresh->axisX = {10, 0};
    fresh->axisY = {0, 4};
    fresh->lookMode = LookModes::Object;
    fresh->lookObject = target->transform;
    Step();
    // No point of the ellipse is more than 10 from its middle, so a sixth of the way is at most
    // about 1.7 and stays under the limit of 2.
    const float firstStep = Pupil().Magnitude();
    EXPECT_GT(firstStep, 0);
    EXPECT_LT(firstStep, 2) << "a lag of 5 moves a sixth of the way in a frame";
    StepSeconds(2);
    const Vector3 rest = Pupil();
    EXPECT_NEAR(rest.x * rest.x / 100 + rest.y * rest.y / 16, 1, 0.01f) << "on the ellipse";
    EXPECT_LT(rest.y, 4);
}

TEST_F(LookerTest, PrefersAHeldPointerToItsObject) {
    looker_->lookMode = LookModes::MouseAndObject;
    const Ref<SceneObject> target = SceneObject::Create("Target");
    target->transform->SetPosition({-100, 0, 0});
    looker_->lookObject = target->transform;
    StepSeconds(1);
    EXPECT_LT(Pupil().x, -9) << "the object while nothing is pressed";
    InputFeed::TouchDown(1, Screen({100, 0, 0}));
    StepSeconds(1);
    EXPECT_GT(Pupil().x, 9);
    InputFeed::TouchUp(1, Screen({100, 0, 0}));
}

}  // namespace
}  // namespace Zelk::ToolKit::AnimatorsTools
