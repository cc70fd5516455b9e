#pragma once

#include <stdexcept>
#include <string>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane {
class GameEntity;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// Plays the open elevator game by touch, as a child would: on the first floor it drops a wrong letter on the floor
/// and idles until the hint hand has shown a drag; then, floor by floor, it scrolls the shafts until a letter that the
/// floor needs is in view and pulls it out onto its silhouette. It only looks at the game's entities; it never changes
/// them.
class ElevatorPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once the last letter of the last floor is seated; the finale is the caller's to await.
    void PlayToTheEnd();
    void MakeWrongMoves();
    void IdleForTheHint();
    /// Every letter of the current floor onto its silhouette.
    void SeatTheFloor();

    /// Whether the current floor can be played: its silhouettes shown and a shaft ready for the finger.
    static bool CanPlay();
    /// The number of the current floor, -1 when none is.
    static int CurrentFloor();
    static int Seated();
    static bool HandShowsADrag();
    /// A letter resting in a cabin in full view whose name the floor still needs (or does not need), if any.
    static GameEntity* LetterInView(bool needed);
    /// Scrolls the shafts until such a letter is in view, once they are at rest; none if none comes.
    static GameEntity* BringIntoView(bool needed);
    /// Drags a letter out of its cabin to that world point and lets it go there.
    static void PullOut(GameEntity* letter, float x, float y);
    /// Drags a shaft by that many pixels upward (negative: downward), away from its letters.
    static void ScrollShaft(int index, float pixels);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
