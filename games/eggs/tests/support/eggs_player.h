#pragma once

#include <stdexcept>

#include "contexts/eggs_game.h"
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::Games::Eggs {

/// Plays the open eggs game by touch, as a child would: it pokes the empty basket and the claw, idles until the hint
/// hand has come and gone, and then picks egg after egg and taps each open on its platform. It only looks at the
/// game's entities; it never changes them.
class EggsPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every letter has landed; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Taps beside the eggs, which only slides the claw, and touches the claw five times, which angers it.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has shown itself over an egg and gone again.
    void IdleForTheHint();
    /// Picks an egg, follows it to its platform and taps it open; gives whether a letter hatched from it.
    void HatchOne();

    /// Whether a press on a basket egg would be taken now.
    static bool CanPick();
    /// The egg on a platform that takes presses now, or null.
    static EggsGameEntity* EggToOpen();
    static int Platforms();
    static int FreePlatforms();
    static int Letters();
    static int PlacedLetters();
    /// Whether the hand shows itself in view.
    static bool HandInView();
};

}  // namespace Zelk::Quorvane::Games::Eggs
