#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace Engine {

struct PointerEvent {
    int fingerId = 0;
    /// In screen pixels.
    Vector2 position;
    /// The element under the pointer, if there is one.
    Ref<SceneObject> target;
};

/// A component implements this to hear of pointers on the canvas element of its object, or on one below it that has no
/// handler of its own. A release sends up, then click if it is still over the pressed element, then exit.
class IPointerHandler {
public:
    virtual void OnUiPointerDown(const PointerEvent& event) {}
    virtual void OnUiPointerUp(const PointerEvent& event) {}
    virtual void OnUiPointerClick(const PointerEvent& event) {}
    virtual void OnUiPointerExit(const PointerEvent& event) {}

protected:
    ~IPointerHandler() = default;
};

/// Sends touches to canvas elements. Colliders are no part of it.
namespace EventSystem {

/// The objects of the elements at a screen point, the topmost first.
std::vector<Ref<SceneObject>> RaycastAll(Vector2 screenPoint);
/// Whether that finger is on an element. The mouse is finger 0.
bool IsPointerOverUi(int fingerId = 0);

/// The frame's step.
void SendEvents();

}  // namespace EventSystem
}  // namespace Engine
