#include "app/maps/island/bootstrap.h"

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/sound/music.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/island/pagination.h"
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
        .Field("crossPromo", &MainMapBootstrap::crossPromo);
}

void MainMapBootstrap::InitSystems() {
    GameFlow::Initialize();
    GameFlow::ValidateGameFlow();
    Sounds::Initialize();
    Music::Initialize();
    PhonicsVoiceSystem::Initialize();
    if (linker) linker->Initialize();
    if (islandsGinger && linker && linker->islandsVisualizer)
        islandsGinger->Initialize(linker->islandsVisualizer->islandsRenderer);
    if (islandsBouncer && linker) islandsBouncer->Initialize(linker->islandsVisualizer);
    if (starCounter) starCounter->Initialize();
    if (gameRoomButton) gameRoomButton->Initialize();
    if (settingsButton) settingsButton->Initialize();
    if (exitButton) exitButton->Initialize();
    if (handHelper) handHelper->Initialize(linker);
    if (faderBehaviour) faderBehaviour->Initialize();
    if (crossPromo && linker && App::QuorvaneSettings().servicesSettings.CrossPromo)
        crossPromo->Initialize(linker->islandsVisualizer);
    MainMapManager::Initialize({linker ? linker->cameraMoveController : Ref<MainMapCameraMoveController>(),
                                linker ? linker->pagination : Ref<PaginationBehaviour>(), settingsButton,
                                gameRoomButton, starCounter, exitButton, faderBehaviour, crossPromo});
}

void MainMapBootstrap::Update() {
    Input::SetSimulateMouseWithTouches(true);
    if (linker) linker->Execute();
    if (islandsGinger) islandsGinger->Execute();
    if (islandsBouncer) islandsBouncer->Execute();
    if (handHelper) handHelper->Execute();
    if (crossPromo) crossPromo->Execute();
}

void MainMapBootstrap::OnDestroyed() { MainMapManager::Reset(); }

}  // namespace Zelk::Quorvane::Games::MapMain
