#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/vector.h"
#include "engine/input/keys.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen. Positions are in screen pixels from the bottom left.
struct Touch {
    /// The lowest number that was free when it began.
    int fingerId = 0;
    Vector2 position;
    /// Since the last frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    /// How hard it presses, 0 to 1; 1 on a device that does not measure it.
    float pressure = 1;

    /// Ended or cancelled: this is its last frame.
    bool IsLifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

/// The state of the devices. It is refreshed at the start of a frame and then holds. Nothing goes down and up in one
/// frame: a quicker tap is stretched over two.
///
/// The left mouse button is a finger, and finger 0 is the mouse's button 0, so code may read either.
namespace Input {

/// By finger id.
const std::vector<Touch>& Touches();
/// Whether a device has told how hard its touches press.
bool TouchPressureSupported();
int TouchCount();
/// Throws `RangeError` if there is none.
Touch GetTouch(int index);
/// While off, a finger that joins another is ignored.
bool MultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);
/// Only stored: the first finger is always the mouse.
bool SimulateMouseWithTouches();
void SetSimulateMouseWithTouches(bool simulate);

/// Where the pointer is pressed, or was last. Like a finger, it does not hover. z is 0.
Vector3 MousePosition();
/// Held, which includes the frame of the press; went down in this frame; went up in it. False for an unknown button.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// Whether any button of an actual mouse is held, as against a finger that stands in for one.
bool IsRealMouseHeld();
/// Follows an actual mouse even while no button is held: for debug windows.
Vector2 HoverPosition();
/// Notches of the wheel in this frame; y is positive away from the user.
Vector2 MouseScrollDelta();

bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
/// Keys and mouse buttons.
bool AnyKey();
bool AnyKeyDown();
/// What was typed in this frame.
const std::string& TypedText();

/// "Horizontal" and "Vertical" (the arrows, or A, D, S and W) and "Mouse ScrollWheel". The raw value jumps to -1 or 1,
/// and the other gets there in a third of a second. An unknown name gives 0.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
/// "Submit" (Return or Space), "Cancel" (Escape), or either key of an axis. An unknown name gives false.
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
/// The device's tilt in g. The axes stand in for it, so it is zero unless an arrow is held.
Vector3 Acceleration();

/// Hides keys, axes and the wheel for the rest of the frame, so that one back key closes only one window.
void ResetInputAxes();

}  // namespace Input
}  // namespace Engine
