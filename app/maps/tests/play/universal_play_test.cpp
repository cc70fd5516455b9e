#include <gtest/gtest.h>

#include "app/core/navigation/scene_utilities.h"
#include "app/maps/universal/bootstrap.h"
#include "app/maps/universal/paths/elements.h"
#include "engine/scene/scenes.h"
#include "engine/services/local/settings.h"
#include "tools/drive/games.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

using UniversalMapsPlay = PlayTest;

/// The game that the camera stands on: the child's place in the flow.
Ref<MapPathMiniGamesButton> GameAtTheCamera() {
    const Ref<UniversalMapBootstrap> map = FindObjectOfType<UniversalMapBootstrap>();
    if (!map || !map->ContentVisualizer() || !map->ContentVisualizer()->CenterElement()) return {};
    const Ref<SceneObject> anchor = map->ContentVisualizer()->CenterElement()->CameraAnchor();
    return anchor ? anchor->GetComponentInChildren<MapPathMiniGamesButton>() : nullptr;
}

// With the remote map type set, the hub's path card opens that map; its game at the camera launches, is won by touch,
// and the win menu's home button brings the child back to the same game.
TEST_F(UniversalMapsPlay, EachPathMapLeadsToAGameAndBackToIt) {
    for (const SceneName type : {SceneName::CircleMap, SceneName::SnakeMap, SceneName::SquareMap}) {
        InAnotherRun([type] {
            Engine::Services::PutRemoteValue("app_sc_lineMapType", Json(std::string(EnumName(type))));
            const std::string mapAsset = QuorvaneSceneUtilities::QuorvaneScenes().at(type).SceneAssetName;
            Drive::Start();
            Drive::AwaitScene("SelectionScene");
            Drive::Tap("PathButton");
            Drive::AwaitScene(mapAsset);
            Drive::Wait(1);
            const Ref<MapPathMiniGamesButton> first = GameAtTheCamera();
            ASSERT_TRUE(first) << mapAsset;
            ASSERT_TRUE(first->IsLearning());
            const int firstGame = first->minigameIndex;

            Drive::Tap(first->sceneObject);
            const std::string game = QuorvaneSceneUtilities::QuorvaneScenes().at(first->sceneName).SceneAssetName;
            Drive::Await("the game to open", [game] { return Scenes::Active().name == game; });
            const Drive::Player player = Drive::PlayerOf(game);
            ASSERT_TRUE(player) << game;
            player();
            Drive::AwaitWinMenu();
            Drive::Tap("HomeButton");
            Drive::AwaitScene(mapAsset);
            Drive::Wait(1);
            const Ref<MapPathMiniGamesButton> back = GameAtTheCamera();
            ASSERT_TRUE(back) << mapAsset;
            EXPECT_EQ(back->minigameIndex, firstGame) << mapAsset << ": the camera stands on the game opened last";
            EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true) << mapAsset;
        });
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
