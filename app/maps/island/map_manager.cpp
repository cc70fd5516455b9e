/*
 * Keeps the open map's parts and its input lock in one static State, which the free functions of
 * MainMapManager act on. Initialize must come first: it stores the parts, hooks the settings menu
 * to the map and then unlocks and shows everything. Lock requests go through
 * MainMapLockInputManager, which reduces the sources to one flag, and BlockingInput passes that
 * flag to the camera, the level bar and the cross promo. A part that is absent is skipped, so
 * calls before Initialize or after Reset reach no part. SceneLoadTimer keeps its own state, which
 * Reset leaves alone.
 */
#include "app/maps/island/map_manager.h"

#include <algorithm>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/startup/fading.h"
#include "app/maps/island/buttons.h"
#include "app/maps/island/cross_promo.h"
#include "app/maps/island/navigation.h"
#include "app/maps/island/pagination.h"
#include "app/maps/shared/analytics.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/settings/settings_menu.h"
#include "engine/scene/scenes.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr float kUnfadeSeconds = 0.5f;

struct State {
    MainMapManager::Parts parts;
    MainMapLockInputManager lockManager;
    bool lockStatus = false;
};

State& TheState() {
    static State state;
    return state;
}

// The star counter is called directly instead, because the action is a member pointer of
// MapMainButtonBehaviour.
template <class Button>
void Each(void (MapMainButtonBehaviour::*action)(), const Ref<Button>& button) {
    if (button) ((*button).*action)();
}

}  // namespace

void MainMapLockInputManager::Lock(LockScene lockScene, bool lockStatus) {
    // All is a command and not a source. Stored as an entry, it would keep any_of true after each
    // real source had been released.
    if (lockScene == LockScene::All) return AllLock(lockStatus);
    LockSource(lockScene, lockStatus);
}

void MainMapLockInputManager::AllLock(bool statusLock) {
    // Changes just the sources that already have an entry. With none, the flag alone is set, and
    // the next LockSource works it out afresh from the entries.
    for (auto& [source, locked] : statusSceneLock_) locked = statusLock;
    isLock_ = statusLock;
}

void MainMapLockInputManager::LockSource(LockScene lockScene, bool lockStatus) {
    statusSceneLock_[lockScene] = lockStatus;
    // One source cannot release another's lock: with Menu and GameRoom both true, clearing
    // GameRoom leaves the map locked until Menu is cleared too.
    isLock_ = std::ranges::any_of(statusSceneLock_, [](const auto& entry) { return entry.second; });
}

namespace MainMapManager {

void Initialize(Parts parts) {
    State& state = TheState();
    // Logo stands as the origin unless the active scene's bootstrap carries MapSceneParameters;
    // parameters of another type make the cast yield null.
    SceneName source = SceneName::Logo;
    if (const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active())) {
        if (const auto* map = dynamic_cast<const MapSceneParameters*>(bootstrap->SceneParameters().get())) {
            source = map->SourceFrom;
        }
    }
    MainScenesOpeningAnalytics::SendEvent(SceneName::DefaultMainMap, source);
    state.lockManager = MainMapLockInputManager();
    // Must precede the calls below, since locking, showing and unfading all look the parts up in
    // the state.
    state.parts = std::move(parts);
    // The settings menu outlives the map; the subscription goes with the map's settings button.
    if (state.parts.settingsButton) {
        if (const Ref<SettingsMenuManager> menu = QuorvaneMenuManager::SettingsMenu()) {
            menu->EventCloseMenu.Add(state.parts.settingsButton.Get(), [] { SettingsMenuClosed(); });
        }
    }
    // While the settings are up over the map, the map takes no touch and its buttons and level bar step aside.
    SettingsMenuManager::Map() = {.LockInput = [] { LockInput(LockScene::Menu, true); },
                                  .HideButtons = [] { HideButtons(); },
                                  .HidePagination = [] { HidePagination(); }};
    LockInput(false);
    QuorvaneGlobalsManager::IncrementMapLaunches();
    ShowButtons();
    UnfadeMap(kUnfadeSeconds, 0, false);
    Fading::Stop();
}

void LockInput(bool isLock) {
    TheState().lockManager.AllLock(isLock);
    BlockingInput(isLock);
}

void LockInput(LockScene lockScene, bool isLock) {
    MainMapLockInputManager& manager = TheState().lockManager;
    manager.Lock(lockScene, isLock);
    BlockingInput(manager.IsLock());
}

// Applies the flag to the parts without touching the lock manager, so a direct call lasts until
// the next LockInput overrides it.
void BlockingInput(bool isLock) {
    State& state = TheState();
    if (state.parts.cameraMoveController) state.parts.cameraMoveController->inputEnabled = !isLock;
    if (state.parts.pagination) state.parts.pagination->LockInput(isLock);
    if (state.parts.crossPromoManager) state.parts.crossPromoManager->LockInput(isLock);
    state.lockStatus = isLock;
}

bool GetLockStatus() { return TheState().lockStatus; }

// Changes made through this reference do not reach the parts by themselves; LockInput does both.
MainMapLockInputManager& LockManager() { return TheState().lockManager; }

void HideButtons() {
    const Parts& parts = TheState().parts;
    Each(&MapMainButtonBehaviour::HideButton, parts.exitButton);
    Each(&MapMainButtonBehaviour::HideButton, parts.settingsButton);
    Each(&MapMainButtonBehaviour::HideButton, parts.gameRoomButton);
    if (parts.starCounter) parts.starCounter->HideButton();
}

void ShowButtons() {
    const Parts& parts = TheState().parts;
    Each(&MapMainButtonBehaviour::ShowButton, parts.exitButton);
    Each(&MapMainButtonBehaviour::ShowButton, parts.settingsButton);
    Each(&MapMainButtonBehaviour::ShowButton, parts.gameRoomButton);
    if (parts.starCounter) parts.starCounter->ShowButton();
}

void HidePagination() {
    if (const auto& pagination = TheState().parts.pagination) pagination->SetActive(false);
}

void ShowPagination() {
    if (const auto& pagination = TheState().parts.pagination) pagination->SetActive(true);
}

void UnfadeMap(float fadeDuration, float delay, bool resetOnFinish) {
    // The fader takes the delay before the duration, the reverse of this function's order.
    if (const auto& fader = TheState().parts.faderBehaviour) fader->Unfade(delay, fadeDuration, resetOnFinish);
}

void StartUI() {
    LockInput(LockScene::All, false);
    ShowButtons();
    ShowPagination();
}

// Releases every source and not just Menu, so a GameRoom lock taken meanwhile ends here as well.
void SettingsMenuClosed() { StartUI(); }

void Reset() {
    TheState() = State();
    // Drops the hooks too, so that the settings menu, which outlives the map, no longer calls into
    // it.
    SettingsMenuManager::Map() = {};
}

}  // namespace MainMapManager

namespace SceneLoadTimer {
namespace {
struct Saved {
    std::chrono::system_clock::time_point savedTime;
    bool isTimeSaved = false;
};
Saved& TheSaved() {
    static Saved saved;
    return saved;
}
}  // namespace

void SaveTime() { TheSaved() = {std::chrono::system_clock::now(), true}; }
bool IsTimeSaved() { return TheSaved().isTimeSaved; }
// Holds the clock's epoch until SaveTime has run, so check IsTimeSaved first. This is wall clock
// time, and differences shift if the system clock is adjusted.
std::chrono::system_clock::time_point SavedTime() { return TheSaved().savedTime; }

}  // namespace SceneLoadTimer
}  // namespace Zelk::Quorvane::Games::MapMain
