#include "tools/drive/tests/support/play_test.h"

#include <fmt/format.h>

#include "app/core/navigation/scene_utilities.h"
#include "app/core/ui/app_ui.h"
#include "app/maps/gameroom/map.h"
#include "app/ui/overlay/app_ui_button.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "engine/input/tests/support/fingers.h"

namespace Zelk {

void PlayTest::OpenFromTheGameRoom(std::string_view place, std::string_view scene) {
    using Quorvane::Games::UniversalMap::GameRoomMiniGameButton;
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("GameRoom");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(1);
    Ref<GameRoomMiniGameButton> found;
    for (const Ref<GameRoomMiniGameButton>& each : FindObjectsOfType<GameRoomMiniGameButton>()) {
        if (each->sceneObject->name == place) found = each;
    }
    if (!found) throw Drive::Stuck(fmt::format("the game room has no place \"{}\"", place));
    bool badge = false;
    for (const Ref<Transform>& child : found->transform->Children())
        badge |= child->sceneObject->name.ends_with("(Clone)");
    EXPECT_TRUE(badge) << "the place \"" << place << "\" shows its game's badge";
    const std::string asset =
        scene.empty() ? Quorvane::QuorvaneSceneUtilities::QuorvaneScenes().at(found->sceneName).SceneAssetName
                      : std::string(scene);
    Drive::Tap(found->sceneObject);
    Drive::AwaitScene(asset);
}

Vector2 PlayTest::OnTheForwardButton() {
    for (const Ref<Quorvane::AppUIButton>& button : FindObjectsOfType<Quorvane::AppUIButton>()) {
        if (button->buttonType == Quorvane::AppUIButtonType::Forward && Fingers::CanReach(button->sceneObject))
            return Fingers::ScreenPoint(button->sceneObject);
    }
    throw Drive::Stuck("the overlay shows no Forward button within reach");
}

int PlayTest::AskForReload() {
    const int load = Scenes::Active().id;
    const Ref<Quorvane::AppUIController> overlay = Quorvane::AppUIController::instance();
    overlay->ButtonClicked.Raise(*overlay, Quorvane::AppUIButtonClickedEventArgs(Quorvane::AppUIButtonType::Reload));
    return load;
}

int PlayTest::TapReload() {
    const int load = Scenes::Active().id;
    const Ref<SceneObject> reload = SceneObject::Find("ReloadButton");
    if (!reload) throw Drive::Stuck("the overlay shows no reload button");
    Drive::Await("the reload button to come within reach", [&] { return Fingers::CanReach(reload); }, 5);
    Fingers::Tap(reload);
    return load;
}

void PlayTest::AwaitReload(int load, const std::function<bool()>& ready, float seconds) {
    Drive::Await("the game to load again", [&] { return Scenes::Active().id != load && ready(); }, seconds);
}

void PlayTest::LeaveAtEachMoment(const Leaving& leaving) {
    for (const float moment : leaving.moments) {
        if (moment < 0) {
            leaving.playOut();
        } else {
            StepSeconds(moment);
        }
        Drive::Open(leaving.away, leaving.awayElement);
        StepSeconds(leaving.stay);
        leaving.gone(moment);
        leaving.back();
    }
}

}  // namespace Zelk
