#pragma once

namespace Engine::Scenes {

/// The frame's step that applies the loads asked for so far.
void ApplyPendingLoads();

}  // namespace Engine::Scenes
