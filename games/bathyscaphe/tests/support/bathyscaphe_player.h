#pragma once

#include <stdexcept>
#include <string>

#include "contexts/bathyscaphe_game.h"
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {

/// Plays the open bathyscaphe game by touch, as a child would: it idles a little, taps open water, touches a wrong
/// letter or a fish when one swims by, and taps each right letter as it comes into view until the syllable is in the
/// bathyscaphe. It only looks at the game's entities; it never changes them.
class BathyscaphePlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every letter is in; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Waits idle, taps open water and touches one wrong letter or fish; the game is still in play afterwards.
    void MakeWrongMoves();
    /// Taps every right letter as it comes out, until all are in.
    void PutTheSyllable();
    /// Steers to the right letter that is out and taps it; returns once the tap is taken.
    Ref<BathyscapheGameEntity> TapRightLetter();
    /// The same, and waits until the letter is in its slot; gives its place in the syllable.
    int PutOneLetter();
    /// Taps the first of a kind that comes within reach in so many seconds, once taps are taken; none if none came.
    Ref<BathyscapheGameEntity> TouchOne(const Matcher<BathyscapheGameEntity>& kind, float seconds);

    /// The letters put in so far, and the number needed; -1 before the game has begun.
    static int LettersPut();
    static int LettersNeeded();
    /// Whether the game takes taps now.
    static bool AcceptsInput();
    /// Right letters out in the water now, not counting one on its way into its slot.
    static int RightLettersOut();
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
