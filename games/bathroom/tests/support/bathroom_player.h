#pragma once

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::Games::Bathroom {

/// Plays the open bathroom game by touch, as a child would: it waits out the opening, showers the empty floor and the
/// sponge, idles until the hint hand has come and gone, and then holds its finger on each foamy letter, following it,
/// until the letter is clean. It only looks at the game's entities; it never changes them.
class BathroomPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every letter is clean; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Showers where no letter stands, the sponge among it: nothing is washed, the game goes on.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has shown itself over a letter and gone again.
    void IdleForTheHint();
    /// Washes every letter that still carries foam, one hold each.
    void WashTheLetters();
    /// Holds the finger on one letter until it is clean; false when the finger lost it first.
    bool Wash(int letterId);

    /// Whether the opening is over and the shower answers.
    static bool CanPlay();
    /// The letters that are not clean yet, by their root's id, in word order.
    static std::vector<int> FoamyLetters();
    static int CleanLetters();
    static bool HandInView();
    static std::string Word();
};

}  // namespace Zelk::Quorvane::Games::Bathroom
