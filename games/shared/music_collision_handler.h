#pragma once

/// The alphabet song, and what the scenes that play a sound track of their own share with it.
namespace Zelk::Quorvane::Games::AbcSong::Scripts {

/// Keeps the background music off while a scene plays a sound of its own, and gives it back as the user's setting has
/// it. The setting itself is never changed.
class MusicCollisionHandler {
public:
    void InterruptMusic();
    void FinishMusicInterruption();
    bool Interrupted() const { return interrupted_; }

private:
    bool wasMusicTurnedOn = true;
    bool interrupted_ = false;
};

}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
