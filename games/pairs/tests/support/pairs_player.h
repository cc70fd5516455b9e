#pragma once

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::Games::Boxes {

/// Plays the open pairs game by touch, as a child would: it waits out the opening, taps a wrong pair and a box that
/// is busy, idles until the hint hand has come and gone, and then opens the boxes pair by pair. It remembers what it
/// saw in an opened box, as a child does, and only looks at the game's entities; it never changes them.
class PairsPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every pair is found; the ending is the caller's to await.
    void PlayToTheEnd();
    /// A wrong pair, and a tap on a box while two are compared; the game must still be in play afterwards.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has shown itself over a closed box and gone again.
    void IdleForTheHint();
    /// Every pair that is left.
    void FindThePairs();

    /// Whether the boxes take taps now.
    static bool CanPlay();
    static int Pairs();
    static int BoxesMatched();
    /// The letters of the boxes that are closed, by letter id.
    static std::vector<int> ClosedBoxes();
    static std::string LetterOf(int id);
    /// Whether the hand shows itself in view.
    static bool HandInView();
};

}  // namespace Zelk::Quorvane::Games::Boxes
