#pragma once

#include <stdexcept>
#include <string>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane {
class GameEntity;
}

namespace Zelk::Quorvane::Games::SwimAndCatch {

/// Plays the open swim-and-catch game by touch, as a child would: it steers the character into a wrong letter, idles
/// until the hint hand has shown the way, and then holds a finger level with each right letter that comes until all
/// five stars are lit. It only looks at the game's entities; it never changes them.
class SwimPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once the fifth star is lit; the ending is the caller's to await.
    void PlayToTheEnd();
    /// Steers into a wrong letter and checks that it lights no star.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has shown a drag and gone again.
    void IdleForTheHint();
    /// Steers to the right letters until the game is won.
    void CatchTheRightLetters();
    /// Steers towards the letter, with a finger held level with it, until it is caught or gone; false if it went by.
    static bool SteerInto(GameEntity* letter, float seconds);

    /// Whether the character has swum in and touches are taken.
    static bool CanPlay();
    static int LitStars();
    static bool Won();
    static bool HandShowsADrag();
    /// The nearest letter of that kind on its lane that is still coming towards the character, if any.
    static GameEntity* Coming(bool right);
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
