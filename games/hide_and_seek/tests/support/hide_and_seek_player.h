#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane {
class GameEntity;
}

namespace Zelk::Quorvane::Games::HideAndSeek {

/// Plays the open hide-and-seek game by touch, as a child would: it waits for the letter's greeting, drops a wrong
/// character on a shadow, lets a right one go far from its shadow, touches the letter, idles until the hint hand has
/// shown a drag, and then drags each right character onto its shadow as it peeks out. It only looks at the game's
/// entities; it never changes them.
class HideAndSeekPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once the third copy is seated; the ending is the caller's to await.
    void PlayToTheEnd();
    /// The wrong moves and the letter's dance; the game must still be in play afterwards.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has dragged its ghost and gone again.
    void IdleForTheHint();
    /// Each right character onto its shadow, as they come out.
    void SeatTheCharacters();

    /// Whether the letter has greeted and the shadows are there.
    static bool CanPlay();
    static int Seated();
    static bool HandShowsADrag();
    /// A character of that kind that is out and can be taken now, if any.
    static GameEntity* OutAndFree(bool correct);
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek
