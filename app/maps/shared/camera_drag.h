#pragma once

// The drag and fling of a map's camera along its row of elements: the camera follows a dragging finger, may be pulled a
// little past either end of the row, glides on after a fling and springs back inside the ends. The island map and the
// universal maps differ only in what their elements are.

#include <optional>

#include "engine/base/math/vector.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

enum class SwipeStatus { InProgress = 0, Stopped = 1 };

class MapCameraDrag : public Behaviour {
public:
    /// What moves: the camera's transform.
    Ref<Transform> refObject;
    float swipingSpeed = 15;
    float afterSwipeSpeed = 4;
    float afterSwipeDistanceIndex = 250;
    float edgeSpringOffset = 200;

    Ref<Camera> refObjectCamera;
    float speed = 0;
    float leftEdge = 0;
    float rightEdge = 0;
    /// The world y below which a touch belongs to the pagination and moves nothing.
    float yBottomCoordinate = 0;
    float xOffset = 0;
    float targetPosition = 0;
    bool inputEnabled = true;
    bool tapped = false;
    Vector2 startTouchPosition;
    SwipeStatus swipeStatus = SwipeStatus::Stopped;
    int lastLevelIndex = 0;

    void LockInput(bool value) { inputEnabled = !value; }
    void Execute();
    /// Where the camera rests when it is set to x: there, or in the middle of a row that is narrower than the view
    /// allows, where the swipe holds it.
    float Held(float x);

protected:
    /// The element in the middle of the window: its left end, its length and its place in the row.
    struct CentreElement {
        float x = 0;
        float length = 0;
        int index = 0;
    };

    virtual std::optional<CentreElement> Centre() const = 0;
    /// Starts afresh; `sceneEdge` is how far the view may reach past the row's ends.
    void Begin(float yBottom, float sceneEdge, int lastLevel);
    /// The first element's left end and the last one's right end, held off by the view; infinite elsewhere. When the
    /// row is so short that the two cross, both are its middle, so that the first touch does not throw the view from
    /// one end to the other.
    void FindSceneEdges();
    Ref<Transform> Moved() const { return refObject ? refObject : transform; }

private:
    void StartSwipe();
    void UpdateTargetPosition();
    Vector2 PointerWorld() const;
};

}  // namespace Zelk::Quorvane::Games::MapMain
