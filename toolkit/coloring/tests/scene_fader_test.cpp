#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/scene_fader.h"
#include "toolkit/engine/older/scene_objects.h"

namespace Zelk::ToolKit::Coloring {
namespace {

struct SceneFaderTest : EngineTest {
    SceneFaderTest() { RegisterTypes(); }
};

TEST_F(SceneFaderTest, AFadeInClearsTheFlashAndTheCleanupRemovesEveryZone) {
    const Ref<SceneFader> fader = SceneObject::Create("Fader")->AddComponent<SceneFader>();
    fader->flash_duration = 0.2f;
    Step();
    EXPECT_GT(fader->Shown(), 0.8f) << "the scene starts under the flash";
    StepSeconds(0.3f);
    EXPECT_EQ(fader->direction, 0);
    const Ref<SceneObject> zone = SceneObject::Create("Zone");
    zone->AddComponent<MeshRenderer>()->mesh = Mesh::Quad();
    zone->AddComponent<ContourDrawable>();
    const Ref<SceneObject> hidden = SceneObject::Create("Hidden");
    hidden->AddComponent<ContourDrawable>();
    hidden->SetActive(false);
    SceneFader::ManualCleanup();
    Step();
    EXPECT_FALSE(zone);
    EXPECT_FALSE(hidden) << "inactive ones too";
}

TEST_F(SceneFaderTest, APhotoFlashBlanksTwoFramesAndFadesOut) {
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->farClipPlane = 5000;
    const Ref<Screenshotter> shots = eye->AddComponent<Screenshotter>();
    Step();
    shots->GrabFrame("ignored.png");
    Step();
    EXPECT_TRUE(shots->Blank());
    EXPECT_FLOAT_EQ(camera->farClipPlane, 0.02f) << "the next frame shows nothing of the scene";
    Step(2);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 5000) << "the planes come back";
    EXPECT_GT(shots->Shown(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(shots->Shown(), 0);
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
