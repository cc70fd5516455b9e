#pragma once

#include <stdexcept>
#include <string>
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// Plays the shared parts' test scene by touch, as a child would: it drops a wrong letter on a silhouette and lets a
/// right one go out of reach, both of which go home, then drags each letter of the syllable into its silhouette and
/// waits for the dance. It only looks at the entities; it never changes them.
class SyllablesPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    void PlayToTheEnd();
    void MakeWrongMoves();
    void SeatTheSyllable();

    /// Whether the scene's letters may be taken.
    static bool CanPlay();
    /// Whether the level is finished, danced and its syllable heard.
    static bool Completed();
    static int Seated();
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
