#pragma once

namespace Zelk::Quorvane::Games::AbcSong::Scripts {

/// Registers the types of the song scene.
void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
