#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/engine_test.h"
#include "tools/drive/driver.h"
#include "tools/drive/navigation.h"

namespace Zelk::Quorvane::Games::UniversalMap {
class GameRoomMiniGameButton;
}

namespace Zelk {

/// A test of the whole app, which it launches with `Drive::Start`. It fails on any error at a boundary and on any
/// missing asset.
class PlayTest : public EngineTest {
public:
    /// From the hub, once it shows, into the game room, whose place of that name must show its game's badge; taps the
    /// place and awaits the game's scene: that one, or else the one the place names.
    static void OpenFromTheGameRoom(std::string_view place, std::string_view scene = {});
    /// In the game room, swipes the row as a child would until the place of that name lies whole in view, and gives
    /// it. Throws if no such place comes.
    static Ref<Quorvane::Games::UniversalMap::GameRoomMiniGameButton> SwipeToTheGameRoomsPlace(std::string_view place);

    /// From the hub, once it shows, into the words theme; gives the theme's first element, a word, once it has come to
    /// rest. Throws if there is none.
    static Ref<SceneObject> OpenTheWordsTheme();

    /// Where a finger presses the overlay's Forward button, which a game opened from the path shows. Throws if no
    /// such button is within reach.
    static Vector2 OnTheForwardButton();

    /// Asks the overlay for a reload, as its Reload button does (a game opened from the path shows Forward in its
    /// place). Gives the id of the load that is to be left.
    static int AskForReload();
    /// Taps the overlay's Reload button, which a game opened from the game room shows. Gives the same.
    static int TapReload();
    /// Until a scene other than that load is there and `ready` holds.
    static void AwaitReload(int load, const std::function<bool()>& ready, float seconds = 20);

    /// How a game is left at any moment and opened again.
    struct Leaving {
        /// Seconds of play before each leave; a negative one once `playOut` has run.
        std::vector<float> moments;
        std::function<void()> playOut;
        /// Where the child goes, a scene or an entry, and how long it stays there.
        std::string away = "SelectionScene";
        std::string awayElement;
        float stay = 3;
        /// What must hold once the game is left, after so many seconds of play.
        std::function<void(float)> gone;
        /// Opens the game again and waits until it can be played.
        std::function<void()> back;
    };
    /// For each moment: plays that long, leaves, checks that nothing of the game is left, and opens it again.
    static void LeaveAtEachMoment(const Leaving& leaving);

protected:
    ~PlayTest() override { EXPECT_EQ(Resources::Missing(), std::vector<std::string>()) << "assets were missing"; }
};

}  // namespace Zelk
