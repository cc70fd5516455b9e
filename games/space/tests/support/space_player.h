#pragma once

#include <string>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::Games::Space {

/// Plays the open space game by touch, as a child would: it waits out the opening, picks up a wrong letter and
/// drops it on the rocket, lets a right one go far from its place, and then drags each letter of the word into its
/// silhouette. It only looks at the game's entities; it never changes them.
class SpacePlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every letter is in the rocket; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Only the wrong moves; the game must still be in play afterwards.
    void MakeWrongMoves();
    /// Each letter of the word into its silhouette, in word order.
    void PutTheWord();

    /// The learning word of the open game; empty before it has begun.
    static std::string Word();
    /// Whether the child may take letters now.
    static bool CanPlay();
    static int LettersPut();
};

}  // namespace Zelk::Quorvane::Games::Space
