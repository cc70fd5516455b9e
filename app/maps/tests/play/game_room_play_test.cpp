#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/gameroom/map.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "tools/drive/games.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

using GameRoomPlay = PlayTest;

// From the hub the child opens the game room, wins a game from it and comes back to the game room, then home. The
// hub finds the game-room session still under way and opens the bubble window again. The child taps the game room's
// back button in the corner where it is drawn.
TEST_F(GameRoomPlay, TheGameRoomLaunchesAGameAndGetsTheChildBackToTheBubbleWindow) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("GameRoom");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(1);
    const auto places = FindObjectsOfType<GameRoomMiniGameButton>();
    ASSERT_FALSE(places.empty());
    const Ref<GameRoomMiniGameButton> place = places.front();
    const std::string asset = QuorvaneSceneUtilities::QuorvaneScenes().at(place->sceneName).SceneAssetName;
    Drive::Tap(place->sceneObject);
    Drive::Await("the game to open", [asset] { return Scenes::Active().name == asset; });
    const Drive::Player player = Drive::PlayerOf(asset);
    ASSERT_TRUE(player) << asset;
    player();
    Drive::AwaitWinMenu();
    Drive::Tap("HomeButton");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(1);
    EXPECT_TRUE(QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus());

    Fingers::Tap(Fingers::ScreenPoint(Drive::AwaitObject("InterfaceDefault/Back/Face")));
    Drive::AwaitScene("SelectionScene");
    Drive::Await("the bubble window", [] { return static_cast<bool>(FindObjectOfType<MapMain::GameRoom>()); }, 5);
    EXPECT_TRUE(QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus());
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The English game room offers each of its games once, each with a badge of its own (the pairs game under boxes, hats
// and fans alike), the splash game among them, and its place opens it.
TEST_F(GameRoomPlay, EachGameStandsInTheGameRoomOnceAndItsPlaceOpensIt) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("GameRoom");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(1);
    std::set<std::string> games;
    std::set<std::string> badges;
    Ref<GameRoomMiniGameButton> splash;
    for (const Ref<GameRoomMiniGameButton>& place : FindObjectsOfType<GameRoomMiniGameButton>()) {
        const std::string& name = place->sceneObject->name;
        EXPECT_TRUE(games.insert(name).second) << name << " stands twice";
        for (const Ref<Transform>& child : place->transform->Children()) {
            if (child->sceneObject->name.ends_with("(Clone)")) {
                EXPECT_TRUE(badges.insert(child->sceneObject->name).second) << name << " looks like another game";
            }
        }
        // Places are named after their entry, behind a blank.
        if (name == " Holder_Splash") splash = place;
    }
    EXPECT_TRUE(games.contains(" Holder_Rocket"));
    EXPECT_EQ(badges.size(), games.size()) << "every place has its badge";
    ASSERT_TRUE(splash) << "no place for the splash game";
    Drive::Tap(splash->sceneObject);
    Drive::AwaitScene("SPLASH");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// On a screen wider than 2:1 the overlay keeps its Back clear of the rounded side, and the game room's own Back goes
// with it: one button shows in the corner, not two side by side.
TEST_F(GameRoomPlay, OnAWideScreenTheGameRoomsBackLiesOverTheOverlaysBack) {
    Drive::Start({.size = {2340, 1080}});
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("GameRoom");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(2);
    const Vector2 own = Fingers::ScreenPoint(Drive::AwaitObject("InterfaceDefault/Back/Face"));
    const Vector2 overlay = Fingers::ScreenPoint(Drive::AwaitObject("BackButton/Body/Face"));
    EXPECT_NEAR(own.x, overlay.x, 12);
    EXPECT_NEAR(own.y, overlay.y, 12);
    EXPECT_GT(own.x, 150) << "clear of the side";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The bubbles, elevator and fireworks games have places in the English game room too: each opens its game under its
// badge, the child wins it and comes back to the game room.
class GameRoomPlaces : public PlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(GameRoomPlaces, ThePlaceOpensItsGameAndTheWinLeadsBackToTheGameRoom) {
    Drive::Start();
    OpenFromTheGameRoom(std::string(" Holder_") + GetParam());
    const std::string asset = Scenes::Active().name;
    const Drive::Player player = Drive::PlayerOf(asset);
    ASSERT_TRUE(player) << asset;
    player();
    Drive::AwaitWinMenu();
    Drive::Tap("HomeButton");
    Drive::AwaitScene("GameRoom");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(English, GameRoomPlaces, testing::Values("SmartWriting", "Elevators", "Fireworks"));

/// From the logo through the hub to the alphabet theme, whose game-room button is tapped.
void OpenTheBubbleWindowOverTheAlphabetTheme() {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("Alphabet");
    Drive::AwaitScene("AlphabetScene");
    Drive::Wait(1);
    Drive::Tap("Interface/GameRoom");
}

// On a theme map the child opens the bubble window: twenty bubbles in English that only pop, and an exit that ends
// the game-room session and gives the map its buttons back.
TEST_F(GameRoomPlay, TheBubbleWindowOnlyPopsAndItsExitEndsTheSession) {
    OpenTheBubbleWindowOverTheAlphabetTheme();
    Drive::Await("the bubble window", [] { return static_cast<bool>(FindObjectOfType<MapMain::GameRoom>()); });
    EXPECT_TRUE(QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus());
    Drive::Wait(4);
    const Ref<MapMain::GameRoom> window = FindObjectOfType<MapMain::GameRoom>();
    ASSERT_TRUE(window);
    const std::size_t bubbles = window->BubbleBehaviours.size();
    EXPECT_EQ(bubbles, 20u) << "English has syllables";
    Drive::Tap(window->BubbleBehaviours.front()->sceneObject);
    Drive::Wait(0.5f);
    EXPECT_EQ(window->BubbleBehaviours.size(), bubbles - 1);
    EXPECT_EQ(Scenes::Active().name, "AlphabetScene") << "a bubble opens no game";

    Drive::Tap(window->exitButton->sceneObject);
    Drive::Await("the window to close", [] { return !FindObjectOfType<MapMain::GameRoom>(); }, 5);
    EXPECT_FALSE(QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus());
    Drive::Wait(1);
    Drive::Tap("Interface/Back");
    Drive::AwaitScene("SelectionScene");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The bubble window over the hub fills the screen with only its exit to leave by. A child who presses back instead
// closes it, as the exit would (the key does nothing while the bubbles are still rising), and the next press asks
// whether to leave the app, as it does in the hub.
TEST_F(GameRoomPlay, TheBackKeyClosesTheBubbleWindowOverTheHub) {
    OpenTheBubbleWindowOverTheAlphabetTheme();
    Drive::Wait(1);
    Fingers::Back();
    Drive::AwaitScene("SelectionScene");
    const auto window = [] { return FindObjectOfType<MapMain::GameRoom>(); };
    Drive::Await("the bubble window over the hub", [&] { return static_cast<bool>(window()); }, 5);
    Drive::Step();
    Fingers::Back();
    Drive::Wait(1);
    ASSERT_TRUE(window()) << "the back key closed the window while its bubbles were rising";
    Drive::Wait(3);
    Fingers::Back();
    Drive::Await("the window to close", [&] { return !window(); }, 5);
    EXPECT_FALSE(QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus());
    Drive::Wait(1);
    EXPECT_FALSE(SceneObject::Find("ExitForm(Clone)")) << "the key that closed the window also asked to leave";
    Fingers::Back();
    Drive::AwaitObject("ExitForm(Clone)", 2);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// On every shape of screen, with the thirteen places of English and the eight of Spanish, the game room opens with all
// its places in view, clear of the corner buttons, and its grid near the middle, and a drag either way leaves it there.
// Narrower screens take smaller plates, so that the seven columns of English stand in view.
class GameRoomScreens : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, std::string>> {};

TEST_P(GameRoomScreens, EveryPlaceLiesInView) {
    Drive::Start({.language = std::get<1>(GetParam()), .size = std::get<0>(GetParam())});
    Drive::Open("GameRoom");
    Drive::Wait(2);
    const Ref<SceneObject> element = Drive::AwaitObject("GameRoomElement_0");
    const auto check = [&](std::string_view when) {
        Bounds grid;
        bool first = true;
        std::vector<std::pair<std::string, Bounds>> plates;
        for (const Ref<Transform>& place : element->transform->Children()) {
            const Ref<Renderer> plate = place->GetComponent<Renderer>();
            ASSERT_TRUE(plate) << place->sceneObject->name;
            // Places for games to come and for sister apps stand as large as the games' and keep clear of them.
            const Bounds bounds = plate->WorldBounds();
            for (const auto& [other, seen] : plates) {
                const bool apart = bounds.Min().x >= seen.Max().x || seen.Min().x >= bounds.Max().x ||
                                   bounds.Min().y >= seen.Max().y || seen.Min().y >= bounds.Max().y;
                EXPECT_TRUE(apart) << when << ": " << place->sceneObject->name << " overlaps " << other;
            }
            plates.emplace_back(place->sceneObject->name, bounds);
            const Vector2 low = Fingers::ScreenPoint(plate->WorldBounds().Min());
            const Vector2 high = Fingers::ScreenPoint(plate->WorldBounds().Max());
            EXPECT_GE(low.x, 0) << when << ": " << place->sceneObject->name;
            EXPECT_LE(high.x, Screen::Size().x) << when << ": " << place->sceneObject->name;
            if (first) grid = plate->WorldBounds();
            grid.Encapsulate(plate->WorldBounds());
            first = false;
        }
        const float left = Fingers::ScreenPoint(grid.Min()).x;
        const float right = Screen::Size().x - Fingers::ScreenPoint(grid.Max()).x;
        EXPECT_NEAR(left, right, 0.1f * Screen::Size().x) << when << ": the grid lies near the middle";
        for (const char* corner : {"InterfaceDefault/Back/Face", "InterfaceDefault/Settings/Face"}) {
            const Ref<Renderer> button = Drive::AwaitObject(corner)->GetComponentInChildren<Renderer>();
            EXPECT_LT(Fingers::ScreenPoint(grid.Max()).y, Fingers::ScreenPoint(button->WorldBounds().Min()).y)
                << when << ": " << corner;
        }
    };
    check("at the start");
    const Vector2 size = Screen::Size();
    Fingers::Drag({size.x * 0.8f, size.y * 0.2f}, {size.x * 0.2f, size.y * 0.2f});
    Drive::Wait(2);
    check("after a drag to the left");
    Fingers::Drag({size.x * 0.2f, size.y * 0.2f}, {size.x * 0.8f, size.y * 0.2f});
    Drive::Wait(2);
    check("after a drag to the right");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameRoomScreens,
                         testing::Combine(testing::Values(Vector2Int{800, 600}, Vector2Int{1024, 768},
                                                          Vector2Int{1280, 1024}, Vector2Int{1920, 1200},
                                                          Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                                          testing::Values("en", "es")),
                         [](const testing::TestParamInfo<std::tuple<Vector2Int, std::string>>& info) {
                             const Vector2Int size = std::get<0>(info.param);
                             return fmt::format("{}x{}_{}", size.x, size.y, std::get<1>(info.param));
                         });

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
