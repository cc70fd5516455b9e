/*
 * Hands the song scene's four behaviours, each with its own Describe, to the engine's type
 * registry.
 */
#include "games/abc_song/module.h"

#include "engine/base/reflection.h"
#include "games/abc_song/abc_song.h"

namespace Zelk::Quorvane::Games::AbcSong::Scripts {

void RegisterTypes() { Types::Register<AbcSongBootstrap, AbcSongPlayer, PausePlayButton, AbcSongUIController>(); }

}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
