/*
 * Brings the island map up in one pass and then drives it frame by frame. InitSystems starts the
 * app-wide services, then the map's own objects, and last hands the controls to MainMapManager,
 * through which the buttons later lock input and restart the interface. Update forwards the frame
 * to the parts that need it, and OnDestroyed resets the manager. The scene references held here
 * are tested before they are called, so a map without a star counter, for example, still starts.
 */
#include "app/maps/island/bootstrap.h"

#include "app/maps/character/user_character.h"

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/sound/music.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/core/startup/clean_up.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/island/pagination.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "engine/input/input.h"

namespace Zelk::Quorvane::Games::MapMain {

void MainMapBootstrap::Describe(Type<MainMapBootstrap>& type) {
    type.Field("linker", &MainMapBootstrap::linker)
        .Field("minigamesData", &MainMapBootstrap::minigamesData)
        .Field("islandsBouncer", &MainMapBootstrap::islandsBouncer)
        .Field("islandsGinger", &MainMapBootstrap::islandsGinger)
        .Field("starCounter", &MainMapBootstrap::starCounter)
        .Field("gameRoomButton", &MainMapBootstrap::gameRoomButton)
        .Field("settingsButton", &MainMapBootstrap::settingsButton)
        .Field("exitButton", &MainMapBootstrap::exitButton)
        .Field("handHelper", &MainMapBootstrap::handHelper)
        .Field("faderBehaviour", &MainMapBootstrap::faderBehaviour)
        .Field("crossPromoManager", &MainMapBootstrap::crossPromoManager);
}

// The order matters: the linker is initialised before the ginger, bouncer, hand and cross-promo
// objects, because they are handed the linker itself or its visualizer.
void MainMapBootstrap::InitSystems() {
    // The child's own character lives from the first map on.
    UserCharacterManagerController::instance();
    GameFlow::Initialize();
    GameFlow::ValidateGameFlow();
    const std::shared_ptr<QuorvaneMenuSettings> menus = QuorvaneMenuManager::MenuSettings();
    AppUIController::instance()->Initialize(menus ? menus->AppUIController : Ref<SceneObject>());
    if (App::QuorvaneSettings().modulesSettings.ProcessTrayBarrage) ApplicationTrayManager::instance();
    Sounds::Initialize();
    Music::Initialize();
    PhonicsVoiceSystem::Initialize();
    PhonicsVoiceSystemVantorin::Initialize();
    if (linker) linker->Initialize();
    // The ginger behaviour keeps the address of this renderer and reads it on each Execute, so the
    // visualizer has to outlive it.
    if (islandsGinger && linker && linker->islandsVisualizer)
        islandsGinger->Initialize(linker->islandsVisualizer->islandsRenderer);
    if (islandsBouncer && linker) islandsBouncer->Initialize(linker->islandsVisualizer);
    if (starCounter) starCounter->Initialize();
    if (gameRoomButton) gameRoomButton->Initialize();
    if (settingsButton) settingsButton->Initialize();
    if (exitButton) exitButton->Initialize();
    if (handHelper) handHelper->Initialize(linker);
    if (crossPromoManager && linker && App::QuorvaneSettings().servicesSettings.CrossPromo)
        crossPromoManager->Initialize(linker->islandsVisualizer);
    if (faderBehaviour) faderBehaviour->Initialize();
    // Runs last, so that the manager receives buttons already placed and hidden, ready to slide
    // in. Without a linker it gets empty references for the camera controller and the pagination.
    MainMapManager::Initialize({linker ? linker->cameraMoveController : Ref<MainMapCameraMoveController>(),
                                linker ? linker->pagination : Ref<PaginationBehaviour>(), settingsButton,
                                gameRoomButton, starCounter, exitButton, faderBehaviour, crossPromoManager});
}

void MainMapBootstrap::Update() {
    Input::SetSimulateMouseWithTouches(true);
    if (linker) linker->Execute();
    if (islandsGinger) islandsGinger->Execute();
    if (islandsBouncer) islandsBouncer->Execute();
    if (handHelper) handHelper->Execute();
    if (crossPromoManager) crossPromoManager->Execute();
}

// The manager was handed references to this scene's objects, so it is reset when they go.
void MainMapBootstrap::OnDestroyed() { MainMapManager::Reset(); }

}  // namespace Zelk::Quorvane::Games::MapMain
