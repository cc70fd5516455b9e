#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include "engine/base/math/vector.h"
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane {
class GameEntity;
}

namespace Zelk::Quorvane::Games::Platforms {

/// Plays the open platforms game by touch, as a child would: it waits for the letter to jump in and say its name,
/// taps a wrong platform and sees the letter come back, idles until the hint hand shows a right platform, and then
/// taps the right platform of each level, or each right saucer that comes by, until the letter has boarded the
/// carriage. It only looks at the game's entities; it never changes them.
class PlatformsPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once the letter has boarded; the ending is the caller's to await.
    void PlayToTheEnd();
    /// One tap on a wrong platform, and back; the game must still be in play afterwards.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has shown itself.
    void IdleForTheHint();
    /// Taps right platforms until the letter boards.
    void GoToTheCarriage();

    /// Whether the letter has run in and may be sent on.
    static bool CanPlay();
    /// Whether the letter has been taken aboard the carriage.
    static bool Boarded();
    static bool HandShows();
    /// A platform that a tap would send the letter to now, right or wrong; none if there is none on screen.
    static GameEntity* Tappable(bool right);
    /// Where a child would touch the platform: in view, clear of the overlay's buttons and on the platform itself.
    static std::optional<Engine::Vector2> PointOn(const GameEntity* platform);
};

}  // namespace Zelk::Quorvane::Games::Platforms
