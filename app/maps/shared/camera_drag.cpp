/*
 * Moves a camera sideways with a dragged pointer, lets it stretch a little past the ends of the
 * scene and glides it on after release. Begin must run first, since it picks the camera and works
 * out the edge offset. Execute then performs one step per call: it finds the edges again, updates
 * the target from the pointer and eases the position towards it.
 */
#include "app/maps/shared/camera_drag.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/input/input.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
/// An edge this close to zero stands for none.
constexpr float kAbsentEdge = 0.1f;
/// Released faster than this, in world units a second, the camera is flung on.
constexpr float kFlingSpeed = 50;

}  // namespace

void MapCameraDrag::Begin(float yBottom, float sceneEdge, int lastLevel) {
    refObjectCamera = refObject ? refObject->GetComponent<Camera>() : Ref<Camera>();
    if (!refObjectCamera) refObjectCamera = Camera::Main();
    targetPosition = Moved()->Position().x;
    yBottomCoordinate = yBottom;
    lastLevelIndex = lastLevel;
    inputEnabled = true;
    swipeStatus = SwipeStatus::Stopped;
    const Ref<Camera> camera = Camera::Main();
    xOffset = camera ? camera->Aspect() * camera->orthographicSize - sceneEdge : 0.f;
}

Vector2 MapCameraDrag::PointerWorld() const {
    const Vector3 p =
        refObjectCamera ? refObjectCamera->ScreenToWorldPoint(Input::MousePosition()) : Input::MousePosition();
    return {p.x, p.y};
}

void MapCameraDrag::FindSceneEdges() {
    leftEdge = -kInfinity;
    rightEdge = kInfinity;
    const std::optional<CentreElement> centre = Centre();
    if (!centre) return;
    // With xOffset 500, a first element at 0 puts the left edge at 500. If it is also the last and
    // 800 long, the right edge is 300; the two cross, so both become 400.
    if (centre->index == 0) leftEdge = centre->x + xOffset;
    if (centre->index == lastLevelIndex) rightEdge = centre->x + centre->length - xOffset;
    if (std::abs(leftEdge) <= kAbsentEdge) leftEdge = -kInfinity;
    if (std::abs(rightEdge) <= kAbsentEdge) rightEdge = kInfinity;
    if (std::isfinite(leftEdge) && std::isfinite(rightEdge) && rightEdge < leftEdge) {
        leftEdge = rightEdge = (leftEdge + rightEdge) / 2;
    }
}

float MapCameraDrag::Held(float x) {
    FindSceneEdges();
    // Exact equality works because crossed edges are assigned one shared value.
    return std::isfinite(leftEdge) && leftEdge == rightEdge ? leftEdge : x;
}

void MapCameraDrag::StartSwipe() {
    startTouchPosition = PointerWorld();
    targetPosition = Moved()->Position().x;
    swipeStatus = SwipeStatus::Stopped;
    speed = swipingSpeed;
    tapped = true;
}

void MapCameraDrag::UpdateTargetPosition() {
    // The camera moves against the pointer: at 100, grabbed at 150 with the pointer now at 130,
    // the target is 120.
    targetPosition = Moved()->Position().x - (PointerWorld().x - startTouchPosition.x);
    if (targetPosition < leftEdge - edgeSpringOffset) {
        targetPosition = leftEdge - edgeSpringOffset;
        startTouchPosition = PointerWorld();
    } else if (targetPosition > rightEdge + edgeSpringOffset) {
        targetPosition = rightEdge + edgeSpringOffset;
        startTouchPosition = PointerWorld();
    }
}

void MapCameraDrag::Execute() {
    const Ref<Transform> moved = Moved();
    if (!inputEnabled) {
        tapped = false;
        // Following the current position prevents a glide to an old target once input is enabled
        // again.
        targetPosition = moved->Position().x;
        return;
    }
    FindSceneEdges();
    if (Input::GetMouseButtonDown(0)) {
        StartSwipe();
    } else if (Input::GetMouseButton(0)) {
        if (tapped) {
            UpdateTargetPosition();
        } else {
            // The button is down but no press was noted, as when input was disabled at the time,
            // so the drag starts from here.
            StartSwipe();
        }
    }
    // A touch that began below the bottom line neither moves the camera nor reaches the release
    // step.
    if (startTouchPosition.y < yBottomCoordinate) return;
    const Vector3 before = moved->Position();
    const float dt = Time::Delta();
    const float x = Math::Lerp(transform->Position().x, targetPosition, speed * dt);
    moved->SetPosition({x, before.y, before.z});
    if (Input::GetMouseButtonUp(0)) {
        swipeStatus = SwipeStatus::InProgress;
        tapped = false;
        // Released past an end: the glide goes back to it.
        if (targetPosition < leftEdge) {
            targetPosition = leftEdge;
            startTouchPosition = PointerWorld();
        } else if (targetPosition > rightEdge) {
            targetPosition = rightEdge;
            startTouchPosition = PointerWorld();
        }
        speed = afterSwipeSpeed;
        // Positive when the camera moves left. A zero dt gives zero speed and returns below,
        // before the division by dt.
        const float v = dt > 0 ? (before.x - x) / dt : 0.f;
        if (v >= -kFlingSpeed && v <= kFlingSpeed) return;
        targetPosition -= v / (dt * afterSwipeDistanceIndex);
    }
    if (swipeStatus == SwipeStatus::Stopped) return;
    // Skipped during a drag, which may stretch past an edge; a glide may not.
    targetPosition = std::min(std::max(targetPosition, leftEdge), rightEdge);
}

}  // namespace Zelk::Quorvane::Games::MapMain
