#pragma once

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::Games::Splash {

/// Plays the open splash game by touch, as a child would: it waits out the opening, sprays the yard and rattles a
/// barrel, idles until the hint hand has come and gone, and then holds its finger on each dirty letter, following it,
/// until the letter is clean. It only looks at the game's entities; it never changes them.
class SplashPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every letter is clean; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Sprays where no letter stands and touches a barrel: nothing is washed, the game goes on.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has shown itself over a letter and gone again.
    void IdleForTheHint();
    /// Washes every letter that is still dirty, one hold each.
    void WashTheLetters();
    /// Holds the finger on one letter until it is clean; false when the finger lost it first.
    bool Wash(int letterId);

    /// Whether the letters have walked in and the hose answers.
    static bool CanPlay();
    /// The identities of the letters that are not clean yet, in word order.
    static std::vector<int> DirtyLetters();
    static int CleanLetters();
    static bool HandInView();
    static std::string Word();
};

}  // namespace Zelk::Quorvane::Games::Splash
