#pragma once

#include "engine/base/math/geometry.h"

/// The picture that cameras draw, in pixels, with its origin at the bottom left. It begins as 1280 x 720.
/// The safe area and the density belong to the device service.
namespace Engine::Screen {

int Width();
int Height();
Vector2 Size();
/// Width over height.
float Aspect();

/// Takes effect between two scenes. Until then the window shows the present picture scaled to fit.
void RequestSize(int width, int height);
/// The size that the next scene will have.
Vector2Int RequestedSize();
/// Takes effect at once: for start-up and tests. Both clamp each side to 1..8192.
void SetSize(int width, int height);
/// For the scene change.
void ApplyRequestedSize();

inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSleepSetting = -2;
/// Whether the display may blank while the app is idle.
int SleepTimeout();
void SetSleepTimeout(int timeout);

}  // namespace Engine::Screen
