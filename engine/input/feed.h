#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/math/vector.h"
#include "engine/input/keys.h"

/// The device side of input, for the window's event pump and for the test driver. Events are queued and show in
/// `Input` from the next frame on, in order. Positions are in screen pixels from the bottom left. Events that make no
/// sense, such as a repeated press or the release of what is not held, are dropped.
namespace Engine::InputFeed {

/// `finger` is whatever number the device tells its fingers apart by. A device that measures how hard a finger
/// presses gives the pressure, 0 to 1; any value below 0 stands for none.
void TouchDown(std::int64_t finger, Vector2 position, float pressure = -1);
void TouchMove(std::int64_t finger, Vector2 position, float pressure = -1);
void TouchUp(std::int64_t finger, Vector2 position);
void TouchCancel(std::int64_t finger);

void MouseDown(int button, Vector2 position);
void MouseMove(Vector2 position);
void MouseUp(int button, Vector2 position);
void Wheel(Vector2 notches);

void KeyDown(Key key);
void KeyUp(Key key);
void TypeText(std::string_view text);

/// For when the window loses the focus: cancels every touch and lets go of the keys without reporting their release.
void CancelAll();

}  // namespace Engine::InputFeed
