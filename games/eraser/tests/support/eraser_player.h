#pragma once

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::Games::Eraser {

/// Plays the open eraser game by touch, as a child would: it rubs the empty sky, waits untouched until the hint hand
/// has rubbed a heap of snow and gone, and then rubs each character's snow in strokes to and fro until it is clean. It
/// only looks at the game's entities; it never changes them.
class EraserPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every character is clean; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Rubs the sky above the characters: no snow goes.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has shown itself over the snow and gone again.
    void IdleForTheHint();
    /// Rubs every character that still has snow.
    void RubTheLetters();
    /// Rubs one character's snow in rows until it is clean; false if it is not after a few rounds.
    bool Rub(int position);

    /// Whether the characters stand under their snow.
    static bool CanPlay();
    /// The places in the word of the characters that are not clean yet.
    static std::vector<int> SnowyLetters();
    static int CleanLetters();
    static bool HandInView();
    static std::string Word();
};

}  // namespace Zelk::Quorvane::Games::Eraser
