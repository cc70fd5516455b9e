#pragma once

// The island map's static hub: who locks its input, and the showing and hiding of its buttons and level bar.

#include <chrono>
#include <memory>

#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

class MainMapCameraMoveController;
class PaginationBehaviour;
class MapMainButtonBehaviour;
class MapStarCounterBehaviour;
class MainMapFaderBehaviour;
class MapCrossPromoManager;

/// What locks the map's input.
enum class LockScene { MainMap = 0, GameRoom = 1, Menu = 2, All = 3 };

/// Which sources hold the map locked.
class MainMapLockInputManager {
public:
    bool IsLock() const { return isLock_; }
    const OrderedMap<LockScene, bool>& StatusSceneLock() const { return statusSceneLock_; }

    void Lock(LockScene lockScene, bool lockStatus);
    void AllLock(bool statusLock);
    void LockSource(LockScene lockScene, bool lockStatus);

private:
    bool isLock_ = false;
    OrderedMap<LockScene, bool> statusSceneLock_;
};

/// Valid while an island map is open; a new map start replaces everything.
namespace MainMapManager {

struct Parts {
    Ref<MainMapCameraMoveController> cameraMoveController;
    Ref<PaginationBehaviour> pagination;
    Ref<MapMainButtonBehaviour> settingsButton;
    Ref<MapMainButtonBehaviour> gameRoomButton;
    Ref<MapStarCounterBehaviour> starCounter;
    Ref<MapMainButtonBehaviour> exitButton;
    Ref<MainMapFaderBehaviour> faderBehaviour;
    Ref<MapCrossPromoManager> crossPromoManager;
};

void Initialize(Parts parts);
/// Every source with an entry, and the map, to one state.
void LockInput(bool isLock);
void LockInput(LockScene lockScene, bool isLock);
void BlockingInput(bool isLock);
bool GetLockStatus();
MainMapLockInputManager& LockManager();
void HideButtons();
void ShowButtons();
void HidePagination();
void ShowPagination();
void UnfadeMap(float fadeDuration, float delay, bool resetOnFinish);
/// Unlocks every source and brings the buttons and the level bar back.
void StartUI();
void SettingsMenuClosed();
/// Lets go of the map's parts when its scene goes.
void Reset();

}  // namespace MainMapManager

/// When the island map was last built.
namespace SceneLoadTimer {
void SaveTime();
bool IsTimeSaved();
std::chrono::system_clock::time_point SavedTime();
}  // namespace SceneLoadTimer

}  // namespace Zelk::Quorvane::Games::MapMain
