/*
 * Answers questions about input from the state that `Devices` holds, and keeps nothing of its own.
 * Named buttons are resolved to keys and go through the same key queries as direct ones, so both
 * obey `ResetInputAxes`. That call raises a flag which the key, axis and wheel queries heed, while
 * touches and mouse buttons do not.
 */
#include "engine/input/input.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/error.h"
#include "engine/input/devices.h"

namespace Engine::Input {
namespace {

constexpr std::string_view kWheelAxis = "Mouse ScrollWheel";
constexpr float kWheelAxisPerNotch = 0.1f;

Devices& State() { return Devices::Get(); }

// An unknown button gives a default state instead of reading past the array.
ButtonState MouseButton(int button) {
    return button >= 0 && button < kMouseButtonCount ? State().buttons[button] : ButtonState();
}

const InputAxis* FindAxis(std::string_view name) {
    const auto axis = std::ranges::find(State().axes, name, &InputAxis::name);
    return axis == State().axes.end() ? nullptr : &*axis;
}

// The two fixed names are tested before the axes, so an axis with such a name would never be
// reached.
bool AnyKeyOfButton(std::string_view name, bool (*test)(Key)) {
    if (name == "Submit") return test(Key::Return) || test(Key::Space);
    if (name == "Cancel") return test(Key::Escape);
    const InputAxis* axis = FindAxis(name);
    return axis && (std::ranges::any_of(axis->negative, test) || std::ranges::any_of(axis->positive, test));
}

template <class Test>
bool AnyKeyOrMouseButton(Test test) {
    // The keys are read here without `KeyState`, so the flag must be checked by hand; mouse
    // buttons count even while keys are hidden.
    return std::ranges::any_of(State().buttons, test) ||
           (!State().keysHidden && std::ranges::any_of(State().keys, test));
}

}  // namespace

const std::vector<Touch>& Touches() { return State().touches; }
int TouchCount() { return static_cast<int>(Touches().size()); }
bool TouchPressureSupported() { return State().pressureSupported; }

Touch GetTouch(int index) {
    if (index < 0 || index >= TouchCount())
        throw RangeError(fmt::format("There is no touch {} among {}", index, TouchCount()));
    return Touches()[index];
}

bool MultiTouchEnabled() { return State().multiTouch; }
void SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
bool SimulateMouseWithTouches() { return State().simulateMouse; }
void SetSimulateMouseWithTouches(bool simulate) { State().simulateMouse = simulate; }

Vector3 MousePosition() { return State().pointer; }
bool GetMouseButton(int button) { return MouseButton(button).held; }
bool GetMouseButtonDown(int button) { return MouseButton(button).WentDown(); }
bool GetMouseButtonUp(int button) { return MouseButton(button).WentUp(); }
bool IsRealMouseHeld() {
    // A finger also sets button 0, so the left button is asked for by its source.
    return State().IsHeld({.isMouse = true}) || GetMouseButton(kRightButton) || GetMouseButton(kMiddleButton);
}
Vector2 HoverPosition() { return State().hover; }
Vector2 MouseScrollDelta() { return State().keysHidden ? Vector2() : State().wheel; }

bool GetKey(Key key) { return State().KeyState(key).held; }
bool GetKeyDown(Key key) { return State().KeyState(key).WentDown(); }
bool GetKeyUp(Key key) { return State().KeyState(key).WentUp(); }
bool AnyKey() { return AnyKeyOrMouseButton(&ButtonState::held); }
bool AnyKeyDown() { return AnyKeyOrMouseButton(&ButtonState::WentDown); }
const std::string& TypedText() { return State().typed; }

float GetAxisRaw(std::string_view name) {
    // Handled before the axis lookup: two notches give 0.2.
    if (name == kWheelAxis) return MouseScrollDelta().y * kWheelAxisPerNotch;
    const InputAxis* axis = FindAxis(name);
    return axis ? State().RawValue(*axis) : 0;
}

float GetAxis(std::string_view name) {
    const InputAxis* axis = FindAxis(name);
    // The eased value would outlast the reset, so hidden keys switch to the raw path; so does a
    // name without an axis entry.
    return axis && !State().keysHidden ? axis->eased : GetAxisRaw(name);
}

bool GetButton(std::string_view name) { return AnyKeyOfButton(name, GetKey); }
bool GetButtonDown(std::string_view name) { return AnyKeyOfButton(name, GetKeyDown); }
bool GetButtonUp(std::string_view name) { return AnyKeyOfButton(name, GetKeyUp); }
Vector3 Acceleration() { return {GetAxis("Horizontal"), GetAxis("Vertical")}; }

void ResetInputAxes() { State().keysHidden = true; }

}  // namespace Engine::Input
