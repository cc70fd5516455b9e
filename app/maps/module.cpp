#include "app/maps/module.h"

#include "app/maps/hub/background.h"
#include "app/maps/hub/bootstrap.h"
#include "app/maps/hub/buttons.h"
#include "app/maps/hub/scene_ui_button.h"
#include "app/maps/hub/swiper.h"
#include "app/maps/hub/user_interface.h"
#include "app/maps/shared/interactive_unit.h"
#include "app/maps/shared/minigames_data.h"

namespace Zelk::Quorvane::Maps {

void RegisterTypes() {
    using namespace Games::SelectionScene;
    Types::Register<Games::MapMain::MinigamesData, Games::MapMain::MinigameData,
                    Games::MapMain::UniversalMapInteractiveUnit>();
    Types::Register<SceneUIButton, SwiperSelectionSceneMoveMapPath, SwiperSelectionSceneStayMapPath>();
    Types::Register<ButtonSelectionScene, PropertiesButton, HideButtonUnderMapPath, GameRoomComingSoonButton,
                    CreateButtonsSelectionScene, SpawnButtonsSelectionScene>();
    Types::Register<SelectionSceneUISettings, SelectionSceneInfoButton, ContentUnitConstructor,
                    ContentUnitMaskBehaviour, ContentUnitBehaviour, ContentManager, IdleAnimation, ControllerAnimations,
                    SelectionSceneTextSizeAdapter, SelectionSceneUIManager>();
    Types::Register<BackgroundObjectsSettings, BackgroundObjectStorage, Star, Silhouette, Unicorn, FactorySpawn,
                    BootstrapBackgroundObject, SelectionSceneBootstrap>();
}

}  // namespace Zelk::Quorvane::Maps
