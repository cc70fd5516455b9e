#pragma once

#include <stdexcept>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane {
class GameEntity;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

/// Plays the open rocket game by touch, as a child would: once the capsule's silhouettes have faded in it drops a
/// wrong letter on a silhouette, lets a right one go far from its silhouette, idles until the hint hand has shown a
/// drag, and then drags each right letter into its silhouette. It only looks at the game's entities; it never changes
/// them.
class RocketPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every silhouette of the capsule is filled; the reading and the flight are the caller's to await.
    void PlayToTheEnd();
    void MakeWrongMoves();
    void IdleForTheHint();
    void SeatTheLetters();

    /// Whether the letters can be taken: the silhouettes have faded in.
    static bool CanPlay();
    static int Seated();
    static int Silhouettes();
    static bool HandShowsADrag();
    /// A letter of that kind that can be taken now and shows on the screen, if any.
    static GameEntity* FreeLetter(bool correct);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
