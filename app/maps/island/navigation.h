#pragma once

// Moving along the island chain: the drag and flick of the camera, the automatic flights, the arrow back to the
// frontier, and the hand that shows an idle child how to swipe.

#include <memory>
#include <optional>

#include "app/maps/island/buttons.h"
#include "app/maps/island/visualizer.h"
#include "app/maps/shared/camera_drag.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

class PaginationBehaviour;
class IslandPaginationLinker;

enum class NavigationButtonDirection { None = 0, Right = 1, Left = 2 };

/// The camera follows a dragging finger and glides on after a flick, springing back inside the chain's ends.
class MainMapCameraMoveController final : public MapCameraDrag {
public:
    const IslandRenderer* islandsRenderer = nullptr;

    MainMapCameraMoveController() { speed = swipingSpeed; }
    void Initialize(float bottom, const IslandRenderer& renderer, int lastLevel);
    void StopMoving() { targetPosition = Moved()->Position().x; }

    static void Describe(Type<MainMapCameraMoveController>& type);

private:
    std::optional<CentreElement> Centre() const override;
};

/// An older drag of the camera: the object follows a finger held above the middle of the world, with no glide.
class CameraSwipeController final : public Behaviour {
public:
    static constexpr float kStartY = 324.2f;
    static constexpr float kStartZ = -100;

    float easing = 0.5f;
    float percentThreshold = 0.2f;
    float islandSwipeBuffer = 500;

    void Initialize(const IslandRenderer& islandRenderer);

    static void Describe(Type<CameraSwipeController>& type);

private:
    void Update() override;
    Vector2 PointerWorld() const;

    Ref<Camera> camera_;
    float viewWidth_ = 0;
    float viewHeight_ = 0;
    Vector2 pressPosition_;
};

/// The arrow at the side of the view that flies the camera back to the frontier.
class MapNavigationButtonBehaviour final : public MapMainButtonBehaviour {
public:
    Vector3 leftPosition;
    Vector3 rightPosition;
    Vector3 targetPosition;
    Vector3 targetScale;
    float cornerOffset = 150;
    bool isShown = false;
    bool isHiding = false;
    Ref<IslandPaginationLinker> linker;
    NavigationButtonDirection navigationButtonDirection = NavigationButtonDirection::None;
    Ref<Transform> arrowSceneObject;

    void SetLink(Ref<IslandPaginationLinker> owner) { linker = std::move(owner); }
    void Initialize() override;
    void ShowButton(bool forward);
    void ShowButton() override;
    void HideButton() override;
    void DoAction() override;

    static void Describe(Type<MapNavigationButtonBehaviour>& type);
};

/// The hand that swipes towards the frontier when the child has done nothing for a while.
class MapHandHelpBehaviour final : public Behaviour {
public:
    static constexpr float kIdleSeconds = 5;

    Ref<SceneObject> handHelpSceneObject;
    Ref<ClipPlayer> animationComponent;
    Ref<SceneObject> Wave;
    Ref<Renderer> handRenderer;
    float timeCounter = 0;
    bool isHandShowed = false;
    Ref<IslandPaginationLinker> linker;

    void Initialize(Ref<IslandPaginationLinker> owner);
    void Execute();
    void ShowHand();
    void HideHand();
    void SyncSize();

private:
    void SetAlpha(float alpha);
    float alpha_ = 0;
};

/// Keeps the level bar, the islands and the camera in step, and runs the automatic flights.
class IslandPaginationLinker final : public Behaviour {
public:
    static constexpr float kFlightSeconds = 1;
    static constexpr float kStarShift = 725;

    Ref<PaginationBehaviour> pagination;
    Ref<IslandsVisualizerBehaviour> islandsVisualizer;
    Ref<MainMapCameraMoveController> cameraMoveController;
    std::shared_ptr<AudioClip> swipeClip;
    Ref<MapNavigationButtonBehaviour> navigationButton;

    int currentSelectedElementIndex = 0;
    int lastLearningLevelIndex = 0;
    /// The running flight; empty when none runs.
    Tween cameraMovingRoutine;
    Ref<MapGameLauncherBehaviour> mapGameLauncherBehaviour;
    float cameraHeight = 0;
    float cameraWidht = 0;
    bool needMoveCameraOnLastOpenGame = false;
    bool clickOnCloseGame = false;

    void Initialize();
    void Execute();
    void NavigationMoveCameraInLastOpenGame(bool clickOnClose);
    void ReplacePagination();
    void ReplaceCamera(float duration, Ref<Island> targetIsland, Ease ease, bool NeedCenterOnLastOpenGame,
                       bool showStar);
    /// Where a flight to that island ends.
    float FlightTarget(const Island& island, bool showStar) const;

    static void Describe(Type<IslandPaginationLinker>& type);

private:
    void UpdateNavigationButton();
};

}  // namespace Zelk::Quorvane::Games::MapMain
