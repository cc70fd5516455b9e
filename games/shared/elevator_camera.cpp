/*
 * Lets systems move, resize and measure the main camera through a reference on an entity. The
 * setters write to this object's transform and the camera, not to the entity's Position, which
 * here receives just the starting point. Without a main camera, resizing does nothing and the size
 * reads as 0, so both border pairs shrink to a single point.
 */
#include "games/shared/elevator_camera.h"

#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

void ElevatorCameraBehaviour::OnCreated() {
    _camera = Camera::Main();
    GameEntity* entity = Contexts::sharedInstance().game.CreateEntity();
    entity->AddElevatorCamera(Ref<IElevatorCameraBehaviour>(this));
    entity->AddPosition(transform->Position());
    _entity = entity;
}

void ElevatorCameraBehaviour::ReplacePosition(float x, float y, float z) { transform->SetPosition({x, y, z}); }

void ElevatorCameraBehaviour::ReplaceCameraSize(float size) {
    if (_camera) _camera->orthographicSize = size;
}

float ElevatorCameraBehaviour::ReturnCameraSize() const { return _camera ? _camera->orthographicSize : 0; }

float ElevatorCameraBehaviour::ReturnCameraHeight() const { return transform->Position().y; }

Vector2 ElevatorCameraBehaviour::ReturnYBordersOfCamera() const {
    const float y = transform->Position().y;
    // The orthographic size is half the view's height: y 10 with size 5 gives {5, 15}, lower edge
    // first.
    const float half = ReturnCameraSize();
    return {y - half, y + half};
}

Vector2 ElevatorCameraBehaviour::ReturnXBordersOfCamera() const {
    const float x = transform->Position().x;
    const float half = ReturnCameraSize() * (_camera ? _camera->Aspect() : 1);
    return {x - half, x + half};
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
