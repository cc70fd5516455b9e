#pragma once

namespace Engine {

/// Registers the players, tracks, bones and paths, the loaders of clips, controllers and timelines, and their stages.
void InstallAnimation();

}  // namespace Engine
