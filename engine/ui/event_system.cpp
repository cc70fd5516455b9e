/*
 * Turns each touch into pointer events for the handlers on or above the element it hits.
 * `SendEvents` passes the touches to `Follow`, which takes the topmost hit, climbs to a handler's
 * object and compares it with what that finger pressed and was over before. That state lasts
 * between frames, by finger id.
 */
#include "engine/ui/event_system.h"

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace Engine {
namespace {

/// The handlers' objects that a finger pressed and is now over.
struct Finger {
    Ref<SceneObject> pressed;
    Ref<SceneObject> over;
};

std::map<int, Finger>& Fingers() {
    static Immortal<std::map<int, Finger>> fingers;
    return *fingers;
}

void Send(const Ref<SceneObject>& object, void (IPointerHandler::*hook)(const PointerEvent&),
          const PointerEvent& event) {
    if (!object) return;
    for (Component* component : object->FindComponents(typeid(IPointerHandler), Reach::Self)) {
        // Asked just before each call, so a handler that an earlier one has disabled is passed
        // over.
        if (!component->IsActiveAndEnabled()) continue;
        Guard([&] { return component->Path(); }, [&] { (dynamic_cast<IPointerHandler&>(*component).*hook)(event); });
    }
}

void Follow(const Touch& touch) {
    const std::vector<Ref<SceneObject>> hits = EventSystem::RaycastAll(touch.position);
    const PointerEvent event{touch.fingerId, touch.position, hits.empty() ? nullptr : hits.front()};
    // Only the topmost hit is searched upwards. An element with no handler on or above it
    // therefore still blocks those behind it.
    const Component* handler =
        event.target ? event.target->FindComponent(typeid(IPointerHandler), Reach::ActiveParents) : nullptr;
    const Ref<SceneObject> over = handler ? handler->sceneObject : nullptr;

    Finger& finger = Fingers()[touch.fingerId];
    // The new object is stored before the old one hears of the exit. The event's target is already
    // the element now under the finger.
    if (finger.over != over) Send(std::exchange(finger.over, over), &IPointerHandler::OnUiPointerExit, event);
    if (touch.phase == TouchPhase::Began) {
        finger.pressed = over;
        Send(over, &IPointerHandler::OnUiPointerDown, event);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // Clears the finger's state before any handler runs, so its next touch starts afresh. For
        // a press on A released over B, A gets exit and up, B gets only exit, and nobody gets a
        // click.
        const Ref<SceneObject> pressed = std::exchange(finger, {}).pressed;
        Send(pressed, &IPointerHandler::OnUiPointerUp, event);
        if (pressed == over && touch.phase == TouchPhase::Ended)
            Send(pressed, &IPointerHandler::OnUiPointerClick, event);
        Send(over, &IPointerHandler::OnUiPointerExit, event);
    }
}

}  // namespace

std::vector<Ref<SceneObject>> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Ref<SceneObject>> hits;
    for (const Canvas* canvas : Canvas::All()) {
        for (Component* component : canvas->Elements()) {
            const auto& element = dynamic_cast<const CanvasElement&>(*component);
            // Tested in the element's own space, so its rotation and scale count.
            const Vector2 local = ScreenToLocal(*component->transform, screenPoint, canvas->EventCamera());
            if (element.raycastTarget && element.LocalRect().Contains(local)) hits.push_back(component->sceneObject);
        }
    }
    // Canvases and elements both come from back to front, so the last one found is the topmost.
    std::ranges::reverse(hits);
    return hits;
}

bool EventSystem::IsPointerOverUi(int fingerId) {
    return std::ranges::any_of(Input::Touches(), [fingerId](const Touch& touch) {
        return touch.fingerId == fingerId && !RaycastAll(touch.position).empty();
    });
}

void EventSystem::SendEvents() {
    for (const Touch& touch : std::vector(Input::Touches().begin(), Input::Touches().end())) Follow(touch);
}

}  // namespace Engine
