#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/maps/hub/buttons.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/screen.h"
#include "tools/drive/driver.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::SelectionScene {
namespace {

class HubScreens : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

/// Drags the strip of cards by about one card's place, leftward or back to the right, as a child's finger does.
void DragTheStrip(const Ref<Transform>& card, bool leftward) {
    const Vector2 size = Screen::Size();
    const float y = Fingers::ScreenPoint(card->sceneObject).y;
    const Vector2 right{size.x * 0.6f, y};
    const Vector2 left{size.x * 0.45f, y};
    leftward ? Fingers::Drag(right, left) : Fingers::Drag(left, right);
    Drive::Wait(1.2f);
}

/// Whether the card stands whole on the screen, where a touch reaches it.
bool InView(const Ref<Transform>& card, float width) {
    const Vector3 middle = card->Position();
    const float left = Fingers::ScreenPoint(middle - Vector3(width / 2, 0, 0)).x;
    const float right = Fingers::ScreenPoint(middle + Vector3(width / 2, 0, 0)).x;
    return left >= 0 && right <= Screen::Size().x && Fingers::CanReach(card->sceneObject);
}

// Whatever the shape of the screen, a portrait display's picture between bars included, the child brings every card of
// the strip whole into view by dragging it, and a tap on the game room's opens the game room.
TEST_P(HubScreens, EveryCardComesWholeIntoViewByDragsAndTheGameRoomOpensByTouch) {
    Drive::Start({.size = GetParam()});
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(3);
    const Ref<SpawnButtonsSelectionScene> spawner = FindObjectOfType<SpawnButtonsSelectionScene>();
    ASSERT_TRUE(spawner);
    const std::vector<Ref<Transform>> strip = *spawner->MoveButtonsScene;
    ASSERT_GE(strip.size(), 4u);
    const float width = spawner->SizeButtonX;
    int drags = 0;
    for (const Ref<Transform>& card : strip) {
        for (int tries = 0; tries < 6 && !InView(card, width); ++tries, ++drags) DragTheStrip(card, true);
        EXPECT_TRUE(InView(card, width)) << card->sceneObject->name << " after " << drags << " drags";
    }
    const Ref<SceneObject> gameRoom = Drive::AwaitObject("GameRoom");
    for (int tries = 0; tries < 2 * static_cast<int>(strip.size()) && !InView(gameRoom->transform, width); ++tries)
        DragTheStrip(gameRoom->transform, false);
    ASSERT_TRUE(InView(gameRoom->transform, width));
    Drive::Tap(gameRoom);
    Drive::AwaitScene("GameRoom");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HubScreens,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 1920}),
                         [](const testing::TestParamInfo<Vector2Int>& size) {
                             return fmt::format("{}x{}", size.param.x, size.param.y);
                         });

}  // namespace
}  // namespace Zelk::Quorvane::Games::SelectionScene
