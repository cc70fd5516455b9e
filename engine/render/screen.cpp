/*
 * Keeps the size in use apart from the size asked for, so that a request changes nothing until
 * ApplyRequestedSize copies it over. SetSize does both at once.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/host/window.h"
#include "engine/render/texture.h"

namespace Engine::Screen {
namespace {

constinit Vector2Int size(1280, 720);
constinit Vector2Int requested(1280, 720);
constinit int sleepTimeout = kSystemSleepSetting;

}  // namespace

int Width() { return size.x; }
int Height() { return size.y; }
Vector2 Size() { return {static_cast<float>(size.x), static_cast<float>(size.y)}; }
float Aspect() { return Size().x / Size().y; }

void RequestSize(int width, int height) {
    // At least 1 each way, so that Aspect does not divide by zero: 0 by 720 becomes 1 by 720.
    requested = {std::clamp(width, 1, Texture::kLargestSide), std::clamp(height, 1, Texture::kLargestSide)};
}

Vector2Int RequestedSize() { return requested; }

void SetSize(int width, int height) {
    RequestSize(width, height);
    ApplyRequestedSize();
}

void ApplyRequestedSize() { size = requested; }

int SleepTimeout() { return sleepTimeout; }

void SetSleepTimeout(int timeout) {
    sleepTimeout = timeout;
    // Any value but kNeverSleep lets the display sleep.
    Window::SetDisplaySleepAllowed(timeout != kNeverSleep);
}

}  // namespace Engine::Screen
