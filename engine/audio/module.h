#pragma once

namespace Engine {

/// Registers the sound and video components, their loaders, and the stages that advance them.
void InstallAudio();

}  // namespace Engine
