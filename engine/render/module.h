#pragma once

namespace Engine {

/// Registers cameras, renderers and particles, the loaders of meshes, pictures, materials and sprites, and the stages
/// that simulate particles and draw. It does not make the GL context; the first real draw does.
void InstallRender();

}  // namespace Engine
