/*
 * Turns calls from the device side into closures on the queue of Devices, where they take effect
 * when Refresh runs them. Each closure holds copies of its arguments, since it runs after the call
 * has returned. One that gives false is run again next frame, so whatever it does before refusing
 * must bear repeating.
 */
#include "engine/input/feed.h"

#include "engine/input/devices.h"

namespace Engine::InputFeed {
namespace {

// The flag keeps the mouse apart from a finger that the device numbers 0.
constexpr TouchSource kMouse{.isMouse = true};

void Queue(Devices::DeviceEvent event) { Devices::Get().Queue(std::move(event)); }

void SetKey(Key key, bool held) {
    Queue([=](Devices& devices) { return devices.keys.at(static_cast<std::size_t>(key)).TrySet(held); });
}

void SetMouseButton(int button, bool held, Vector2 position) {
    // Queued ahead of the button's own event, so a left release ends the touch at its final
    // position, with the last step in its delta.
    MouseMove(position);
    if (button == kLeftButton) {
        // The left button acts as a touch, and Devices sets the button's state only if that touch
        // gets id 0.
        Queue([=](Devices& devices) {
            return held ? devices.Begin(kMouse, position) : devices.Lift(kMouse, TouchPhase::Ended);
        });
    } else if (button == kRightButton || button == kMiddleButton) {
        Queue([=](Devices& devices) {
            if (held) devices.pointer = position;
            return devices.buttons[button].TrySet(held);
        });
    }
}

}  // namespace

void TouchDown(std::int64_t finger, Vector2 position, float pressure) {
    Queue([=](Devices& devices) { return devices.Begin({.finger = finger}, position, pressure); });
}

void TouchMove(std::int64_t finger, Vector2 position, float pressure) {
    Queue([=](Devices& devices) { return devices.Move({.finger = finger}, position, pressure); });
}

void TouchUp(std::int64_t finger, Vector2 position) {
    // The move comes first because Lift takes no position, and a lifted touch can no longer be
    // moved.
    TouchMove(finger, position);
    Queue([=](Devices& devices) { return devices.Lift({.finger = finger}, TouchPhase::Ended); });
}

void TouchCancel(std::int64_t finger) {
    Queue([=](Devices& devices) { return devices.Lift({.finger = finger}, TouchPhase::Canceled); });
}

void MouseDown(int button, Vector2 position) { SetMouseButton(button, true, position); }

void MouseUp(int button, Vector2 position) { SetMouseButton(button, false, position); }

void MouseMove(Vector2 position) {
    Queue([=](Devices& devices) {
        // While the mouse's touch has only just begun, this waits before writing anything, so
        // `hover` does not run ahead of the touch.
        if (!devices.Move(kMouse, position)) return false;
        devices.hover = position;
        if (devices.buttons[kRightButton].held || devices.buttons[kMiddleButton].held) devices.pointer = position;
        return true;
    });
}

void Wheel(Vector2 notches) {
    Queue([=](Devices& devices) {
        devices.wheel += notches;
        return true;
    });
}

void KeyDown(Key key) { SetKey(key, true); }

void KeyUp(Key key) { SetKey(key, false); }

void TypeText(std::string_view text) {
    // Owns its text, as the view may be gone by the time the event runs.
    Queue([typed = std::string(text)](Devices& devices) {
        devices.typed += typed;
        return true;
    });
}

void CancelAll() { Queue(&Devices::CancelAll); }

}  // namespace Engine::InputFeed
