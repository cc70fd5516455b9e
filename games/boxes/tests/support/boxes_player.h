#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "app/world/components/engine_types.h"
#include "engine/input/tests/support/players.h"

namespace Zelk::Quorvane {
class GameEntity;
}

namespace Zelk::Quorvane::Games::ZelkBoxes {

/// Plays the open character boxes game by touch, as a child would: it waits until the letters have run off, lets one
/// go far from its places, idles until the hint hand has shown a drag, then catches each letter as it peeks in and
/// drags it onto a free silhouette of its letter, and drags each part of the character that a box throws out onto its
/// place. It only looks at the game's entities; it never changes them.
class BoxesPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once every letter and every part is in place; the ending is the caller's to await.
    void PlayToTheEnd();
    /// A peeking letter let go away from its silhouettes; the game must still be in play afterwards.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has carried its ghost and gone again.
    void IdleForTheHint();
    /// Every letter into a silhouette and every part onto the character.
    void PlaceEverything();

    /// Whether the letters have run off and peek now.
    static bool CanPlay();
    static int LettersPlaced();
    static int LettersLeft();
    static int PartsLeft();
    static bool HandShowsADrag();
    /// A letter that peeks in and can be caught now, if any.
    static GameEntity* PeekingLetter();
    /// A part that lies free and can be taken now, if any.
    static GameEntity* FreePart();
    /// Where a finger would press the letter or part, if enough of it shows and nothing covers it there.
    static std::optional<Vector2> PointOn(const GameEntity* entity);
    /// A free silhouette of the letter.
    static GameEntity* SilhouetteFor(const GameEntity* letter);
    static GameEntity* PlaceFor(const GameEntity* part);
    /// Takes the entity and slides it so that it lies on the target; holds it there until it sticks or the time is up.
    static void DragOnto(GameEntity* entity, const GameEntity* target, float hold);
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
