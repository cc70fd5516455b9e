#pragma once

#include <stdexcept>
#include <string>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

/// Plays the open fireworks game by touch, as a child would: it waits for the silhouettes to show, drops a wrong
/// letter on a silhouette and lets a right one go far from its place, both of which run off, idles until the hint
/// hand has shown the way, and then drags each letter of the word out of the walking file onto its silhouette. It only
/// looks at the entities; it never changes them. The show after the last letter is the caller's to await.
class FireworksPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    void PlayToTheEnd();
    void MakeWrongMoves();
    void IdleForTheHint();
    void SeatTheWord();

    /// Whether every silhouette has faded in, so that the child may play.
    static bool CanPlay();
    static int Seated();
    static bool HandInView();
    /// The word in play; empty before the game has begun.
    static std::string Word();
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
