#pragma once

#include <stdexcept>
#include <string>

namespace Zelk::Quorvane::Games::Bathyscaphe {

/// Plays the open bathyscaphe game by touch, as a child would: it idles a little, taps open water, touches a wrong
/// letter or a fish when one swims by, and taps each right letter as it comes into view until the syllable is in the
/// bathyscaphe. It only looks at the game's entities; it never changes them.
class BathyscaphePlayer {
public:
    /// Thrown when the game does not answer as it should.
    struct Stuck : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// Returns once every letter is in; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Waits idle, taps open water and touches one wrong letter or fish; the game is still in play afterwards.
    void MakeWrongMoves();
    /// Taps every right letter as it comes out, until all are in.
    void PutTheSyllable();

    /// The letters put in so far, and the number needed; -1 before the game has begun.
    static int LettersPut();
    static int LettersNeeded();
    /// Whether the game takes taps now.
    static bool AcceptsInput();
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
