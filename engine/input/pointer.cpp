/*
 * Turns the touch of finger 0 into hook calls on scene objects. In each frame with such a touch,
 * the tracker picks the object under it and compares that with the object it entered and the one
 * it pressed, both kept from frame to frame. `Pick` does the search through the cameras and can
 * also be called alone.
 */
#include "engine/input/pointer.h"

#include <utility>

#include "engine/input/devices.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace Engine {
namespace {

void Send(Ref<SceneObject> target, void (Behaviour::*hook)()) {
    if (target) ForEachBehaviour(*target, true, [hook](Behaviour& behaviour) { (behaviour.*hook)(); });
}

Ref<SceneObject> ObjectAt(Vector2 screenPosition) {
    const std::optional<RaycastHit> hit = Pointer::Pick(screenPosition);
    return hit ? hit->sceneObject : nullptr;
}

/// Follows the first finger over the objects.
class PointerTracker {
public:
    void Follow(const Touch& touch) {
        // A cancelled touch counts as over nothing, so `Release` finds no match with the pressed
        // object and sends no click.
        const Ref<SceneObject> under = touch.phase == TouchPhase::Canceled ? nullptr : ObjectAt(touch.position);
        if (touch.IsLifted()) return Release(under);

        MoveOnto(under);
        if (touch.phase == TouchPhase::Began) {
            pressed_ = under;
            Send(pressed_, &Behaviour::OnPointerDown);
        } else {
            Send(pressed_, &Behaviour::OnPointerDrag);
        }
        Send(under, &Behaviour::OnPointerOver);
    }

private:
    void MoveOnto(Ref<SceneObject> object) {
        if (object == entered_) return;
        // The new object is stored before any hook runs.
        Send(std::exchange(entered_, object), &Behaviour::OnPointerExit);
        Send(object, &Behaviour::OnPointerEnter);
    }

    void Release(Ref<SceneObject> under) {
        const Ref<SceneObject> pressed = std::exchange(pressed_, nullptr);
        // Both may be null after a press on empty space; `Send` then does nothing.
        if (pressed == under) Send(pressed, &Behaviour::OnPointerUpAsButton);
        Send(pressed, &Behaviour::OnPointerUp);
        MoveOnto(nullptr);
    }

    Ref<SceneObject> entered_;
    Ref<SceneObject> pressed_;
};

}  // namespace

std::optional<RaycastHit> Pointer::Pick(Vector2 screenPosition) {
    static std::vector<Ref<Camera>> cameras;
    Camera::All(cameras);
    for (auto each = cameras.rbegin(); each != cameras.rend(); ++each) {
        const Camera& camera = **each;
        if (camera.targetTexture || !camera.PixelRect().Contains(screenPosition)) continue;
        const auto hit =
            Physics::Pick(camera.ScreenPointToRay(screenPosition), camera.farClipPlane - camera.nearClipPlane,
                          camera.cullingMask & Physics::kDefaultMask);
        // A miss also ends the search at a camera that fills its picture, since nothing drawn
        // earlier shows through.
        if (hit || camera.clearMode == ClearMode::SolidColor) return hit;
    }
    return std::nullopt;
}

void SendPointerHooks() {
    static PointerTracker tracker;
    // Touches are ordered by finger id, so finger 0 can only be first.
    if (Input::TouchCount() > 0 && Input::GetTouch(0).fingerId == 0) tracker.Follow(Input::GetTouch(0));
}

}  // namespace Engine
