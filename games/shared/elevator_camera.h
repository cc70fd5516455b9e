#pragma once

#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The camera object of the elevator and rocket games. As it is made, before the scene's bootstrap builds its systems,
/// it makes the camera entity, `ElevatorCamera` with its `Position`, through which the systems ease the main camera's
/// size and height.
class ElevatorCameraBehaviour final : public Behaviour, public IElevatorCameraBehaviour {
public:
    static void Describe(Type<ElevatorCameraBehaviour>&) {}

    void ReplacePosition(float x, float y, float z) override;
    void ReplaceCameraSize(float size) override;
    float ReturnCameraSize() const override;
    float ReturnCameraHeight() const override;
    Vector2 ReturnYBordersOfCamera() const override;
    Vector2 ReturnXBordersOfCamera() const override;

private:
    void OnCreated() override;

    Ref<Camera> _camera;
    Ref<GameEntity> _entity;
};

/// One capsule of the rocket with its clip player.
struct CabinsContainer {
    CabinsContainer(Ref<SceneObject> cabin, Ref<ClipPlayer> animComponent)
        : cabin(cabin), animComponent(animComponent) {}

    Ref<SceneObject> cabin;
    Ref<ClipPlayer> animComponent;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
