/*
 * Turns the music off for a while and afterwards on again, going by the music status read when the
 * interruption began.
 */
#include "games/shared/music_collision_handler.h"

#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"

namespace Zelk::Quorvane::Games::AbcSong::Scripts {

void MusicCollisionHandler::InterruptMusic() {
    wasMusicTurnedOn = QrvSettings::GetMusicStatus();
    interrupted_ = true;
    Music::TurnOff();
}

void MusicCollisionHandler::FinishMusicInterruption() {
    // Without a pending interruption nothing happens, so a second finish cannot turn the music on
    // again.
    if (!interrupted_) return;
    interrupted_ = false;
    if (wasMusicTurnedOn) Music::TurnOn();
}

}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
