#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/base/math/vector.h"
#include "engine/input/tests/support/players.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Dashvale {

/// Plays the open running game by touch, as a child would: it waits out the greeting, flicks against the edge of the
/// road, idles at the first stop until the hint hand has come and gone, and then steers to the lane of the word's
/// second part, breaking stones, jumping what it may and changing lanes round the rest, until it meets it. It only
/// reads the game's entities; it never changes them.
class RunningPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once the player has met the second part; the ending is the caller's to await.
    void PlayToTheEnd();
    /// A flick off the road is refused with the hands' gesture; the lane stays.
    void MakeWrongMoves();
    /// Waits, untouched, at the first stop until the hint hand has shown itself and gone.
    void IdleForTheHint();
    /// Steers until the second part is met.
    void RunToTheSecondPart();
    /// Steers towards the second part until the condition holds, which must come first.
    void RunUntil(const std::function<bool()>& done, const std::string& what);

    /// Whether the greeting is over and the player runs.
    static bool CanPlay();
    static bool Stopped();
    static bool Met();
    static bool HandActive();
    static int Lane();
    static std::string Word();
    /// The lane of the second part once it stands on the road, else -1.
    static int SecondPartLane();

    /// A flick up or down from the middle of the screen.
    static void Flick(bool up);
    /// A tap at a point of the world, on the road's plane.
    static void TapAt(Vector3 world);

    int stops = 0;
    int breaks = 0;
    int jumps = 0;
    int laneChanges = 0;
    int refusals = 0;
};

}  // namespace Zelk::Quorvane::Games::Dashvale
