#pragma once

#include <stdexcept>
#include <string>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane {
class GameEntity;
}

namespace Zelk::Quorvane::Games::Bubbles {

/// Plays the open bubbles game by touch, as a child would: it touches a wrong letter, idles until the hint hand has
/// pointed at a right one, touches right letters as they come until five drops are in the jar, and, for a letter,
/// traces it stroke by stroke. It only looks at the game's entities and objects; it never changes them.
class BubblesPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once the letter is traced, or once the firework has gone up for another learning type; the ending is
    /// the caller's to await.
    void PlayToTheEnd();
    /// A wrong letter touched; nothing is counted.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has pointed at a right letter.
    void IdleForTheHint();
    /// Right letters touched until the jar holds five drops and the firework has gone up.
    void FillTheJar();
    /// Each stroke of the letter, from its start to its end.
    void TraceTheLetter();

    static bool CanPlay();
    static int Drops();
    /// A letter of that kind whose object a touch can reach now, if any.
    static GameEntity* Reachable(bool right);
    /// The right letter that the hint hand is at, if it shows.
    static GameEntity* PointedAt();
    static bool Tracing();
};

}  // namespace Zelk::Quorvane::Games::Bubbles
