#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/core/app.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/gameroom/map.h"
#include "engine/base/enums.h"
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

/// The games of each language's game room, block by block along the row: every game that the language plays, the
/// hiders of the pairs game, the grounds of the platforms and the writing game each on a place of its own. The
/// drawing game's entry gets no place on this platform, and places for sister apps and games to come open no game.
const std::map<std::string, std::vector<std::vector<std::string>>>& Rooms() {
    static const std::vector<std::vector<std::string>> letters = {
        {"Pairs:a=BOX", "Pairs:a=HAT", "Pairs:a=FAN", "Dashvale:t=NUMBER", "Boxes", "SmartWriting:a=BUBBLE",
         "Platforms:a=JELLY", "Platforms:a=BALLOON", "Platforms:a=PLATFORM", "Eggs:t=NUMBER"},
        {"SmartWriting:a=SMUDGE", "SmartWriting:a=JELLY", "HideAndSeek", "SwimCatch:a=CANDY", "Drellic"}};
    static const std::map<std::string, std::vector<std::vector<std::string>>> rooms = {
        {"en",
         {{"Rocket", "Pairs:a=BOX", "Pairs:a=HAT", "Pairs:a=FAN", "Splash", "Eggs", "Eraser", "Dashvale",
           "RocketSyllables", "Boxes", "Elevators", "Fireworks"},
          {"SmartWriting:a=BUBBLE", "SmartWriting:a=SMUDGE", "SmartWriting:a=JELLY", "Platforms:a=JELLY",
           "Platforms:a=BALLOON", "Platforms:a=PLATFORM", "Bathroom", "Bathyscaphe", "LettersMerging", "HideAndSeek",
           "SwimCatch:a=CANDY", "Drellic"}}},
        {"es", letters},
        {"ru", letters}};
    return rooms;
}

/// The games of a block as it stands, in order.
std::vector<std::string> GamesOf(const Ref<SceneObject>& block) {
    std::vector<std::string> games;
    for (const Ref<Transform>& place : block->transform->Children()) {
        if (place->GetComponent<GameRoomMiniGameButton>()) games.push_back(place->sceneObject->name.substr(8));
    }
    return games;
}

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

/// From the game room back to the hub, where the bubble window opens as the child finds it and its bubbles settle.
Ref<MapMain::GameRoom> BackToTheBubbleWindow() {
    Fingers::Tap(Fingers::ScreenPoint(Drive::AwaitObject("InterfaceDefault/Back/Face")));
    Drive::AwaitScene("SelectionScene");
    Drive::Await("the bubble window", [] { return static_cast<bool>(FindObjectOfType<MapMain::GameRoom>()); }, 5);
    Drive::Wait(4);
    return FindObjectOfType<MapMain::GameRoom>();
}

// Back from the game room the child finds the bubble window over the hub and taps a bubble: its game opens, from the
// game room, on the letter that the bubble's parameters give, else a letter of the alphabet (or the first family not
// yet learned, for a syllable game). A second bubble tapped while the game loads only pops. The child wins the game,
// goes home to the game room and back to the window, and so on until each game of the window has been won once. So
// in each language, with the games that its window offers.
struct BubbleWindow {
    const char* language;
    std::size_t fewestGames;
};
class EveryBubble : public PlayTest, public testing::WithParamInterface<BubbleWindow> {};

TEST_P(EveryBubble, OpensItsGameOnceAndTheChildWinsIt) {
    Drive::Start({.language = GetParam().language});
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("GameRoom");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(1);
    Ref<MapMain::GameRoom> room = BackToTheBubbleWindow();
    ASSERT_TRUE(room);
    std::vector<std::string> games;
    for (const Ref<MapMain::BubbleGameLauncher>& launcher : room->gameLaunchers) {
        if (std::ranges::find(games, launcher->gameName) == games.end()) games.push_back(launcher->gameName);
    }
    ASSERT_GE(games.size(), GetParam().fewestGames);
    EXPECT_NE(std::ranges::find(games, "Pairs"), games.end());

    std::vector<std::shared_ptr<GameRoomMinigameSceneParameters>> launches;
    App::Navigator().NavigationEvents.SceneOpened.Add(Owner::RunLong(), [&launches](const NavigationEventArgs& args) {
        if (auto game = std::dynamic_pointer_cast<GameRoomMinigameSceneParameters>(args.SceneParameters))
            launches.push_back(std::move(game));
    });
    const std::vector<std::string>& alphabet = App::StringData().LettersLanguage.Current();
    const auto& scenes = QuorvaneSceneUtilities::QuorvaneScenes();
    for (const std::string& game : games) {
        SCOPED_TRACE(game);
        if (!room) room = BackToTheBubbleWindow();
        ASSERT_TRUE(room);
        const auto chosen = std::ranges::find_if(
            room->gameLaunchers, [&game](const auto& launcher) { return launcher && launcher->gameName == game; });
        ASSERT_NE(chosen, room->gameLaunchers.end());
        const Ref<MapMain::BubbleGameLauncher> launcher = *chosen;
        const std::optional<SceneName> scene = ParseEnum<SceneName>(launcher->sceneName);
        ASSERT_TRUE(scene) << launcher->sceneName;
        const std::string asset = scenes.at(*scene).SceneAssetName;
        const Drive::Player player = Drive::PlayerOf(asset);
        // The merging of two letters is a film that plays to its end untouched and moves on without the win menu;
        // every other game is played to its win.
        const bool film = asset == "LettersMerging";
        ASSERT_TRUE(player || film) << asset;
        const bool syllables = launcher->minigameLearningType == MapMain::MinigameLearningType::Syllables;
        const std::string family = syllables ? SyllableLearningSystem::GetUnlearnedFamily() : "";
        const std::string parameters = launcher->additionalParameters;
        Ref<SceneObject> other;
        for (const Ref<MapMain::BubbleBehaviour>& bubble : room->BubbleBehaviours) {
            if (bubble->sceneObject != launcher->sceneObject) other = bubble->sceneObject;
        }
        const Vector2 first = Fingers::ScreenPoint(launcher->sceneObject);
        const std::optional<Vector2> second = other ? std::optional(Fingers::ScreenPoint(other)) : std::nullopt;
        launches.clear();
        Fingers::Tap(first);
        if (second) Fingers::Tap(*second);
        Drive::Await("the game to open", [asset] { return Scenes::Active().name == asset; });
        ASSERT_EQ(launches.size(), 1u);
        const GameRoomMinigameSceneParameters& launched = *launches.front();
        EXPECT_EQ(launched.Scene, *scene);
        EXPECT_EQ(launched.LaunchSource, QuorvaneSceneLaunchSource::GameRoom);
        EXPECT_EQ(launched.FullSceneName, "");
        if (syllables) {
            EXPECT_EQ(launched.SyllableFamily, family);
        } else if (QuorvaneSceneUtilities::GetLearningType(*scene) == SceneLearningType::Letters) {
            if (parameters.starts_with("p")) {
                EXPECT_EQ(launched.Letter, MapMain::BubbleGameLauncher::LetterOf(parameters));
            } else {
                EXPECT_NE(std::ranges::find(alphabet, launched.Letter), alphabet.end()) << launched.Letter;
            }
        }
        if (film) {
            Drive::AwaitScene("GameRoom");
        } else {
            player();
            Drive::AwaitWinMenu();
            Drive::Tap("HomeButton");
            Drive::AwaitScene("GameRoom");
        }
        EXPECT_EQ(launches.size(), 1u);
        Drive::Wait(1);
        room = {};
    }
    const Json report = Drive::Finish();
    EXPECT_EQ(report["ok"].AsBool(), true) << report.ToString(1);
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryBubble,
                         testing::Values(BubbleWindow{"en", 15}, BubbleWindow{"es", 7}, BubbleWindow{"ru", 7}),
                         [](const testing::TestParamInfo<BubbleWindow>& info) { return info.param.language; });

// Each language's game room offers each of its games once, block by block along the row, each with a badge of its
// own (the pairs game under boxes, hats and fans alike); the child swipes to each block in turn. A block that another
// follows fills both its rows.
class GameRoomGames : public PlayTest, public testing::WithParamInterface<std::string> {};

TEST_P(GameRoomGames, EachGameStandsInTheGameRoomOnceWithABadgeOfItsOwn) {
    Drive::Start({.language = GetParam()});
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("GameRoom");
    Drive::AwaitScene("GameRoom");
    Drive::Wait(1);
    const std::vector<std::vector<std::string>>& blocks = Rooms().at(GetParam());
    std::set<std::string> badges;
    std::size_t games = 0;
    for (std::size_t block = 0; block < blocks.size(); ++block) {
        SwipeToTheGameRoomsPlace(" Holder_" + blocks[block].back());
        const Ref<SceneObject> root = Drive::AwaitObject(fmt::format("GameRoomElement_{}", block));
        EXPECT_EQ(GamesOf(root), blocks[block]) << "block " << block;
        if (block + 1 < blocks.size()) {
            EXPECT_EQ(root->transform->ChildCount() % 2, 0) << "block " << block << " leaves a hole in its lower row";
        }
        for (const Ref<GameRoomMiniGameButton>& place :
             root->transform->GetComponentsInChildren<GameRoomMiniGameButton>()) {
            ++games;
            for (const Ref<Transform>& child : place->transform->Children()) {
                if (child->sceneObject->name.ends_with("(Clone)")) {
                    EXPECT_TRUE(badges.insert(child->sceneObject->name).second)
                        << place->sceneObject->name << " looks like another game";
                }
            }
        }
    }
    EXPECT_EQ(badges.size(), games) << "every place has its badge";
    EXPECT_FALSE(SceneObject::Find(fmt::format("GameRoomElement_{}", blocks.size()))) << "no block beyond";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameRoomGames, testing::Values("en", "es", "ru"));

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

// Every place of every language's game room opens its game under its badge, swiped to as a child would; the writing,
// elevator and fireworks games are won there and the win leads back to the game room.
class GameRoomPlaces : public PlayTest, public testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(GameRoomPlaces, ThePlaceOpensItsGame) {
    const auto& [language, game] = GetParam();
    Drive::Start({.language = language});
    OpenFromTheGameRoom(" Holder_" + game);
    const std::set<std::string> won = {"SmartWriting:a=BUBBLE", "Elevators", "Fireworks"};
    if (language == "en" && won.contains(game)) {
        const std::string asset = Scenes::Active().name;
        const Drive::Player player = Drive::PlayerOf(asset);
        // The merging of two letters is a film that plays to its end untouched and moves on without the win menu;
        // every other game is played to its win.
        const bool film = asset == "LettersMerging";
        ASSERT_TRUE(player || film) << asset;
        player();
        Drive::AwaitWinMenu();
        Drive::Tap("HomeButton");
        Drive::AwaitScene("GameRoom");
    } else {
        Drive::Wait(1);
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

std::vector<std::tuple<std::string, std::string>> EveryPlace() {
    std::vector<std::tuple<std::string, std::string>> places;
    for (const auto& [language, blocks] : Rooms()) {
        for (const std::vector<std::string>& block : blocks) {
            for (const std::string& game : block) places.emplace_back(language, game);
        }
    }
    return places;
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameRoomPlaces, testing::ValuesIn(EveryPlace()),
                         [](const testing::TestParamInfo<std::tuple<std::string, std::string>>& info) {
                             std::string name = std::get<0>(info.param) + "_" + std::get<1>(info.param);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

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
TEST_F(GameRoomPlay, TheBubbleWindowsExitEndsTheSession) {
    OpenTheBubbleWindowOverTheAlphabetTheme();
    Drive::Await("the bubble window", [] { return static_cast<bool>(FindObjectOfType<MapMain::GameRoom>()); });
    EXPECT_TRUE(QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus());
    Drive::Wait(4);
    const Ref<MapMain::GameRoom> window = FindObjectOfType<MapMain::GameRoom>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->BubbleBehaviours.size(), 20u) << "English has syllables";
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

// On every shape of screen the game room opens with its first block in view, clear of the corner buttons, and a drag
// back leaves it there; each later block comes whole into view when the child swipes to it, and a pull past the last
// one springs back. The view reaches as far beyond the last place as before the first. Narrower screens take smaller
// plates, so that a block of seven columns stands in view.
class GameRoomScreens : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, std::string>> {};

TEST_P(GameRoomScreens, EveryPlaceLiesInView) {
    Drive::Start({.language = std::get<1>(GetParam()), .size = std::get<0>(GetParam())});
    Drive::Open("GameRoom");
    Drive::Wait(2);
    const Vector2 size = Screen::Size();
    const std::size_t blocks = Rooms().at(std::get<1>(GetParam())).size();
    // The grid of a block as it shows, in pixels: left, right and top.
    const auto check = [&](std::size_t index, std::string_view when) {
        const Ref<SceneObject> element = Drive::AwaitObject(fmt::format("GameRoomElement_{}", index));
        Bounds grid;
        bool first = true;
        // The blocks beside it stand clear of it too.
        std::vector<std::pair<std::string, Bounds>> plates;
        for (const std::size_t other : {index - 1, index + 1}) {
            const Ref<SceneObject> beside = SceneObject::Find(fmt::format("GameRoomElement_{}", other));
            if (!beside) continue;
            for (const Ref<Transform>& place : beside->transform->Children()) {
                if (const Ref<Renderer> plate = place->GetComponent<Renderer>())
                    plates.emplace_back(fmt::format("{} of block {}", place->sceneObject->name, other),
                                        plate->WorldBounds());
            }
        }
        for (const Ref<Transform>& place : element->transform->Children()) {
            const Ref<Renderer> plate = place->GetComponent<Renderer>();
            EXPECT_TRUE(plate) << place->sceneObject->name;
            if (!plate) continue;
            // Places for games to come and for sister apps stand as large as the games' and keep clear of them.
            const Bounds bounds = plate->WorldBounds();
            for (const auto& [other, seen] : plates) {
                const bool apart = bounds.Min().x >= seen.Max().x || seen.Min().x >= bounds.Max().x ||
                                   bounds.Min().y >= seen.Max().y || seen.Min().y >= bounds.Max().y;
                EXPECT_TRUE(apart) << when << ": " << place->sceneObject->name << " overlaps " << other;
            }
            plates.emplace_back(place->sceneObject->name, bounds);
            const Vector2 low = Fingers::ScreenPoint(bounds.Min());
            const Vector2 high = Fingers::ScreenPoint(bounds.Max());
            EXPECT_GE(low.x, 0) << when << ": " << place->sceneObject->name;
            EXPECT_LE(high.x, size.x) << when << ": " << place->sceneObject->name;
            if (first) grid = bounds;
            grid.Encapsulate(bounds);
            first = false;
        }
        for (const char* corner : {"InterfaceDefault/Back/Face", "InterfaceDefault/Settings/Face"}) {
            const Ref<Renderer> button = Drive::AwaitObject(corner)->GetComponentInChildren<Renderer>();
            EXPECT_LT(Fingers::ScreenPoint(grid.Max()).y, Fingers::ScreenPoint(button->WorldBounds().Min()).y)
                << when << ": " << corner;
        }
        return std::pair(Fingers::ScreenPoint(grid.Min()).x, Fingers::ScreenPoint(grid.Max()).x);
    };
    // A slow drag that stops before the finger lifts, so that the row follows the finger and does not fly on.
    const auto drag = [&](float along) {
        const Vector2 from{size.x / 2 - along / 2, size.y * 0.2f};
        Fingers::Down(from);
        Fingers::Slide({from.x + along, from.y}, 0.6f);
        Drive::Wait(0.3f);
        Fingers::Up();
        Drive::Wait(1.5f);
    };

    const float before = check(0, "at the start").first;
    Fingers::Drag({size.x * 0.2f, size.y * 0.2f}, {size.x * 0.8f, size.y * 0.2f});
    Drive::Wait(2);
    EXPECT_NEAR(check(0, "after a drag to the right").first, before, 2) << "the first block springs back";
    for (std::size_t block = 1; block < blocks; ++block) {
        // The child swipes until the block stands in the middle, or the row goes no further.
        for (int swipe = 0; swipe < 8; ++swipe) {
            const Ref<SceneObject> element = SceneObject::Find(fmt::format("GameRoomElement_{}", block));
            const Ref<Camera> camera = Camera::Main();
            const float at = camera->transform->Position().x;
            float along = -0.5f * size.x;
            if (element) {
                Bounds grid = element->transform->GetChild(0)->GetComponent<Renderer>()->WorldBounds();
                for (const Ref<Transform>& place : element->transform->Children())
                    grid.Encapsulate(place->GetComponent<Renderer>()->WorldBounds());
                along = size.x / 2 - (Fingers::ScreenPoint(grid.Min()).x + Fingers::ScreenPoint(grid.Max()).x) / 2;
                if (std::abs(along) < 0.02f * size.x) break;
            }
            drag(std::clamp(along, -0.5f * size.x, 0.5f * size.x));
            if (std::abs(camera->transform->Position().x - at) < 1) break;
        }
        check(block, fmt::format("swiped to block {}", block));
    }
    Fingers::Drag({size.x * 0.8f, size.y * 0.2f}, {size.x * 0.2f, size.y * 0.2f});
    Drive::Wait(2);
    const float after = size.x - check(blocks - 1, "after a pull past the end").second;
    EXPECT_NEAR(after, before, 0.02f * size.x) << "the view reaches as far beyond the last place as before the first";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameRoomScreens,
                         testing::Combine(testing::Values(Vector2Int{800, 600}, Vector2Int{1024, 768},
                                                          Vector2Int{1280, 1024}, Vector2Int{1920, 1200},
                                                          Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                                          testing::Values("en", "es", "ru")),
                         [](const testing::TestParamInfo<std::tuple<Vector2Int, std::string>>& info) {
                             const Vector2Int size = std::get<0>(info.param);
                             return fmt::format("{}x{}_{}", size.x, size.y, std::get<1>(info.param));
                         });

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
