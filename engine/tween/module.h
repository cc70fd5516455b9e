#pragma once

namespace Engine {

/// Adds the tween step to the frame and registers `TweenPath`.
void InstallTween();

}  // namespace Engine
