/*
 * Checks how an adaptive container scales and moves its group on screens of different aspect, and
 * that a helper routine outlives a scene load. The layout tests share one path: set the screen,
 * drop the cached base size, build a camera and a group, step, then read the group's transform.
 * The zoom test goes on from there, finding both objects by name and changing the camera directly.
 */
#include <gtest/gtest.h>

#include "engine/base/messages/message_bus.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"
#include "toolkit/engine/scene/routine_helper.h"
#include "toolkit/engine/screen/adaptive_ui_container.h"
#include "toolkit/engine/screen/screen_utilities.h"

namespace Zelk::ToolKit {
namespace {

class AdaptiveContainerTest : public EngineTest {
protected:
    struct Adapted {
        Vector3 scale;
        Vector3 position;
    };

    /// A container at (0, 100, 5), scale 1, under a camera of size 768 on a screen of that size.
    static Adapted AdaptTo(int width, int height, float cameraSize = 768) {
        Screen::SetSize(width, height);
        // The base size is cached for the whole program, so without this a test could inherit the
        // orientation of an earlier one.
        ScreenUtilities::ResetAspect();
        const Ref<Camera> camera = SceneObject::Create("camera")->AddComponent<Camera>();
        camera->orthographicSize = cameraSize;
        const Ref<SceneObject> group = SceneObject::Create("group");
        group->transform->SetLocalPosition({0, 100, 5});
        const auto container = group->AddComponent<AdaptiveUIContainer>();
        container->WorkCamera = camera;
        Step(2);
        return {group->transform->LocalScale(), group->transform->LocalPosition()};
    }
};

TEST_F(AdaptiveContainerTest, FourByThreeKeepsTheAuthoredLayout) {
    const Adapted adapted = AdaptTo(2048, 1536);
    EXPECT_EQ(adapted.scale, Vector3::One());
    EXPECT_EQ(adapted.position, Vector3(0, 100, 5));
}

TEST_F(AdaptiveContainerTest, SixteenByNineGrowsAndMovesDown) {
    const Adapted adapted = AdaptTo(1920, 1080);
    // An aspect of 1.78 asks for a camera size of 682, but the camera stays at 768, so the group
    // grows by 768 / 682, about 1.126.
    const float scale = 768.f / 682;
    EXPECT_NEAR(adapted.scale.x, scale, 1e-4f);
    EXPECT_NEAR(adapted.scale.z, scale, 1e-4f);
    // The shift of -86 is scaled as well, to about -96.8, which leaves y near 3.2.
    EXPECT_NEAR(adapted.position.y, 100 + scale * (682 - 768), 1e-2f);
}

TEST_F(AdaptiveContainerTest, AnUltraWideScreenWidensTheGroupAndFlattensDepth) {
    const Adapted adapted = AdaptTo(2340, 1080);
    // The aspect of 2.167 over 1.79 widens by about 1.21; times 768 / 900 the scale is about
    // 1.033.
    const float widening = (2340.f / 1080) / 1.79f;
    EXPECT_NEAR(adapted.scale.x, 768.f / 900 * widening, 1e-4f);
    EXPECT_NEAR(adapted.scale.y, adapted.scale.x, 1e-6f);
    EXPECT_EQ(adapted.scale.z, 1);
}

TEST_F(AdaptiveContainerTest, AZoomIsFollowedOnlyPastTheSensitivity) {
    AdaptTo(2048, 1536, 768);
    const Ref<Camera> camera = SceneObject::Find("camera")->GetComponent<Camera>();
    const Ref<Transform> group = SceneObject::Find("group")->transform;
    // A change of 0.05 must be ignored and one of 0.2 followed, so the threshold lies between
    // them.
    camera->orthographicSize = 768.05f;
    Step();
    EXPECT_EQ(group->LocalScale(), Vector3::One());
    camera->orthographicSize = 768.2f;
    Step();
    EXPECT_NEAR(group->LocalScale().x, 768.2f / 768, 1e-5f);

    camera->orthographicSize = 1536;
    // No step follows, so the container has to adapt during the broadcast itself.
    MessageBus::Broadcast(AdaptiveUIContainer::kAdaptMessage);
    EXPECT_NEAR(group->LocalScale().x, 2, 1e-5f);
}

TEST_F(AdaptiveContainerTest, AHelperRoutineGoesOnAcrossASceneLoad) {
    int calls = 0;
    RoutineHelper::StartRoutine(Owner::RunLong(), RoutineHelper::WaitThenCallback(0.5f, [&calls] { ++calls; }));
    LoadScene("Next");
    StepSeconds(0.6f);
    EXPECT_EQ(calls, 1);
    const Routine stopped =
        RoutineHelper::StartRoutine(Owner::RunLong(), RoutineHelper::WaitThenCallback(3, [&calls] { ++calls; }));
    RoutineHelper::StopRoutine(stopped);
    Step(4);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Zelk::ToolKit
