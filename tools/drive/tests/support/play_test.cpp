/*
 * Drives the app through its own screens by finger, so that tests can open games, reload them and
 * leave them midway. The openers start from the hub and wait for each scene before touching it. A
 * reload goes in two halves: one call raises or taps it and returns the id of the load being left,
 * and AwaitReload then waits for that id to change. A step that can't go on throws, which ends the
 * test there.
 */
#include "tools/drive/tests/support/play_test.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "app/core/navigation/scene_utilities.h"
#include "app/core/ui/app_ui.h"
#include "app/maps/gameroom/map.h"
#include "app/ui/overlay/app_ui_button.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "engine/base/error.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace Zelk {

Ref<SceneObject> PlayTest::OpenTheWordsTheme() {
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("Words");
    Drive::AwaitScene("WordTheme");
    Drive::Wait(2);
    const Ref<SceneObject> element = SceneObject::Find("element_0");
    if (!element) throw InvalidOperationError("the words theme has no first element");
    return element;
}

void PlayTest::OpenFromTheGameRoom(std::string_view place, std::string_view scene) {
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("GameRoom");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(1);
    const Ref<Quorvane::Games::UniversalMap::GameRoomMiniGameButton> found = SwipeToTheGameRoomsPlace(place);
    bool badge = false;
    // Only direct children count, and a missing badge fails the test without stopping it: the tap
    // still follows.
    for (const Ref<Transform>& child : found->transform->Children())
        badge |= child->sceneObject->name.ends_with("(Clone)");
    EXPECT_TRUE(badge) << "the place \"" << place << "\" shows its game's badge";
    const std::string asset =
        scene.empty() ? Quorvane::QuorvaneSceneUtilities::QuorvaneScenes().at(found->sceneName).SceneAssetName
                      : std::string(scene);
    Drive::Tap(found->sceneObject);
    Drive::AwaitScene(asset);
}

Ref<Quorvane::Games::UniversalMap::GameRoomMiniGameButton> PlayTest::SwipeToTheGameRoomsPlace(std::string_view place) {
    using Quorvane::Games::UniversalMap::GameRoomMiniGameButton;
    constexpr int kMostSwipes = 12;
    const auto find = [place] {
        for (const Ref<GameRoomMiniGameButton>& each : FindObjectsOfType<GameRoomMiniGameButton>()) {
            if (each->sceneObject->name == place) return each;
        }
        return Ref<GameRoomMiniGameButton>();
    };
    // The left and right edges of the place on the screen, from the corners of its renderer's
    // world bounds.
    const auto plate = [](const Ref<GameRoomMiniGameButton>& each) {
        const Bounds bounds = each->GetComponent<Renderer>()->WorldBounds();
        return std::pair(Fingers::ScreenPoint(bounds.Min()).x, Fingers::ScreenPoint(bounds.Max()).x);
    };
    const Vector2 size = Screen::Size();
    for (int swipe = 0;; ++swipe) {
        const Ref<GameRoomMiniGameButton> found = find();
        // A place of a later block is built once the row comes near it, and lies to the right until swiped to.
        float along = -0.5f * size.x;
        if (found) {
            const auto [low, high] = plate(found);
            if (low >= 0 && high <= size.x) return found;
            // The drag that would bring the place's middle to the screen's. On a screen 1000 wide,
            // a place from 1100 to 1300 gives 500 - 1200 = -700, which is cut to -500: the finger
            // goes from 750 to 250.
            along = size.x / 2 - (low + high) / 2;
        }
        // Checked after the look, so the last swipe's result is still seen before giving up.
        if (swipe == kMostSwipes) throw Drive::Stuck(fmt::format("the game room has no place \"{}\"", place));
        // A slow drag that stops before the finger lifts: the row follows the finger and does not fly on.
        along = std::clamp(along, -0.5f * size.x, 0.5f * size.x);
        // Half the way lies on each side of the middle, so the finger stays between a quarter and
        // three quarters of the width.
        const Vector2 from{size.x / 2 - along / 2, size.y * 0.2f};
        Fingers::Down(from);
        Fingers::Slide({from.x + along, from.y}, 0.6f);
        Drive::Wait(0.3f);
        Fingers::Up();
        Drive::Wait(1);
    }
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
    // Raised on the overlay itself, so no Reload button needs to be on screen.
    overlay->ButtonClicked.Raise(*overlay, Quorvane::AppUIButtonClickedEventArgs(Quorvane::AppUIButtonType::Reload));
    return load;
}

int PlayTest::TapReload() {
    // Read before the tap, since afterwards the active scene may already be the new one.
    const int load = Scenes::Active().id;
    const Ref<SceneObject> reload = SceneObject::Find("ReloadButton");
    if (!reload) throw Drive::Stuck("the overlay shows no reload button");
    Drive::Await("the reload button to come within reach", [&] { return Fingers::CanReach(reload); }, 5);
    Fingers::Tap(reload);
    return load;
}

void PlayTest::AwaitReload(int load, const std::function<bool()>& ready, float seconds) {
    // The id is compared first, so `ready` is never asked about the load being left.
    Drive::Await("the game to load again", [&] { return Scenes::Active().id != load && ready(); }, seconds);
}

// The game must be open already for the first moment, and `back` must leave it playable for the
// next. `gone` and `back` run every time and must be set; `playOut` is needed only for a negative
// moment.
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
