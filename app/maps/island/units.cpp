/*
 * Handles taps on the map's game units and carries an accepted tap through to a scene load.
 * Initialize stores what a launch needs; a press records the camera position, and the release goes
 * on to DoIcoTouch unless the camera has moved too far sideways. An accepted touch locks the map
 * and the shared launcher, and the end of its punch tween sends the stored values to the launcher.
 * A refused touch may move the camera instead, and both outcomes play the feedback.
 * MinigameLauncherBehaviour is a simpler route that loads a scene directly by name.
 */
#include "app/maps/island/units.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/sound/sounds.h"
#include "app/maps/island/bootstrap.h"
#include "app/maps/island/map_manager.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr Vector3 kOlderPunch{0.2f, 0.2f, 0.2f};

// Reuses a collider that is already there, so initialising a unit twice leaves one box with its
// size and offset overwritten.
void AddUnitCollider(const ComponentAccess& on) {
    const Ref<BoxCollider2D> box = on.GetOrAddComponent<BoxCollider2D>();
    box->size = {MapGameUnitBehaviour::kColliderSize.x, MapGameUnitBehaviour::kColliderSize.y};
    box->offset = {MapGameUnitBehaviour::kColliderCentre.x, MapGameUnitBehaviour::kColliderCentre.y};
}

// Returns an empty Ref when there is no main camera or no bootstrap beneath it, so callers must
// test the result.
Ref<IslandPaginationLinker> MapLinker() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    const Ref<MainMapBootstrap> bootstrap = camera->GetComponentInChildren<MainMapBootstrap>(true);
    return bootstrap ? bootstrap->linker : Ref<IslandPaginationLinker>();
}

}  // namespace

void MapGameLauncherBehaviour::LaunchGame(SceneName sceneName, const std::string& fullMinigameName, int minigameIndex,
                                          int learningElementIndex, const std::string& levelElementName,
                                          const std::string& additionalParameters) {
    // The element index goes before the minigame index here, the reverse of this method's own
    // parameters. Both are ints, so a swap would still compile.
    App::Navigator().LoadScene(std::make_shared<GameFlowMinigameSceneParameters>(
        sceneName, fullMinigameName, levelElementName, additionalParameters, QuorvaneSceneLaunchSource::LineMenu,
        learningElementIndex, minigameIndex, false));
}

// Keeps the first two colon-separated fields and drops the remainder: "a:b:c" gives {"a", "b"},
// "a" gives {"a", ""} and ":b" gives {"", "b"}.
std::pair<std::string, std::string> MapGameUnitBehaviour::SplitEntry(const std::string& entry) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos) return {entry, ""};
    std::string rest = entry.substr(colon + 1);
    // With no second colon, find returns npos and substr keeps the whole rest.
    rest = rest.substr(0, rest.find(':'));
    return {entry.substr(0, colon), rest};
}

void MapGameUnitBehaviour::Initialize(SceneName sceneNickname, GameFlow::MinigameLearningType learningType,
                                      int globalIndex, int elementIndex, const std::string& levelElementName,
                                      int levelIndex, int stageIndex, Ref<MapGameLauncherBehaviour> launcher,
                                      const std::string& flowEntryName, const std::string& tableSceneName,
                                      bool isUnlearned) {
    sceneNickName = sceneNickname;
    minigameLearningType = learningType;
    minigameGlobalIndex = globalIndex;
    learningElementIndex = elementIndex;
    gameLearningParameter = levelElementName;
    currentLevelIndex = levelIndex;
    // This is the stage index; the launch sends minigameGlobalIndex instead.
    minigameIndex = stageIndex;
    mapGameLauncherBehaviour = std::move(launcher);
    sceneName = tableSceneName;
    unlearned = isUnlearned;
    AddUnitCollider(*this);
    std::tie(minigameName, additionalParameters) = SplitEntry(flowEntryName);
    // Looked up once. If the camera or bootstrap is absent at this point, linker stays empty and
    // refused taps will not move the camera.
    linker = MapLinker();
}

void MapGameUnitBehaviour::OnPointerDown() {
    if (const Ref<Camera> camera = Camera::Main()) camTouchPosition = camera->transform->Position();
}

void MapGameUnitBehaviour::OnPointerUpAsButton() {
    const Ref<Camera> camera = Camera::Main();
    // Tells a tap from a map drag by how far the camera travelled since the press. Only x counts,
    // a move of exactly kSwipeDistance is already a swipe, and without a camera the release is
    // treated as a tap.
    if (camera && std::abs(camera->transform->Position().x - camTouchPosition.x) >= kSwipeDistance) return;
    DoIcoTouch(false);
}

// ignoreLockStatus bypasses the map manager's lock only; an unlearned unit, a missing launcher or
// a locked launcher still refuses the launch.
void MapGameUnitBehaviour::DoIcoTouch(bool ignoreLockStatus) {
    openGame = false;
    const bool launcherFree = mapGameLauncherBehaviour && !mapGameLauncherBehaviour->isLocked;
    if (!unlearned && launcherFree && (!MainMapManager::GetLockStatus() || ignoreLockStatus)) {
        const Ref<MapGameUnitBehaviour> self = this;
        const Vector3 scale = transform->WorldScale();
        // The punch is proportional to the world scale, so a unit at scale 2 gets twice the punch
        // of one at scale 1. The callback captures a Ref and tests it, as the unit may be gone
        // when the tween ends.
        Tweens::PunchScale(transform, scale * kLaunchPunch, kLaunchSeconds, 0, 0).OnComplete([self] {
            if (self) self->SendLaunchGame();
        });
        MainMapManager::LockInput(true);
        // The launcher is shared state, so locking it also refuses taps on other units that use
        // the same one. Both locks must be set before GingerUnit below, which completes the punch
        // and so runs the launch callback.
        mapGameLauncherBehaviour->isLocked = true;
        Sounds::PlayClick();
        openGame = true;
    }
    if (!openGame && linker) {
        const Ref<MeshRenderer> arrow =
            linker->islandsVisualizer ? linker->islandsVisualizer->ArrowPointer() : Ref<MeshRenderer>();
        // The camera moves only if the arrow is missing or hidden; a visible arrow leaves it where
        // it is.
        if (!arrow || !arrow->IsVisible()) linker->NavigationMoveCameraInLastOpenGame(true);
    }
    GingerUnit(true, true);
}

void MapGameUnitBehaviour::GingerUnit(bool playAnimation, bool bounceTransform) {
    if (playAnimation) {
        if (const Ref<ClipPlayer> player = GetComponentInChildren<ClipPlayer>(); player && !player->IsPlaying()) {
            // Plays the last state in the list; the empty check is needed because back() has no
            // element to return from an empty list.
            const auto states = player->States();
            player->Play(states.empty() ? std::string() : states.back()->name);
        }
    }
    if (bounceTransform) {
        // Completing the launch punch sends the launch at once, during the tap.
        Tweens::Kill(transform, true);
        Tweens::PunchScale(transform, {kFeedbackPunch, kFeedbackPunch, 0}, kFeedbackSeconds, 0, 0);
    }
}

void MapGameUnitBehaviour::SendLaunchGame() {
    // Runs from a tween callback, so the launcher is tested again here and not assumed from the
    // earlier check.
    if (!mapGameLauncherBehaviour) return;
    mapGameLauncherBehaviour->LaunchGame(sceneNickName, minigameName, minigameGlobalIndex, learningElementIndex,
                                         gameLearningParameter, additionalParameters);
}

void MinigameLauncherBehaviour::Initialize(const std::string& name) {
    minigameName = name;
    AddUnitCollider(*this);
}

void MinigameLauncherBehaviour::OnPointerUpAsButton() {
    // Copied into the callback by value, so the load does not depend on this behaviour still
    // existing when the punch ends.
    const std::string scene = minigameName;
    Tweens::PunchScale(transform, kOlderPunch, MapGameUnitBehaviour::kLaunchSeconds, 0, 0).OnComplete([scene] {
        Scenes::Load(scene);
    });
}

}  // namespace Zelk::Quorvane::Games::MapMain
