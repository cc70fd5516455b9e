/*
 * Runs the screen flashes of the scene fader and of the screenshot component frame by frame and
 * reads how much of the cover is shown. A fader starts a scene covered and clears it; set to
 * direction 1, or asked by LoadScene, it covers the screen again and then loads the scene whose
 * number is in levelID. The screenshot flash instead pulls in the camera's far plane for two
 * frames before its own fade.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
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
    // Direction 0 means that no fade is running.
    EXPECT_EQ(fader->direction, 0);
    const Ref<SceneObject> zone = SceneObject::Create("Zone");
    zone->AddComponent<MeshRenderer>()->mesh = Mesh::Quad();
    zone->AddComponent<ContourDrawable>();
    // This one has no mesh and is inactive, so the cleanup can rely on neither a renderer nor an
    // active object to find a zone.
    const Ref<SceneObject> hidden = SceneObject::Create("Hidden");
    hidden->AddComponent<ContourDrawable>();
    hidden->SetActive(false);
    SceneFader::ManualCleanup();
    Step();
    EXPECT_FALSE(zone);
    EXPECT_FALSE(hidden) << "inactive ones too";
}

TEST_F(SceneFaderTest, AFadeOutCoversTheScreenThenLoadsTheSceneOfItsNumber) {
    // Named to come before every baked scene, so that their numbers are known.
    for (const char* name : {"0FaderA", "0FaderB"}) {
        Resources::Provide(std::string("Scenes/") + name + ".scene", R"({"objects": []})");
    }
    // A scene's number is its index in Scenes::Names(). A missing name would give the size of the
    // list, one past the last number.
    const auto number = [](const std::string& name) {
        const std::vector<std::string> names = Scenes::Names();
        return static_cast<int>(std::ranges::find(names, name) - names.begin());
    };
    // The two rounds use different targets because the first leaves 0FaderA active; waiting for
    // the same name again would succeed without a load.
    for (const bool atStart : {true, false}) {
        const std::string target = atStart ? "0FaderA" : "0FaderB";
        const Ref<SceneFader> fader = SceneObject::Create("Fader")->AddComponent<SceneFader>();
        fader->levelID = number(target);
        // Set before the first frame, so the fader goes straight to covering; the other round lets
        // the fade in finish first and then calls LoadScene.
        if (atStart) fader->direction = 1;
        Step();
        if (!atStart) {
            StepSeconds(0.3f);
            ASSERT_EQ(fader->direction, 0);
            fader->LoadScene();
        }
        Step();
        EXPECT_LT(fader->Shown(), 0.5f) << target;
        StepSeconds(0.1f);
        EXPECT_GT(fader->Shown(), 0.3f) << "covering";
        EXPECT_NE(Scenes::Active().name, target) << "not before it has covered the screen";
        EXPECT_TRUE(StepUntil([&] { return Scenes::Active().name == target; }, 0.3f)) << target;
    }
}

TEST_F(SceneFaderTest, APhotoFlashBlanksTwoFramesAndFadesOut) {
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->farClipPlane = 5000;
    const Ref<Screenshotter> shots = eye->AddComponent<Screenshotter>();
    Step();
    shots->GrabFrame("ignored.png");
    // The second ask checks the saved planes. Were it to save them anew while the far plane stands
    // at 0.02, the 5000 could not come back.
    shots->GrabFrame("ignored.png");
    Step();
    EXPECT_TRUE(shots->Blank());
    EXPECT_FLOAT_EQ(camera->farClipPlane, 0.02f) << "the next frame shows nothing of the scene";
    Step();
    EXPECT_TRUE(shots->Blank());
    Step();
    EXPECT_FLOAT_EQ(camera->farClipPlane, 5000) << "the planes come back: two asks in one frame give one flash";
    EXPECT_GT(shots->Shown(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(shots->Shown(), 0);
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
