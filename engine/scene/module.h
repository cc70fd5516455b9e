#pragma once

namespace Engine {

/// Registers the transform and the loaders of scenes, templates, settings and text.
void InstallScene();

}  // namespace Engine
