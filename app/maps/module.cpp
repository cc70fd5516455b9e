/*
 * Registers the types of the hub, the maps, the game room and the hand helpers with the engine,
 * and connects the maps to services used across the app. The registrations take effect as the
 * function runs, while its three lambdas are handed to the app hooks and the menu manager and run
 * only when those call them. The using directives pile up from top to bottom, so each group can
 * use short names from the namespaces opened above it, and moving a group up can stop it
 * compiling.
 */
#include "app/maps/module.h"

#include <utility>

#include "app/core/startup/app_hooks.h"
#include "app/maps/character/user_character.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/gameroom/map.h"
#include "app/maps/gameroom/window_fitting.h"
#include "app/maps/hub/background.h"
#include "app/maps/hub/bootstrap.h"
#include "app/maps/hub/buttons.h"
#include "app/maps/hub/scene_ui_button.h"
#include "app/maps/hub/swiper.h"
#include "app/maps/hub/user_interface.h"
#include "app/maps/island/bootstrap.h"
#include "app/maps/island/buttons.h"
#include "app/maps/island/cross_promo.h"
#include "app/maps/island/island.h"
#include "app/maps/island/motion.h"
#include "app/maps/island/navigation.h"
#include "app/maps/island/pagination.h"
#include "app/maps/island/units.h"
#include "app/maps/island/visualizer.h"
#include "app/maps/shared/hand_helper.h"
#include "app/maps/shared/interactive_unit.h"
#include "app/maps/shared/minigames_data.h"
#include "app/maps/theme/alphabet.h"
#include "app/maps/theme/live_letters.h"
#include "app/maps/theme/words.h"
#include "app/maps/universal/bootstrap.h"
#include "app/maps/universal/circle.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/pagination/pagination_bootstrap.h"
#include "app/maps/universal/paths/elements.h"
#include "app/maps/universal/paths/snake.h"
#include "app/maps/universal/paths/square.h"
#include "app/ui/menus/menu_manager.h"
#include "engine/render/rendering.h"
#include "engine/render/shader.h"
#include "engine/scene/resources.h"
#include "toolkit/crosspromo/service/quorvane_manager.h"

namespace Zelk::Quorvane::Maps {

void RegisterTypes() {
    // The hub's first frame draws its cards through the masks that it draws into textures; the games draw none.
    if (const Shader* masked = Shader::Find("SVG/Complex/Mask")) Rendering::ReadyAhead(masked->Definition(), false);
    using namespace Games::SelectionScene;
    // These names are spelled out because the directive for MapMain comes further down; Games
    // itself is found through the enclosing Zelk::Quorvane.
    Types::Register<Games::MapMain::MinigamesData, Games::MapMain::MinigameData,
                    Games::MapMain::UniversalMapInteractiveUnit>();
    Types::Register<SceneUIButton, SwiperSelectionSceneMoveMapPath, SwiperSelectionSceneStayMapPath>();
    Types::Register<ButtonSelectionScene, PropertiesButton, HideButtonUnderMapPath, GameRoomComingSoonButton,
                    CreateButtonsSelectionScene, SpawnButtonsSelectionScene>();
    Types::Register<SelectionSceneUISettings, SelectionSceneInfoButton, ContentUnitConstructor,
                    ContentUnitMaskBehaviour, ContentUnitBehaviour, ContentManager, IdleAnimation, ControllerAnimations,
                    SelectionSceneTextSizeAdapter, SelectionSceneUIManager>();
    // Short names such as Star arrive through a directive and count as if declared in
    // Zelk::Quorvane. A second opened namespace with the same name makes the use ambiguous, while
    // a type of that name in Maps would quietly hide this one.
    Types::Register<BackgroundObjectsSettings, BackgroundObjectStorage, Star, Silhouette, Unicorn, FactorySpawn,
                    BootstrapBackgroundObject, SelectionSceneBootstrap>();

    using namespace Games::MapMain;
    // Assets and behaviours go through the same call: SkyData is a settings asset, and the next
    // group lists behaviours.
    Types::Register<IslandData, SkyData, Island, IslandConstructor, IslandBackgroundParallax, IslandsBouncerBehaviour,
                    BridgesStretcherBehaviour>();
    // A type needs no Describe of its own to be listed: LevelStarBehaviour and
    // PointerLocalizingBehaviour declare none.
    Types::Register<MapGameLauncherBehaviour, MapGameUnitBehaviour, MapSyllableLearningGameUnit,
                    MinigameLauncherBehaviour, IslandsStairsRotationBehaviour, LevelStarBehaviour,
                    IslandsVisualizerBehaviour, StylesSafetyLocalization, PointerLocalizingBehaviour>();
    Types::Register<PaginationElementData, PaginationLevelBehaviour, PaginationElementBehaviour, PaginationBehaviour>();
    Types::Register<MapSettingsButtonBehaviour, MapGameRoomButtonBehaviour, MapExitButtonBehaviour,
                    MapStarCounterBehaviour, MainMapFaderBehaviour, UnderseaIslandAquarium, IslandGingerBehaviour>();
    Types::Register<MainMapCameraMoveController, CameraSwipeController, MapNavigationButtonBehaviour,
                    MapHandHelpBehaviour, IslandPaginationLinker, MainMapBootstrap>();
    // The label and the mask belong to UniversalMap, which is not opened yet, hence the full
    // names. They are registered here once and left out of the UniversalMap groups below.
    Types::Register<IslandCrossPromoIcoBehaviour, MapCrossPromoManager,
                    Games::UniversalMap::UniversalCrossPromoLabelBehaviour,
                    Games::UniversalMap::UniversalCrossPromoMaskBehaviour>();
    // Start-up and a change of language hand the promotion its language; the maps take their icons from it.
    static bool hooked = false;
    // The exchange returns the old value and leaves true behind, so the first call reads false and
    // adds the hook, and later calls skip it. Without this, calling the function twice would
    // initialise the promotion twice each time the hook runs.
    if (!std::exchange(hooked, true)) {
        // The third argument of the hook is ignored. Nothing is captured, so the lambda depends on
        // no local of this function when it runs later.
        AppHooks::Get().InitializeCrossPromo.push_back([](ToolKit::TolvaneAppUILang language, int promotions, bool) {
            Legacy::CrossPromotion::QuorvaneCrossPromoManager::Initialize(language, promotions);
        });
    }
    Types::Register<ReactionLetter, ControllerLiveLetters>();
    Types::Register<UserCharacterAnimatorController, UserCharacterModulesController, UserCharacterPositioningController,
                    UserCharacterDirectionController, UserCharacterActionsController, UserCharacterStateController,
                    UserCharacterController, UserCharacterManagerController, YouWinCharacterScenario,
                    ManualMenuCharacterScenario>();
    AppHooks::Get().CleanUpUserCharacter.push_back([] {
        // A clean-up that comes before any character exists does nothing, because instance() is
        // reached only after HasInstance() agrees.
        if (UserCharacterManagerController::HasInstance()) UserCharacterManagerController::instance()->CleanUp();
    });
    Types::Register<LanguageListGames, ListGamesJSON, BubbleDescription, BubblesSetupData, BubbleBehaviour,
                    BubbleShaker, BubbleGameLauncher, GameRoomTurnOff, GameRoom, GameRoomManager>();
    Types::Register<ButtonFader, BackgroundFader, ResolutionScale, ResolutionPosition, SetActiveWithDelay,
                    MoveHorizontally, MoveVertically>();
    // The menu manager receives a maker rather than a finished object, so no game room is built
    // and no window template is loaded during registration. It sees the result only as a
    // MenuBehaviour.
    QuorvaneMenuManager::SetGameRoomMaker([](Ref<SceneObject> window) -> Ref<MenuBehaviour> {
        // Each call builds a new object and a new manager; the maker keeps no earlier one to hand
        // back.
        const Ref<SceneObject> object = SceneObject::Create("GameRoomManager");
        // The manager has to outlast the scene in which it was made, or a scene change would take
        // it away while the menus still use it.
        KeepAcrossSceneLoads(object);
        // The component is added first and given its window through Initialize, so the manager
        // must not be returned before that call.
        const Ref<GameRoomManager> manager = object->AddComponent<GameRoomManager>();
        // Menu settings that name no window get the one that ships with the maps.
        manager->Initialize(window ? std::move(window) : Resources::LoadTemplate("GameRoom/Window"));
        return manager;
    });

    using namespace Games::UniversalMap;
    Types::Register<MapSettings, CircleMapSettings, UniversalMapBootstrap, MapContentVisualizer,
                    MapContentVisualizerSnakeMap, ContentVisualsDestructor, ElementContentVisual,
                    UniversalMapGingerBehaviour, StarPartycleCreate>();
    // The Universal prefix matters here: MapMain is still open and has its own
    // CameraSwipeController, MapNavigationButtonBehaviour and PaginationBehaviour.
    Types::Register<UniversalCameraSwipeController, UniversalMapCameraEngine, UniversalContentAndPaginationLinker,
                    UniversalMapNavigationButtonBehaviour, UniversalPaginationBehaviour>();
    Types::Register<UniversalMapUiReactor, UniversalBackButton, UniversalExitButton, UniversalGameRoomButton,
                    UniversalInfoButton>();
    Types::Register<MapCirclesContentConstructor, CircleMapCrossPromoManager, MapPathMiniGamesButton,
                    BounceElementCircleMap, BounceElementSnakePath, BounceElementSquarePath>();
    // Circle, snake and square maps each consist of settings, a content constructor, a promotion
    // manager and a bounce element. The circle's parts and the three bounce elements are in the
    // groups above.
    Types::Register<SnakeMapSettings, MapPathSnakeContentConstructor, SnakeMapCrossPromoManager, SquareMapSettings,
                    MapPathsSquareContentConstructor, SquareMapCrossPromoManager>();
    // The alphabet, words and game room groups repeat one pattern: settings, a content
    // constructor, a promotion manager and a button for the minigames, plus whatever is particular
    // to that map.
    Types::Register<DatabaseIsland, AlphabetThemeSettings, AlphabetStructureBackIsland, AlphabetStructureHolder,
                    ElementsCrossPromo, StructureCrossPromoAlphabet, AlphabetMinigamesButton,
                    AlphabetThemeContentConstructor, AlphabetThemeCrossPromoManager>();
    Types::Register<WordsThemeSettings, WordsStructureHolder, ColorHolder, ColorsHolderWords, WordsMinigamesButton,
                    WordsThemeContentConstructor, WordsThemeCrossPromoManager>();
    Types::Register<GameRoomMapSettings, UIGameRoom, UIForDefault, UIForGirlsAndroid, Reskin, GameRoomBoostrap,
                    GameRoomMiniGameButton, GameRoomCrossPromoManager, GameRoomContentConstructor>();
    using namespace Mechanisms::QuorvanePagination;
    // The labels are added by the strip's factory, so their short names stay free for the games.
    Types::Register<PaginationSettings, PaginationContainer, InputPagination, HolderPagination, PaginationBoostrap>();
    using namespace Mechanisms::HandHelperBehaviour;
    // HandHelperBehaviour in the directive above is a namespace, not a behaviour. Five namespaces
    // are open by now, so a short name added here must not occur in two of them.
    Types::Register<HandHelperNewMaps, HandHelperControllerNewMaps, HandHelperControllerSelectionScene>();
}

}  // namespace Zelk::Quorvane::Maps
