#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/tests/support/players.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Coloring {
class ContourDrawable;
}

namespace Zelk::Quorvane::Games::DudovovADU {

using Zelk::ToolKit::Coloring::ContourDrawable;

/// Plays the open drawing game by touch, as a child would: it paints from a pencil onto the zone and outside it, waits
/// untouched for the hint hand, takes a pencil with a second finger in the middle of a stroke, then takes a pencil for
/// each zone and colours it in rows until the game moves on, paging with the next arrow when it shows; in the letters
/// game it colours the letter. It only looks at the game's objects; it never changes them.
class DrawingPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// From the scene's opening until the win menu's turn; in the choose scene it takes the draw button.
    void PlayToTheEnd();
    /// A stroke that begins on a pencil, and one beside the zone: neither paints.
    void MakeWrongMoves();
    /// A stroke along the middle of the open zone during which a second finger takes the blue pencil: the pencil is
    /// taken and the stroke paints only along its own path.
    void PressAPencilMidStroke();
    /// Waits, untouched, until the hint hand has traced the zone and gone.
    void IdleForTheHint();
    /// Every zone of the character in turn, until the letters game opens.
    void ColourTheZones();
    /// Colours the letter until it is accepted.
    void ColourTheLetter();
    /// Paints the zone in rows with the pencil in hand, from its bottom up to that share of its height; returns whether
    /// it painted anything.
    static bool Paint(ContourDrawable& zone, float reach = 1, float height = 1);

    /// The zone that is open for painting and faded in, if any.
    static Ref<ContourDrawable> OpenZone();
    static bool InChooseScene();
    static bool InLettersGame();
    static bool Finished();
    /// Taps a pencil of the palette by its colour's name.
    static void TakePencil(const std::string& colour);
};

}  // namespace Zelk::Quorvane::Games::DudovovADU
