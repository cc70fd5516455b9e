/*
 * Ties the device refresh to one frame phase, and pointer hooks and gestures to another.
 */
#include "engine/input/module.h"

#include "engine/input/devices.h"
#include "engine/scene/frame.h"

namespace Engine {

void InstallInput() {
    Frame::AddStage(Phase::Input, [] { Devices::Get().Refresh(); });
    Frame::AddStage(Phase::Pointer, SendPointerHooks);
    Frame::AddStage(Phase::Pointer, AdvanceGestures);
}

}  // namespace Engine
