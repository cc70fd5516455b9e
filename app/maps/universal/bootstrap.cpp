/*
 * Builds a map once in InitSystems, then passes each frame on to its parts from Update. The chosen
 * settings, the flow and the selected index are worked out first and handed down: the content
 * constructor gets the flow, the visualizer gets the constructor, and the camera parts get the
 * visualizer. Entry elements are generated before the swiper and the linker are set up, because
 * the swiper reads the centre element at once. A default-aspect settings entry, a content
 * constructor and a visualizer are required, while the pagination and the camera parts may be
 * absent.
 */
#include "app/maps/universal/bootstrap.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/sound/music.h"
#include "app/core/sound/sounds.h"
#include "app/core/startup/fading.h"
#include "app/core/ui/app_ui.h"
#include "app/maps/shared/analytics.h"
#include "app/maps/shared/banner.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::Quorvane::Games::UniversalMap {

// Each string is tied to a member separately from its C++ name, so renaming a member leaves the
// described name as it was until the string is changed too.
void UniversalMapBootstrap::Describe(Type<UniversalMapBootstrap>& type) {
    type.Field("MapType", &UniversalMapBootstrap::MapType)
        .Field("MinigamesData", &UniversalMapBootstrap::MinigamesData)
        .Field("MapSettingsStorage", &UniversalMapBootstrap::MapSettingsStorage)
        .Field("MapContentConstructor", &UniversalMapBootstrap::MapContentConstructor)
        .Field("PaginationSceneObject", &UniversalMapBootstrap::PaginationSceneObject)
        .Field("ContentAndPaginationLinker", &UniversalMapBootstrap::ContentAndPaginationLinker)
        .Field("MapUniversalSwiper", &UniversalMapBootstrap::MapUniversalSwiper)
        .Field("MapUniversalCameraEngine", &UniversalMapBootstrap::MapUniversalCameraEngine)
        .Field("MapReactor", &UniversalMapBootstrap::MapReactor)
        .Field("MapCrossPromoManager", &UniversalMapBootstrap::MapCrossPromoManager)
        .Field("MapGinger", &UniversalMapBootstrap::MapGinger);
}

std::vector<GameFlowLearningElementInfo> UniversalMapBootstrap::GameFlowElementsInfo() const {
    return MapContentConstructor ? MapContentConstructor->GameFlowElementsInfo()
                                 : std::vector<GameFlowLearningElementInfo>{};
}

// Prefers the constructor's table and falls back to this object's own while the constructor is
// absent or has none yet. No table or an unknown name gives an empty result, not an exception.
std::optional<SceneName> UniversalMapBootstrap::SceneOfMinigame(const std::string& minigameName) const {
    const std::shared_ptr<MapMain::MinigamesData> games =
        MapContentConstructor && MapContentConstructor->MinigamesDataStorage
            ? MapContentConstructor->MinigamesDataStorage
            : MinigamesData;
    const MapMain::MinigameData* data = games ? games->GetDataByName(minigameName) : nullptr;
    if (!data) return std::nullopt;
    return data->Minigame;
}

// Without a main camera the screen is taken to be 4:3, so a choice can still be made.
std::shared_ptr<MapSettings> UniversalMapBootstrap::SetMapSettings() const {
    const Ref<Camera> camera = Camera::Main();
    return ChooseMapSettings(MapSettingsStorage, camera ? camera->Aspect() : 4.f / 3.f);
}

// Each case fills flow_ and selectedIndex_ and returns, so the throw after the switch is met just
// by a value that no case covers. Missing progress selects element 0.
void UniversalMapBootstrap::ChooseFlow() {
    switch (MapType) {
        case UniversalMapType::GameFlowMapType: {
            // The theme has to be set before the flow is read, since the next call answers for the
            // current theme. The progress is reloaded before it is fetched, so that the index
            // belongs to this theme.
            GameFlow::SetCurrentTheme(MapType);
            flow_ = GameFlow::GetGameFlowConstructInformationCurrentTheme();
            GameFlow::ReloadGameFlowProgressContainer();
            const ProgressPtr progress = GameFlow::GetGameFlowProgressContainer();
            selectedIndex_ = progress ? progress->currentLearningLevelIndex : 0;
            return;
        }
        case UniversalMapType::GameRoomMapType: {
            const bool syllables = QuorvaneGlobalsManager::IsLanguageContainsSyllables(App::GameplayLanguage());
            flow_ = GameFlowConstructInformation(syllables ? QuorvaneRemoteManager::GetGameRoomSyllableFlow()
                                                           : QuorvaneRemoteManager::GetGameRoomLettersFlow());
            const std::optional<MapMain::BannerSettings> banner = MapMain::Banner::Configuration();
            // The camera is raised by the offset and resized while a banner shows: from y 0 with
            // an offset of 50 it goes to y 50. This must happen before the camera parts start,
            // because the arrow's places are computed from the camera's size once, in its
            // Initialize.
            if (const Ref<Camera> camera = Camera::Main(); camera && banner && MapMain::Banner::IsShowing()) {
                const Vector3 at = camera->transform->Position();
                camera->transform->SetPosition({at.x, at.y + banner->OffsetYCamera, at.z});
                camera->orthographicSize = banner->CameraOrthographicSize;
            }
            selectedIndex_ = 0;
            return;
        }
        // Does not set the theme: it takes the flow of whichever theme is current and always
        // starts at the first element.
        case UniversalMapType::NumbersTheme:
            flow_ = GameFlow::GetGameFlowConstructInformationCurrentTheme();
            selectedIndex_ = 0;
            return;
        case UniversalMapType::WordsTheme:
        case UniversalMapType::AlphabetTheme: {
            GameFlow::SetCurrentTheme(MapType);
            flow_ = GameFlow::GetGameFlowConstructInformationCurrentTheme();
            const ProgressPtr progress = GameFlow::GetGameFlowProgressContainer();
            selectedIndex_ = progress ? progress->currentLearningLevelIndex : 0;
            return;
        }
    }
    throw RangeError(fmt::format("A universal map has no flow of type {}", static_cast<int>(MapType)));
}

void UniversalMapBootstrap::StartSharedServices() {
    // Called for its effect alone: asking for the instance makes sure that it exists before the
    // first frame.
    ToolKit::InputMT::Instance();
    Input::SetSimulateMouseWithTouches(true);
    Sounds::Initialize();
    Music::Initialize();
    // The overlay is made once for the run from the menu settings' template; this makes sure that it is.
    if (AppUI::Slot().Controller) AppUI::Get().Controller();
}

void UniversalMapBootstrap::InitSystems() {
    // An entry counts only if it also holds settings. The check comes before anything is changed,
    // so a wrongly set up map fails early with its name in the message.
    const bool hasDefault = std::ranges::any_of(MapSettingsStorage, [](const MapSettingForAspect& entry) {
        return entry.AspectRatio == AspectRatio::aspectDefault && entry.MapSettings;
    });
    if (!hasDefault)
        throw ArgumentError(fmt::format("The map {} has no settings for the default aspect", sceneObject->name));
    settings_ = SetMapSettings();
    try {
        Fading::Stop();
    } catch (const std::exception&) {
        // The start-up fade may already be gone.
    }
    // Comes before the search for the visualizer, so anything an override adds beneath this object
    // can still be found by it.
    if (MapType == UniversalMapType::GameRoomMapType) SetupUI();
    const SceneName scene = SceneParameters() ? SceneParameters()->Scene : SceneName::None;
    MapMain::MainScenesOpeningAnalytics::SendEvent(scene, SceneName::SelectionScene);

    // The visualizer is known by its interface, so every behaviour is tried with a cast and the
    // first match wins. The pointer is borrowed from the scene and not owned.
    for (const Ref<Behaviour>& behaviour : GetComponentsInChildren<Behaviour>(true)) {
        if (auto* found = dynamic_cast<IMapContentVisualizer*>(behaviour.Get())) {
            visualizer_ = found;
            break;
        }
    }
    if (!visualizer_) throw ArgumentError(fmt::format("The map {} has no content visualizer", sceneObject->name));

    ChooseFlow();
    StartSharedServices();
    // Before the content constructor, which receives this manager as an argument and should find
    // it ready.
    if (MapCrossPromoManager) MapCrossPromoManager->Initialize(settings_, visualizer_);
    MapContentConstructor->Initialize(flow_, MinigamesData, settings_, MapCrossPromoManager,
                                      std::make_shared<CalculationPositionCameraAnchorLastLearningElement>());
    visualizer_->Initialize(MapContentConstructor);

    if (PaginationSceneObject) {
        // Looks at the behaviours of this one object, not at its children. If none fits,
        // pagination_ stays null and the parts below are given null.
        for (const Ref<Behaviour>& behaviour : PaginationSceneObject->GetComponents<Behaviour>()) {
            if ((pagination_ = dynamic_cast<IUniversalPagination*>(behaviour.Get()))) break;
        }
    }
    if (pagination_) pagination_->Initialize(selectedIndex_, flow_);
    visualizer_->GenerateEntryElements(selectedIndex_);
    if (ContentAndPaginationLinker)
        ContentAndPaginationLinker->Initialize(pagination_, visualizer_, MapUniversalCameraEngine, settings_);
    if (MapGinger) MapGinger->Initialize(visualizer_);
    // The swiper wants the index of the last element, not the count: 8 elements give 7.
    const int elements = static_cast<int>(MapContentConstructor->GameFlowElementsInfo().size());
    // Without a pagination the swipe limit is -768 as it stands; a pagination's HolderPositionY
    // adds its own margin to the holder's height.
    if (MapUniversalSwiper)
        MapUniversalSwiper->Initialize(pagination_ ? pagination_->HolderPositionY() : -768.f,
                                       settings_->SharedVisualSettings.SceneEdgeMultiplier, visualizer_, elements - 1);
    if (MapUniversalCameraEngine) MapUniversalCameraEngine->Initialize(MapUniversalSwiper);
    if (MapReactor) MapReactor->Initialize(pagination_, MapUniversalSwiper, SceneParameters());
    // Last of the moves, because placing the camera asks the swiper where it may stand, and the
    // engine knows the swiper only from its Initialize above.
    if (ContentAndPaginationLinker) ContentAndPaginationLinker->SetPositionCameraToLastLearningGame(selectedIndex_);
    // Set at the very end: if a step above throws, Update and OnDestroyed do nothing with the
    // half-built map.
    initialized_ = true;
}

// The linker comes after the visualizer and the pagination, so it compares the centre with the
// selection once both have had their turn in this frame.
void UniversalMapBootstrap::Update() {
    if (!initialized_) return;
    if (MapUniversalSwiper) MapUniversalSwiper->Execute();
    visualizer_->Execute();
    if (pagination_) pagination_->Execute();
    if (ContentAndPaginationLinker) ContentAndPaginationLinker->Execute();
    if (MapGinger) MapGinger->Execute();
}

// The linker takes its handlers off the pagination, the visualizer and the camera engine here, so
// that none of them calls a linker that is gone.
void UniversalMapBootstrap::OnDestroyed() {
    if (!initialized_) return;
    if (ContentAndPaginationLinker) ContentAndPaginationLinker->CleanUp();
    if (MapReactor) MapReactor->CleanUp();
    if (MapCrossPromoManager) MapCrossPromoManager->CleanUp();
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
