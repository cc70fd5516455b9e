#include "app/ui/fader/cross_scene_fader.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/scene/scenes.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

using OverlayPlay = PlayTest;

// A game opened from outside the learning path shows Back and Reload. Two quick taps on Reload and the back key change
// the scene once, to where the last of them leads, and the purple veil covers the change.
TEST_F(OverlayPlay, ReloadAndBackChangeTheSceneOnceBehindTheVeil) {
    Drive::Start();
    // The logo hands the app on through the service scene; the game is opened once that has settled.
    Drive::AwaitScene("ServiceScene");
    Drive::Wait(1);
    Drive::Open("LettersMerging");
    int loads = 0;
    Scenes::Loaded().Add(Owner::RunLong(),
                         [&](const Scene& scene, LoadMode) { loads += scene.name != "ServiceScene"; });

    const Ref<AppUIController> overlay = AppUIController::instance();
    const Ref<SceneObject> reload = overlay->reloadButton->sceneObject;
    const Vector2 where = Fingers::ScreenPoint(Drive::AwaitObject(reload->Path()));
    Drive::Tap(reload);
    Fingers::Tap(where);
    Fingers::Back();
    const Ref<DefaultCrossSceneFader> veil = FindObjectOfType<DefaultCrossSceneFader>();
    ASSERT_TRUE(veil);
    Drive::Await("the veil to cover the screen", [&] { return veil->alpha > 0.9f; }, 2);
    Drive::Await("the next scene to open", [&] { return loads == 1; }, 10);
    Drive::Wait(3);
    EXPECT_EQ(loads, 1) << "one change for all three presses";
    EXPECT_EQ(Scenes::Active().name, "SelectionScene") << "the back key came last, and leads to the hub";
    EXPECT_FALSE(veil->alpha > 0) << "and the veil gone";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

}  // namespace
}  // namespace Zelk::Quorvane
